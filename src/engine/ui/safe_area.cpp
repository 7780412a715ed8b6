/*
 * Turns the text of the safe-area option into pixel insets, one comma-separated part at a time,
 * and stops at the first part it cannot accept with a message saying why. The number of values is
 * checked last, once each part has been read.
 */
#include "engine/ui/safe_area.h"

#include <array>
#include <charconv>
#include <cmath>

namespace lf {

namespace {
constexpr float kMaxInset = 4096;
constexpr std::array<const char*, 4> kNames{"top", "bottom", "left", "right"};

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}
}  // namespace

std::optional<SafeAreaInsets> ParseSafeAreaInsets(std::string_view text, std::string& error) {
    std::array<float, 4> values{};
    std::size_t count = 0;
    std::string_view rest = text;
    while (true) {
        std::size_t comma = rest.find(',');
        std::string_view part = Trim(rest.substr(0, comma));
        // Checked before parsing, because a fifth part would index past both values and kNames.
        if (count == values.size()) {
            error = "--safe-area takes at most four values (TOP,BOTTOM,LEFT,RIGHT)";
            return std::nullopt;
        }
        float v = 0;
        auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
        // from_chars stops at the first character it cannot use, so comparing the end rejects
        // "12px". It also reads "inf" and "nan", hence the finite check.
        if (part.empty() || ec != std::errc() || end != part.data() + part.size() ||
            !std::isfinite(v)) {
            error = "--safe-area: the " + std::string(kNames[count]) + " inset \"" +
                    std::string(part) + "\" is not a number of pixels";
            return std::nullopt;
        }
        if (v < 0 || v > kMaxInset) {
            error = "--safe-area: the " + std::string(kNames[count]) +
                    " inset must be between 0 and 4096 pixels";
            return std::nullopt;
        }
        values[count++] = v;
        // After a trailing comma the loop runs once more and reports the empty part.
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    if (count != 2 && count != 4) {
        error = "--safe-area takes TOP,BOTTOM or TOP,BOTTOM,LEFT,RIGHT in pixels, e.g. 88,34";
        return std::nullopt;
    }
    // With two values given, left and right keep their initial zeros.
    return SafeAreaInsets{values[0], values[1], values[2], values[3]};
}

}  // namespace lf
