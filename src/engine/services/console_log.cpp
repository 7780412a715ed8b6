/*
 * Passes log messages at or above the set level to the browser's console through a small
 * JavaScript function.
 */
#include "engine/services/console_log.h"

#include <emscripten/emscripten.h>

#include <string>

namespace lf {

namespace {
// clang-format off
EM_JS(void, lf_console, (int level, const char* text), {
    var line = UTF8ToString(text);
    if (level >= 3) console.error(line);
    else if (level == 2) console.warn(line);
    else if (level == 1) console.info(line);
    else console.debug(line);
});
// clang-format on
}  // namespace

void ConsoleLog::Write(LogLevel level, std::string_view message) {
    if (level < level_) return;
    // The temporary string supplies the terminating null that UTF8ToString stops at; a string_view
    // need not have one.
    lf_console(static_cast<int>(level), std::string(message).c_str());
}

}  // namespace lf
