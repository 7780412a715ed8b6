// The garage in a real window in every language, saved as garage_<language>.png for a look (a
// German and a Russian one are the README's). Needs a display: scripts/screenshot-test.sh runs
// it under xvfb-run with LANEFIRE_SCREENSHOT_DIR set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/game_host.h"
#include "content/names.h"
#include "engine/window/window_system.h"
#include "platform/scene.h"
#include "platform/texts.h"
#include "support/memory_services.h"

namespace lf::test {
namespace {

TEST(LanguagesScreenshot, TheGarageInEveryLanguage) {
    const char* dir = std::getenv("LANEFIRE_SCREENSHOT_DIR");
    if (!dir || !*dir) GTEST_SKIP() << "LANEFIRE_SCREENSHOT_DIR not set (needs a display)";
    MemoryServices<> services(3, LogLevel::Warning);
    services.prefs.SetInt("Quality", 2);
    RuntimeServices rs = services.Services();
    rs.headless = false;
    app::HostOptions o;
    o.headless = false;
    o.audioDevice = false;
    o.width = 360;  // as the README's other pictures
    o.height = 640;
    app::GameHost host(rs, o);
    WindowOptions w;
    w.width = o.width;
    w.height = o.height;
    std::string error;
    ASSERT_TRUE(host.AddBackends(&w, &services.app, &error)) << error;
    ASSERT_TRUE(host.RegisterGame(&error)) << error;
    Runtime& rt = host.runtime();
    ASSERT_TRUE(rt.StartScene(std::string(content::kGarageScene)));
    for (int i = 0; i < 90; ++i) rt.Tick(1.0 / 60.0);
    Texts& texts = rt.texts();
    for (int lang = 0; lang < static_cast<int>(texts.languages().size()); ++lang) {
        texts.SetLanguage(lang);
        for (int i = 0; i < 3; ++i) rt.Tick(1.0 / 60.0);
        const std::string path =
            std::string(dir) + "/garage_" + std::string(texts.languages()[lang].code) + ".png";
        EXPECT_TRUE(host.window()->SaveScreenshot(path, &error)) << error;
    }
}

}  // namespace
}  // namespace lf::test
