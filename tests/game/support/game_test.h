#pragma once
// A headless engine for game tests: in-memory prefs, a scripted random source (seeded fallback),
// recorded analytics and log, the physics world, headless graphics and the interface system.
// Tests build a scene with Scene(...), register a tuning asset with UseParams(...) and step
// frames of 1/60 s.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/physics/physics_world.h"
#include "engine/render/headless_graphics.h"
#include "engine/ui/ui_system.h"
#include "game/core/bandit_params.h"
#include "platform/engine.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "support/memory_services.h"

namespace lf::test {

// A row that plays: one wave of 3 kills, a boss, no buses or bandits unless a test asks.
inline BanditParams::LevelData PlainRow() {
    BanditParams::LevelData row;
    row.killForWin = 3;
    row.hpBossChange = 1;
    row.hpBanditChange = 1;
    row.playerSpeedChange = 1;
    row.banditDamageChange = 1;
    row.busSpawn = false;
    return row;
}

// A tuning asset with `rows` plain rows and one paint per traffic material.
inline std::shared_ptr<BanditParams> MakeParams(int rows = 3) {
    auto p = std::make_shared<BanditParams>();
    p->healthUpgrade = {100, 110, 120, 130, 140, 150, 160};
    p->damadeUpgrade = {20, 22, 24, 26, 28, 30, 32};
    p->bossCarColors = {Color::red(), Color::green(), Color::blue()};
    for (int i = 0; i < rows; ++i) p->levels.push_back(PlainRow());
    p->traffMats = {Material::Create("PaintA", Color::red()),
                    Material::Create("PaintB", Color::blue())};
    return p;
}

class GameTest : public ::testing::Test, protected MemoryServices<ScriptedRandom> {
  protected:
    GameTest() : MemoryServices<ScriptedRandom>(20261222) {
        random.SetFailureHandler([this](const std::string& m) { randomFailures.push_back(m); });
        runtime_ = std::make_unique<Runtime>(Services());
        physics_ = &runtime_->AddSubsystem(std::make_unique<PhysicsWorld>());
        runtime_->SetPhysics(physics_);
        graphics_ = &runtime_->AddSubsystem(std::make_unique<HeadlessGraphics>(&app));
        runtime_->SetGraphics(graphics_);
        UiSystem::Install(*runtime_);
    }
    ~GameTest() override { runtime_->Shutdown(); }

    Runtime& rt() { return *runtime_; }
    Engine& engine() { return *runtime_; }

    // Registers the tuning asset; returns it so the test can adjust rows before the scene.
    BanditParams& UseParams(std::shared_ptr<BanditParams> p = MakeParams()) {
        BanditParams& ref = *p;
        runtime_->resources().Register<BanditParams>("BanditParams", std::move(p));
        return ref;
    }

    // Builds a scene from `build` and starts it (creation callbacks run once it is built).
    void Scene(std::function<void(Engine&)> build) {
        const std::string name = "Scene" + std::to_string(++scenes_);
        runtime_->scenes().AddToBuild(name, std::move(build));
        ASSERT_TRUE(runtime_->StartScene(name));
    }

    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) runtime_->Tick(1.0 / 60.0);
    }

    static void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
        EXPECT_NEAR(a.x, b.x, eps);
        EXPECT_NEAR(a.y, b.y, eps);
        EXPECT_NEAR(a.z, b.z, eps);
    }

    std::vector<std::string> randomFailures;  // scripted draws that did not fit their range

  private:
    std::unique_ptr<Runtime> runtime_;
    PhysicsWorld* physics_ = nullptr;
    HeadlessGraphics* graphics_ = nullptr;
    int scenes_ = 0;
};

}  // namespace lf::test
