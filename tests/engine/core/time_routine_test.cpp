// Time, fixed steps, routines and delayed calls under different time scales.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/case_names.h"
#include "support/test_runtime.h"

namespace lf {
namespace {

// Feeds a runtime ticks of known length and checks in which frame, or how many times, component
// code runs. Stepper counts fixed steps, Waiter's routines and its LateUpdate write frame numbers
// to one log, and Delayed notes the frame of each call it gets. Game time grows by the tick length
// times the time scale, so one game second at scale 2 and 60 ticks a second takes 30 frames. Tests
// therefore set the scale before the ticks it should affect.
class Stepper : public Component {
  public:
    void FixedUpdate() override { ++steps; }
    int steps = 0;
};

struct StepCase {
    double delta;
    float scale;
    int frames;
    int steps;
};

class FixedStepCount : public ::testing::TestWithParam<StepCase> {};

TEST_P(FixedStepCount, AccumulatorRunsStepsOfTwoHundredthsOfGameTime) {
    const StepCase& c = GetParam();
    TestRuntime rt;
    Stepper& s = rt->CreateObject("S").AddComponent<Stepper>();
    rt->time().setTimeScale(c.scale);
    for (int i = 0; i < c.frames; ++i) rt->Tick(c.delta);
    // The count is the game time divided by 0.02 s, rounded down: ten frames of 0.01 s make 0.1 s
    // and so 5 steps. For the 1 s hitch, 1/3 s gives 16 steps at scale 1, and 2/3 s gives 33 at
    // scale 2.
    EXPECT_EQ(s.steps, c.steps);
}

INSTANTIATE_TEST_SUITE_P(Table, FixedStepCount,
                         ::testing::Values(StepCase{1.0 / 60, 1, 60, 50},   // 1 s of game time
                                           StepCase{1.0 / 60, 2, 60, 100},  // level speed
                                           StepCase{1.0 / 60, 0, 60, 0},    // paused
                                           StepCase{0.02, 1, 10, 10}, StepCase{0.01, 1, 10, 5},
                                           // a 1 s hitch counts as 1/3 s
                                           StepCase{1.0, 1, 1, 16}, StepCase{1.0, 2, 1, 33}),
                         [](const auto& info) {
                             using testing_names::Number;
                             const StepCase& c = info.param;
                             // GoogleTest needs names that are unique in the suite and hold only
                             // letters, digits and underscores, so two rows must differ in frames,
                             // delta or scale, not just in the expected steps.
                             return "Frames" + Number(c.frames) + "Of" + Number(c.delta) +
                                    "sAtScale" + Number(c.scale);
                         });

TEST(Time, GameDeltaIsCappedBeforeScaling) {
    TestRuntime rt;
    rt->time().setTimeScale(2);
    rt->Tick(1.0);
    EXPECT_FLOAT_EQ(rt->time().unscaledDeltaTime(), 1.0f);
    // The 1 s tick is cut to 1/3 s first and then doubled. Scaling before the cap would give 1/3 s
    // here. The unscaled delta and the real time keep the whole second.
    EXPECT_FLOAT_EQ(rt->time().deltaTime(), 2.0f / 3.0f);
    EXPECT_NEAR(rt->time().time(), 2.0 / 3.0, 1e-6);
    EXPECT_NEAR(rt->time().realtimeSinceStartup(), 1.0, 1e-6);
    // A negative scale is raised to 0, so game time can stop but not run backwards.
    rt->time().setTimeScale(-1);
    EXPECT_EQ(rt->time().timeScale(), 0.0f);
}

// Records when each of its routines resumes.
class Waiter : public Component {
  public:
    std::vector<std::string> log;

