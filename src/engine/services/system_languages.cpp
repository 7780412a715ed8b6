/*
 * Works out the preference list from environment variables, read through a caller-supplied
 * function or std::getenv by default. The first non-empty locale variable decides whether LANGUAGE
 * is read at all, and the locale itself ends the list.
 */
#include "engine/services/system_languages.h"

#include <cstdlib>
#include <string_view>

namespace lf {

std::vector<std::string> SystemLanguages() {
    return SystemLanguages([](const char* name) { return std::getenv(name); });
}

std::vector<std::string> SystemLanguages(const EnvironmentReader& getenv) {
    std::string locale;
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = getenv(var);
        if (v && *v) {
            locale = v;
            break;
        }
    }
    std::vector<std::string> wanted;
    if (locale.empty() || locale == "C" || locale == "POSIX") return wanted;
    if (const char* list = getenv("LANGUAGE"); list && *list) {
        std::string_view rest(list);
        while (!rest.empty()) {
            const std::size_t colon = rest.find(':');
            const std::string_view one = rest.substr(0, colon);
            if (!one.empty()) wanted.emplace_back(one);
            // Must leave before the next line: npos + 1 is 0, so nothing would be removed and the
            // loop would never end.
            if (colon == std::string_view::npos) break;
            rest.remove_prefix(colon + 1);
        }
    }
    wanted.push_back(locale);
    return wanted;
}

}  // namespace lf
