#include "engine/services/analytics.h"

#include <unistd.h>

#include <array>
#include <charconv>
#include <cmath>
#include <system_error>

#include "engine/services/private_files.h"

namespace lf {

namespace fs = std::filesystem;

namespace {

// Hands the JSON string literal of a text (quotes included) to put, piece by piece, so that a
// line can go straight to its file without being built first.
template <class Put>
void PutJsonQuoted(std::string_view text, Put&& put) {
    static constexpr char kHex[] = "0123456789abcdef";
    put("\"");
    std::size_t plain = 0;  // start of the run of characters that need no escape
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto u = static_cast<unsigned char>(text[i]);
        std::string_view escape;
        char code[6] = {'\\', 'u', '0', '0', kHex[u >> 4], kHex[u & 0xf]};
        switch (text[i]) {
            case '"':
                escape = "\\\"";
                break;
            case '\\':
                escape = "\\\\";
                break;
            case '\n':
                escape = "\\n";
                break;
            case '\r':
                escape = "\\r";
                break;
            case '\t':
                escape = "\\t";
                break;
            default:
                if (u < 0x20 || u == 0x7f) escape = std::string_view(code, sizeof code);
        }
        if (escape.empty()) continue;
        put(text.substr(plain, i - plain));
        put(escape);
        plain = i + 1;
    }
    put(text.substr(plain));
    put("\"");
}

template <class Put>
void PutAnalyticsLine(double seconds, std::string_view name, Put&& put) {
    // JSON has no infinities or NaN; a broken clock reads as 0.
    if (!std::isfinite(seconds)) seconds = 0.0;
    std::array<char, 32> buf{};
    auto res = std::to_chars(buf.data(), buf.data() + buf.size(), seconds);
    put("{\"time\": ");
    put(std::string_view(buf.data(), static_cast<std::size_t>(res.ptr - buf.data())));
    put(", \"name\": ");
    PutJsonQuoted(name, put);
    put("}");
}

}  // namespace

std::string JsonQuoted(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    PutJsonQuoted(text, [&out](std::string_view piece) { out += piece; });
    return out;
}

std::string AnalyticsLine(double seconds, std::string_view name) {
    std::string line;
    PutAnalyticsLine(seconds, name, [&line](std::string_view piece) { line += piece; });
    return line;
}

FileAnalytics::FileAnalytics(const fs::path& dataDir, Clock clock, Log& log)
    : file_(dataDir / "analytics.jsonl"), clock_(std::move(clock)), log_(log) {
    std::string why;
    const int fd = MakePrivateFolder(dataDir, &why) ? OpenPrivateAppend(file_, &why) : -1;
    out_ = fd >= 0 ? ::fdopen(fd, "a") : nullptr;
    if (fd >= 0 && !out_) ::close(fd);
    if (!out_)
        log_.Warning("Analytics: cannot open " + file_.string() + " (" + why +
                     "); events are dropped");
}

FileAnalytics::~FileAnalytics() {
    if (out_) std::fclose(out_);
}

void FileAnalytics::CustomEvent(std::string_view name) {
    if (!out_) return;
    // Written piece by piece into the file's buffer: an event sent in play allocates nothing.
    bool written = true;
    PutAnalyticsLine(clock_ ? clock_() : 0.0, name, [this, &written](std::string_view piece) {
        written = written && std::fwrite(piece.data(), 1, piece.size(), out_) == piece.size();
    });
    if (!written || std::fputc('\n', out_) == EOF || std::fflush(out_) != 0) {
        log_.Warning("Analytics: writing to " + file_.string() + " failed; events are dropped");
        std::fclose(out_);
        out_ = nullptr;
    }
}

}  // namespace lf
