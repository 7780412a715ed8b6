// Player-facing number formats. Values are rounded as the decimal number the player would
// read: the shortest text that gives the value back (of the float, when the value is one), so
// 1.8f shows as "1.80" although its binary value is 1.7999999523.

#include "platform/format.h"

#include "engine/services/format_locale.h"

#include <langinfo.h>
#include <locale.h>

#include <array>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace lf {

namespace {

// A decimal number as digits d1 d2 ... dn (no leading zero) and the power of ten of d1.
struct Decimal {
    bool negative = false;
    std::string digits;  // empty means zero
    int exponent = 0;
};

Decimal ShortestDecimal(double value) {
    std::array<char, 64> buf{};
    std::to_chars_result res;
    auto asFloat = static_cast<float>(value);
    // A value that a float holds exactly came from a float: its shortest float text is what
    // the player's number looked like.
    if (static_cast<double>(asFloat) == value) {
        res = std::to_chars(buf.data(), buf.data() + buf.size(), asFloat,
                            std::chars_format::scientific);
    } else {
        res = std::to_chars(buf.data(), buf.data() + buf.size(), value,
                            std::chars_format::scientific);
    }
    std::string_view text(buf.data(), static_cast<std::size_t>(res.ptr - buf.data()));
    Decimal d;
    if (!text.empty() && text.front() == '-') {
        d.negative = true;
        text.remove_prefix(1);
    }
    std::size_t e = text.find('e');
    for (char c : text.substr(0, e)) {
        if (c != '.') d.digits.push_back(c);
    }
    d.exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) d.exponent = 0;
    return d;
}

// Keeps `keep` leading digits, rounding half away from zero on the first dropped digit.
void RoundToDigits(Decimal& d, int keep) {
    if (static_cast<int>(d.digits.size()) <= keep) return;
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') {
            d.digits[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        if (i >= 0) {
            ++d.digits[static_cast<std::size_t>(i)];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            ++d.exponent;
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) d.exponent = 0;
}

// The digit at a power of ten (0 outside the digits).
char DigitAt(const Decimal& d, int power) {
    int index = d.exponent - power;
    if (d.digits.empty() || index < 0 || index >= static_cast<int>(d.digits.size())) return '0';
    return d.digits[static_cast<std::size_t>(index)];
}

bool NonFinite(double value, std::string& out) {
    if (std::isnan(value)) {
        out = "NaN";
        return true;
    }
    if (std::isinf(value)) {
        out = value < 0 ? "-Infinity" : "Infinity";
        return true;
    }
    return false;
}

// Fixed notation with digits down to lowestPower; trailing fraction zeros are dropped beyond
// minFraction. "##.00" shows no zero before the separator, the general format does.
std::string FixedText(const Decimal& d, int lowestPower, int minFraction, bool zeroBeforeSeparator,
                      char separator) {
    std::string integer;
    for (int p = std::max(d.exponent, 0); p >= 0; --p) integer.push_back(DigitAt(d, p));
    std::size_t firstNonZero = integer.find_first_not_of('0');
    integer.erase(0, firstNonZero == std::string::npos ? integer.size() : firstNonZero);
    if (integer.empty() && zeroBeforeSeparator) integer = "0";

    std::string fraction;
    for (int p = -1; p >= lowestPower; --p) fraction.push_back(DigitAt(d, p));
    while (static_cast<int>(fraction.size()) > minFraction && fraction.back() == '0') {
        fraction.pop_back();
    }

    std::string out;
    if (d.negative && !d.digits.empty()) out.push_back('-');
    out += integer;
    if (!fraction.empty()) {
        out.push_back(separator);
        out += fraction;
    }
    return out;
}

char SeparatorOfLocale(const char* name) {
    locale_t loc = newlocale(LC_NUMERIC_MASK, name, static_cast<locale_t>(nullptr));
    if (loc == static_cast<locale_t>(nullptr)) return '\0';
    const char* radix = nl_langinfo_l(RADIXCHAR, loc);
    char sep = (radix && (radix[0] == '.' || radix[0] == ',') && radix[1] == '\0') ? radix[0] : '.';
    freelocale(loc);
    return sep;
}

// When the player's locale is not installed, its language still tells the separator.
char SeparatorOfLanguage(std::string_view name) {
    static constexpr std::array<std::string_view, 34> kCommaLanguages = {
        "af", "az", "be", "bg", "bs", "ca", "cs", "da", "de", "el", "es", "et",
        "eu", "fi", "fr", "gl", "hr", "hu", "id", "is", "it", "ka", "kk", "lt",
        "lv", "mk", "nb", "nl", "nn", "pl", "pt", "ro", "ru", "sk"};
    static constexpr std::array<std::string_view, 6> kMoreCommaLanguages = {"sl", "sq", "sr",
                                                                            "sv", "tr", "uk"};
    std::string_view lang = name.substr(0, name.find_first_of("_.@"));
    for (auto l : kCommaLanguages) {
        if (l == lang) return ',';
    }
    for (auto l : kMoreCommaLanguages) {
        if (l == lang) return ',';
    }
    return '.';
}

// The locale name in force for numbers, by the POSIX precedence of the variables.
std::string NumericLocaleName() {
    for (const char* var : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) return v;
    }
    return "C";
}

