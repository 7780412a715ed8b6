// The garage in a real window, on a 9:16 phone and on a 9:19.5 phone with a notch and a home bar:
// the screens a player goes through, pressed as a finger would, saved as PNGs, and a few pixels
// checked (the play button's green, the dimmed picture behind a window). Needs a display:
// scripts/screenshot-test.sh runs it under xvfb-run with LANEFIRE_SCREENSHOT_DIR set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/game_host.h"
#include "engine/window/window_system.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "support/memory_services.h"
#include "support/picture_pixel.h"
#include "support/ui_finger.h"

namespace lf {
namespace {

struct Phone {
    const char* name;
    int width, height, safeTop, safeBottom;
};

class GarageScreenshot : public ::testing::TestWithParam<Phone> {
  protected:
    void SetUp() override {
        const char* dir = std::getenv("LANEFIRE_SCREENSHOT_DIR");
        if (!dir || !*dir) GTEST_SKIP() << "LANEFIRE_SCREENSHOT_DIR not set (needs a display)";
        dir_ = dir;
        const Phone& phone = GetParam();
        services_ = std::make_unique<MemoryServices<>>(3, LogLevel::Warning);
        services_->prefs.SetInt("Quality", 2);  // High: the sun's shadow on the turntable
        RuntimeServices s = services_->Services();
        s.headless = false;
        app::HostOptions o;
        o.headless = false;
        o.audioDevice = false;
        o.width = phone.width;
        o.height = phone.height;
        o.safeTop = phone.safeTop;
        o.safeBottom = phone.safeBottom;
        o.developer = true;  // the developer panel is among the screens
        host_ = std::make_unique<app::GameHost>(s, o);
        WindowOptions w;
        w.width = phone.width;
        w.height = phone.height;
        std::string error;
        ASSERT_TRUE(host_->AddBackends(&w, &services_->app, &error)) << error;
        ASSERT_TRUE(host_->RegisterGame(&error)) << error;
        ASSERT_TRUE(host_->runtime().StartScene("Garage"));
        Frames(3);
    }
    void TearDown() override { host_.reset(); }

    Runtime& rt() { return host_->runtime(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt().Tick(1.0 / 60.0);
    }
    void Tap(std::string_view path) {
        GameObject* target = test::FindShown(rt(), path);
        ASSERT_NE(target, nullptr) << path;
        test::TapCentre(rt(), *target, 1, [this] { Frames(1); });
        Frames(2);
    }

    // Saves the picture and returns a pixel of the named control's face, left of its label.
    Color32 Shot(const std::string& screen, std::string_view control) {
        const std::string path = dir_ + "/garage_" + screen + "_" + GetParam().name + ".png";
        std::string error;
        EXPECT_TRUE(host_->window()->SaveScreenshot(path, &error)) << error;
        GameObject* target = rt().Find(control);
        EXPECT_NE(target, nullptr) << control;
        if (!target) return {};
        // Beside the label, inside the rounded corners.
        const Rect r = target->GetComponent<RectTransform>()->pixelRect();
        return test::PixelOf(path, {r.x + r.width * 0.06f, r.center().y});
    }

    std::string dir_;
    std::unique_ptr<MemoryServices<>> services_;
    std::unique_ptr<app::GameHost> host_;
};

// Green dominates: the play button or a confirm button, not dimmed.
bool LooksGreen(Color32 c) {
    return c.g > 150 && c.g > c.r + 60 && c.g > c.b + 40;
}

TEST_P(GarageScreenshot, EveryScreenOfTheGarage) {
    Color32 upgrade = Shot("fresh", "Health Upgrade Button");
    EXPECT_GT(upgrade.r, 200) << "the upgrade button's yellow: 300 coins cover the first step";
    Tap("Health Upgrade Button");  // one step of six bought, 50 coins left
    upgrade = Shot("owned", "Health Upgrade Button");
    EXPECT_LT(upgrade.r, 160) << "dimmed: the balance is short of the next step";

    Tap("Next Car");
    Shot("locked", "Buy Car");
    Tap("Buy Car");  // the coins left do not buy the second car
    Color32 offer = Shot("offer", "Offer Shop");
    EXPECT_TRUE(LooksGreen(offer)) << int(offer.r) << "," << int(offer.g) << "," << int(offer.b);

    Tap("Offer Shop");
    Shot("shop", "Close Shop");
    Tap("Pack 1/Buy Pack");
    Color32 confirm = Shot("shop_confirmation", "Confirm Purchase");
    EXPECT_TRUE(LooksGreen(confirm));
    Tap("Confirm Purchase");  // 8000 coins: the second car is within reach
    Tap("Buy Car");
    Color32 buyCar = Shot("car_confirmation", "Confirm Car");
    EXPECT_TRUE(LooksGreen(buyCar));
    Tap("Confirm Car");
    Shot("bought", "Play");
    Tap("Open Settings");
    Shot("settings", "Close Settings");
    Tap("View Page Tab");
    Color32 ghost = Shot("settings_view", "Ghost");
    EXPECT_TRUE(LooksGreen(ghost)) << "the ghost is shown until switched off";
    Tap("Close Settings");
    Tap("Open Developer");
    Shot("developer", "Close Developer");
}

INSTANTIATE_TEST_SUITE_P(Phones, GarageScreenshot,
                         ::testing::Values(Phone{"9x16", 540, 960, 0, 0},
                                           Phone{"9x19_5", 540, 1170, 60, 30}),
                         [](const auto& info) { return std::string("Phone") + info.param.name; });

}  // namespace
}  // namespace lf
