#include <emscripten/emscripten.h>

#include "engine/services/url_opener.h"

namespace lf {

namespace {
// clang-format off
// A new tab that cannot reach back into the game's page. 'noopener' would hide whether the tab
// opened at all, so the link back is cut by hand instead.
EM_JS(int, lf_open_tab, (const char* url), {
    var tab = window.open(UTF8ToString(url), "_blank");
    if (!tab) return 0;
    tab.opener = null;
    return 1;
});
// clang-format on
}  // namespace

bool StartUrlOpener(const std::string& url, pid_t* child, std::string* error) {
    *child = 0;
    if (lf_open_tab(url.c_str())) return true;
    if (error) *error = "the browser blocked the new tab";
    return false;
}

}  // namespace lf
