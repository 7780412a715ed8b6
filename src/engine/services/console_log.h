#pragma once
// The browser build's log: every line to the page's console, at the console's matching level.

#include <string_view>

#include "platform/log.h"

namespace lf {

class ConsoleLog : public Log {
  public:
    explicit ConsoleLog(LogLevel level = LogLevel::Info) : level_(level) {}
    void Write(LogLevel level, std::string_view message) override;
    void SetLevel(LogLevel level) override { level_ = level; }

  private:
    LogLevel level_;
};

}  // namespace lf
