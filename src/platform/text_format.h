#pragma once
// Fills the numbered placeholders of a phrase: "LEVEL {0}" with 3 reads "LEVEL 3". A phrase's
// translation may put its placeholders in any order. Whole numbers are written in plain
// decimal; decimals come formatted already (platform/format.h). A placeholder with no value
// stays as it is, so a faulty translation shows its fault instead of hiding it.
//
// Formatting into a FixedText never allocates, for texts that change in play; the std::string
// form is for texts made when a screen is built.

#include <charconv>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/fixed_text.h"

namespace lf {

// One value for a placeholder: a text or a whole number.
class TextArg {
  public:
    TextArg(std::string_view text) : text_(text) {}
    TextArg(const char* text) : text_(text) {}
    TextArg(const std::string& text) : text_(text) {}
    template <std::size_t N>
    TextArg(const FixedText<N>& text) : text_(text.view()) {}
    TextArg(long long value) : number_(true), value_(value) {}
    TextArg(long value) : TextArg(static_cast<long long>(value)) {}
    TextArg(int value) : TextArg(static_cast<long long>(value)) {}

    // Hands the value to `sink` as text (numbers through a small buffer of its own).
    template <class Sink>
    void WriteTo(Sink&& sink) const {
        if (!number_) {
            sink(text_);
            return;
        }
        char digits[24];
        const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value_);
        sink(std::string_view(digits, error == std::errc{} ? end - digits : 0));
    }

  private:
    std::string_view text_;
    bool number_ = false;
    long long value_ = 0;
};

namespace text_format_detail {

// Walks the phrase, handing plain runs and placeholder values to `sink` in order.
template <class Sink>
void Expand(std::string_view pattern, std::span<const TextArg> args, Sink&& sink) {
    std::size_t from = 0;
    for (std::size_t i = 0; i + 2 < pattern.size(); ++i) {
        if (pattern[i] != '{' || pattern[i + 2] != '}') continue;
        const char digit = pattern[i + 1];
        if (digit < '0' || digit > '9') continue;
        const auto index = static_cast<std::size_t>(digit - '0');
        if (index >= args.size()) continue;
        sink(pattern.substr(from, i - from));
        args[index].WriteTo(sink);
        from = i + 3;
        i += 2;
    }
    sink(pattern.substr(from));
}

}  // namespace text_format_detail

template <std::size_t N>
FixedText<N>& FormatText(FixedText<N>& out, std::string_view pattern,
                         std::span<const TextArg> args) {
    out.clear();
    text_format_detail::Expand(pattern, args, [&out](std::string_view s) { out.Append(s); });
    return out;
}
template <std::size_t N>
FixedText<N>& FormatText(FixedText<N>& out, std::string_view pattern,
                         std::initializer_list<TextArg> args) {
    return FormatText(out, pattern, std::span<const TextArg>(args.begin(), args.size()));
}

// Writes the filled phrase over `out`, in its own storage: no allocation once it has room.
inline void FormatTextInto(std::string& out, std::string_view pattern,
                           std::span<const TextArg> args) {
    out.clear();
    text_format_detail::Expand(pattern, args, [&out](std::string_view s) { out.append(s); });
}

inline std::string FormatText(std::string_view pattern, std::span<const TextArg> args) {
    std::string out;
    FormatTextInto(out, pattern, args);
    return out;
}
inline std::string FormatText(std::string_view pattern, std::initializer_list<TextArg> args) {
    return FormatText(pattern, std::span<const TextArg>(args.begin(), args.size()));
}

}  // namespace lf
