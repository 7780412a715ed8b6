/*
 * Gives boss and bomb tests a small level that they drive step by step. The constructor installs
 * the tuning rows and registers templates by name, Build makes the scene and sets the car moving,
 * and Raise then places a boss relative to the car, so Build has to come first. Rows and stored
 * preferences that the level reads at its start must be set before Build. The raw pointers are
 * borrowed from the scene and last only as long as their objects, while the blink material is
 * shared with the boss template so that tests can read its colour.
 */
#pragma once
// A level reduced to what the boss and its bombs meet: the level manager with its bars, the
// score manager with its hint and panels, the player's car (driving on at 30 units a second with
// no ground to hold it) from a spawn point, and small templates of the boss, its bomb and its
// wreck.

#include <string>

#include "game/combat/bomb.h"
#include "game/combat/bomb_tick.h"
#include "game/combat/boss.h"
#include "game/run/front_crash.h"
#include "game/run/score_manager.h"
#include "game/support/game_test.h"
#include "game/world/level_manager.h"
#include "game/world/spawn_point.h"
#include "platform/animation.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace lf::test {

class BossFixture : public GameTest {
  protected:
    static constexpr float kCarSpeed = 30;

    explicit BossFixture(int rows = 3) : params(&UseParams(MakeParams(rows))) {
        Resources& res = rt().resources();
        res.RegisterPrefab("Test Car", [](GameObject& car) {
            car.setTag("Player");
            car.setLayer(8);
            auto& body = car.AddComponent<Rigidbody>();
            // Without this the car would fall out of reach of the boss and the bombs, as the scene
            // has no ground.
            body.setUseGravity(false);
            auto& box = car.AddComponent<BoxCollider>();
            box.setSize({2, 1.4f, 4});
            // Half the height of 1.4, so the box stands on the car's origin and reaches from 0 to
            // 1.4.
            box.setCenter({0, 0.7f, 0});
            car.AddComponent<FrontCrash>();
        });
        // Left empty because only its clones matter: a test can count explosions by their name.
        res.RegisterPrefab("Test Boom", [](GameObject&) {});
        res.RegisterPrefab("Test Bomb", [](GameObject& bomb) {
            bomb.setLayer(14);
            auto& body = bomb.AddComponent<Rigidbody>();
            body.setUseGravity(false);
            auto& fuse = bomb.AddComponent<SphereCollider>();
            fuse.setRadius(1.2f);
            // A trigger reports the touch without pushing the car, so its speed is not disturbed.
            fuse.setIsTrigger(true);
            bomb.AddComponent<Bomb>().damageParticle =
                bomb.engine().resources().LoadPrefab("Test Boom");
        });
        res.RegisterPrefab("Test Wreck", [](GameObject& wreck) {
            wreck.engine().CreateObject("Reward", &wreck.transform()).AddComponent<TextMesh>();
            for (int i = 0; i < 2; ++i) {
                GameObject& piece = wreck.engine().CreateObject("Piece", &wreck.transform());
                // Each piece has a body of its own, so the pieces can fly apart although they
                // share a parent.
                piece.AddComponent<Rigidbody>().setUseGravity(false);
                piece.AddComponent<BoxCollider>();
            }
        });
        res.RegisterPrefab("Test Boss", [this](GameObject& root) { BuildBoss(root); });
    }

    // The index must be below the number of rows given to the constructor, so 0 to 2 by default.
    BanditParams::LevelData& Row(int i = 0) { return params->levels[static_cast<std::size_t>(i)]; }

    void Build() {
        Scene([this](Engine& e) {
            manager = &e.CreateObject("Level Manager").AddComponent<LevelManager>();
            manager->cars = {"Hatch"};
            manager->timerDistance = 1e9f;  // the test raises the boss itself
            manager->valueToBoss = &Bar(e, "Kills");
            manager->valueToWin = &Bar(e, "Boss Bar");
            score = &e.CreateObject("Score Manager").AddComponent<ScoreManager>();
            score->playerHealthSlider = &Bar(e, "Health");
            score->avoid = &e.CreateObject("Hint").AddComponent<Text>();
            score->avoid->gameObject().SetActive(false);
            score->winPanel = &Panel(e, "Win");
            score->losePanel = &Panel(e, "Lose");
            score->bestPanel = &Panel(e, "Best");
            GameObject& spawnAt = e.CreateObject("Spawn Point");
            spawnAt.AddComponent<SpawnPoint>().cars = {e.resources().LoadPrefab("Test Car")};
        });
        // Frames from here on run at normal speed, whatever time scale the scene's start left
        // behind.
        engine().time().setTimeScale(1);
        // The spawn point creates the car while the scene starts, so this can only be read after
        // Scene has returned.
        car = SpawnPoint::Instance(engine())->player.get();
        body = car->gameObject().GetComponent<Rigidbody>();
        crash = car->gameObject().GetComponent<FrontCrash>();
        // Nothing in the scene slows the car, so it covers 30 / 60 = 0.5 units in each frame, the
        // one below included.
        body->setVelocity({0, 0, kCarSpeed});
        Frames(1);
    }

