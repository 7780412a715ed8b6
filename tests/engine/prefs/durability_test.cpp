// Every set that returned is on disk: a writer killed with SIGKILL at random moments loses
// nothing it acknowledged, and the file stays a sound database. (lanefire_prefs_kill runs the
// same trials a thousand times.)

#include <gtest/gtest.h>

#include "kill_trials.h"
#include "prefs_fixture.h"

namespace lf {
namespace {

using testing_prefs::TempFolder;

TEST_F(TempFolder, AcknowledgedSetsSurviveSigkill) {
    const auto file = dir_ / "prefs.db";
    const auto r = testing_prefs::RunKillTrials(file, 8, 20261222, true);
    EXPECT_EQ(r.trials, 8);
    EXPECT_EQ(r.writerFailures, 0);
    EXPECT_EQ(r.corrupt, 0);
    EXPECT_EQ(r.lostAcknowledged, 0);
    EXPECT_EQ(r.logged, 0);
    EXPECT_EQ(testing_prefs::IntegrityCheck(file), "ok");
    EXPECT_GT(r.acknowledged, 100);
}

}  // namespace
}  // namespace lf
