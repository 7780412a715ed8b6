#pragma once
// Analytics sinks: a JSON-lines file in the data folder, and a recorder for tests.

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/analytics.h"
#include "platform/log.h"

namespace lf {

// Appends {"time": <seconds>, "name": "<event>"} per event to <dataDir>/analytics.jsonl,
// flushed line by line. The clock gives the seconds since start (the runtime's real time, so
// headless runs stay reproducible). A file that cannot be opened is logged once and the
// events are dropped; the game goes on.
class FileAnalytics : public Analytics {
  public:
    using Clock = std::function<double()>;
    FileAnalytics(const std::filesystem::path& dataDir, Clock clock, Log& log);
    ~FileAnalytics() override;
    FileAnalytics(const FileAnalytics&) = delete;
    FileAnalytics& operator=(const FileAnalytics&) = delete;

    void CustomEvent(std::string_view name) override;
    const std::filesystem::path& file() const { return file_; }

  private:
    std::filesystem::path file_;
    Clock clock_;
    Log& log_;
    std::FILE* out_ = nullptr;
};

class RecordingAnalytics : public Analytics {
  public:
    void CustomEvent(std::string_view name) override { events.emplace_back(name); }
    std::vector<std::string> events;
};

// The JSON string literal for a text (quotes included).
std::string JsonQuoted(std::string_view text);
// One analytics line without its newline.
std::string AnalyticsLine(double seconds, std::string_view name);

}  // namespace lf