char DetectSeparator() {
    return DecimalSeparatorForLocale(NumericLocaleName());
}

std::atomic<char>& SeparatorSlot() {
    static std::atomic<char> slot{DetectSeparator()};
    return slot;
}

}  // namespace

char DecimalSeparatorForLocale(std::string_view localeName) {
    std::string name(localeName);
    if (name.empty() || name == "C" || name == "POSIX") return '.';
    // newlocale reads the locale without touching the process's own, which JSON output needs.
    char sep = SeparatorOfLocale(name.c_str());
    return sep != '\0' ? sep : SeparatorOfLanguage(name);
}

char DecimalSeparator() {
    return SeparatorSlot().load(std::memory_order_relaxed);
}

void SetDecimalSeparator(char separator) {
    SeparatorSlot().store(separator, std::memory_order_relaxed);
}

std::string FormatFixed2(double value) {
    return FormatFixed2(value, DecimalSeparator());
}

std::string FormatFixed2(double value, char separator) {
    std::string special;
    if (NonFinite(value, special)) return special;
    Decimal d = ShortestDecimal(value);
    if (!d.digits.empty()) RoundToDigits(d, d.exponent + 1 + 2);
    // A negative value that rounds to nothing shows as plain ".00", not "-.00".
    return FixedText(d, -2, 2, false, separator);
}

std::string FormatGeneral(double value) {
    return FormatGeneral(value, DecimalSeparator());
}

std::string FormatGeneral(double value, char separator) {
    std::string special;
    if (NonFinite(value, special)) return special;
    constexpr int kSignificant = 7;
    Decimal d = ShortestDecimal(value);
    if (d.digits.empty()) return "0";
    RoundToDigits(d, kSignificant);
    // The same switch to exponent notation as the usual "G7" format: large or tiny values.
    if (d.exponent >= kSignificant || d.exponent < -4) {
        std::string out = d.negative ? "-" : "";
        out.push_back(d.digits[0]);
        if (d.digits.size() > 1) {
            out.push_back(separator);
            out.append(d.digits, 1);
        }
        int e = d.exponent;
        out += e < 0 ? "E-" : "E+";
        std::string exp = std::to_string(std::abs(e));
        if (exp.size() < 2) exp.insert(exp.begin(), '0');
        return out + exp;
    }
    int lowestPower = d.exponent - static_cast<int>(d.digits.size()) + 1;
    return FixedText(d, lowestPower, 0, true, separator);
}

std::string QuoteShort(std::string_view text, std::size_t maxBytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    for (char c : text.substr(0, maxBytes)) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += {'\\', c};
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (u < 0x20 || u >= 0x7f) {
            out += {'\\', 'x', kHex[u >> 4], kHex[u & 0xf]};
        } else {
            out.push_back(c);
        }
    }
    out += '"';
    if (text.size() > maxBytes) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

}  // namespace lf
