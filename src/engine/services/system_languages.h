#pragma once
// The languages the player's system asks for, most wanted first, as gettext reads them on a
// desktop: the locale is the first of LC_ALL, LC_MESSAGES and LANG that is set; LANGUAGE, a
// list separated by colons ("de:fr"), comes before it unless the locale is "C" or "POSIX",
// where gettext ignores it too. A browser gives navigator.languages instead (the page does).

#include <functional>
#include <string>
#include <vector>

namespace lf {

using EnvironmentReader = std::function<const char*(const char* name)>;

std::vector<std::string> SystemLanguages();
std::vector<std::string> SystemLanguages(const EnvironmentReader& getenv);

}  // namespace lf