    // A boss `ahead` units in front of the car at world x, set up on the next frame.
    Boss& Raise(float x = 0, float ahead = 100) {
        // Measured from where the car is now, not from the start of the road. The car drives on
        // half a unit during the set-up frame that follows.
        const Vector3 at{x, 0, car->position().z + ahead};
        GameObject& o = engine().Instantiate(*rt().resources().LoadPrefab("Test Boss"), at,
                                             Quaternion::identity());
        boss = o.GetComponent<Boss>();
        Frames(1);
        return *boss;
    }

    // The car's health as its crash handler keeps it.
    int Health() const { return crash->totalHealth; }

    BanditParams* params;
    LevelManager* manager = nullptr;
    ScoreManager* score = nullptr;
    Transform* car = nullptr;
    Rigidbody* body = nullptr;
    FrontCrash* crash = nullptr;
    Boss* boss = nullptr;
    // BuildBoss copies this into the template, so a change made after the template was built does
    // not reach it.
    float bossHealth = 100;

  private:
    void BuildBoss(GameObject& root) {
        Engine& e = root.engine();
        root.setTag("Car");
        root.setLayer(9);
        auto& rb = root.AddComponent<Rigidbody>();
        rb.setUseGravity(false);
        // Collisions may push the boss but cannot tip or turn it, so its gun and bomb keep their
        // places relative to the road.
        rb.setConstraints(RigidbodyConstraints::FreezeRotation);
        auto& box = root.AddComponent<BoxCollider>();
        box.setSize({2.6f, 3, 8});
        // The box runs from 0 to 3 in height and from -4 to 4 in length around the root.
        box.setCenter({0, 1.5f, 0});
        auto& b = root.AddComponent<Boss>();
        b.totalHealth = static_cast<int>(bossHealth);
        GameObject& bar = e.CreateObject("Bar", &root.transform());
        b.healthColor = &bar.AddComponent<MeshRenderer>(Mesh::Box(Vector3::one()),
                                                        Material::Create("Bar", Color::white()));
        b.damageParticle =
            &e.CreateObject("Smoke", &root.transform()).AddComponent<ParticleSystem>();
        GameObject& gun = e.CreateObject("Gun", &root.transform());
        // Just above the box's top at 3 and towards its rear, the side that faces the car coming
        // up from behind.
        gun.transform().setLocalPosition({0, 3.2f, -3});
        b.rifleman = &gun.AddComponent<Animator>();
        auto& line = gun.AddComponent<LineRenderer>();
        // The line's points are relative to the gun, so they move along with the boss.
        line.useWorldSpace = false;
        b.fireLine = &line;
        GameObject& held = e.CreateObject("Held Bomb", &root.transform());
        // One unit behind the box's rear edge at -4, clear of the boss's own collider.
        held.transform().setLocalPosition({0, 1, -5});
        held.AddComponent<MeshRenderer>(Mesh::Box(Vector3::one()), blink);
        held.AddComponent<BombTick>();
        // Hidden from the start, so a bomb seen in the boss's hold was put there by its code and
        // not by the template.
        held.SetActive(false);
        b.bombTick = &held;
        b.bombPrefab = e.resources().LoadPrefab("Test Bomb");
        b.deadModel = e.resources().LoadPrefab("Test Wreck");
    }
    Slider& Bar(Engine& e, std::string_view name) {
        GameObject& go = e.CreateObject(name);
        auto& slider = go.AddComponent<Slider>();
        slider.handleRect =
            &e.CreateObject("Handle", &go.transform()).AddComponent<RectTransform>();
        return slider;
    }
    GameObject& Panel(Engine& e, std::string_view name) {
        GameObject& go = e.CreateObject(name);
        // Panels start hidden, so one that is active later was opened by the game during the test.
        go.SetActive(false);
        return go;
    }

  protected:
    // Transparent, because the blink works through the alpha value while the red stays the same.
    std::shared_ptr<Material> blink =
        Material::Create("Blink", Color::red(), MaterialKind::Unlit, BlendMode::Transparent);
};

}  // namespace lf::test
