#pragma once
// Number formatting as the player sees it, with the decimal separator of the player's locale;
// and short quotes of outside text for messages.

#include <cstddef>
#include <string>
#include <string_view>

namespace lf {

// The decimal separator in use ('.' or ','), from the player's locale at start-up.
char DecimalSeparator();
void SetDecimalSeparator(char separator);

// Custom format "##.00": no leading zero below 1, exactly two decimals, rounded half away
// from zero. 0 -> ".00", 0.25 -> ".25", 3.2 -> "3.20", -0.5 -> "-.50".
std::string FormatFixed2(double value);
std::string FormatFixed2(double value, char separator);

// General format: at most seven significant digits, no trailing zeros, no exponent for
// ordinary magnitudes. 3.2 -> "3.2", 0 -> "0", 12.5 -> "12.5", 3 -> "3".
std::string FormatGeneral(double value);
std::string FormatGeneral(double value, char separator);

// Outside text (a value or a name from a data file) as it may appear in a message: in double
// quotes, at most maxBytes of it, every byte outside printable ASCII (NUL included), the
// quote and the backslash escaped (\n, \t, \", \\, \xNN), and "... (N bytes)" after a cut.
// A message therefore stays short and one line, whatever the file holds.
std::string QuoteShort(std::string_view text, std::size_t maxBytes = 40);

}  // namespace lf
