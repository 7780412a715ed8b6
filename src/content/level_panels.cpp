// The pause, win, loss, record and loading panels of the level scene.
#include "content/level_panels.h"

#include <string>

#include "content/button_effects.h"
#include "content/interface_parts.h"
#include "game/ads/ads_run_at_start.h"
#include "game/menus/music_duck.h"
#include "game/menus/pause_menu.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/resources.h"
#include "platform/ui.h"

namespace lf::content {

namespace {

constexpr Color kDim{0.02f, 0.03f, 0.06f, 0.62f};
constexpr Color kCard{0.10f, 0.12f, 0.18f, 0.96f};
constexpr Color kCardEdge{1, 1, 1, 0.18f};
constexpr Color kGreen{0.18f, 0.74f, 0.38f, 1};
constexpr Color kOrange{0.96f, 0.55f, 0.16f, 1};
constexpr Color kSteel{0.30f, 0.40f, 0.58f, 1};
constexpr Color kGold{1.0f, 0.78f, 0.2f, 1};
constexpr Color kWinTitle{0.45f, 0.95f, 0.55f, 1};
constexpr Color kLossTitle{1.0f, 0.36f, 0.3f, 1};

// A full-screen dimmer that swallows presses, with a centred card on it.
GameObject& Card(Engine& e, Transform& holder, std::string_view name, Vector2 size, float y,
                 Transform*& card) {
    GameObject& panel = Stretched(e, holder, name);
    Fill(panel, kDim);
    GameObject& c = Pinned(e, panel.transform(), "Card", {0.5f, 0.5f}, {0, y}, size);
    Image& face = Fill(c, kCard, 48);
    face.outlineColor = kCardEdge;
    face.outlineWidth = 4;
    // Panels pop in, on real time: the game is frozen while they show.
    auto& pop = c.AddComponent<Animation>();
    pop.AddClip(Animation::PopIn());
    pop.playAutomatically = true;
    card = &c.transform();
    panel.SetActive(false);
    return panel;
}

Text& Title(Engine& e, Transform& card, std::string_view text, Color color) {
    GameObject& t = Pinned(e, card, "Title", {0.5f, 1}, {0, -60}, {800, 130});
    return Label(t, text, 96, color);
}

// "COINS" and the balance under the title, `y` lower down; returns the balance text.
Text& CoinRow(Engine& e, Transform& card, float y = 0) {
    GameObject& caption = Pinned(e, card, "Coins Caption", {0.5f, 1}, {0, -210 - y}, {700, 60});
    Label(caption, "TOTAL COINS", 44, {0.85f, 0.88f, 0.95f, 1});
    GameObject& icon = Pinned(e, card, "Coin Icon", {0.5f, 1}, {-120, -290 - y}, {80, 80});
    Image& coin = Fill(icon, kGold);
    coin.shape = ImageShape::Circle;
    coin.outlineColor = {0.7f, 0.45f, 0.05f, 1};
    coin.outlineWidth = 6;
    coin.raycastTarget = false;
    GameObject& amount = Pinned(e, card, "Coins", {0.5f, 1}, {150, -280 - y}, {420, 100});
    Text& text = Label(amount, "0", 84, kGold);
    text.alignment = TextAnchor::MiddleLeft;
    return text;
}

void Bind(Button& button, PauseMenu& menu, void (PauseMenu::*action)()) {
    Ref<PauseMenu> target = menu;
    button.onClick.AddListener([target, action] {
        if (PauseMenu* m = target.get()) (m->*action)();
    });
}

void AddPause(Engine& e, Transform& holder, PauseMenu& menu, LevelPanels& out) {
    Transform* card = nullptr;
    GameObject& panel = Card(e, holder, "Pause Panel", {820, 1000}, 40, card);
    Title(e, *card, "PAUSED", Color::white());
    // One column of buttons from the top; the fourth place is left for the settings button.
    GameObject& column = Pinned(e, *card, "Buttons", {0.5f, 1}, {0, -220}, {620, 720});
    Transform& col = column.transform();
    Bind(AddTextButton(e, col, "Resume", "RESUME", kGreen, {0.5f, 1}, {0, 0}, {620, 150}), menu,
         &PauseMenu::Resume);
    Bind(AddTextButton(e, col, "Retry", "RETRY", kOrange, {0.5f, 1}, {0, -185}, {620, 150}), menu,
         &PauseMenu::Retry);
    Bind(AddTextButton(e, col, "Exit", "GARAGE", kSteel, {0.5f, 1}, {0, -370}, {620, 150}), menu,
         &PauseMenu::Exit);
    out.pause = panel;
    out.pauseButtons = col;
}

// What wrecked the car, under the loss panel's title; the score manager fills it in.
Text& CauseLine(Engine& e, Transform& card) {
    GameObject& line = Pinned(e, card, "Cause", {0.5f, 1}, {0, -180}, {780, 80});
    Text& text = Label(line, "", 50, {1.0f, 0.82f, 0.78f, 1});
    text.text.reserve(64);  // filled in at the end of a run: no allocation then
    return text;
}

// The sting that plays as the panel shows, over the ducked music.
void Sting(GameObject& panel, std::string_view clip) {
    auto& sting = panel.AddComponent<AudioSource>();
    sting.clip = panel.engine().resources().Load<AudioClip>(clip);
    sting.playOnAwake = true;
    sting.setVolume(0.9f);
    panel.AddComponent<MusicDuck>();
}

// The end panels: a title, on a loss what wrecked the car, the coin balance and the two ways on.
GameObject& AddEnd(Engine& e, Transform& holder, PauseMenu& menu, bool win, Ref<Text>& coins,
                   Ref<Text>* cause) {
    constexpr float kCauseRoom = 80;
    Transform* card = nullptr;
    GameObject& panel = Card(e, holder, win ? "Win Panel" : "Lose Panel",
                             {860, win ? 760 : 760 + kCauseRoom}, -60, card);
    Title(e, *card, win ? "LEVEL CLEARED" : "WRECKED", win ? kWinTitle : kLossTitle);
    if (cause) *cause = &CauseLine(e, *card);
    coins = &CoinRow(e, *card, cause ? kCauseRoom : 0);
    Sting(panel, win ? "win_sting" : "loss_sting");
    // After a win the stored level has moved on, so the level scene plays the next one.
    Button& onward = AddTextButton(e, *card, "Retry", win ? "NEXT" : "RETRY",
                                   win ? kGreen : kOrange, {0.5f, 0}, {-200, 70}, {330, 150});
    Bind(onward, menu, &PauseMenu::Retry);
    if (win) AddPulse(e, onward.transform(), 50);
    // A lost run is where the game asks for an interstitial of its own accord.
    if (!win) panel.AddComponent<AdsRunAtStart>().loc = Location::Death;
    Bind(AddTextButton(e, *card, "Exit", "GARAGE", kSteel, {0.5f, 0}, {200, 70}, {330, 150}), menu,
         &PauseMenu::Exit);
    return panel;
}

// The FREE RIDE record, above the end panel that shows with it, over the run's own distance.
void AddBest(Engine& e, Transform& holder, LevelPanels& out) {
    GameObject& best = Pinned(e, holder, "Best Panel", {0.5f, 0.5f}, {0, 560}, {760, 250});
    Image& face = Fill(best, kCard, 40);
    face.outlineColor = kGold;
    face.outlineWidth = 5;
    face.raycastTarget = false;
    GameObject& caption = Pinned(e, best.transform(), "Caption", {0.5f, 1}, {0, -24}, {700, 60});
    Label(caption, "BEST DISTANCE", 46, {0.85f, 0.88f, 0.95f, 1});
    GameObject& figure = Pinned(e, best.transform(), "Record", {0.5f, 0}, {-90, 30}, {520, 120});
    out.bestRecord = &Label(figure, ".00", 96, kGold);
    out.bestRecord->alignment = TextAnchor::MiddleRight;
    GameObject& unit = Pinned(e, best.transform(), "Unit", {0.5f, 0}, {250, 40}, {140, 80});
    Label(unit, "KM", 56, kGold).alignment = TextAnchor::MiddleLeft;
    best.SetActive(false);
    out.best = best;
}

void AddLoading(Engine& e, Transform& holder, LevelPanels& out) {
    GameObject& loading = Stretched(e, holder, "Loading Panel");
    Fill(loading, {0.04f, 0.05f, 0.08f, 1});
    GameObject& text = Pinned(e, loading.transform(), "Text", {0.5f, 0.5f}, {0, 0}, {900, 140});
    Label(text, "LOADING...", 80, {0.85f, 0.88f, 0.95f, 1});
    loading.SetActive(false);
    out.loading = loading;
}

}  // namespace

Button& AddTextButton(Engine& e, Transform& parent, std::string_view name, std::string_view label,
                      Color face, Vector2 anchor, Vector2 position, Vector2 size) {
    GameObject& go = Pinned(e, parent, name, anchor, position, size);
    Image& img = Fill(go, face, 40);
    img.bottomEdge = 14;
    auto& button = go.AddComponent<Button>();
    GameObject& text = e.CreateObject("Text", &go.transform());
    text.AddComponent<RectTransform>().Stretch(0, 14, 0, 0);
    Label(text, label, 64);
    return button;
}

LevelPanels BuildLevelPanels(Engine& e, Transform& holder, PauseMenu& menu) {
    LevelPanels out;
    AddPause(e, holder, menu, out);
    out.win = AddEnd(e, holder, menu, true, out.winCoins, nullptr);
    out.lose = AddEnd(e, holder, menu, false, out.loseCoins, &out.loseCause);
    AddBest(e, holder, out);
    AddLoading(e, holder, out);
    return out;
}

}  // namespace lf::content
