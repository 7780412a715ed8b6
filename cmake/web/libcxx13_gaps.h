#pragma once
// emscripten 3.1.6 ships libc++ 13, which lacks C++20 pieces the engine and the game use:
// std::bit_cast, and std::to_chars and std::from_chars for floating-point values (its
// <charconv> has integers only). The web build force-includes this header into every C++
// file. bit_cast is the compiler's builtin; to_chars sits on snprintf and strtod and writes
// what the standard asks: the fewest significant digits that read back to the same value,
// correctly rounded, in the standard's layouts; from_chars sits on strtod and strtof, with the
// standard's stricter grammar (no leading space or '+', no hexadecimal in the default format).
// Adding to namespace std is the one way to fill a toolchain's gap without touching the code that
// uses it; nothing here applies where the library has them itself.

#include <bit>
#include <charconv>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000

namespace std {
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From), "bit_cast needs types of one size");
    return __builtin_bit_cast(To, from);
}
}  // namespace std

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>

namespace std {
namespace lanefire_charconv {

template <class T>
bool ReadsBack(const char* text, T value) {
    if constexpr (is_same_v<T, float>)
        return strtof(text, nullptr) == value;
    else
        return strtod(text, nullptr) == static_cast<double>(value);
}

// The shortest correctly rounded significant digits of a finite value, and the decimal
// exponent of the first one.
template <class T>
void Shortest(T value, string& digits, int& exponent, bool& negative) {
    char buf[48];
    for (int p = 0; p < 17; ++p) {
        snprintf(buf, sizeof buf, "%.*e", p, static_cast<double>(value));
        if (ReadsBack(buf, value) || p == 16) break;
    }
    const char* s = buf;
    negative = *s == '-';
    if (negative) ++s;
    digits.clear();
    for (; *s && *s != 'e'; ++s)
        if (*s != '.') digits.push_back(*s);
    exponent = atoi(s + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

inline string Scientific(const string& digits, int exponent, bool negative) {
    string out = negative ? "-" : "";
    out += digits[0];
    if (digits.size() > 1) out += "." + digits.substr(1);
    char e[16];
    snprintf(e, sizeof e, "e%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
    return out + e;
}

// A value past its shortest digits' reach is an integer: fixed layout writes it exactly, as
// the standard library does ("1e23" is 99999999999999991611392).
template <class T>
string Fixed(T value, const string& digits, int exponent, bool negative) {
    string out = negative ? "-" : "";
    const int n = static_cast<int>(digits.size());
    if (exponent < 0) {
        out += "0." + string(static_cast<size_t>(-exponent - 1), '0') + digits;
    } else if (exponent + 1 > n) {
        char buf[400];
        snprintf(buf, sizeof buf, "%.0f", static_cast<double>(value));
        return buf;
    } else if (exponent + 1 == n) {
        out += digits;
    } else {
        out += digits.substr(0, static_cast<size_t>(exponent + 1)) + "." +
               digits.substr(static_cast<size_t>(exponent + 1));
    }
    return out;
}

inline to_chars_result Put(char* first, char* last, const string& text) {
    if (static_cast<size_t>(last - first) < text.size()) return {last, errc::value_too_large};
    memcpy(first, text.data(), text.size());
    return {first + text.size(), errc{}};
}

template <class T>
to_chars_result Write(char* first, char* last, T value, int format) {
    if (!isfinite(value)) {
        const char* text =
            isnan(value) ? (signbit(value) ? "-nan" : "nan") : (value < 0 ? "-inf" : "inf");
        return Put(first, last, text);
    }
    string digits;
    int exponent = 0;
    bool negative = false;
    Shortest(value, digits, exponent, negative);
    if (value == 0) exponent = 0;
    const string scientific = Scientific(digits, exponent, negative);
    const string fixed = Fixed(value, digits, exponent, negative);
    switch (format) {
        case 1:  // scientific
            return Put(first, last, scientific);
        case 2:  // fixed
            return Put(first, last, fixed);
        case 3:  // general: %g's choice of layout (at its default precision), shortest digits
            return Put(first, last, exponent >= -4 && exponent < 6 ? fixed : scientific);
        default:  // plain: the shorter layout, fixed on a tie
            return Put(first, last, fixed.size() <= scientific.size() ? fixed : scientific);
    }
}

template <class T>
to_chars_result WritePrecision(char* first, char* last, T value, chars_format fmt, int precision) {
    const char* layout = fmt == chars_format::scientific ? "%.*e"
                         : fmt == chars_format::fixed    ? "%.*f"
                                                         : "%.*g";
    const int n = snprintf(nullptr, 0, layout, precision, static_cast<double>(value));
    string text(static_cast<size_t>(n) + 1, '\0');
    snprintf(text.data(), text.size(), layout, precision, static_cast<double>(value));
    text.pop_back();
    return Put(first, last, text);
}

template <class T>
from_chars_result Read(const char* first, const char* last, T& value, chars_format fmt) {
    string text(first, last);
    size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
    if (text.size() <= start || text[start] == '+' ||
        isspace(static_cast<unsigned char>(text[0])) ||
        isspace(static_cast<unsigned char>(text[start])))
        return {first, errc::invalid_argument};
    // strtod would read "0x1p3" as hexadecimal; the default format reads the "0" alone.
    if (fmt != chars_format::hex && text.size() > start + 1 && text[start] == '0' &&
        (text[start + 1] == 'x' || text[start + 1] == 'X'))
        text.resize(start + 1);
    char* end = nullptr;
    errno = 0;
    T v;
    if constexpr (is_same_v<T, float>)
        v = strtof(text.c_str(), &end);
    else
        v = strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, errc::invalid_argument};
    const char* ptr = first + (end - text.c_str());
    // Beyond the type at either end: too large, or so small that nothing but zero is left.
    if (errno == ERANGE && (isinf(v) || v == 0)) return {ptr, errc::result_out_of_range};
    value = v;
    return {ptr, errc{}};
}

inline int Format(chars_format fmt) {
    return fmt == chars_format::scientific ? 1
           : fmt == chars_format::fixed    ? 2
           : fmt == chars_format::general  ? 3
                                           : 0;
}

}  // namespace lanefire_charconv

inline to_chars_result to_chars(char* first, char* last, float value) {
    return lanefire_charconv::Write(first, last, value, 0);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return lanefire_charconv::Write(first, last, value, 0);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format fmt) {
    return lanefire_charconv::Write(first, last, value, lanefire_charconv::Format(fmt));
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format fmt) {
    return lanefire_charconv::Write(first, last, value, lanefire_charconv::Format(fmt));
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format fmt,
                                int precision) {
    return lanefire_charconv::WritePrecision(first, last, value, fmt, precision);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format fmt,
                                int precision) {
    return lanefire_charconv::WritePrecision(first, last, value, fmt, precision);
}

inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format fmt = chars_format::general) {
    return lanefire_charconv::Read(first, last, value, fmt);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format fmt = chars_format::general) {
    return lanefire_charconv::Read(first, last, value, fmt);
}

}  // namespace std

#endif
