// The FREE RIDE ghost: its path keeps a whole run in the room made for it, comes back from its
// file as it went in (and a damaged file is left out); the best run's path is kept with its
// record; and the next FREE RIDE run shows it beside the car without changing the run itself.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "app/run_hash.h"
#include "game/core/bandit_params.h"
#include "game/core/saved_keys.h"
#include "game/run/ghost.h"
#include "game/run/score_manager.h"
#include "game/world/level_manager.h"
#include "platform/files.h"
#include "platform/prefs.h"
#include "scenario/bot_run.h"
#include "support/headless_game.h"

namespace lf {
namespace {

GhostPath::Pose PoseAt(float t) {
    return {{std::sin(t) * 3, 0.5f, 20 * t}, Quaternion::Euler(0, 10 * t, 0)};
}

TEST(GhostPath, AnHourFitsInTheRoomMadeAtTheStart) {
    GhostPath path;
    path.Begin(2);
    const std::size_t room = GhostPath::kCapacity;
    const float frame = 1.0f / 30;  // game seconds per frame at time scale 2
    for (float t = 0; t < 3600; t += frame) path.Sample(t, PoseAt(t));
    EXPECT_LE(path.size(), room);
    EXPECT_GT(path.size(), room / 2);
    EXPECT_GT(path.duration(), 3590);
    EXPECT_EQ(path.car(), 2);
    // Between samples the pose is interpolated; the run's own pose is never far.
    for (float t : {0.0f, 17.3f, 1234.5f, 3500.0f})
        EXPECT_LT(Vector3::Distance(path.At(t).position, PoseAt(t).position), 20 * path.step())
            << t;
}

TEST(GhostPath, ComesBackFromItsFileAndADamagedOneIsLeftOut) {
    GhostPath path;
    path.Begin(3);
    for (int i = 0; i < 500; ++i) path.Sample(i * 0.05f, PoseAt(i * 0.05f));
    const std::vector<std::uint8_t> bytes = path.Encode();
    GhostPath back;
    ASSERT_TRUE(back.Decode(bytes));
    EXPECT_EQ(back.car(), 3);
    EXPECT_EQ(back.size(), path.size());
    EXPECT_EQ(back.At(7.77f).position, path.At(7.77f).position);
    std::vector<std::uint8_t> flipped = bytes;
    flipped[bytes.size() / 2] ^= 1;
    const std::vector<std::vector<std::uint8_t>> bad = {
        {},
        flipped,
        {bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() - 9)},
        {'h', 'e', 'l', 'l', 'o'}};
    for (const auto& b : bad) {
        EXPECT_FALSE(back.Decode(b));
        EXPECT_EQ(back.size(), 0u);
    }
}

// A FREE RIDE run of the bot, `frames` long, on a store whose data folder may hold a ghost.
struct FreeRide {
    explicit FreeRide(std::uint64_t seed, const std::vector<std::uint8_t>* ghost = nullptr,
                      bool hide = false)
        : run(seed, test::BotRun()) {
        run.prefs.SetInt("CurrentLevel", BanditParams::Instante(run.rt()).levelCount());
        run.prefs.SetInt("Tutorial", 1);
        if (hide) run.prefs.SetInt(SavedKeys::HideGhost, 1);
        if (ghost) run.rt().files().Write(kGhostFile, *ghost);
        EXPECT_TRUE(run.rt().StartScene("Level"));
    }
    GhostCar& car() { return *run.rt().FindObjectOfType<GhostCar>(); }
    Transform* player() { return LevelManager::Instance(run.rt())->player.get(); }
    test::HeadlessGame<> run;
};

TEST(FreeRideGhost, TheBestRunDrivesBesideTheNextWithoutChangingIt) {
    FreeRide first(21);
    first.run.Frames(900);
    EXPECT_FALSE(first.car().shown()) << "no record yet, no ghost";
    ASSERT_TRUE(GhostTrail::Instance(first.run.rt())->recording());
    const std::string bodies = app::BodiesHash(first.run.rt());
    const std::uint64_t nextRandom = first.run.random.NextBits();
    GhostTrail::Instance(first.run.rt())->KeepWithRecord();
    std::vector<std::uint8_t> ghost;
    EXPECT_FALSE(first.run.rt().files().Read(kGhostFile, ghost)) << "written once the level goes";
    first.run.rt().Shutdown();
    ASSERT_TRUE(first.run.rt().files().Read(kGhostFile, ghost));

    // The same seed again, now with the ghost: the same run, with the ghost on the car's track.
    FreeRide second(21, &ghost);
    for (int i = 0; i < 900; ++i) {
        second.run.Frames();
        if (i % 150 != 149 || i > 800) continue;  // the path ends with the first run
        ASSERT_TRUE(second.car().shown()) << i;
        ASSERT_NE(second.player(), nullptr);
        const Vector3 at = second.run.rt().Find("Ghost")->transform().GetChild(0).position();
        EXPECT_LT(Vector3::Distance(at, second.player()->position()), 1.0f) << i;
    }
    EXPECT_EQ(app::BodiesHash(second.run.rt()), bodies) << "the ghost changed the run";
    EXPECT_EQ(second.run.random.NextBits(), nextRandom) << "the ghost drew from the random stream";
    EXPECT_THAT(second.run.ErrorLines(), ::testing::IsEmpty());

    // Past its end it goes; switched off it never shows.
    second.run.Frames(200);
    EXPECT_FALSE(second.car().shown());
    FreeRide hidden(21, &ghost, true);
    hidden.run.Frames(60);
    EXPECT_FALSE(hidden.car().shown());
    hidden.run.prefs.SetInt(SavedKeys::HideGhost, 0);
    hidden.car().Refresh();
    EXPECT_TRUE(hidden.car().shown());
}

TEST(FreeRideGhost, ARecordKeepsItsGhostAndAShorterRunDoesNot) {
    std::vector<std::uint8_t> kept;
    for (float stored : {0.0f, 1000.0f}) {  // no record yet, then a record out of reach
        FreeRide ride(4);
        ride.run.prefs.SetFloat("BestKM", stored);
        ride.run.Frames(600);
        ride.run.rt().FindObjectOfType<ScoreManager>()->Finish(false);
        ride.run.Frames(60 * 5);   // the end of the run waits seconds of real time
        ride.run.rt().Shutdown();  // the level goes: the kept path is written
        std::vector<std::uint8_t> ghost;
        const bool written = ride.run.rt().files().Read(kGhostFile, ghost);
        EXPECT_EQ(written, stored == 0) << stored;
        GhostPath path;
        if (written) {
            EXPECT_TRUE(path.Decode(ghost));
            EXPECT_GT(path.duration(), 15.0f);
        }
    }
}

}  // namespace
}  // namespace lf
