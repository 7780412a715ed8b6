/*
 * Builds the rows a desktop adds to the settings, and the windows where a player picks keys and
 * controller buttons. AddDesktopSettings asks the engine what the machine offers, adds rows to the
 * pages it is given and ties each binding row's button to a window kept hidden until clicked.
 * Inside a window the clicks go to one BindingsWindow component, which also holds the captions of
 * the buttons. AddBindingsToBackKey finds the windows by name under the settings window, so it has
 * to run after AddDesktopSettings.
 */
#include "content/desktop_settings.h"

#include "content/interface_parts.h"
#include "content/menu_widgets.h"
#include "content/settings_screen.h"
#include "game/menus/back_key.h"
#include "game/menus/bindings_window.h"
#include "game/menus/desktop_texts.h"
#include "game/menus/full_screen_setting.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/screen.h"
#include "platform/ui.h"

namespace lf::content {

namespace {

constexpr Vector2 kCard{960, 1180};
constexpr float kRowsTop = 250;  // the first row's centre below the card's top
constexpr float kRowStep = 150;
constexpr float kInset = 70;
constexpr Vector2 kPlace{250, 112};
constexpr float kPlaceGap = 20;

// Negative because y runs down from the card's top edge: row 0 is at -250, row 1 at -400. The
// place buttons are 112 high, so 38 units stay free between rows.
float RowY(std::size_t row) {
    return -(kRowsTop + kRowStep * static_cast<float>(row));
}

// The window for one device, under the settings window (over its card), hidden.
GameObject& BuildBindingsWindow(Engine& e, Transform& parent, BindingDevice device,
                                std::string_view name, std::string_view title) {
    Transform* card = nullptr;
    GameObject& window = MenuWindow(e, parent, name, kCard, &card);
    CardTitle(e, *card, title);
    auto& bindings = window.AddComponent<BindingsWindow>();
    bindings.device = device;
    bindings.idleColor = menu::kTrack;
    bindings.waitingColor = menu::kBlue;
    // The listeners below outlive this call, so they hold a Ref and test it on each click, not a
    // reference to the local.
    Ref<BindingsWindow> self(bindings);

    // The index ties everything together: row a, bindings.places[a] and the action number passed
    // to Choose must all follow the order of this list.
    const auto actions = BindableActions();
    for (std::size_t a = 0; a < actions.size(); ++a) {
        // The name ends before the first of its two places.
        const float nameWidth = kCard.x - 2 * kInset - 2 * kPlace.x - 2 * kPlaceGap;
        GameObject& label = Pinned(e, *card, std::string(actions[a].name) + " Label", {0, 1},
                                   {kInset, RowY(a)}, {nameWidth, 110});
        label.GetComponent<RectTransform>()->pivot = {0, 0.5f};
        Text& text = Label(label, actions[a].name, 44, Color::white());
        text.alignment = TextAnchor::MiddleLeft;
        text.wrap = true;
        std::array<Ref<Text>, 2> captions;
        for (int p = 0; p < 2; ++p) {
            // Counted from the card's right edge, so place 0 is the left one. Its right edge is 70
            // + 270 = 340 in and place 1's is 70 in. Place 0 thus begins at x 370, 20 past the
            // name's end at 70 + 280 = 350.
            const float right = kInset + static_cast<float>(1 - p) * (kPlace.x + kPlaceGap);
            Button& place = MenuButton(e, *card, PlaceName(actions[a], p), "", menu::kTrack, {1, 1},
                                       {-right, RowY(a)}, kPlace, 40);
            place.GetComponent<RectTransform>()->pivot = {1, 0.5f};
            // A long key or button name ("STEUERKREUZ LINKS") takes two lines.
            Text& caption = ButtonLabel(place);
            caption.wrap = true;
            captions[p] = &caption;
            const int action = static_cast<int>(a);
            place.onClick.AddListener([self, action, p] {
                if (BindingsWindow* w = self.get()) w->Choose(action, p);
            });
        }
        bindings.places.push_back(captions);
    }
    // One step below the last action's row, so the note moves down as actions are added; the
    // card's height is fixed and does not grow with them.
    GameObject& note = Pinned(e, *card, "Note", {0.5f, 1}, {0, RowY(actions.size()) - 10},
                              {kCard.x - 2 * kInset, 170});
    Text& noteText = Label(note, "", 36, menu::kMuted);
    noteText.wrap = true;
    bindings.note = &noteText;

    // The two bottom buttons are 390 wide with centres 430 apart, which leaves 40 between them.
    Button& defaults = MenuButton(e, *card, "Default Bindings", DesktopTexts::Defaults, menu::kGrey,
                                  {0.5f, 0}, {-215, 60}, {390, 140}, 50);
    defaults.onClick.AddListener([self] {
        if (BindingsWindow* w = self.get()) w->Defaults();
    });
    // This object's name is the last part of kCloseBindings, the path given to the back key;
    // change both together.
    Button& done = MenuButton(e, *card, "Close Bindings", DesktopTexts::Done, menu::kGreen,
                              {0.5f, 0}, {215, 60}, {390, 140});
    Ref<GameObject> shown(window);
    done.onClick.AddListener([shown] {
        if (GameObject* w = shown.get()) w->SetActive(false);
    });
    return window;
}

void OpensOnClick(Button& button, GameObject& window) {
    Ref<GameObject> target(window);
    button.onClick.AddListener([target] {
        if (GameObject* w = target.get()) w->SetActive(true);
    });
}

}  // namespace

std::string PlaceName(const BindableAction& action, int place) {
    return std::string(action.name) + (place == 0 ? " 1" : " 2");
}

void AddDesktopSettings(Engine& e, GameObject& settingsWindow, SettingsPage& controls,
                        SettingsPage& view) {
    // Stands before the keyboard check, whose early return would otherwise drop the full screen
    // switch on a machine without a keyboard.
    if (e.screen().canFullScreen()) {
        auto& fullScreen = settingsWindow.AddComponent<FullScreenSetting>();
        fullScreen.fullScreenToggle = view.Switch("Full Screen", DesktopTexts::FullScreen);
    }
    if (!e.input().keyboardPresent()) return;
    Transform& over = settingsWindow.transform();
    OpensOnClick(controls.Action("Keyboard", DesktopTexts::Keyboard, DesktopTexts::Change),
                 BuildBindingsWindow(e, over, BindingDevice::Keyboard, kKeyboardBindings,
                                     DesktopTexts::Keyboard));
    // Depends on the keyboard check above, not on a controller being connected: the row is there
    // even with none plugged in.
    OpensOnClick(controls.Action("Controller", DesktopTexts::Controller, DesktopTexts::Change),
                 BuildBindingsWindow(e, over, BindingDevice::Controller, kControllerBindings,
                                     DesktopTexts::Controller));
}

void AddBindingsToBackKey(BackKey& back, GameObject& settingsWindow) {
    // Without a keyboard neither window was built; Find then gives null and nothing is added.
    for (std::string_view name : {kKeyboardBindings, kControllerBindings})
        if (Transform* w = settingsWindow.transform().Find(name))
            back.Add(w->gameObject(), kCloseBindings);
}

}  // namespace lf::content
