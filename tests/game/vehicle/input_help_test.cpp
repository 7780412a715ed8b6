// Steering input from the keyboard and the on-screen controls (and the hand-over between them),
// and the first-run help with its tap counters and stored flag.

#include <gtest/gtest.h>

#include "game/menus/click_counter.h"
#include "game/support/game_test.h"
#include "game/vehicle/input_system.h"
#include "game/vehicle/racer_controller.h"
#include "game/vehicle/starting_help.h"
#include "game/vehicle/steering_mode_switch.h"
#include "game/vehicle/tutorial.h"
#include "platform/input.h"
#include "platform/ui.h"

namespace lf {
namespace {

// The controller is found by type; a disabled one receives no callbacks of its own, so the
// inputs seen here are exactly what the input system wrote.
class InputSystemTest : public test::GameTest {
  protected:
    // Makes the car before the input object and leaves the car for the input system to find. The
    // returned system has run no frame yet, so its car reference is still empty.
    InputSystem& Build(ControllType type, bool autoSwitch) {
        UseParams();
        Scene([=, this](Engine& e) {
            GameObject& car = e.CreateObject("Car");
            car_ = &car.AddComponent<RacerController>();
            car_->setEnabled(false);
            input_ = &e.CreateObject("Input").AddComponent<InputSystem>();
            input_->controllType = type;
            input_->autoSwitch = autoSwitch;
        });
        return *input_;
    }
    RacerController& car() { return *car_; }

