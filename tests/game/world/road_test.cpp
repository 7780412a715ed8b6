// Road streaming: the road set for the level's map, the first piece and its anchors, the cycle
// of appended pieces and their placement, and the two kinds of road trigger.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/support/game_test.h"
#include "game/world/level_manager.h"
#include "game/world/n2_trigger.h"
#include "game/world/next_trigger.h"
#include "game/world/settings_loader.h"
#include "game/world/spawn_cars.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/stats.h"

namespace lf {
namespace {

using Maps = BanditParams::Maps;

// Pieces are built in code with known sizes, so each position expected below can be worked out
// from the mesh length.
class RoadTest : public test::GameTest {
  protected:
    RoadTest() {
        for (const char* name : {"First", "FirstDesert", "FirstDesert2", "A", "B", "C"})
            RegisterPiece(name, 100);
    }

    // A piece: its first child is the road mesh (length along z), then a trigger at its far
    // end that asks for the next piece. First pieces also carry the lane anchors.
    void RegisterPiece(std::string name, float length) {
        // The builder copies the name and length, because it runs later, each time the prefab is
        // built.
        rt().resources().RegisterPrefab(name, [this, name, length](GameObject& root) {
            Engine& e = root.engine();
            GameObject& road = e.CreateObject("Road", &root.transform());
            // The mesh is centred on its own object, so half the length as offset makes the piece
            // run from z = 0 to its length, measured from the root.
            road.transform().setLocalPosition({0, 0, length / 2});
            road.AddComponent<MeshRenderer>(Mesh::Box({15, 0.2f, length}),
                                            Material::Create("Road", Color::white()));
            GameObject& trigger = e.CreateObject("Next", &root.transform());
            trigger.transform().setLocalPosition({0, 1, length - 20});
            trigger.AddComponent<BoxCollider>().setIsTrigger(true);
            // The trigger hands this root to the streamer, which measures the next position from
            // it.
            trigger.AddComponent<NextTrigger>().root = root.transform();
            // True for names that do not begin with "First", so A, B and C end here while
            // FirstDesert gets anchors too.
            if (name.rfind("First", 0) != 0) return;
            GameObject& anchors = e.CreateObject("Anchors", &road.transform());
            SpawnCars& spawn = anchors.AddComponent<SpawnCars>();
            for (float x : {-5.25f, -1.75f, 1.75f, 5.25f}) {
                GameObject& lane = e.CreateObject("Lane", &anchors.transform());
                // A world position, so the offset of the road object that carries the anchors does
                // not shift the lane.
                lane.transform().setPosition({x, 0.5f, 3});
                spawn.pos.push_back(lane.transform());
            }
            GameObject& boss = e.CreateObject("Boss", &anchors.transform());
            boss.transform().setPosition({0, 1, 7});
            spawn.boss = boss.transform();
        });
    }

    // The level scene's road streamer and the spawner it hands the anchors to.
    void Build(std::vector<SettingsLoader::LevelRoads> maps) {
        Scene([this, maps](Engine& e) {
            // The streamer is created first: the spawner is still found by type.
            loader = &e.CreateObject("Roads").AddComponent<SettingsLoader>();
            // Set while the scene is being made, because the streamer chooses its set and places
            // the first piece as the scene starts.
            loader->maps = maps;
            manager = &e.CreateObject("Level").AddComponent<LevelManager>();
        });
    }
    static SettingsLoader::LevelRoads Set(Maps map, std::string first,
                                          std::vector<std::string> pieces = {"A", "B", "C"}) {
        return {map, std::move(first), std::move(pieces)};
    }
    GameObject* Piece(std::string_view name) { return rt().Find(name); }
    // Each call passes the same first piece, so the new ones land on the same spot. Only the order
    // of the names matters here.
    std::vector<std::string> AppendNames(int count) {
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i) {
            const int before = static_cast<int>(rt().objectCount());
            GameObject& root = *Piece("First(Clone)");
            loader->NewRoad(root.transform());
            // Relies on the newest object in the list being part of the piece just placed, and its
            // root carries the prefab name.
            names.push_back(rt().objects().back()->transform().root().gameObject().name());
            // Without a new object, the name just read would belong to an older piece.
            EXPECT_GT(static_cast<int>(rt().objectCount()), before);
        }
        return names;
    }

