#pragma once
// Log backends: spdlog to standard error and a file for the game, memory for tests.

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/log.h"

namespace spdlog {
class logger;
}

namespace lf {

// Writes every line to standard error and to the log file (its folder is created). When the
// file cannot be opened the log says so once on standard error and goes on without it; an
// empty path writes to standard error only.
class SpdLog : public Log {
  public:
    explicit SpdLog(const std::filesystem::path& file, LogLevel level = LogLevel::Info);
    ~SpdLog() override;

    void Write(LogLevel level, std::string_view message) override;
    void SetLevel(LogLevel level) override;
    bool writesFile() const { return writesFile_; }

  private:
    std::shared_ptr<spdlog::logger> logger_;
    bool writesFile_ = false;
};

// Keeps every line that passes the level, for assertions in tests.
class MemoryLog : public Log {
  public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    explicit MemoryLog(LogLevel level = LogLevel::Debug) : level_(level) {}

    void Write(LogLevel level, std::string_view message) override;
    void SetLevel(LogLevel level) override;

    std::vector<Line> lines() const;
    std::vector<std::string> texts() const;
    // Whether some line (at the level or above) contains the text.
    bool Contains(std::string_view text, LogLevel atLeast = LogLevel::Debug) const;
    int Count(std::string_view text, LogLevel atLeast = LogLevel::Debug) const;
    void Clear();

  private:
    mutable std::mutex mutex_;
    LogLevel level_;
    std::vector<Line> lines_;
};

}  // namespace lf