    RacerController* car_ = nullptr;
    InputSystem* input_ = nullptr;
};

// Frame 1 ends with the car being found and frame 2 is the first to write to it, so the key held
// through both frames shows only in the second.
TEST_F(InputSystemTest, NothingIsWrittenBeforeTheCarIsFound) {
    InputSystem& input = Build(ControllType::Keyboard, false);
    // A marker value: a reset to 0 during the first frame would show up as much as real steering
    // would.
    car().steerInput = 0.7f;
    rt().input().SetKey(Key::Right, true);
    Frames(1);  // the car is looked for at the end of this first frame
    EXPECT_FLOAT_EQ(car().motorInput, 0);
    EXPECT_FLOAT_EQ(car().steerInput, 0.7f);
    EXPECT_EQ(input.carController.get(), &car());
    Frames(1);
    EXPECT_FLOAT_EQ(car().motorInput, 1);
}

TEST_F(InputSystemTest, KeyboardSteersFromTheAxisEveryFrame) {
    InputSystem& input = Build(ControllType::Keyboard, false);
    Frames(2);
    struct Case {
        float timeScale;
        float steerSpeed;
        KeyCode key;     // the keyboard's keys, through their default bindings
        float expected;  // h x dt x steerSpeed x 2, dt in game time
    };
    const Case cases[] = {{1, 30, KeyCodes::Right, 1},
                          {1, 30, KeyCodes::Left, -1},
                          {1, 15, KeyCodes::D, 0.5f},
                          {2, 30, KeyCodes::A, -2}};
    for (const Case& c : cases) {
        rt().time().setTimeScale(c.timeScale);
        car().steerSpeed = c.steerSpeed;
        rt().input().SetPhysicalKey(c.key, true);
        Frames(1);
        EXPECT_NEAR(car().steerInput, c.expected, 1e-5f);
        rt().input().SetPhysicalKey(c.key, false);
        Frames(1);
        EXPECT_FLOAT_EQ(car().steerInput, 0);  // released: straight on the next frame
    }
    input.Steer(1);  // the on-screen controls do nothing in keyboard mode
    input.HoldSteer(1);
    Frames(1);
    EXPECT_FLOAT_EQ(car().steerInput, 0);
}

// The switch comes with finding the car, not with creation, so the type is still Keyboard until
// the first frame has run. After it a held key no longer steers.
TEST_F(InputSystemTest, AutoSwitchTakesMobileOnceTheCarIsFound) {
    InputSystem& input = Build(ControllType::Keyboard, true);
    EXPECT_EQ(input.controllType, ControllType::Keyboard);
    Frames(1);
    EXPECT_EQ(input.controllType, ControllType::Mobile);
    rt().input().SetKey(Key::Right, true);
    Frames(1);
    EXPECT_FLOAT_EQ(car().steerInput, 0);
}

TEST_F(InputSystemTest, OnScreenSteeringEasesByFrameTime) {
    InputSystem& input = Build(ControllType::Mobile, false);
    Frames(2);
    struct Case {
        float timeScale;
        float steerSpeed;
        float from;
        bool up;  // SteerUp instead of Steer(target)
        float target;
        float expected;
    };
    // Steer moves the input towards the target by t = dt x steerSpeed, so 0.5 becomes 0.5 + (1 -
    // 0.5) x 0.5 = 0.75. SteerUp eases towards 0 three times as fast: 0.8 x (1 - 0.3) = 0.56.
    const Case cases[] = {
        {1, 30, 0, false, 1, 0.5f},  // t = dt x 30 = 0.5
        {1, 30, 0.5f, false, 1, 0.75f},
        {2, 30, 0, false, -1, -1},  // the level's speed: t reaches 1
        {1, 6, 0, false, 1, 0.1f},
        {1, 30, 0.8f, true, 0, 0},     // t = dt x 90, clamped to 1
        {1, 6, 0.8f, true, 0, 0.56f},  // t = dt x 18 = 0.3
    };
    for (const Case& c : cases) {
        rt().time().setTimeScale(c.timeScale);
        // Steer and SteerUp are called between frames and use the step of the last one, so a frame
        // must run at the new time scale first. The starting input is set after it, so that this
        // frame cannot change it.
        Frames(1);
        car().steerSpeed = c.steerSpeed;
        car().steerInput = c.from;
        if (c.up)
            input.SteerUp();
        else
            input.Steer(c.target);
        EXPECT_NEAR(car().steerInput, c.expected, 1e-5f);
    }
}

// A held arrow is applied again each frame, unlike the single Steer calls above, so one HoldSteer
// keeps working until it is released.
TEST_F(InputSystemTest, HeldArrowsSteerUntilTheirOwnRelease) {
    InputSystem& input = Build(ControllType::Mobile, false);
    // At double time the eased step reaches its target within one frame, which lets the test
    // expect exactly 1, -1 and 0.
    rt().time().setTimeScale(2);
    Frames(2);
    input.HoldSteer(1);
    Frames(1);
    EXPECT_FLOAT_EQ(car().steerInput, 1);
    input.HoldSteer(-1);  // the other arrow pressed too: the latest press wins
    // Letting go of the older arrow must not end the hold of the newer one: a release counts only
    // for the direction that is held now.
    input.ReleaseSteer(1);
    Frames(1);
    EXPECT_FLOAT_EQ(car().steerInput, -1);
    // This release matches the held direction, so the hold ends and the input returns to 0.
    input.ReleaseSteer(-1);
    Frames(1);
    EXPECT_FLOAT_EQ(car().steerInput, 0);
    EXPECT_FALSE(input.steerHeld());
}

// The on-screen controls hand the car to themselves; the press of a steering key hands it back
// to the keyboard, while a key held from before (or any other key) leaves it with the screen.
TEST_F(InputSystemTest, ASteeringKeyPressedHandsTheCarBackToTheKeyboard) {
    InputSystem& input = Build(ControllType::Mobile, false);
    input.gameObject().AddComponent<SteeringModeSwitch>().input = input;
    Frames(2);
    struct Case {
        Key key;
        ControllType after;
    };
    for (Case c :
         {Case{Key::Left, ControllType::Keyboard}, Case{Key::Right, ControllType::Keyboard},
          Case{Key::Escape, ControllType::Mobile}, Case{Key::Up, ControllType::Mobile}}) {
        input.controllType = ControllType::Mobile;
        rt().input().SetKey(c.key, true);
        Frames(1);
        EXPECT_EQ(input.controllType, c.after) << static_cast<int>(c.key);
        input.controllType =
            ControllType::Mobile;  // an on-screen arrow touched, the key still down
        Frames(3);
        EXPECT_EQ(input.controllType, ControllType::Mobile) << static_cast<int>(c.key);
        rt().input().SetKey(c.key, false);
        Frames(1);
    }
}

// ---------------------------------------------------------------------------- first-run help

class HelpTest : public test::GameTest {
  protected:
    // Builds the three parts of the help: the drag area with its finger, the help object that
    // waits for taps, and two counters. The counters are given no link to the help here. Nothing
    // has run a frame when this returns.
    void Build() {
        UseParams();
        Scene([this](Engine& e) {
            GameObject& area = e.CreateObject("DragArea");
            GameObject& finger = e.CreateObject("Finger", &area.transform());
            tutorial = &area.AddComponent<Tutorial>();
            tutorial->finger = finger;
            finger_ = finger;
            GameObject& helpObject = e.CreateObject("Help");
            help = &helpObject.AddComponent<StartingHelp>();
            help->tutorial = tutorial;
            helpRef = helpObject;
            first = &e.CreateObject("TapA").AddComponent<ClickCounter>();
            second = &e.CreateObject("TapB").AddComponent<ClickCounter>();
            firstRef = first;
            secondRef = second;
        });
    }
    // Calls the handler directly, so no pointer position or hit test is involved.
    static void Press(ClickCounter& c) { c.OnPointerDown(PointerEventData{}); }

