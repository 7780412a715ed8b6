// Pause, resume, retry and exit, the generic button actions and the scene list.

#include <gtest/gtest.h>

#include "game/menus/level_select.h"
#include "game/menus/og_panel.h"
#include "game/menus/utils2.h"
#include "game/run/run_fixture.h"

namespace lf::test {
namespace {

// Drives the pause menu inside a run scene, then the level list in a small scene of its own.
// PauseTest builds the run through RunFixture, calls the menu's methods directly and reads the
// outcome from the time scale (2 while playing, 0 while frozen), the visible panels and the active
// scene. A requested load needs further frames before the new scene is there. The garage is a
// stand-alone builder that counts its calls and creates nothing, so whatever time scale is seen
// there came from the menu.
class PauseTest : public RunFixture {
  protected:
    PauseTest() {
        rt().scenes().AddToBuild("Garage", [this](Engine&) { ++garageBuilds; });
    }
    int garageBuilds = 0;
};

TEST_F(PauseTest, PauseFreezesAndShowsThePanelUntilTheRunHasEnded) {
    Build();
    menu->Pause();
    EXPECT_EQ(scale(), 0);
    EXPECT_TRUE(Shown(menu->pauseMenu));
    menu->Resume();
    EXPECT_EQ(scale(), 2);
    EXPECT_FALSE(Shown(menu->pauseMenu));

    // Neither the 0 of a pause nor the 2 of a resume, so an ignored Pause shows as an unchanged 1.
    engine().time().setTimeScale(1);
    menu->isFinished = true;
    menu->Pause();
    EXPECT_EQ(scale(), 1);
    EXPECT_FALSE(Shown(menu->pauseMenu));
}

// The window lost the focus (or the phone switched apps): the player comes back to the pause
// panel. Not once the run has ended, nor on the way out of it.
TEST_F(PauseTest, GoingToTheBackgroundPausesTheRunAndTheReturnLeavesItPaused) {
    Build();
    Frames(5);
    rt().SetAppBackground(true);
    Frames(1);
    EXPECT_EQ(scale(), 0);
    EXPECT_TRUE(Shown(menu->pauseMenu));
    rt().SetAppBackground(false);
    Frames(3);
    EXPECT_EQ(scale(), 0);
    EXPECT_TRUE(Shown(menu->pauseMenu));
    menu->Resume();
    EXPECT_EQ(scale(), 2);

    menu->Exit();  // the loading panel is up: nothing left to pause
    rt().SetAppBackground(true);
    Frames(1);
    EXPECT_FALSE(Shown(menu->pauseMenu));
    rt().SetAppBackground(false);
    Frames(10);  // in the garage

    Build();
    // The end of the run also brings the scale to 0, so from here the scale cannot tell a pause
    // from the end panel and the pause panel itself is checked.
    score->Finish(false);
    Frames(200);
    ASSERT_EQ(scale(), 0);
    rt().SetAppBackground(true);
    Frames(1);
    EXPECT_FALSE(Shown(menu->pauseMenu));  // the end panel stays the only one
}

TEST_F(PauseTest, ResumeAlwaysPlaysAtTwo) {
    Build();
    for (float before : {0.0f, 1.0f, 0.5f, 3.0f}) {
        engine().time().setTimeScale(before);
        menu->Resume();
        EXPECT_EQ(scale(), 2) << before;
    }
}

TEST_F(PauseTest, RetryReloadsTheLevelAtPlaySpeedFromThePausePanel) {
    Build();
    menu->Pause();
    const std::string scene = rt().scenes().activeSceneName();
    // Kept as an address to compare with the instance after the reload; it is not dereferenced
    // again.
    LevelManager* before = level;
    menu->Retry();
    EXPECT_EQ(scale(), 2);
    EXPECT_TRUE(Shown(menu->loading));
    Frames(1);
    EXPECT_EQ(rt().scenes().activeSceneName(), scene);
    EXPECT_NE(LevelManager::Instance(engine()), nullptr);
    EXPECT_NE(LevelManager::Instance(engine()), before);
    EXPECT_FALSE(engine().FindObjectOfType<PauseMenu>()->isFinished);
}

TEST_F(PauseTest, ExitShowsLoadingAndStartsTheGarageInTheSameFrame) {
    Build();
    score->Finish(false);
    Frames(200);
    ASSERT_EQ(scale(), 0);
    menu->Exit();
    EXPECT_EQ(scale(), 2);
    EXPECT_TRUE(Shown(menu->loading));
    EXPECT_TRUE(rt().scenes().loadPending());
    Frames(10);
    EXPECT_EQ(rt().scenes().activeSceneName(), "Garage");
    EXPECT_EQ(garageBuilds, 1);
    EXPECT_EQ(scale(), 2);  // the garage keeps it
}

TEST_F(PauseTest, LoadSceneWaitsItsGameTimeAtScaleOneThenLoadsTheIndex) {
    Build();
    auto& utils = engine().CreateObject("Utils").AddComponent<Utils2>();
    const int garage = rt().scenes().BuildIndexOf("Garage");
    utils.LoadScene(garage);
    EXPECT_EQ(scale(), 1);
    // At 60 frames a second and scale 1, 124 frames are 2.07 s and 127 are 2.12 s, so the wait
    // must end between the two. At the run's scale of 2 it would be over in half the frames.
    Frames(124);  // 2.07 s
    EXPECT_EQ(garageBuilds, 0);
    Frames(3);
    EXPECT_EQ(garageBuilds, 1);
}

TEST_F(PauseTest, UtilityActionsReachTheirServices) {
    Build();
    auto& utils = engine().CreateObject("Utils").AddComponent<Utils2>();
    utils.TimeScale(0.5f);
    EXPECT_EQ(scale(), 0.5f);
    utils.Analytics("Shop_Open");
    EXPECT_EQ(analytics.events.back(), "Shop_Open");
    utils.OpenGameUrl();
    utils.OpenUrl("https://example.org/lanefire");
    ASSERT_EQ(app.openedUrls().size(), 2u);
    EXPECT_EQ(app.openedUrls()[0], std::string(OgPanel::appLinkPrefix) + "org.lanefire.game");
    utils.Quit();
    EXPECT_TRUE(app.quitRequested());
}

// Three entries, of which index 1 alone names a registered scene. Preferences that the list should
// show are set before Build, whose single frame lets the component fill in its texts.
class LevelSelectTest : public GameTest {
  protected:
    void Build() {
        UseParams();
        rt().scenes().AddToBuild("Target", [this](Engine&) { ++targetBuilds; });
        Scene([this](Engine& e) {
            select = &e.CreateObject("List").AddComponent<LevelSelect>();
            for (int i = 0; i < 3; ++i)
                select->bestRecords.emplace_back(&e.CreateObject("Record").AddComponent<Text>());
            select->levelNames = {"Nowhere", "Target", "Nowhere"};
            select->loading = &e.CreateObject("Loading");
            select->loading->SetActive(false);
        });
        Frames(1);
    }
    LevelSelect* select = nullptr;
    int targetBuilds = 0;
};

TEST_F(LevelSelectTest, RecordsReadTheStoreInTheGeneralFormat) {
    prefs.SetFloat("BestRecord1", 12.5f);
    prefs.SetFloat("BestRecord2", 3);
    Build();
    EXPECT_EQ(select->bestRecords[0]->text, "Record : 0 km");
    EXPECT_EQ(select->bestRecords[1]->text, "Record : 12.5 km");
    EXPECT_EQ(select->bestRecords[2]->text, "Record : 3 km");
}

TEST_F(LevelSelectTest, ChoosingAnEntryStoresItAndLoadsItsSceneInTheBackground) {
    Build();
    select->SelectLevel(1);
    EXPECT_EQ(prefs.GetInt("LevelID"), 1);
    EXPECT_TRUE(select->loading->activeSelf());
    EXPECT_TRUE(rt().scenes().loadPending());
    Frames(10);
    EXPECT_EQ(targetBuilds, 1);
    // Target has replaced the scene that held the list, so the pointer is dropped.
    select = nullptr;
}

TEST_F(LevelSelectTest, AnIdOutsideTheListLoadsNothing) {
    Build();
    // The list has entries 0 to 2. The id is stored all the same, but no load is started and the
    // error names the entry.
    select->SelectLevel(7);
    EXPECT_EQ(prefs.GetInt("LevelID"), 7);
    EXPECT_FALSE(rt().scenes().loadPending());
    EXPECT_TRUE(log.Contains("no scene for entry 7", LogLevel::Error));
}

}  // namespace
}  // namespace lf::test