    Routine Seconds(float s) {
        co_await WaitForSeconds(s);
        log.push_back("game@" + std::to_string(engine().time().frameCount()));
    }
    Routine Realtime(float s) {
        co_await WaitForSecondsRealtime(s);
        log.push_back("real@" + std::to_string(engine().time().frameCount()));
    }
    Routine Frames() {
        // Has no frame number because it is written before the first wait, when no frame has run
        // yet.
        log.push_back("start");
        co_await NextFrame{};
        log.push_back("next@" + std::to_string(engine().time().frameCount()));
        co_await EndOfFrame{};
        log.push_back("end@" + std::to_string(engine().time().frameCount()));
        co_await EndOfFrame{};
        log.push_back("end@" + std::to_string(engine().time().frameCount()));
    }
    Routine Until(const bool* flag) {
        // The lambda holds the pointer and reads the flag anew at each check, so the caller's bool
        // must live until the wait is over.
        co_await WaitUntil([flag] { return *flag; });
        log.push_back("until@" + std::to_string(engine().time().frameCount()));
    }
    void LateUpdate() override {
        // Gives the log a fixed mark in each frame, against which a test can see whether a routine
        // resumed before or after LateUpdate.
        log.push_back("late@" + std::to_string(engine().time().frameCount()));
    }
};

struct RoutineCase {
    float scale;
    float seconds;
    bool realtime;
    int expectFrame;  // 0: never within 200 frames
};

class RoutineScale : public ::testing::TestWithParam<RoutineCase> {};

TEST_P(RoutineScale, WaitsFollowGameOrRealTime) {
    const RoutineCase& c = GetParam();
    TestRuntime rt;
    Waiter& w = rt->CreateObject("W").AddComponent<Waiter>();
    rt->time().setTimeScale(c.scale);
    w.StartRoutine(c.realtime ? w.Realtime(c.seconds) : w.Seconds(c.seconds));
    std::string expect =
        std::string(c.realtime ? "real@" : "game@") + std::to_string(c.expectFrame);
    // The longest wait that should end does so at frame 60, so 200 frames leave ample room for a
    // late or repeated resume to show.
    for (int i = 0; i < 200; ++i) rt->Tick(1.0 / 60);
    std::vector<std::string> resumes;
    // Drops the LateUpdate marks. What remains must be exactly one entry with the expected frame,
    // or none at all for a game-time wait at scale 0.
    for (auto& e : w.log)
        if (e.rfind("late", 0) != 0) resumes.push_back(e);
    if (c.expectFrame == 0)
        EXPECT_TRUE(resumes.empty());
    else
        EXPECT_EQ(resumes, std::vector<std::string>{expect});
}

// At scale 0 the game wait never ends while the real one still ends at frame 60. At scale 2 only
// the game wait gets shorter. A wait of 0 s still gives up control and resumes in frame 1.
INSTANTIATE_TEST_SUITE_P(Table, RoutineScale,
                         ::testing::Values(RoutineCase{1, 1, false, 60},
                                           RoutineCase{2, 1, false, 30},
                                           RoutineCase{0, 1, false, 0}, RoutineCase{0, 1, true, 60},
                                           RoutineCase{2, 1, true, 60},
                                           RoutineCase{1, 0, false, 1}),
                         [](const auto& info) {
                             using testing_names::Number;
                             const RoutineCase& c = info.param;
                             return (c.realtime ? "RealWait" : "GameWait") + Number(c.seconds) +
                                    "sAtScale" + Number(c.scale);
                         });

TEST(Routines, RunAtOnceToTheFirstWaitThenFollowTheFramePhases) {
    TestRuntime rt;
    Waiter& w = rt->CreateObject("W").AddComponent<Waiter>();
    w.StartRoutine(w.Frames());
    // Checked before any tick: the part up to the first wait has already run by the time
    // StartRoutine returns.
    EXPECT_EQ(w.log, std::vector<std::string>{"start"});
    rt->Tick(1.0 / 60);
    rt->Tick(1.0 / 60);
    // Next frame resumes after Update and before LateUpdate; end of frame after LateUpdate,
    // and a second end-of-frame wait takes a whole frame.
    EXPECT_EQ(w.log,
              (std::vector<std::string>{"start", "next@1", "late@1", "end@1", "late@2", "end@2"}));
}

TEST(Routines, WaitUntilAndStoppingWithTheOwner) {
    TestRuntime rt;
    GameObject& go = rt->CreateObject("W");
    Waiter& w = go.AddComponent<Waiter>();
    bool flag = false;
    w.StartRoutine(w.Until(&flag));
    rt->Tick(1.0 / 60);
    // The flag changes between frames 1 and 2, so the wait ends in frame 2, ahead of that frame's
    // LateUpdate, which is why its entry is the last but one.
    flag = true;
    rt->Tick(1.0 / 60);
    EXPECT_EQ(w.log.back(), "late@2");
    EXPECT_EQ(w.log[w.log.size() - 2], "until@2");

    // Deactivation stops routines; they do not come back on activation.
    w.log.clear();
    w.StartRoutine(w.Seconds(0.1f));
    // No frame runs between the two calls, so switching off for a moment is enough to end the
    // routine. Its 0.1 s would be over after about 6 of the 20 frames below.
    go.SetActive(false);
    go.SetActive(true);
    for (int i = 0; i < 20; ++i) rt->Tick(1.0 / 60);
    for (auto& e : w.log) EXPECT_NE(e.rfind("game", 0), 0u) << e;

    // A routine cannot start on an inactive object; destruction stops routines too.
    go.SetActive(false);
    EXPECT_FALSE(w.StartRoutine(w.Seconds(0.1f)));
    go.SetActive(true);
    w.StartRoutine(w.Seconds(0.1f));
    Destroy(go);
    for (int i = 0; i < 20; ++i) rt->Tick(1.0 / 60);
    // The log is gone with the component, so the test can only check that the object went away and
    // that the frames ran with a wait still outstanding.
    EXPECT_EQ(rt->objectCount(), 0u);
}

TEST(Routines, StopRoutineFromInsideAndOutside) {
    struct Self : Component {
        int steps = 0;
        RoutineId id;
        Routine Loop() {
            for (;;) {
                ++steps;
                // Stopping itself does not leave the loop: the body runs on to the wait below and
                // is then not resumed. The first pass runs inside StartRoutine, before id is
                // assigned, so the routine must not use id until a later pass; here it does so on
                // the third.
                if (steps == 3) StopRoutine(id);
                co_await NextFrame{};
            }
        }
    };
    TestRuntime rt;
    Self& s = rt->CreateObject("S").AddComponent<Self>();
    s.id = s.StartRoutine(s.Loop());
    for (int i = 0; i < 10; ++i) rt->Tick(1.0 / 60);
    EXPECT_EQ(s.steps, 3);
}

class Delayed : public Component {
  public:
    // Invoke finds the method by this string, so it is bound in the constructor, before anyone can
    // hold the component and ask for it.
    Delayed() { BindMethod("Ring", &Delayed::Ring); }
    void Ring() { rings.push_back(engine().time().frameCount()); }
    std::vector<std::uint64_t> rings;
};

TEST(Invoke, CallsABoundMethodAfterGameSeconds) {
    TestRuntime rt;
    rt->time().setTimeScale(2);
    Delayed& d = rt->CreateObject("D").AddComponent<Delayed>();
    d.Invoke("Ring", 1.0f);  // one game second: 30 frames at time scale 2
    EXPECT_TRUE(d.IsInvoking("Ring"));
    // Ten frames more than the delay needs, so that a second, unwanted call would also be
    // recorded.
    for (int i = 0; i < 40; ++i) rt->Tick(1.0 / 60);
    EXPECT_EQ(d.rings, std::vector<std::uint64_t>{30});
    EXPECT_FALSE(d.IsInvoking("Ring"));

    d.Invoke("Ring", 0.5f);
    // Uncancelled, this call would come after 15 frames at scale 2, well within the 40 run below.
    d.CancelInvoke("Ring");
    d.Invoke("Nothing", 0.1f);  // unknown names are logged, not called
    for (int i = 0; i < 40; ++i) rt->Tick(1.0 / 60);
    EXPECT_EQ(d.rings.size(), 1u);
    EXPECT_TRUE(rt.log().Contains("Nothing"));
}

}  // namespace
}  // namespace lf
