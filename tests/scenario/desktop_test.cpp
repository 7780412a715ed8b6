// What a desktop adds to the garage's settings, pressed through as a finger would, headless with
// the shipped content: a key or controller button bound in its window steers (or pauses) and
// its old one does not, and the binding is there after a restart; the full-screen switch
// follows the window, and every change of it is stored.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/desktop_settings.h"
#include "game/core/saved_keys.h"
#include "game/menus/bindings_window.h"
#include "game/menus/key_bindings.h"
#include "game/menus/settings.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/screen.h"
#include "platform/ui.h"
#include "support/headless_game.h"
#include "support/ui_finger.h"

namespace lf {
namespace {

constexpr KeyCode KeyJ = 4 + ('J' - 'A');

// A desktop's window as far as the game sees it.
class FakeScreen final : public Screen {
  public:
    bool canFullScreen() const override { return true; }
    bool fullScreen() const override { return on_; }
    void SetFullScreen(bool on) override {
        if (on == on_) return;
        on_ = on;
        if (fullScreenChanged) fullScreenChanged(on);
    }

  private:
    bool on_ = false;
};

class DesktopSettings : public ::testing::Test, protected test::HeadlessGame<> {
  protected:
    DesktopSettings() : HeadlessGame<>(5, Quiet()) {}
    ~DesktopSettings() override { rt().SetScreen(nullptr); }
    static test::HeadlessOptions Quiet() {
        test::HeadlessOptions o;
        o.logLevel = LogLevel::Info;
        return o;
    }

    // The garage on a desktop: a keyboard, and the window's screen when asked, from the start as
    // the program has them (the stored settings applied again to the window).
    void Garage(bool window) {
        rt().input().SetKeyboardPresent(true);
        if (window) rt().SetScreen(&screen);
        ApplyStoredSettings(rt());
        ASSERT_TRUE(rt().StartScene("Garage"));
        Frames(2);
        Tap("Open Settings");
    }
    void Tap(std::string_view path) {
        GameObject* target = test::FindShown(rt(), path);
        ASSERT_NE(target, nullptr) << path;
        test::TapCentre(rt(), *target, 1, [this] { Frames(1); });
        Frames(1);
    }
    bool Shown(std::string_view path) { return test::FindShown(rt(), path) != nullptr; }
    std::string Caption(std::string_view path) {
        GameObject* place = test::FindPath(rt(), path);
        Text* t =
            place ? place->transform().Find("Text")->gameObject().GetComponent<Text>() : nullptr;
        return t ? t->text : "<none>";
    }
    static void Press(Input& in, const KeyCode* key, const PadButton* button, bool down) {
        if (key) in.SetPhysicalKey(*key, down);
        if (button) in.SetPadButton(*button, down);
    }

