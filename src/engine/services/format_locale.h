#pragma once
// How the decimal separator of platform/format.h is found.

#include <string_view>

namespace lf {

// The separator ('.' or ',') of a locale name such as "de_DE.UTF-8", read without touching
// the process's own locale; when the locale is not installed, from its language.
char DecimalSeparatorForLocale(std::string_view localeName);

}  // namespace lf