    LevelManager* manager = nullptr;
    SettingsLoader* loader = nullptr;
};

TEST_F(RoadTest, RoadSetFollowsTheStoredLevelsMap) {
    struct Case {
        int stored;
        int draw;  // scripted index for FREE RIDE's random set, -1 when none is drawn
        const char* firstPiece;
    };
    const Case cases[] = {
        {0, -1, "FirstDesert(Clone)"},  // the first set serving Desert, not the later one
        {1, -1, "First(Clone)"},
        {2, 2, "FirstDesert2(Clone)"},   // FREE RIDE: any set, whatever the last row says
        {7, 0, "First(Clone)"},          // past the table: FREE RIDE as well
        {-1, -1, "FirstDesert(Clone)"},  // a damaged save plays the first row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // With two rows, the stored levels 0 and 1 are table rows and 2 stands for FREE RIDE.
        BanditParams& p = UseParams(test::MakeParams(2));
        p.levels[0].map = Maps::Desert;
        p.levels[1].map = Maps::City;
        prefs.SetInt("CurrentLevel", c.stored);
        // Scripted only when a draw is expected. The two checks at the end of the loop then show
        // that it was used and that no other draw was asked for.
        if (c.draw >= 0) random.PushInt(c.draw);
        Build({Set(Maps::City, "First"), Set(Maps::Desert, "FirstDesert"),
               Set(Maps::Desert, "FirstDesert2")});
        EXPECT_NE(Piece(c.firstPiece), nullptr);
        // The stored number is limited to 0..2: 7 becomes 2 and -1 becomes 0.
        EXPECT_EQ(loader->level, c.stored < 0 ? 0 : std::min(c.stored, 2));
        EXPECT_EQ(random.pendingInts(), 0u);
        EXPECT_TRUE(randomFailures.empty());
    }
}

// By the time Build returns, the anchors have been passed on in lane order, the boss position has
// been set and the templates have been loaded in the order of the set.
TEST_F(RoadTest, FirstPieceHandsItsAnchorsToTheSpawner) {
    UseParams();
    Build({Set(Maps::City, "First")});
    ASSERT_EQ(manager->carSpawnPos.size(), 4u);
    ExpectNear(manager->carSpawnPos[0], {-5.25f, 0.5f, 3});
    ExpectNear(manager->carSpawnPos[3], {5.25f, 0.5f, 3});
    ExpectNear(manager->bossSpawnPos, {0, 1, 7});
    ASSERT_EQ(loader->roadPrefs.size(), 3u);
    EXPECT_EQ(loader->roadPrefs[1], rt().resources().LoadPrefab("B"));
    // The first piece counts as well, so later totals are the appended pieces plus one.
    EXPECT_EQ(rt().stats().Number("pieces"), 1);
}

// The index starts at 1 and wraps at the end of the list, so A, at index 0, first appears as the
// third appended piece.
TEST_F(RoadTest, AppendedPiecesCycleFromTheSecondTemplate) {
    UseParams();
    Build({Set(Maps::City, "First")});
    EXPECT_EQ(AppendNames(7),
              (std::vector<std::string>{"B(Clone)", "C(Clone)", "A(Clone)", "B(Clone)", "C(Clone)",
                                        "A(Clone)", "B(Clone)"}));
    EXPECT_EQ(rt().stats().Number("pieces"), 8);
}

// With one template the starting index has to wrap to 0 at once, or it would point past the list.
TEST_F(RoadTest, SingleTemplateIsUsedEveryTime) {
    UseParams();
    Build({Set(Maps::City, "First", {"C"})});
    EXPECT_EQ(AppendNames(3), (std::vector<std::string>{"C(Clone)", "C(Clone)", "C(Clone)"}));
}

TEST_F(RoadTest, NextPieceStartsFiveBeforeTheEndOfTheRoadMesh) {
    RegisterPiece("Long", 100);
    RegisterPiece("Short", 40);
    UseParams();
    // Short is index 0 and Long index 1, so Long is the first to be appended.
    Build({Set(Maps::City, "First", {"Short", "Long"})});
    const Prefab& longPiece = *rt().resources().LoadPrefab("Long");
    GameObject& root = engine().Instantiate(longPiece, Vector3{1, 2, 200}, Quaternion::identity());
    loader->NewRoad(root.transform());  // index 1: a Long piece after a 100-long one
    Transform& placed = rt().objects().back()->transform().root();
    EXPECT_EQ(placed.gameObject().name(), "Long(Clone)");
    // The root is at z = 200 and the mesh is 100 long, so 200 + 100 - 5 = 295. The x and y of the
    // root carry over unchanged.
    ExpectNear(placed.position(), {1, 2, 295});

    // A turned piece: the step is the z extent of the road mesh's world box, and the new piece
    // takes the turned root's rotation.
    const Quaternion turned = Quaternion::Euler(0, 30, 0);
    // The passed piece is long and the new one short, so the step below also shows that the length
    // comes from the piece being left, not from the one being placed.
    GameObject& bent = engine().Instantiate(longPiece, Vector3{0, 0, 500}, turned);
    loader->NewRoad(bent.transform());  // wraps to index 0
    Transform& wrapped = rt().objects().back()->transform().root();
    EXPECT_EQ(wrapped.gameObject().name(), "Short(Clone)");
    // The width adds to the extent once the box is turned: 100 x 0.866 + 15 x 0.5 = 94.1, which
    // puts the new piece at about z = 589.1.
    const float extent = 100 * std::cos(30 * Mathf::Deg2Rad) + 15 * std::sin(30 * Mathf::Deg2Rad);
    EXPECT_NEAR(wrapped.position().z, 500 + extent - 5, 0.05f);
    EXPECT_LT(Quaternion::Angle(wrapped.rotation(), turned), 0.01f);
}

TEST_F(RoadTest, EveryPlacedPieceTellsTheSpawnerWhereTheRoadEnds) {
    UseParams();
    Build({Set(Maps::City, "First")});
    EXPECT_FLOAT_EQ(manager->roadEndZ(), 100);  // the first piece's mesh reaches z = 100
    AppendNames(1);                             // placed at 95
    // The new piece starts at 95 and its mesh is 100 long, so the road now ends at 195, not at
    // 200.
    EXPECT_FLOAT_EQ(manager->roadEndZ(), 195);
}

TEST_F(RoadTest, MissingRoadSetOrPieceIsLoggedNotACrash) {
    // No set serves this map, so the error names the map and not even a first piece is placed.
    UseParams().levels[0].map = Maps::Jungle;
    Build({Set(Maps::City, "First")});
    EXPECT_TRUE(log.Contains("Jungle", LogLevel::Error));
    EXPECT_EQ(rt().stats().Number("pieces"), 0);

    UseParams();
    // Here the set is found but its first piece has no registered prefab, so the error names that
    // piece.
    Build({Set(Maps::City, "Nowhere", {"A", "Gone"})});
    EXPECT_TRUE(log.Contains("Nowhere", LogLevel::Error));
}

TEST_F(RoadTest, QueueSortsAnchorsByZWithEmptyHandlesFirst) {
    UseParams();
    Build({Set(Maps::City, "First")});
    NextTrigger& trigger = engine().CreateObject("Trigger").AddComponent<NextTrigger>();
    std::vector<Transform*> anchors;
    // Two anchors share z = 1, so the result shows whether the sort keeps equal ones in their
    // given order.
    for (float z : {5.0f, 1.0f, 3.0f, 1.0f}) {
        GameObject& a = engine().CreateObject("Anchor");
        a.transform().setPosition({0, 0, z});
        anchors.push_back(&a.transform());
    }
    // The empty handle starts in the middle, so it has to be moved to reach the front. The
    // expected order is empty, 1, 1, 3, 5.
    trigger.spawns = {anchors[0], nullptr, anchors[1], anchors[2], anchors[3]};
    trigger.Queue();
    ASSERT_EQ(trigger.spawns.size(), 5u);
    EXPECT_FALSE(trigger.spawns[0]);
    EXPECT_TRUE(trigger.spawns[1] == anchors[1]);  // equal z keep their order
    EXPECT_TRUE(trigger.spawns[2] == anchors[3]);
    EXPECT_TRUE(trigger.spawns[3] == anchors[2]);
    EXPECT_TRUE(trigger.spawns[4] == anchors[0]);
}

// Physics: a player body driven through the triggers of a piece.
class RoadTriggerTest : public RoadTest {
  protected:
    // The body is kinematic and has no gravity, so it stays on the line on which the test moves
    // it, and its tag is what tells the player from traffic.
    GameObject& Mover(const char* tag, Vector3 at) {
        GameObject& body = engine().CreateObject(tag);
        body.setTag(tag);
        body.transform().setPosition(at);
        Rigidbody& rb = body.AddComponent<Rigidbody>();
        rb.setUseGravity(false);
        rb.setIsKinematic(true);
        body.AddComponent<BoxCollider>().setSize({2, 1, 4});
        return body;
    }
    // Moves one unit per frame, so the 4-long body overlaps a trigger on its way instead of
    // jumping over it. It only goes forward: a body already at or past z stays where it is.
    void DriveTo(GameObject& body, float z) {
        Vector3 p = body.transform().position();
        while (p.z < z) {
            p.z += 1;
            body.transform().setPosition(p);
            Frames(1);
        }
    }
};

TEST_F(RoadTriggerTest, OnlyThePlayerPassingATriggerAppendsAPiece) {
    UseParams();
    Build({Set(Maps::City, "First")});
    GameObject& traffic = Mover("Car", {0, 1, 60});
    // The trigger of the first piece is at z = 80, so this drive passes right through it and the
    // count must stay at 1.
    DriveTo(traffic, 90);
    EXPECT_EQ(rt().stats().Number("pieces"), 1);
    GameObject& player = Mover("Player", {0, 1, 60});
    DriveTo(player, 90);
    EXPECT_EQ(rt().stats().Number("pieces"), 2);
    ASSERT_NE(Piece("B(Clone)"), nullptr);
    ExpectNear(Piece("B(Clone)")->transform().position(), {0, 0, 95});
}

TEST_F(RoadTriggerTest, PassingTheSameTriggerTwicePlacesTwoPieces) {
    UseParams();
    Build({Set(Maps::City, "First")});
    GameObject& player = Mover("Player", {0, 1, 60});
    DriveTo(player, 90);
    // Placed back in front of the trigger. The frames that follow let the physics see that the
    // body has left it, so the next drive counts as a new entry.
    player.transform().setPosition({0, 1, 60});
    Frames(2);
    DriveTo(player, 90);
    ASSERT_NE(Piece("B(Clone)"), nullptr);
    ASSERT_NE(Piece("C(Clone)"), nullptr);
    // Both pieces are measured from the same root, so the second pass puts C on top of B. The
    // cycle still moves on by one.
    ExpectNear(Piece("C(Clone)")->transform().position(), {0, 0, 95});  // the same place
}

TEST_F(RoadTriggerTest, PassedPieceRemovesItselfThroughItsN2Trigger) {
    rt().resources().RegisterPrefab("Passed", [](GameObject& root) {
        Engine& e = root.engine();
        GameObject& road = e.CreateObject("Road", &root.transform());
        road.AddComponent<MeshRenderer>(Mesh::Box({15, 0.2f, 50}),
                                        Material::Create("Road", Color::white()));
        // The trigger is on the root itself, so the whole piece goes away with the object that was
        // passed.
        root.AddComponent<BoxCollider>().setIsTrigger(true);
        root.AddComponent<N2Trigger>();
    });
    UseParams();
    Build({Set(Maps::City, "First")});
    // Held by a handle, which turns false when the piece is destroyed, so it can be tested after
    // the removal.
    Ref<GameObject> piece = engine().Instantiate(*rt().resources().LoadPrefab("Passed"),
                                                 Vector3{0, 1, 300}, Quaternion::identity());
    // From 295 to 305 the body crosses the piece at z = 300. Traffic leaves it in place, and the
    // player's pass removes it within the frames of the drive.
    GameObject& traffic = Mover("Car", {0, 1, 295});
    DriveTo(traffic, 305);
    EXPECT_TRUE(piece);
    GameObject& player = Mover("Player", {0, 1, 295});
    DriveTo(player, 305);
    EXPECT_FALSE(piece);
}

}  // namespace
}  // namespace lf
