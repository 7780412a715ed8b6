#pragma once
// The developer log: levels, to standard error and to the log file.

#include <string_view>

namespace lf {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

class Log {
  public:
    virtual ~Log() = default;
    virtual void Write(LogLevel level, std::string_view message) = 0;
    // Messages below this level are dropped.
    virtual void SetLevel(LogLevel level) = 0;

    void Debug(std::string_view m) { Write(LogLevel::Debug, m); }
    void Info(std::string_view m) { Write(LogLevel::Info, m); }
    void Warning(std::string_view m) { Write(LogLevel::Warning, m); }
    void Error(std::string_view m) { Write(LogLevel::Error, m); }
};

}  // namespace lf
