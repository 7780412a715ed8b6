// The pause, win, loss, record and loading panels of the level scene.
#include "content/level_panels.h"

#include <string>

#include "content/button_effects.h"
#include "content/interface_parts.h"
#include "game/menus/music_duck.h"
#include "game/menus/pause_menu.h"
#include "game/run/coin_flight.h"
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
constexpr Color kSoft{0.85f, 0.88f, 0.95f, 1};
constexpr Color kViolet{0.55f, 0.32f, 0.92f, 1};
constexpr int kFlyingCoins = 8;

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

// A gold coin, `size` across, pinned at the card's top like the figures.
Image& Coin(Engine& e, Transform& card, std::string_view name, Vector2 pos, float size) {
    GameObject& icon = Pinned(e, card, name, {0.5f, 1}, pos, {size, size});
    Image& coin = Fill(icon, kGold);
    coin.shape = ImageShape::Circle;
    coin.outlineColor = {0.7f, 0.45f, 0.05f, 1};
    coin.outlineWidth = size * 0.075f;
    coin.raycastTarget = false;
    return coin;
}

// The run's figures, one row each: what it is on the left, how much on the right.
constexpr float kRowsTop = -290;
constexpr float kRowHeight = 88;
constexpr float kRowWidth = 760;

Text& FigureRow(Engine& e, Transform& card, int row, std::string_view name,
                std::string_view caption, Color valueColor) {
    const float y = kRowsTop - kRowHeight * static_cast<float>(row);
    GameObject& left =
        Pinned(e, card, std::string(name) + " Caption", {0.5f, 1}, {0, y}, {kRowWidth, kRowHeight});
    Text& c = Label(left, caption, 44, kSoft);
    c.alignment = TextAnchor::MiddleLeft;
    c.outlineWidth = 0;
    GameObject& right = Pinned(e, card, name, {0.5f, 1}, {0, y}, {kRowWidth, kRowHeight});
    Text& value = Label(right, "0", 54, valueColor);
    value.alignment = TextAnchor::MiddleRight;
    value.text.reserve(24);  // the figures are set in play: room up front
    return value;
}

// The figures, the balance under them and the coins that fly from one to the other.
void AddFigures(Engine& e, Transform& card, GameObject& panel, ScoreManager::RunFigures& figures,
                Ref<Text>& balance) {
    Text& coins = FigureRow(e, card, 0, "Run Coins", "COINS EARNED", kGold);
    figures.coins = coins;
    figures.bandits = FigureRow(e, card, 1, "Bandits", "BANDITS DESTROYED", Color::white());
    figures.distance = FigureRow(e, card, 2, "Distance", "DISTANCE", Color::white());
    figures.time = FigureRow(e, card, 3, "Time", "TIME", Color::white());

    const float rule = kRowsTop - kRowHeight * 3.5f - 24;
    GameObject& line = Pinned(e, card, "Rule", {0.5f, 1}, {0, rule}, {kRowWidth, 4});
    Fill(line, kCardEdge).raycastTarget = false;
    GameObject& caption = Pinned(e, card, "Coins Caption", {0.5f, 1}, {0, rule - 30}, {700, 60});
    Label(caption, "TOTAL COINS", 44, kSoft);
    Image& icon = Coin(e, card, "Coin Icon", {-150, rule - 110}, 86);
    GameObject& amount = Pinned(e, card, "Coins", {0.5f, 1}, {130, rule - 100}, {420, 106});
    Text& text = Label(amount, "0", 88, kGold);
    text.alignment = TextAnchor::MiddleLeft;
    balance = text;

    auto& flight = panel.AddComponent<CoinFlight>();
    flight.from = coins.GetComponent<RectTransform>();
    flight.to = icon.GetComponent<RectTransform>();
    flight.balance = text;
    for (int i = 0; i < kFlyingCoins; ++i) {
        Image& c = Coin(e, card, "Flying Coin", {0, 0}, 60);
        c.gameObject().SetActive(false);
        flight.coins.emplace_back(c.GetComponent<RectTransform>());
    }
    auto& chink = amount.AddComponent<AudioSource>();  // the panel has its sting
    chink.clip = e.resources().Load<AudioClip>("coin");
    chink.setVolume(0.5f);
    flight.landing = chink;
    figures.flight = flight;
}

// "x2 COINS" for a rewarded video: a play mark and the words, above the two ways on. Hidden
// until the score manager finds the offer stands.
GameObject& AddDoubleCoins(Engine& e, Transform& card) {
    Button& b = AddTextButton(e, card, "Double Coins", "x2 COINS", kViolet, {0.5f, 0}, {0, 255},
                              {600, 140});
    VideoMark(e, b.transform(), 70, {54, 60}, 14);
    Engine* engine = &e;
    b.onClick.AddListener([engine] {
        if (auto* score = engine->FindObjectOfType<ScoreManager>()) score->DoubleCoins();
    });
    AddPulse(e, b.transform(), 45);
    b.gameObject().SetActive(false);
    return b.gameObject();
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
    GameObject& line = Pinned(e, card, "Cause", {0.5f, 1}, {0, -185}, {820, 80});
    Text& text = Label(line, "", 46, {1.0f, 0.82f, 0.78f, 1});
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

// The end panels: a title, the run's figures (and on a loss its cause), the coin balance, on
// a win the offer to double the run's coins, and the two ways on.
GameObject& AddEnd(Engine& e, Transform& holder, PauseMenu& menu, bool win, LevelPanels& out) {
    Transform* card = nullptr;
    GameObject& panel = Card(e, holder, win ? "Win Panel" : "Lose Panel",
                             {900, win ? 1290.0f : 1140.0f}, win ? -70.0f : -20.0f, card);
    Title(e, *card, win ? "LEVEL CLEARED" : "WRECKED", win ? kWinTitle : kLossTitle);
    if (!win) out.loseCause = CauseLine(e, *card);
    AddFigures(e, *card, panel, win ? out.winFigures : out.loseFigures,
               win ? out.winCoins : out.loseCoins);
    Sting(panel, win ? "win_sting" : "loss_sting");
    if (win) out.doubleCoins = AddDoubleCoins(e, *card);
    // After a win the stored level has moved on, so the level scene plays the next one. An
    // interstitial that is due shows on the way out, never before the panel.
    Button& onward = AddTextButton(e, *card, "Retry", win ? "NEXT" : "RETRY",
                                   win ? kGreen : kOrange, {0.5f, 0}, {-200, 70}, {330, 150});
    Bind(onward, menu, &PauseMenu::Retry);
    if (win) AddPulse(e, onward.transform(), 50);
    Bind(AddTextButton(e, *card, "Exit", "GARAGE", kSteel, {0.5f, 0}, {200, 70}, {330, 150}), menu,
         &PauseMenu::Exit);
    return panel;
}

// The FREE RIDE record, above the end panel that shows with it, over the run's own distance.
void AddBest(Engine& e, Transform& holder, LevelPanels& out) {
    GameObject& best = Pinned(e, holder, "Best Panel", {0.5f, 0.5f}, {0, 720}, {760, 250});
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
    out.win = AddEnd(e, holder, menu, true, out);
    out.lose = AddEnd(e, holder, menu, false, out);
    AddBest(e, holder, out);
    AddLoading(e, holder, out);
    return out;
}

}  // namespace lf::content
