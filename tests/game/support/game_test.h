#pragma once
// The headless harness for game tests (the program's own backends, audio included, on in-memory
// services: support/headless_game.h). Tests register a tuning asset with UseParams(...), build
// a scene with Scene(...) and step frames of 1/60 s with Frames(n); rt() and engine() reach the
// runtime, and random, prefs, analytics, log and app are the services it runs on.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "game/core/bandit_params.h"
#include "platform/engine.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "support/headless_game.h"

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

// The harness without the shipped data and content: each test registers its tuning asset with
// UseParams and builds its own scene (ContentTest adds the content). The random source is
// scripted, falling back to a fixed seed.
class GameTest : public ::testing::Test, protected HeadlessGame<ScriptedRandom> {
  protected:
    GameTest() : HeadlessGame<ScriptedRandom>(20261222, NoShippedGame()) {
        random.SetFailureHandler([this](const std::string& m) { randomFailures.push_back(m); });
    }

    // Registers the tuning asset; returns it so the test can adjust rows before the scene.
    BanditParams& UseParams(std::shared_ptr<BanditParams> p = MakeParams()) {
        BanditParams& ref = *p;
        rt().resources().Register<BanditParams>("BanditParams", std::move(p));
        return ref;
    }

    // Builds a scene from `build` and starts it (creation callbacks run once it is built).
    void Scene(std::function<void(Engine&)> build) {
        const std::string name = "Scene" + std::to_string(++scenes_);
        rt().scenes().AddToBuild(name, std::move(build));
        ASSERT_TRUE(rt().StartScene(name));
    }

    static void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
        EXPECT_NEAR(a.x, b.x, eps);
        EXPECT_NEAR(a.y, b.y, eps);
        EXPECT_NEAR(a.z, b.z, eps);
    }

    std::vector<std::string> randomFailures;  // scripted draws that did not fit their range

  private:
    static HeadlessOptions NoShippedGame() {
        HeadlessOptions o;
        o.game = false;
        return o;
    }
    int scenes_ = 0;
};

}  // namespace lf::test
