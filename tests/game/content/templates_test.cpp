// The templates carry what the game's components and scenes rely on: tags, layers, one collider
// per player car, wheel arrays, pools' components, boss hulls, and road pieces whose measures
// keep the streamed road continuous.
#include <gtest/gtest.h>

#include <string>

#include "content/names.h"
#include "content/road_layout.h"
#include "content/road_templates.h"
#include "content_test.h"
#include "game/combat/bomb.h"
#include "game/combat/bomb_tick.h"
#include "game/combat/boss.h"
#include "game/combat/player_shooting.h"
#include "game/combat/traffic_health.h"
#include "game/vehicle/racer_controller.h"
#include "game/world/n2_trigger.h"
#include "game/world/next_trigger.h"
#include "game/world/spawn_cars.h"
#include "game/world/traffic_car.h"
#include "game/world/traffic_material.h"
#include "platform/render.h"
#include "support/case_names.h"

namespace lf::test {
namespace {

using content::MapTheme;

// The parameter is an index into content::kPlayerCars, not a name, so each use casts it to
// std::size_t first.
class PlayerCarTemplate : public ContentTest, public ::testing::WithParamInterface<int> {};

// Two colliders would fire every trigger twice (two road pieces per NextTrigger).
TEST_P(PlayerCarTemplate, OneColliderOnTheDrivingObjectAndFourAlignedWheels) {
    UseParams();
    GameObject& car = Spawn(content::kPlayerCars[static_cast<std::size_t>(GetParam())]);
    EXPECT_EQ(car.tag(), "Player");
    EXPECT_EQ(car.layer(), 8);
    // All gathers the colliders of the spawned car, so the count of one together with the address
    // check below pins the single collider to the root object itself. A collider moved to a child
    // would pass the count and fail the address.
    auto colliders = All<Collider>(car);
    ASSERT_EQ(colliders.size(), 1u);
    EXPECT_EQ(&colliders[0]->gameObject(), &car);
    EXPECT_FALSE(colliders[0]->isTrigger());
    auto* racer = car.GetComponent<RacerController>();
    ASSERT_NE(racer, nullptr);
    ASSERT_NE(car.GetComponent<Rigidbody>(), nullptr);
    EXPECT_TRUE(racer->COM);
    EXPECT_GT(racer->maxPower, 0);
    EXPECT_GT(racer->maxSteer, 0);
    // The sizes are asserted, not just expected, because the loop below indexes both arrays up to
    // 3 and pairs collider i with visible wheel i.
    ASSERT_EQ(racer->wheel_Colliders.size(), 4u);
    ASSERT_EQ(racer->wheel_Transforms.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        ASSERT_TRUE(racer->wheel_Colliders[i]);
        ASSERT_TRUE(racer->wheel_Transforms[i]);
        // The visible wheel is not under the wheel collider's object, or the pose copied onto
        // it would be applied twice.
        EXPECT_FALSE(racer->wheel_Transforms[i]->IsChildOf(racer->wheel_Colliders[i]->transform()));
        EXPECT_NE(racer->wheel_Transforms[i]->gameObject().GetComponent<MeshRenderer>(), nullptr);
    }
    // Steered pair in front of the driven pair.
    EXPECT_GT(racer->wheel_Colliders[0]->transform().localPosition().z,
              racer->wheel_Colliders[2]->transform().localPosition().z);
}
// Range is half-open, so this runs cars 0, 1, 2 and 3. A car added to kPlayerCars is not covered
// until the upper bound is raised too.
INSTANTIATE_TEST_SUITE_P(AllCars, PlayerCarTemplate, ::testing::Range(0, 4), [](const auto& info) {
    return testing_names::Words(content::kPlayerCars[static_cast<std::size_t>(info.param)]);
});

// The parameter is the template name itself, because the vehicles come from three separate
// constants that share no index.
class VehicleTemplate : public ContentTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(VehicleTemplate, HittableOnTheVehicleLayerAndPushedAlongTheRoad) {
    UseParams();
    GameObject& v = Spawn(GetParam());
    EXPECT_EQ(v.tag(), "Car");
    EXPECT_EQ(v.layer(), 9);
    // Layer 9 has to be in the aim mask and out of the enemy mask; changing either mask or the
    // layer breaks this pair.
    EXPECT_TRUE(InMask(v.layer(), kAimMask));
    EXPECT_FALSE(InMask(v.layer(), kEnemyMask));
    auto colliders = All<Collider>(v);
    ASSERT_EQ(colliders.size(), 1u);
    auto* body = v.GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(HasAny(body->constraints(), RigidbodyConstraints::FreezeRotation));
    auto* car = v.GetComponent<TrafficCar>();
    ASSERT_NE(car, nullptr);
    // The flag and the speed must agree in both directions: a vehicle with moveSpeed 0 has to be
    // inactive, and one with a positive moveSpeed has to be active.
    EXPECT_EQ(car->isActive, car->moveSpeed > 0);
    // The bandit is exempt from the paint checks. For the rest, the painted mesh must sit in this
    // copy's own hierarchy, so a reference left pointing at some other object fails.
    if (GetParam() != content::kBandit) {
        auto* paint = v.GetComponent<TrafficMaterial>();
        ASSERT_NE(paint, nullptr);
        ASSERT_TRUE(paint->mesh);
        EXPECT_TRUE(paint->mesh->gameObject().transform().IsChildOf(v.transform()));
    }
}

// Joins traffic cars, buses and the bandit into owned strings. It feeds both the parameterized
// suite and the speed comparison below, so a name added to one of the constants reaches both.
std::vector<std::string> VehicleNames() {
    std::vector<std::string> names;
    for (auto n : content::kTrafficCars) names.emplace_back(n);
    for (auto n : content::kBuses) names.emplace_back(n);
    names.emplace_back(content::kBandit);
    return names;
}
INSTANTIATE_TEST_SUITE_P(AllVehicles, VehicleTemplate, ::testing::ValuesIn(VehicleNames()),
                         [](const auto& info) { return testing_names::Words(info.param); });

// Moving vehicles are not compared with the bandit one by one. Each must settle below 20 and the
// bandit above 20, so the fixed threshold gives the ordering.
TEST_F(ContentTest, SomeTrafficStandsStillAndEveryMovingVehicleIsSlowerThanTheBandit) {
    UseParams();
    int parked = 0;
    // Starting at zero means the final check fails if the bandit ever drops out of VehicleNames().
    float banditPush = 0;
    for (const std::string& name : VehicleNames()) {
        GameObject& v = Spawn(name);
        auto* car = v.GetComponent<TrafficCar>();
        auto* body = v.GetComponent<Rigidbody>();
        // The speed at which the push is balanced by drag, which removes speed in proportion to
        // mass times drag. For illustration, moveSpeed 1000000 with mass 1000 and drag 1 gives
        // 20000 / 1000 = 20, which would just fail the limit for traffic.
        float settle = car->moveSpeed / 50.0f / (body->mass() * body->drag());
        if (name == content::kBandit) banditPush = settle;
        if (!car->isActive) {
            ++parked;
        } else if (name != content::kBandit) {
            EXPECT_LT(settle, 20.0f) << name;
        }
    }
    EXPECT_GE(parked, 1);
    EXPECT_GT(banditPush, 20.0f);
}

// A boss has two colliders with different jobs: the body on the root carries the "Car" tag and is
// seen by aim rays, while a longer hull on another object carries the "Truck" tag and is hidden
// from both masks.
TEST_F(ContentTest, BossTrucksAreShotAsCarsAndCrashedIntoAsTrucks) {
    UseParams();
    for (auto name : content::kBosses) {
        GameObject& boss = Spawn(name);
        auto colliders = All<Collider>(boss);
        ASSERT_EQ(colliders.size(), 2u) << name;
        Collider* body = boss.GetComponent<Collider>();
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(boss.tag(), "Car");
        EXPECT_TRUE(InMask(boss.layer(), kAimMask));
        // The order in which All returns the two colliders is not relied on; the hull is whichever
        // one is not the root's.
        Collider* hull = colliders[0] == body ? colliders[1] : colliders[0];
        EXPECT_EQ(hull->gameObject().tag(), "Truck");
        // No ray sees the hull, so the aim line reaches the body inside it.
        EXPECT_FALSE(InMask(hull->gameObject().layer(), kAimMask));
        EXPECT_FALSE(InMask(hull->gameObject().layer(), kEnemyMask));
        // Being longer than the body along z, the hull must stick out past it at one end at least.
        EXPECT_GT(hull->bounds().size().z, body->bounds().size().z);
        EXPECT_NE(boss.GetComponent<Rigidbody>(), nullptr);
    }
}

// Everything the boss's set-up reaches for is on the template, its paint jobs exist, and its bomb
// and wreck are the real ones.
TEST_F(ContentTest, BossTrucksCarryTheirFightingParts) {
    UseParams();
    for (auto name : content::kBosses) {
        GameObject& root = Spawn(name);
        auto* boss = root.GetComponent<Boss>();
        ASSERT_NE(boss, nullptr) << name;
        EXPECT_TRUE(boss->fireLine && boss->rifleman && boss->gunAudio && boss->gunParticles);
        EXPECT_TRUE(boss->healthColor && boss->damageParticle);
        ASSERT_TRUE(boss->bombTick);
        // The bomb tick starts switched off on the template, which is why the component search
        // below passes true to include inactive objects.
        EXPECT_FALSE(boss->bombTick->activeSelf());
        EXPECT_NE(boss->bombTick->GetComponentInChildren<BombTick>(true), nullptr);
        ASSERT_FALSE(boss->carMaterial.empty());
        // An empty list would let the texture loop below pass without checking anything, so it is
        // ruled out first.
        ASSERT_FALSE(boss->textureString.empty());
        for (const std::string& texture : boss->textureString)
            EXPECT_NE(rt().resources().Load<Texture>("BossTexture/" + texture), nullptr) << texture;
        ASSERT_NE(boss->bombPrefab, nullptr);
        GameObject& bomb = engine().Instantiate(*boss->bombPrefab);
        EXPECT_NE(bomb.GetComponent<Bomb>(), nullptr);
        bool fuse = false;
        // One trigger among the bomb's colliders is enough: flags of false and true leave fuse
        // true, and a bomb with no collider leaves it false.
        for (Collider* c : All<Collider>(bomb)) fuse |= c->isTrigger();
        EXPECT_TRUE(fuse);
        ASSERT_NE(boss->deadModel, nullptr);
        GameObject& wreck = engine().Instantiate(*boss->deadModel);
        EXPECT_NE(wreck.GetComponentInChildren<TextMesh>(true), nullptr);
        // At least two bodies are required, so the wreck can come apart into pieces that move
        // separately.
        EXPECT_GE(All<Rigidbody>(wreck).size(), 2u);
        // Dropped bombs and wreck pieces: the car drives through them, no ray stops at them.
        for (Collider* c : All<Collider>(wreck))
            EXPECT_FALSE(InMask(c->gameObject().layer(), kEnemyMask));
    }
}

// Each boss says so once, however many of its parts draw the name.
TEST_F(ContentTest, AMissingPaintJobIsLoggedOncePerBossAndLeavesTheTemplatePaint) {
    UseParams();
    GameObject& first = Spawn(content::kBosses[0]);
    Boss& one = *first.GetComponent<Boss>();
    // The only entry names a texture that does not exist, so whichever entry the boss draws, the
    // load misses. The list is replaced before Frames(1) runs.
    one.textureString = {"Nope"};
    one.carMaterial.push_back(one.carMaterial[0]);  // a part listed twice draws the name twice
    const Prefab* again = rt().resources().LoadPrefab(content::kBosses[1]);
    auto& second =
        *engine().Instantiate(*again, {20, 0, 0}, Quaternion::identity()).GetComponent<Boss>();
    second.textureString = {"Nope"};
    Frames(1);
    for (Boss* b : {&one, &second})
        EXPECT_EQ(b->carMaterial[0]->sharedMaterial()->mainTexture(), nullptr);
    int logged = 0;
    // Each matching log line adds 1, since the comparison converts to 0 or 1. Logging per part
    // would count at least 2 for the first boss, whose part is listed twice, and 1 for the second,
    // giving 3 or more where 2 is expected.
    for (const auto& line : log.lines())
        logged += line.text.find("BossTexture/Nope") != std::string::npos;
    EXPECT_EQ(logged, 2);
}

TEST_F(ContentTest, TheBanditsGunDrawsItsAimLine) {
    UseParams();
    GameObject& bandit = Spawn(content::kBandit);
    auto* health = bandit.GetComponent<TrafficHealth>();
    // Both pointers are asserted before use, as the aim line is reached through the health
    // component's shooter.
    ASSERT_TRUE(health && health->shooter);
    ASSERT_TRUE(health->shooter->banditLine);
    EXPECT_TRUE(health->shooter->bandit);
}

// One road piece to test. Variant -1 stands for a map's first piece, and 0 upwards for its
// ordinary variants, matching the arguments of RoadPieceName.
struct PieceCase {
    MapTheme map;
    int variant;
};

class RoadPieceTemplate : public ContentTest, public ::testing::WithParamInterface<PieceCase> {};

TEST_P(RoadPieceTemplate, MeasuredByItsFirstChildWithWallsTriggersAndASafeSurface) {
    UseParams();
    const PieceCase c = GetParam();
    // Spawned away from the origin so that the bounds check means something: the surface must
    // start at z 1000 with the root, which bounds left in local space would not do.
    GameObject& piece = Spawn(content::RoadPieceName(c.map, c.variant), {0, 0, 1000});
    Transform& root = piece.transform();
    ASSERT_GT(root.childCount(), 0);
    // The surface has to stay the first child. The level drive test measures the streamed road
    // through GetChild(0) as well, so reordering the children would break both.
    auto* surface = root.GetChild(0).gameObject().GetComponent<MeshRenderer>();
    ASSERT_NE(surface, nullptr);
    float length = c.variant < 0 ? content::road::kFirstPieceLength : content::road::kPieceLength;
    EXPECT_NEAR(surface->bounds().size().z, length, 1e-3f);
    EXPECT_NEAR(surface->bounds().min().z, root.position().z, 1e-3f);

    int walls = 0;
    for (Collider* col : All<Collider>(piece)) {
        const GameObject& o = col->gameObject();
        // Walls are recognised by the "Road" tag. Each must run at least the full length of the
        // piece, so that no opening is left at the seams, and exactly two are expected.
        if (o.tag() == "Road") {
            ++walls;
            EXPECT_EQ(o.layer(), 0);
            EXPECT_GE(col->bounds().size().z, length - 1e-3f);
        } else if (!col->isTrigger()) {
            // The road surface: outside both gun masks, and no box longer than 100 m.
            EXPECT_FALSE(InMask(o.layer(), kAimMask));
            EXPECT_FALSE(InMask(o.layer(), kEnemyMask));
            EXPECT_LE(col->bounds().size().z, 100.0f + 1e-3f);
        }
    }
    EXPECT_EQ(walls, 2);
    EXPECT_NE(piece.GetComponent<N2Trigger>(), nullptr);
    ASSERT_NE(piece.GetComponent<Collider>(), nullptr);
    EXPECT_TRUE(piece.GetComponent<Collider>()->isTrigger());
    auto* next = piece.GetComponentInChildren<NextTrigger>(true);
    ASSERT_NE(next, nullptr);
    // The trigger must refer to the root of this very copy, not to that of another piece.
    EXPECT_EQ(next->root.get(), &root);
    Collider* ask = next->gameObject().GetComponent<Collider>();
    ASSERT_NE(ask, nullptr);
    EXPECT_TRUE(ask->isTrigger());

    // Only a map's first piece carries spawn anchors, so the ordinary variants end here once their
    // absence is confirmed.
    auto* anchors = piece.GetComponentInChildren<SpawnCars>(true);
    if (c.variant >= 0) {
        EXPECT_EQ(anchors, nullptr);
        return;
    }
    ASSERT_NE(anchors, nullptr);
    // Anchor i has to lie on lane i, so the order of the array matters as well as its size. The
    // boss anchor sits at x 0.
    ASSERT_EQ(anchors->pos.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(anchors->pos[i]->position().x, content::road::kLaneX[i]);
    ASSERT_TRUE(anchors->boss);
    EXPECT_FLOAT_EQ(anchors->boss->position().x, 0);
}

// Lists every map's first piece followed by its variants: map 0 yields -1, then 0 up to
// kPieceVariants - 1, before map 1 begins.
std::vector<PieceCase> AllPieces() {
    std::vector<PieceCase> all;
    for (int m = 0; m < content::kMapCount; ++m)
        for (int v = -1; v < content::kPieceVariants; ++v) all.push_back({MapTheme(m), v});
    return all;
}
INSTANTIATE_TEST_SUITE_P(
    AllMaps, RoadPieceTemplate, ::testing::ValuesIn(AllPieces()), [](const auto& info) {
        const PieceCase& c = info.param;
        const std::string map(content::kMapNames[static_cast<std::size_t>(c.map)]);
        // The -1 case gets the suffix "First", because a minus sign is not allowed in a test name;
        // variant 0 becomes "Variant0".
        return c.variant < 0 ? map + "First" : map + "Variant" + std::to_string(c.variant);
    });

TEST_F(ContentTest, SceneryIsBuiltOnceAndSharedBetweenCopies) {
    UseParams();
    GameObject* copies[2] = {};
    Scene([&](Engine& e) {
        const Prefab* p = e.resources().LoadPrefab(content::RoadPieceName(MapTheme::Jungle, 1));
        ASSERT_NE(p, nullptr);
        for (GameObject*& c : copies) c = &e.Instantiate(*p, {}, Quaternion::identity());
    });
    // Child 0 is the road surface, so the scenery is looked up as child 1.
    auto* a = copies[0]->transform().GetChild(1).gameObject().GetComponent<MeshRenderer>();
    auto* b = copies[1]->transform().GetChild(1).gameObject().GetComponent<MeshRenderer>();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Both copies must report the same mesh and material; building them anew for each copy would
    // fail here.
    EXPECT_EQ(a->sharedMesh(), b->sharedMesh());
    EXPECT_EQ(a->sharedMaterial(), b->sharedMaterial());
}

// The indices are positions in the build list, so a scene inserted ahead of these three would
// shift them.
TEST_F(ContentTest, ScenesAreInBuildOrder) {
    EXPECT_EQ(rt().scenes().BuildIndexOf("Startup"), 0);
    EXPECT_EQ(rt().scenes().BuildIndexOf("Garage"), 1);
    EXPECT_EQ(rt().scenes().BuildIndexOf("Level"), 2);
}

}  // namespace
}  // namespace lf::test
