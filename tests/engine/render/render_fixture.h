#pragma once
// A headless runtime with the headless Graphics service and an app whose quality level the
// tests set, stepped frame by frame at 1/60 s.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/render/headless_graphics.h"
#include "platform/app.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/time.h"

namespace lf::test {

class SilentLog final : public Log {
  public:
    void Write(LogLevel, std::string_view) override {}
    void SetLevel(LogLevel) override {}
};

class QualityApp final : public App {
  public:
    bool OpenURL(std::string_view) override { return false; }
    std::string_view identifier() const override { return "org.lanefire.test"; }
    void Quit() override { quit_ = true; }
    bool quitRequested() const override { return quit_; }
    std::span<const std::string> qualityNames() const override { return names_; }
    int qualityLevel() const override { return level_; }
    // Clamped to the three indices of names_: 7 is stored as 2, -1 as 0. The flag is ignored.
    void SetQualityLevel(int index, bool) override { level_ = std::clamp(index, 0, 2); }

  private:
    std::vector<std::string> names_{"Low", "Medium", "High"};
    int level_ = 2;
    bool quit_ = false;
};

class RenderTest : public ::testing::Test {
  protected:
    RenderTest() : runtime_(Services()) {
        // The runtime takes ownership; graphics_ only borrows the subsystem.
        graphics_ = &runtime_.AddSubsystem(std::make_unique<HeadlessGraphics>(&app_));
        runtime_.SetGraphics(graphics_);
    }

    RuntimeServices Services() {
        RuntimeServices s;
        s.log = &log_;
        s.app = &app_;
        s.headless = true;
        return s;
    }

    Runtime& rt() { return runtime_; }
    HeadlessGraphics& gfx() { return *graphics_; }
    QualityApp& app() { return app_; }
    void Frames(int n = 1) {
        // Frames(30) advances half a second in 30 separate ticks.
        for (int i = 0; i < n; ++i) runtime_.Tick(1.0 / 60.0);
    }
    GameObject& Make(std::string_view name, Vector3 position = {}) {
        GameObject& go = runtime_.CreateObject(name);
        go.transform().setPosition(position);
        return go;
    }

    static void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
        EXPECT_NEAR(a.x, b.x, eps);
        EXPECT_NEAR(a.y, b.y, eps);
        EXPECT_NEAR(a.z, b.z, eps);
    }

  private:
    // Keep log_ and app_ above runtime_: Services() hands out their addresses while runtime_ is
    // constructed, and reverse destruction lets them outlive it.
    SilentLog log_;
    QualityApp app_;
    Runtime runtime_;
    HeadlessGraphics* graphics_ = nullptr;
};

}  // namespace lf::test
