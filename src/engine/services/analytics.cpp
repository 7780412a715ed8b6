#include "engine/services/analytics.h"

#include <array>
#include <charconv>
#include <cmath>
#include <system_error>

namespace lf {

namespace fs = std::filesystem;

std::string JsonQuoted(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size() + 2);
    out.push_back('"');
    for (char c : text) {
        auto u = static_cast<unsigned char>(c);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (u < 0x20 || u == 0x7f) {
                    out += "\\u00";
                    out.push_back(kHex[u >> 4]);
                    out.push_back(kHex[u & 0xf]);
                } else {
                    out.push_back(c);
                }
        }
    }
    out.push_back('"');
    return out;
}

std::string AnalyticsLine(double seconds, std::string_view name) {
    // JSON has no infinities or NaN; a broken clock reads as 0.
    if (!std::isfinite(seconds)) seconds = 0.0;
    std::array<char, 32> buf{};
    auto res = std::to_chars(buf.data(), buf.data() + buf.size(), seconds);
    std::string line = "{\"time\": ";
    line.append(buf.data(), res.ptr);
    line += ", \"name\": ";
    line += JsonQuoted(name);
    line += "}";
    return line;
}

FileAnalytics::FileAnalytics(const fs::path& dataDir, Clock clock, Log& log)
    : file_(dataDir / "analytics.jsonl"), clock_(std::move(clock)), log_(log) {
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    out_ = std::fopen(file_.c_str(), "a");
    if (!out_) log_.Warning("Analytics: cannot open " + file_.string() + "; events are dropped");
}

FileAnalytics::~FileAnalytics() {
    if (out_) std::fclose(out_);
}

void FileAnalytics::CustomEvent(std::string_view name) {
    if (!out_) return;
    std::string line = AnalyticsLine(clock_ ? clock_() : 0.0, name);
    line.push_back('\n');
    if (std::fwrite(line.data(), 1, line.size(), out_) != line.size() || std::fflush(out_) != 0) {
        log_.Warning("Analytics: writing to " + file_.string() + " failed; events are dropped");
        std::fclose(out_);
        out_ = nullptr;
    }
}

}  // namespace lf