    Tutorial* tutorial = nullptr;
    StartingHelp* help = nullptr;
    ClickCounter* first = nullptr;
    ClickCounter* second = nullptr;
    // These handles turn false once their object is destroyed. The raw pointers above do not, so
    // checks after a removal go through the handles.
    Ref<GameObject> finger_;
    Ref<GameObject> helpRef;
    Ref<ClickCounter> firstRef, secondRef;
};

// Follows the whole path: each counter adds one tap and goes away, the help reveals the tutorial
// at two and removes itself, and the first drag stores the flag and removes the tutorial with its
// finger.
TEST_F(HelpTest, TwoCountedTapsRevealTheHelpAndTheFirstDragEndsIt) {
    Build();
    EXPECT_FALSE(tutorial->enabled());
    EXPECT_FALSE(finger_->activeSelf());
    Frames(1);
    Press(*first);
    Press(*first);  // the same counter counts once
    EXPECT_EQ(help->counter, 1);
    // The count changes at once on a press, but the pressed counter is gone only after a frame.
    Frames(1);
    EXPECT_FALSE(firstRef);
    EXPECT_FALSE(tutorial->enabled());
    Press(*second);
    EXPECT_EQ(help->counter, 2);
    // The help reads its count during a frame, so reaching 2 reveals nothing until this one runs.
    Frames(1);
    EXPECT_FALSE(helpRef);
    ASSERT_TRUE(finger_);
    EXPECT_TRUE(tutorial->enabled());
    EXPECT_TRUE(finger_->activeSelf());
    // Revealing the help does not store the flag. A player who leaves before dragging gets the
    // help again.
    EXPECT_EQ(prefs.GetInt("Tutorial"), 0);

    // Taken before the drag, because the raw pointer cannot be used to ask whether the component
    // still exists.
    Ref<Tutorial> tutorialRef = tutorial;
    tutorial->OnDrag(PointerEventData{});
    EXPECT_EQ(prefs.GetInt("Tutorial"), 1);
    Frames(1);
    EXPECT_FALSE(finger_);
    EXPECT_FALSE(tutorialRef);
}

// The help compares its count with exactly 2, so a count that goes from 1 to 3 between two frames
// passes the value unseen.
TEST_F(HelpTest, ACounterJumpingPastTwoNeverReveals) {
    Build();
    Frames(1);
    help->counter = 1;
    // Lets the help see the count at 1, so the later step really skips over 2.
    Frames(1);
    help->counter = 3;
    Frames(5);
    EXPECT_TRUE(helpRef);
    EXPECT_FALSE(tutorial->enabled());
    EXPECT_FALSE(finger_->activeSelf());
}

TEST_F(HelpTest, StoredFlagRemovesEveryPartAtStart) {
    // Stored before the scene is built, since the parts read the flag as they start.
    prefs.SetInt("Tutorial", 1);
    Ref<Tutorial> tutorialRef;
    Build();
    tutorialRef = tutorial;
    Frames(2);
    EXPECT_FALSE(tutorialRef);
    EXPECT_FALSE(finger_);
    EXPECT_FALSE(helpRef);
    EXPECT_FALSE(firstRef);
    EXPECT_FALSE(secondRef);
}

// Tutor sets the stored flag back to 0, which is the state in which the parts stay in place at the
// next start.
TEST_F(HelpTest, TutorAsksForTheHelpAgain) {
    prefs.SetInt("Tutorial", 1);
    Build();
    tutorial->Tutor();
    EXPECT_EQ(prefs.GetInt("Tutorial"), 0);
}

TEST_F(HelpTest, APressWithoutAHelpOnlyRemovesTheCounter) {
    Build();
    Frames(1);
    Destroy(*helpRef);
    // The destruction takes effect with this frame, so the press below finds no help to count for.
    Frames(1);
    Press(*first);
    Frames(1);
    EXPECT_FALSE(firstRef);
}

}  // namespace
}  // namespace lf