    FakeScreen screen;
};

std::string Window(BindingDevice d) {
    return "Settings Window/" + std::string(d == BindingDevice::Keyboard
                                                ? content::kKeyboardBindings
                                                : content::kControllerBindings);
}

TEST_F(DesktopSettings, ABindingChosenInItsWindowStaysThroughARestart) {
    struct Case {
        const char* what;
        BindingDevice device;
        int action, place;  // in BindableActions(): 0 steer left, 1 steer right, 2 pause
        int code;           // the new key or button
        std::string_view savedKey;
        std::string caption;  // its place's caption
        int before;           // a key or button that pressed the action before and no more
        Key button;
    };
    const int X = static_cast<int>(PadButton::X);
    const Case cases[] = {
        {"J for steer left", BindingDevice::Keyboard, 0, 0, KeyJ, SavedKeys::KeySteerLeft, "J",
         KeyCodes::Left, Key::Left},
        {"A moves to steer right", BindingDevice::Keyboard, 1, 1, KeyCodes::A,
         SavedKeys::KeySteerRight2, "A", KeyCodes::D, Key::Right},
        {"Space pauses", BindingDevice::Keyboard, 2, 0, KeyCodes::Space, SavedKeys::KeyPause,
         "SPACE", KeyCodes::P, Key::Escape},
        {"X for steer left", BindingDevice::Controller, 0, 0, X, SavedKeys::PadSteerLeft, "X",
         static_cast<int>(PadButton::DpadLeft), Key::Left},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prefs.DeleteAll();
        Garage(false);
        Tap("Settings Window/Card/Tabs/Controls Page Tab");
        const bool keyboard = c.device == BindingDevice::Keyboard;
        Tap(keyboard ? "Settings Window/Card/Controls Page/Keyboard"
                     : "Settings Window/Card/Controls Page/Controller");
        const std::string window = Window(c.device);
        ASSERT_TRUE(Shown(window));
        const std::string place =
            window + "/Card/" + content::PlaceName(BindableActions()[c.action], c.place);
        Tap(place);
        EXPECT_EQ(Caption(place), keyboard ? "PRESS A KEY" : "PRESS A BUTTON");
        Input& in = rt().input();
        const KeyCode key = static_cast<KeyCode>(c.code);
        const PadButton button = static_cast<PadButton>(c.code);
        Press(in, keyboard ? &key : nullptr, keyboard ? nullptr : &button, true);
        Frames(1);
        Press(in, keyboard ? &key : nullptr, keyboard ? nullptr : &button, false);
        Frames(1);
        EXPECT_EQ(prefs.GetInt(c.savedKey), c.code);
        EXPECT_EQ(Caption(place), c.caption);
        EXPECT_TRUE(Shown(window));  // the bound key acted nowhere else

        // A second game on the same store, as the next start of the program.
        app::HostOptions host;
        host.audioDevice = false;
        app::GameHost restarted(Services(), host);
        std::string error;
        ASSERT_TRUE(restarted.AddBackends(nullptr, &app, &error)) << error;
        ASSERT_TRUE(restarted.RegisterGame(&error)) << error;
        for (Input* input : {&in, &restarted.runtime().input()}) {
            const KeyCode oldKey = static_cast<KeyCode>(c.before);
            const PadButton oldButton = static_cast<PadButton>(c.before);
            Press(*input, keyboard ? &oldKey : nullptr, keyboard ? nullptr : &oldButton, true);
            EXPECT_FALSE(input->GetKey(c.button)) << "the old one still presses it";
            Press(*input, keyboard ? &oldKey : nullptr, keyboard ? nullptr : &oldButton, false);
            Press(*input, keyboard ? &key : nullptr, keyboard ? nullptr : &button, true);
            EXPECT_TRUE(input->GetKey(c.button)) << "the new one does not press it";
            const float steer = c.button == Key::Left ? -1.0f : c.button == Key::Right ? 1.0f : 0;
            EXPECT_EQ(input->GetAxisRaw("Horizontal"), steer);
            Press(*input, keyboard ? &key : nullptr, keyboard ? nullptr : &button, false);
        }
    }
}

TEST_F(DesktopSettings, WaitingStopsWithEscapeAndDefaultsComeBack) {
    Garage(false);
    Tap("Settings Window/Card/Tabs/Controls Page Tab");
    Tap("Settings Window/Card/Controls Page/Keyboard");
    const std::string window = Window(BindingDevice::Keyboard);
    const std::string place = window + "/Card/" + content::PlaceName(BindableActions()[0], 1);
    EXPECT_EQ(Caption(place), "A");
    Tap(place);
    rt().input().SetPhysicalKey(KeyCodes::Escape, true);
    Frames(1);
    rt().input().SetPhysicalKey(KeyCodes::Escape, false);
    Frames(1);
    EXPECT_TRUE(Shown(window)) << "Escape only stops the waiting";
    EXPECT_EQ(Caption(place), "A");
    EXPECT_FALSE(rt().input().capturing());

    // A key bound elsewhere leaves its old place empty; DEFAULTS brings every place back.
    Tap(window + "/Card/" + content::PlaceName(BindableActions()[1], 0));
    rt().input().SetPhysicalKey(KeyCodes::A, true);
    Frames(1);
    rt().input().SetPhysicalKey(KeyCodes::A, false);
    EXPECT_EQ(Caption(place), "NONE");
    EXPECT_EQ(prefs.GetInt(SavedKeys::KeySteerLeft2), SavedKeys::kBindingNone);
    Tap(window + "/Card/Default Bindings");
    EXPECT_EQ(Caption(place), "A");
    EXPECT_EQ(prefs.GetInt(SavedKeys::KeySteerRight), SavedKeys::kBindingDefault);

    // Back shuts the bindings window, then the settings.
    rt().input().SetKey(Key::Escape, true);
    Frames(1);
    rt().input().SetKey(Key::Escape, false);
    Frames(1);
    EXPECT_FALSE(Shown(window));
    EXPECT_TRUE(Shown("Settings Window"));
}

TEST_F(DesktopSettings, StoredValuesThatNameNoKeyReadAsTheDefaults) {
    prefs.SetInt(SavedKeys::KeySteerLeft, 100000);
    prefs.SetInt(SavedKeys::KeySteerLeft2, KeyCodes::Escape);  // the window's own key
    prefs.SetInt(SavedKeys::PadSteerRight, -7);
    prefs.SetInt(SavedKeys::PadPause, static_cast<int>(PadButton::Count));
    prefs.SetInt(SavedKeys::KeyPause2, SavedKeys::kBindingNone);
    ApplyStoredBindings(rt());
    EXPECT_EQ(rt().input().binding(Key::Left), Input::DefaultBinding(Key::Left));
    EXPECT_EQ(rt().input().binding(Key::Right), Input::DefaultBinding(Key::Right));
    const KeyBinding pause = rt().input().binding(Key::Escape);
    EXPECT_EQ(pause.keys[1], KeyCodes::None);
    EXPECT_EQ(pause.buttons[0], Input::DefaultBinding(Key::Escape).buttons[0]);
}

TEST_F(DesktopSettings, TheFullScreenSwitchFollowsTheWindowAndEveryChangeIsStored) {
    prefs.SetInt(SavedKeys::FullScreen, 1);
    Garage(true);
    EXPECT_TRUE(screen.fullScreen());  // the stored choice, from the start
    Tap("Settings Window/Card/Tabs/View Page Tab");
    const std::string toggle = "Settings Window/Card/View Page/Full Screen";
    auto shownOn = [&] {
        GameObject* t = test::FindPath(rt(), toggle);
        return t && t->GetComponent<Toggle>()->isOn();
    };
    EXPECT_TRUE(shownOn());
    Tap(toggle);
    EXPECT_FALSE(screen.fullScreen());
    EXPECT_EQ(prefs.GetInt(SavedKeys::FullScreen), 0);
    screen.SetFullScreen(true);  // F11, while the settings are open
    Frames(1);
    EXPECT_TRUE(shownOn());
    EXPECT_EQ(prefs.GetInt(SavedKeys::FullScreen), 1);
}

TEST_F(DesktopSettings, WithoutAWindowOrAKeyboardThePagesStayAsOnAPhone) {
    ASSERT_TRUE(rt().StartScene("Garage"));
    Frames(2);
    EXPECT_EQ(test::FindPath(rt(), "Settings Window/Card/Tabs/View Page Tab"), nullptr);
    EXPECT_EQ(test::FindPath(rt(), "Settings Window/Card/Controls Page/Keyboard"), nullptr);
    EXPECT_EQ(test::FindPath(rt(), Window(BindingDevice::Keyboard)), nullptr);
}

}  // namespace
}  // namespace lf
