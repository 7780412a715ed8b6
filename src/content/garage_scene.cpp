// The garage: a studio with the player cars on a turntable under the sun and a soft shadow, and
// the interface of MainMenu around it, laid out for a phone held upright. From the top: the
// settings button and the balance with the shop's "+", the level, the car's name; the arrows
// either side of the car; the car's stats (speed, handling, health and gun damage with the
// upgrades owned); then the car's lock, price and buy button or its two upgrade rows, the play
// button and the links strip.
#include "content/garage_scene.h"

#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "content/button_effects.h"
#include "content/content.h"
#include "content/desktop_settings.h"
#include "content/interface_parts.h"
#include "content/links_panel.h"
#include "content/menu_widgets.h"
#include "content/music_player.h"
#include "content/names.h"
#include "content/settings_screen.h"
#include "content/vehicle_templates.h"
#include "game/core/garage_values.h"
#include "game/menus/back_key.h"
#include "game/menus/car_stats.h"
#include "game/menus/coin_store.h"
#include "game/menus/main_menu.h"
#include "game/menus/price_button_look.h"
#include "game/menus/save_notice.h"
#include "game/menus/studio_camera.h"
#include "game/menus/turntable.h"
#include "game/menus/video_offer.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/resources.h"
#include "platform/ui.h"

namespace lf::content {

namespace {

using namespace menu;

// "Car_Sprinter" -> "SPRINTER", the English of the car's name in the catalogue.
std::string DisplayName(std::string_view templateName) {
    // With no underscore, find gives npos, and npos + 1 wraps to 0, so the whole name is kept.
    // "Car_Sprinter" has it at 3, so the rest starts at 4.
    std::string_view rest = templateName.substr(templateName.find('_') + 1);
    std::string out;
    // toupper is undefined for negative values other than EOF, and a plain char may be negative,
    // hence the step through unsigned char.
    for (char c : rest) out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Every component but the mesh renderers off: the car is a model here, it neither drives nor
// collides, and its gunner's aim line and effects stay out of the picture.
void ModelOnly(GameObject& root) {
    std::vector<Component*> parts;
    // The parts are gathered from the whole tree first, then switched off in the loop. Anything a
    // car needs to do in the garage has to be a MeshRenderer or be added after this call.
    root.GetComponentsInChildren<Component>(parts, true);
    for (Component* c : parts)
        if (!dynamic_cast<MeshRenderer*>(c)) c->setEnabled(false);
}

// ------------------------------------------------------------------------------- the studio

void SetUpStudio(Engine& e, RectTransform& freeArea) {
    RenderSettings& look = e.graphics().renderSettings();
    look.fog = false;
    look.skyColor = {0.07f, 0.08f, 0.12f};
    look.horizonColor = {0.16f, 0.18f, 0.22f};
    look.ambientColor = {0.46f, 0.49f, 0.58f};
    look.lightColor = {1.0f, 0.96f, 0.9f};
    look.lightIntensity = 1.05f;
    look.lightDirection = {0.45f, -0.8f, 0.55f};
    look.shadowDistance = 30;
    look.shadowStrength = 0.7f;

    // The view starts 14 units back, pitched 15 degrees down: over that distance the line of sight
    // drops 14 * tan(15) = 3.75, so from 4.6 it passes about 0.85 above the middle of the
    // turntable.
    GameObject& camera = e.CreateObject("Main Camera");
    camera.transform().setPosition({0, 4.6f, -14.0f});
    camera.transform().setRotation(Quaternion::Euler(15, 0, 0));
    camera.AddComponent<Camera>().farClipPlane = 200;
    // StudioCamera works from the "Car Stage" rectangle, so the interface's canvas and that
    // rectangle have to exist before the studio is set up.
    camera.AddComponent<StudioCamera>().freeArea = freeArea;

    GameObject& floor = e.CreateObject("Floor");
    floor.AddComponent<MeshRenderer>(Mesh::Cylinder(40, 0.1f, 48, {52, 56, 66, 255}),
                                     Material::Create("Garage Floor", Color::white()));
    // Half of the floor's 0.1 thickness, so that its top face lies at height 0.
    floor.transform().setPosition({0, -0.05f, 0});
}

// The turntable with every player car on it, hidden but the one MainMenu shows.
Transform& BuildTurntable(Engine& e, std::vector<Ref<GameObject>>& cars) {
    // Everything that turns with the car is a child of the stand: the rim, the contact shadow and
    // the cars. The disc is 0.3 thick and centred on height 0, so its top is at 0.15, which the
    // heights below build on.
    GameObject& stand = e.CreateObject("Turntable");
    stand
        .AddComponent<MeshRenderer>(Mesh::Cylinder(3.6f, 0.3f, 48, {78, 82, 94, 255}),
                                    Material::Create("Turntable", Color::white()))
        .sharedMaterial()
        ->setGlossiness(0.5f);
    stand.transform().setLocalEulerAngles({0, 200, 0});
    stand.AddComponent<Turntable>();
    GameObject& rim = e.CreateObject("Rim", &stand.transform());
    rim.AddComponent<MeshRenderer>(Mesh::Cylinder(3.75f, 0.18f, 48, {150, 118, 52, 255}),
                                   Material::Create("Turntable Rim", Color::white()));
    // The rim is 0.18 thick, so raised by 0.02 it tops out at 0.11, under the disc's 0.15. What
    // shows is a ring 0.15 wide, from the disc's radius of 3.6 out to 3.75.
    rim.transform().setLocalPosition({0, 0.02f, 0});
    // Below Medium the sun casts no shadow; this soft patch keeps the car standing on the disc.
    GameObject& shade = e.CreateObject("Contact Shadow", &stand.transform());
    auto& patch = shade.AddComponent<MeshRenderer>(
        Mesh::Cylinder(1.0f, 0.01f, 32),
        Material::Create("Contact Shadow", {0, 0, 0, 0.35f}, MaterialKind::Unlit,
                         BlendMode::Transparent));
    // The patch stands in for a shadow; as a mesh above the disc it would otherwise cast one of
    // its own.
    patch.castShadows = false;
    // The patch is 0.01 thick, so at 0.16 it spans 0.155 to 0.165, just clear of the disc's top at
    // 0.15. Level with the disc the two surfaces would flicker.
    shade.transform().setLocalPosition({0, 0.16f, 0});
    // Stretches the disc of radius 1 into an oval 2.7 across and 5.2 along the car's length.
    shade.transform().setLocalScale({1.35f, 1, 2.6f});

    for (std::string_view name : kPlayerCars) {
        // A car whose prefab does not load is skipped and takes no slot in the list. While all of
        // them load, an index in cars means the same car as in the names and the stats, which are
        // filled in the order of kPlayerCars too.
        const Prefab* model = e.resources().LoadPrefab(name);
        if (!model) continue;
        GameObject& car =
            e.Instantiate(*model, {0, 0.16f, 0}, Quaternion::identity(), &stand.transform());
        // The pose is set again in the stand's own space, so the car lies along the stand's axes
        // although the stand is already turned by 200 degrees.
        car.transform().setLocalPosition({0, 0.16f, 0});
        car.transform().setLocalRotation(Quaternion::identity());
        ModelOnly(car);
        cars.emplace_back(car);
    }
    return stand.transform();
}

// ------------------------------------------------------------------------------ the top bar

void AddMenuIcon(Engine& e, Transform& button) {
    // Three bars 30 apart and 12 tall leave gaps of 18. They are centred on 6 rather than 0, as
    // the face of the button has a raised bottom edge. They take no raycasts, which leaves the
    // taps to the button beneath.
    for (float y : {36.0f, 6.0f, -24.0f}) {
        GameObject& bar = Pinned(e, button, "Bar", {0.5f, 0.5f}, {0, y}, {64, 12});
        Fill(bar, Color::white(), 6).raycastTarget = false;
    }
}

// Returns the number's text for MainMenu to keep as totalCoins. The shop window has to exist
// already, as the "+" opens it.
Text& BuildBalance(Engine& e, Transform& canvas, const Ref<GameObject>& shop) {
    GameObject& pill = Pinned(e, canvas, "Balance", {1, 1}, {-36, -36}, {440, 130});
    Image& back = Fill(pill, {0.04f, 0.05f, 0.08f, 0.6f}, 65);
    back.outlineColor = {1, 1, 1, 0.12f};
    back.outlineWidth = 4;
    CoinBadge(e, pill.transform(), {0, 0.5f}, {20, 0}, 92);
    GameObject& amount = Stretched(e, pill.transform(), "Total Coins");
    // The margins of 128 clear the coin on the left (20 + 92 = 112) and the "+" on the right (14 +
    // 104 = 118), leaving 440 - 256 = 184 for the number.
    amount.GetComponent<RectTransform>()->Stretch(128, 0, 128, 0);
    Text& text = Label(amount, "0", 62, kYellow);
    text.alignment = TextAnchor::MiddleLeft;
    Button& plus = MenuButton(e, pill.transform(), "Open Shop", "+", kGreen, {1, 0.5f}, {-14, 4},
                              {104, 104}, 76);
    // The listener outlives this function, so it holds a Ref by value and asks it at each click;
    // when the object is gone the click does nothing. The other listeners of this scene follow the
    // same pattern.
    plus.onClick.AddListener([shop] {
        if (GameObject* s = shop.get()) s->SetActive(true);
    });
    return text;
}

// A square button pinned to the canvas's top left corner, so x in pos grows inwards and y is
// negative. It has no label or action: the caller adds its icon and its listener.
Button& IconButton(Engine& e, Transform& canvas, std::string_view name, Vector2 pos) {
    GameObject& go = Pinned(e, canvas, name, {0, 1}, pos, {130, 130});
    Image& face = Fill(go, kGrey, kCorner);
    face.bottomEdge = kEdge;
    return go.AddComponent<Button>();
}

// Adds a listener and leaves the earlier ones in place, so one button can both hide a window and
// show another, as the offer's shop button does.
void ShowOnClick(Button& button, const Ref<GameObject>& target) {
    button.onClick.AddListener([target] {
        if (GameObject* t = target.get()) t->SetActive(true);
    });
}

// The counterpart of ShowOnClick. It fits windows that have nothing to undo on closing; those
// whose owner keeps state are closed through a method of that owner instead.
void HideOnClick(Button& button, const Ref<GameObject>& target) {
    button.onClick.AddListener([target] {
        if (GameObject* t = target.get()) t->SetActive(false);
    });
}

// ---------------------------------------------------------------------- the car's controls

// The lock, the car's price and the buy button: shown together, only for a car not owned.
GameObject& BuildLockGroup(Engine& e, Transform& canvas, MainMenu& menu) {
    // MainMenu gets the group as lockIcon, and since the icon, price and button are all its
    // children, one SetActive covers them. The price text and the button's look are handed to the
    // menu here too.
    GameObject& group = Pinned(e, canvas, "Locked", {0.5f, 0}, {0, 430}, {980, 330});
    GameObject& lock = Pinned(e, group.transform(), "Lock Icon", {0, 0.5f}, {120, 0}, {190, 250});
    // The shackle hangs from the top of the 250 tall icon and reaches down to 100, while the body
    // fills the lowest 160. The body is created later and so drawn over the ring's lower 60,
    // leaving an arch.
    GameObject& shackle = Pinned(e, lock.transform(), "Shackle", {0.5f, 1}, {0, 0}, {130, 150});
    // A clear fill with a thick outline turns the circle into a ring.
    Image& ring = Fill(shackle, Color::clear());
    ring.shape = ImageShape::Circle;
    ring.outlineColor = {0.78f, 0.81f, 0.88f, 1};
    ring.outlineWidth = 26;
    ring.raycastTarget = false;
    GameObject& body = Pinned(e, lock.transform(), "Body", {0.5f, 0}, {0, 0}, {190, 160});
    Image& b = Fill(body, kYellow, 30);
    b.bottomEdge = 12;
    b.raycastTarget = false;
    GameObject& hole = Pinned(e, body.transform(), "Keyhole", {0.5f, 0.5f}, {0, 8}, {40, 40});
    Image& h = Fill(hole, {0.35f, 0.24f, 0.04f, 1});
    h.shape = ImageShape::Circle;
    h.raycastTarget = false;

    GameObject& price =
        Pinned(e, group.transform(), "Vehicle Price", {0, 1}, {370, -20}, {700, 130});
    Text& priceText = Label(price, "0 $", 100, kYellow);
    priceText.alignment = TextAnchor::MiddleLeft;
    menu.vehiclePrice = priceText;

    Button& buy = MenuButton(e, group.transform(), "Buy Car", "BUY", kYellow, {0, 0}, {370, 20},
                             {440, 160}, 76);
    // Only the normal colour is set: unlike an upgrade, this button has no finished state to show,
    // as the group is hidden for a car already owned.
    auto& look = buy.gameObject().AddComponent<PriceButtonLook>();
    look.normal = kYellow;
    menu.buyLook = look;
    Ref<MainMenu> m(menu);
    buy.onClick.AddListener([m] {
        if (MainMenu* mm = m.get()) mm->BuyCar();
    });
    return group;
}

// One upgrade row: the steps bought as a segmented bar with its name above, and the button
// with the next step's price. The row hangs from its slider, so hiding the slider hides it all.
Slider& BuildUpgradeRow(Engine& e, Transform& canvas, std::string_view name, std::string_view title,
                        Color color, float y, int steps, Ref<Text>& priceText,
                        Ref<PriceButtonLook>& look, void (MainMenu::*buy)(), MainMenu& menu) {
    constexpr float kTrackWidth = 540;
    constexpr float kGap = 40;
    constexpr float kButtonWidth = 400;
    // Centres the bar and its button together: 540 + 40 + 400 = 980 wide, so x = -490 + 270 =
    // -220. The bar then spans -490 to 50 and the button 90 to 490.
    const float x = -(kTrackWidth + kGap + kButtonWidth) / 2 + kTrackWidth / 2;
    Slider& slider =
        MenuSlider(e, canvas, name, {0.5f, 0}, {x, y}, {kTrackWidth, 54}, color, false);
    slider.setWholeNumbers(true);
    // One unit of the slider is one upgrade bought, so its value is the number of steps owned and
    // the bar is full at the last one.
    slider.setMaxValue(static_cast<float>(steps));
    Transform& row = slider.transform();
    // Dividers go between steps, not at the ends: 5 steps give cuts at 0.2, 0.4, 0.6 and 0.8 of
    // the width, and with 0 or 1 step there are none.
    for (int k = 1; k < steps; ++k) {
        const float at = static_cast<float>(k) / static_cast<float>(steps);
        GameObject& cut = Pinned(e, row, "Step", {at, 0.5f}, {0, 0}, {8, 54});
        // Pinned hangs an object by the point that matches its anchor, which would shift each cut
        // by a different amount; the middle pivot centres it on its fraction.
        cut.GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};
        Fill(cut, kCard).raycastTarget = false;
    }
    // The label's top is 78 above the bar's top edge and it is 70 tall, so it floats 8 clear of
    // the bar.
    GameObject& label = Pinned(e, row, "Label", {0, 1}, {4, 78}, {kTrackWidth, 70});
    label.GetComponent<RectTransform>()->pivot = {0, 1};
    Label(label, title, 48, Color::white()).alignment = TextAnchor::MiddleLeft;

    Button& button = MenuButton(e, row, std::string(name) + " Button", "", kYellow, {1, 0.5f},
                                {kGap, 30}, {kButtonWidth, 150}, 58);
    // The button is anchored to the bar's right end, and with its pivot on its own left edge it
    // starts kGap beyond that. Hung by its right edge it would lie over the bar.
    button.GetComponent<RectTransform>()->pivot = {0, 0.5f};
    // priceText and look are references to MainMenu's own fields, filled here so that the menu can
    // later change the price and the button's state.
    priceText = ButtonLabel(button);
    auto& l = button.gameObject().AddComponent<PriceButtonLook>();
    l.normal = kYellow;
    l.done = kGrey;
    look = l;
    Ref<MainMenu> m(menu);
    // The method to call arrives as a member pointer, which lets the health and the damage rows
    // share this builder.
    button.onClick.AddListener([m, buy] {
        if (MainMenu* mm = m.get()) (mm->*buy)();
    });
    return slider;
}

void BuildArrows(Engine& e, Transform& canvas, MainMenu& menu) {
    Ref<MainMenu> m(menu);
    // One pass for each side. The flag picks the edge, the inward offset of 24, the arrow's shape
    // and the direction given to NextCar, where false means the previous car.
    for (bool next : {false, true}) {
        GameObject& go =
            Pinned(e, canvas, next ? "Next Car" : "Previous Car", {next ? 1.0f : 0.0f, 0.5f},
                   {next ? -24.0f : 24.0f, 160}, {150, 200});
        Image& face = Fill(go, {1, 1, 1, 0.14f}, 40);
        face.outlineColor = {1, 1, 1, 0.5f};
        face.outlineWidth = 5;
        auto& button = go.AddComponent<Button>();
        GameObject& icon = Pinned(e, go.transform(), "Arrow", {0.5f, 0.5f}, {0, 0}, {70, 96});
        Image& arrow = Fill(icon, Color::white());
        arrow.shape = next ? ImageShape::ArrowRight : ImageShape::ArrowLeft;
        arrow.raycastTarget = false;
        button.onClick.AddListener([m, next] {
            if (MainMenu* mm = m.get()) mm->NextCar(next);
        });
    }
}

// ------------------------------------------------------------------------------ the windows

GameObject& BuildLoading(Engine& e, Transform& canvas) {
    GameObject& panel = e.CreateObject("Loading", &canvas);
    auto& rect = panel.AddComponent<RectTransform>();
    rect.Stretch();
    // The panel covers the screen's cut-outs and rounded corners as well; otherwise strips of the
    // garage would show around it.
    rect.ignoreSafeArea = true;
    Fill(panel, {0.05f, 0.06f, 0.1f, 1});
    GameObject& text = Pinned(e, panel.transform(), "Text", {0.5f, 0.5f}, {0, 0}, {1000, 140});
    Label(text, "LOADING...", 96, Color::white());
    // It starts hidden, and the scene hands it to MainMenu as loading.
    panel.SetActive(false);
    return panel;
}

// Offers a rewarded video for free coins beside the coin shop, while a video is ready.
GameObject& BuildOfferWindow(Engine& e, Transform& canvas, const Ref<GameObject>& shop) {
    Transform* card = nullptr;
    // MenuWindow returns the whole window, which is what gets shown and hidden, and gives its card
    // through the pointer. Contents go on the card, with positions measured from the card's edges.
    GameObject& window = MenuWindow(e, canvas, "Offer Window", {920, 940}, &card);
    CardTitle(e, *card, "NOT ENOUGH COINS").fontSize = 70;
    CoinBadge(e, *card, {0.5f, 1}, {0, -200}, 150);
    GameObject& body = Pinned(e, *card, "Body", {0.5f, 1}, {0, -370}, {800, 130});
    Text& t = Label(body, "", 44, kMuted);
    t.wrap = true;
    t.outlineWidth = 0;
    auto& offer = window.AddComponent<VideoOffer>();
    offer.body = t;
    offer.withVideo = "Watch a video for 1000 free coins, or top up in the coin shop.";
    offer.withoutVideo = "Top up your balance in the coin shop.";
    offer.card = card->gameObject().GetComponent<RectTransform>();
    offer.cardHeightWithVideo = 940;
    // Without a video the card loses 180: the video button's 150 and the 30 between it (from 240)
    // and the lower buttons (60 to 210). Moving or resizing those buttons means changing this
    // height too.
    offer.cardHeightWithout = 760;
    Button& video = MenuButton(e, *card, "Offer Video", "FREE 1000 COINS", kYellow, {0.5f, 0},
                               {0, 240}, {800, 150}, 52);
    VideoMark(e, video.transform(), 60, {50, 56}, kEdge);
    offer.videoButton = video.gameObject();
    // The video button goes through the component, while the two below need no more than showing
    // and hiding.
    Ref<VideoOffer> o(offer);
    video.onClick.AddListener([o] {
        if (VideoOffer* v = o.get()) v->WatchVideo();
    });
    Button& later =
        MenuButton(e, *card, "Close Offer", "NOT NOW", kGrey, {0, 0}, {60, 60}, {360, 150}, 52);
    Button& open =
        MenuButton(e, *card, "Offer Shop", "COIN SHOP", kGreen, {1, 0}, {-60, 60}, {400, 150}, 52);
    Ref<GameObject> self(window);
    HideOnClick(later, self);
    // One press closes the offer and opens the shop, so the two windows do not stay stacked.
    HideOnClick(open, self);
    ShowOnClick(open, shop);
    return window;
}

// Buying a car asks first: its name and price, then CANCEL or BUY.
GameObject& BuildCarConfirmation(Engine& e, Transform& canvas, MainMenu& menu) {
    Transform* card = nullptr;
    GameObject& window = MenuWindow(e, canvas, "Car Confirmation", {880, 760}, &card);
    Text& name = CardTitle(e, *card, "", 70);
    // Room is set aside now, so writing a name of up to 32 characters later need not grow the
    // string.
    name.text.reserve(32);
    menu.confirmCarName = name;
    GameObject& question = Pinned(e, *card, "Question", {0.5f, 1}, {0, -190}, {800, 70});
    Text& q = Label(question, "Buy this car for", 44, kMuted);
    q.outlineWidth = 0;
    // The coin spans -280 to -180 and the price starts at 90 - 250 = -160, so the left-aligned
    // number follows the coin after a gap of 20, however many digits it has.
    CoinBadge(e, *card, {0.5f, 1}, {-230, -290}, 100);
    GameObject& price = Pinned(e, *card, "Price", {0.5f, 1}, {90, -290}, {500, 110});
    Text& p = Label(price, "", 72, kYellow);
    p.alignment = TextAnchor::MiddleLeft;
    p.text.reserve(24);
    menu.confirmCarPrice = p;
    GameObject& note = Pinned(e, *card, "Note", {0.5f, 1}, {0, -420}, {800, 60});
    Text& n = Label(note, "The car is yours to drive and upgrade.", 36, kMuted);
    n.outlineWidth = 0;
    Button& cancel =
        MenuButton(e, *card, "Cancel Car", "CANCEL", kGrey, {0, 0}, {60, 60}, {360, 150});
    Button& confirm =
        MenuButton(e, *card, "Confirm Car", "BUY", kGreen, {1, 0}, {-60, 60}, {380, 150});
    // Both answers go to MainMenu instead of hiding the window here, so the menu that opened the
    // question also settles it.
    Ref<MainMenu> m(menu);
    cancel.onClick.AddListener([m] {
        if (MainMenu* mm = m.get()) mm->CancelBuyCar();
    });
    confirm.onClick.AddListener([m] {
        if (MainMenu* mm = m.get()) mm->ConfirmBuyCar();
    });
    menu.carConfirmation = window;
    return window;
}

// One stat: its name, a bar and, for health and damage, the number.
Slider& StatRow(Engine& e, Transform& panel, std::string_view name, std::string_view caption,
                Color color, Vector2 anchor, Ref<Text>* value) {
    constexpr float kWidth = 440;
    GameObject& cell = Pinned(e, panel, name, anchor, {0, 0}, {kWidth, 66});
    // The anchor is a fraction of the panel, and the cell is centred on it. In the 1030 wide panel
    // 0.26 and 0.74 give cells from about 48 to 488 and 542 to 982, so the two columns keep clear
    // of each other.
    cell.GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};
    GameObject& label = Pinned(e, cell.transform(), "Label", {0, 1}, {0, 0}, {kWidth, 40});
    Text& l = Label(label, caption, 32, kMuted);
    l.alignment = TextAnchor::MiddleLeft;
    l.outlineWidth = 0;
    // Speed and handling pass null and get a bar alone. Otherwise the number's text is handed back
    // through value for CarStats to fill in.
    if (value) {
        GameObject& number = Pinned(e, cell.transform(), "Value", {1, 1}, {0, 0}, {200, 40});
        Text& v = Label(number, "0", 34, Color::white());
        v.alignment = TextAnchor::MiddleRight;
        *value = v;
    }
    Slider& bar =
        MenuSlider(e, cell.transform(), "Bar", {0.5f, 0}, {0, 0}, {kWidth, 18}, color, false);
    return bar;
}

// Full speed and handling bars: a little beyond the quickest and the most agile car.
constexpr float kTopCruise = 34;
// In units of maxSteer times grip: a product of 10 fills 10 / 12.5 = 0.8 of the bar. A car beyond
// either limit would give a fraction above 1, so raise these when adding a faster or more agile
// one.
constexpr float kTopHandling = 12.5f;

void BuildCarStats(Engine& e, Transform& root, MainMenu& menu) {
    // The panel starts at 862, above the tray's top at 405 + 440 = 845, and ends at 1032, just
    // under the car stage, which begins at 1040.
    GameObject& panel = Pinned(e, root, "Car Stats", {0.5f, 0}, {0, 862}, {1030, 170});
    Fill(panel, {0.04f, 0.05f, 0.08f, 0.55f}, 36).raycastTarget = false;
    auto& stats = panel.AddComponent<CarStats>();
    stats.menu = menu;
    // drives holds one entry per car in the order of kPlayerCars, each a pair of bar fractions:
    // speed first, then handling. These come from the car's driving values, so retuning a car
    // moves its bars.
    for (int car = 0; car < static_cast<int>(kPlayerCars.size()); ++car) {
        const Handling& h = PlayerHandling(car);
        stats.drives.push_back({h.cruise / kTopCruise, h.maxSteer * h.grip / kTopHandling});
    }
    Transform& p = panel.transform();
    stats.speed = StatRow(e, p, "Speed", "SPEED", kBlue, {0.26f, 0.72f}, nullptr);
    stats.handling = StatRow(e, p, "Handling", "HANDLING", kYellow, {0.74f, 0.72f}, nullptr);
    stats.health = StatRow(e, p, "Health", "HEALTH", kGreen, {0.26f, 0.28f}, &stats.healthValue);
    stats.damage = StatRow(e, p, "Damage", "GUN DAMAGE", kRed, {0.74f, 0.28f}, &stats.damageValue);
}

// One pack of the coin shop: its coins and name, and the button with its price.
void BuildPackRow(Engine& e, Transform& card, const GarageValues::CoinPack& pack, int index,
                  CoinStore& store) {
    // Distance from the card's top: 220 leaves room for the title, then each row takes 250, that
    // is 220 of its own and a gap of 30. Pack 0 starts at 220 and pack 1 at 470.
    const float top = 220.0f + 250.0f * static_cast<float>(index);
    GameObject& row =
        Pinned(e, card, "Pack " + std::to_string(index), {0.5f, 1}, {0, -top}, {840, 220});
    Fill(row, {1, 1, 1, 0.06f}, 40);
    CoinBadge(e, row.transform(), {0, 0.5f}, {30, 0}, 120);
    // The amount and the name end before the buy button (its left edge is 250 + 30 from the
    // row's right), so a long name shrinks rather than running under it.
    GameObject& coins = Pinned(e, row.transform(), "Coins", {0, 1}, {180, -22}, {370, 100});
    Label(coins, std::to_string(pack.coins), 76, kYellow).alignment = TextAnchor::MiddleLeft;
    GameObject& name = Pinned(e, row.transform(), "Name", {0, 0}, {180, 26}, {370, 70});
    Text& n = Label(name, pack.name, 40, kMuted);
    n.alignment = TextAnchor::MiddleLeft;
    n.outlineWidth = 0;
    Button& buy = MenuButton(e, row.transform(), "Buy Pack", pack.price, kGreen, {1, 0.5f},
                             {-30, 4}, {250, 140}, 54);
    Ref<CoinStore> s(store);
    // The button passes on the pack's index, which the store uses to find the product, so rows and
    // products have to stay in the same order.
    buy.onClick.AddListener([s, index] {
        if (CoinStore* st = s.get()) st->RequestPurchase(index);
    });
}

GameObject& BuildCoinShop(Engine& e, Transform& canvas, const GarageValues* values,
                          MainMenu& menu) {
    // Without garage values the shop has no packs and shows its title, note and close button. The
    // loop below then never runs, so values is not read when null.
    const int packs = values ? static_cast<int>(values->coinPacks.size()) : 0;
    Transform* card = nullptr;
    // The fixed 560 covers the title above the rows and the note and button below. Three packs
    // give 1310: the last row ends 940 down, leaving 370 for the note, whose top is 290 from the
    // bottom, and the button.
    const float height = 560.0f + 250.0f * static_cast<float>(packs);
    GameObject& window = MenuWindow(e, canvas, "Coin Shop", {940, height}, &card);
    CardTitle(e, *card, "COIN SHOP");
    auto& store = window.AddComponent<CoinStore>();
    for (int i = 0; i < packs; ++i) {
        const auto& pack = values->coinPacks[static_cast<std::size_t>(i)];
        // The product is added in the same pass as its row and with the same index, which is what
        // RequestPurchase receives.
        store.products.push_back({pack.name, pack.coins, pack.price});
        BuildPackRow(e, *card, pack, i, store);
    }
    GameObject& note = Pinned(e, *card, "Note", {0.5f, 0}, {0, 230}, {840, 60});
    Text& t = Label(note, "Test store: purchases are simulated, no money is charged.", 30, kMuted);
    t.outlineWidth = 0;
    Button& close =
        MenuButton(e, *card, "Close Shop", "CLOSE", kGrey, {0.5f, 0}, {0, 60}, {400, 150});
    Ref<MainMenu> m(menu);
    close.onClick.AddListener([m] {
        if (MainMenu* mm = m.get()) mm->CloseShop();
    });
    // The store knows nothing of the balance: it announces how many coins were bought, and
    // MainMenu adds them.
    store.onPurchased.AddListener([m](int coins) {
        if (MainMenu* mm = m.get()) mm->AddCoins(coins);
    });
    return window;
}

// The store's confirmation, over the shop: the pack's name, its coins and price.
GameObject& BuildConfirmation(Engine& e, Transform& canvas, CoinStore& store) {
    Transform* card = nullptr;
    GameObject& window = MenuWindow(e, canvas, "Purchase Confirmation", {880, 700}, &card);
    // The store owns the title and the offer text, as one window serves every pack and its words
    // depend on the one requested.
    store.productName = CardTitle(e, *card, "", 70);
    store.productName->fontSize = 68;
    GameObject& offer = Pinned(e, *card, "Offer", {0.5f, 1}, {0, -230}, {800, 100});
    store.productOffer = Label(offer, "", 56, kYellow);
    GameObject& note = Pinned(e, *card, "Note", {0.5f, 1}, {0, -350}, {800, 60});
    Text& t = Label(note, "Confirm the purchase?", 42, kMuted);
    t.outlineWidth = 0;
    Button& cancel =
        MenuButton(e, *card, "Cancel Purchase", "CANCEL", kGrey, {0, 0}, {60, 60}, {360, 150});
    Button& confirm =
        MenuButton(e, *card, "Confirm Purchase", "CONFIRM", kGreen, {1, 0}, {-60, 60}, {380, 150});
    // Cancel and confirm both end in the store, which holds the pending purchase; hiding the
    // window alone would leave the store untold.
    Ref<CoinStore> s(store);
    cancel.onClick.AddListener([s] {
        if (CoinStore* st = s.get()) st->CancelPurchase();
    });
    confirm.onClick.AddListener([s] {
        if (CoinStore* st = s.get()) st->ConfirmPurchase();
    });
    store.confirmation = window;
    return window;
}

// The word about the saved game (a new game, or one that is not saved), over every other window:
// its text comes from the notice itself.
GameObject& BuildSaveNotice(Engine& e, Transform& canvas, GameObject& owner) {
    Transform* card = nullptr;
    GameObject& window = MenuWindow(e, canvas, "Save Notice", {900, 620}, &card);
    GameObject& body = Pinned(e, *card, "Message", {0.5f, 1}, {0, -70}, {780, 300});
    Text& message = Label(body, "", 54, Color::white());
    message.wrap = true;
    Button& ok =
        MenuButton(e, *card, "Close Notice", "OK", kGreen, {0.5f, 0}, {0, 60}, {400, 150}, 60);
    HideOnClick(ok, Ref<GameObject>(window));
    // The component sits on the owner rather than on the window, so it does not depend on the
    // window being shown.
    auto& notice = owner.AddComponent<SaveNotice>();
    notice.window = window;
    notice.message = message;
    return window;
}

GameObject& BuildDeveloperPanel(Engine& e, Transform& canvas, MainMenu& menu) {
    struct Action {
        const char* name;
        const char* label;
        void (MainMenu::*run)();
    };
    // Adding an action here adds its button, but the card's height is fixed: the sixth button ends
    // 1250 down the 1510 tall card, 60 above the close button, so another row needs 180 more.
    static constexpr Action kActions[] = {
        {"Give Money", "+1000000 COINS", &MainMenu::GiveMoney},
        {"Reset Levels", "RESET ALL DATA", &MainMenu::ResetLevels},
        {"Free Ride", "FREE RIDE", &MainMenu::FreeRide},
        {"New Game", "NEW GAME", &MainMenu::NewGame},
        {"Denga", "LOG TOTAL COST", &MainMenu::Denga},
        {"Keep Recording", "KEEP RECORDING", &MainMenu::KeepRecording},
    };
    Transform* card = nullptr;
    GameObject& window = MenuWindow(e, canvas, "Developer Panel", {900, 1510}, &card);
    CardTitle(e, *card, "DEVELOPER");
    Ref<MainMenu> m(menu);
    float y = -200;
    for (const Action& a : kActions) {
        Button& b = MenuButton(e, *card, a.name, a.label, kBlue, {0.5f, 1}, {0, y}, {700, 150}, 52);
        // The member pointer is copied so that the listener does not hold on to the loop's
        // variable.
        auto run = a.run;
        b.onClick.AddListener([m, run] {
            if (MainMenu* mm = m.get()) (mm->*run)();
        });
        y -= 180;
    }
    Button& close =
        MenuButton(e, *card, "Close Developer", "CLOSE", kGrey, {0.5f, 0}, {0, 50}, {400, 150});
    HideOnClick(close, window);
    return window;
}

// --------------------------------------------------------------------------------- wiring

void TakeValues(MainMenu& menu, const GarageValues* values) {
    // With no values the menu keeps its own defaults, and the upgrade rows take their number of
    // steps from those.
    if (!values) return;
    menu.carPrices = values->carPrices;
    menu.healthPrice = values->healthPrice;
    menu.damagePrice = values->damagePrice;
    menu.startingScore = values->startingScore;
}

void BuildCarName(Engine& e, Transform& canvas, MainMenu& menu) {
    GameObject& go = Pinned(e, canvas, "Car Name", {0.5f, 1}, {0, -300}, {900, 80});
    auto& name = go.AddComponent<ShownCarName>();
    Text& t = Label(go, "", 52, kMuted);
    name.menu = menu;
    name.text = t;
    // One name per car in the order of kPlayerCars, so a car's index finds its name. The list is
    // complete before the menu receives it below, for the purchase question.
    for (std::string_view car : kPlayerCars) name.names.push_back(DisplayName(car));
    menu.carNames = name.names;
}

}  // namespace

// Builds the scene in an order that matters. The stage rectangle comes before the camera that
// reads it, MainMenu before the controls that refer to it, and the prices before the rows they
// size. The controls hang from root, while the windows are added to the canvas after it and so lie
// above, later ones over earlier ones.
void BuildGarageScene(Engine& e, const ContentOptions& options) {
    Transform& canvas = NewCanvas(e, "Canvas");
    GameObject& root = Stretched(e, canvas, "Garage");
    // Between the car's name at the top and the controls' tray at the bottom.
    GameObject& stage = Stretched(e, root.transform(), "Car Stage");
    // The bottom margin of 1040 clears the stats panel, which ends at 1032, and the top one of 410
    // clears the car's name, which ends 380 down. Moving either means adjusting this, or the car
    // ends up behind it.
    stage.GetComponent<RectTransform>()->Stretch(0, 1040, 0, 410);
    SetUpStudio(e, *stage.GetComponent<RectTransform>());
    std::vector<Ref<GameObject>> cars;
    BuildTurntable(e, cars);
    BuildMusicPlayer(e.CreateObject("Music"));

    auto& menu = root.AddComponent<MainMenu>();
    // This has to come before the upgrade rows, which take their number of steps from the lengths
    // of healthPrice and damagePrice.
    TakeValues(menu, GarageValues::Instance(e));
    menu.carList = cars;
    auto& sound = root.AddComponent<AudioSource>();
    sound.clip = e.resources().Load<AudioClip>("purchase");

    GameObject& levelText =
        Pinned(e, root.transform(), "Level Text", {0.5f, 1}, {0, -200}, {900, 120});
    menu.levelText = Label(levelText, "", 92, Color::white());
    BuildCarName(e, root.transform(), menu);
    BuildArrows(e, root.transform(), menu);

    GameObject& tray =
        Pinned(e, root.transform(), "Controls Tray", {0.5f, 0}, {0, 405}, {1030, 440});
    // The tray is a backdrop, created before the lock group and the upgrade rows so that they are
    // drawn over it.
    Fill(tray, {0.04f, 0.05f, 0.08f, 0.55f}, 48).raycastTarget = false;
    // The lock group and the upgrade rows occupy the same part of the tray, so MainMenu has to
    // show one or the other for the current car.
    menu.lockIcon = BuildLockGroup(e, root.transform(), menu);
    menu.healthProgress =
        BuildUpgradeRow(e, root.transform(), "Health Upgrade", "HEALTH", kGreen, 650,
                        static_cast<int>(menu.healthPrice.size()), menu.healthPriceText,
                        menu.healthLook, &MainMenu::UpgradeHealth, menu);
    // With its taller button this row covers 422 to 572 and the health row 632 to 782, both inside
    // the tray's 405 to 845.
    menu.damageProgress =
        BuildUpgradeRow(e, root.transform(), "Damage Upgrade", "GUN DAMAGE", kRed, 440,
                        static_cast<int>(menu.damagePrice.size()), menu.damagePriceText,
                        menu.damageLook, &MainMenu::UpgradeDamage, menu);
    BuildCarStats(e, root.transform(), menu);

    Button& play = MenuButton(e, root.transform(), "Play", "PLAY", kGreen, {0.5f, 0}, {0, 191},
                              {640, 180}, 100);
    Ref<MainMenu> m(menu);
    play.onClick.AddListener([m] {
        if (MainMenu* mm = m.get()) mm->Play();
    });
    AddPulse(e, play.transform(), 60);
    // The link buttons, side by side along the bottom edge.
    GameObject& links =
        Pinned(e, root.transform(), kGarageLinksArea, {0.5f, 0}, {0, 30}, {1000, 130});
    BuildLinksPanel(e, links.transform());

    Button& settingsButton = IconButton(e, root.transform(), "Open Settings", {36, -36});
    AddMenuIcon(e, settingsButton.transform());

    // The windows, over everything above and in this order over one another.
    GameObject& shop = BuildCoinShop(e, canvas, GarageValues::Instance(e), menu);
    menu.shopPanel = shop;
    // Built this late because the "+" needs the shop, but placed under root, so the windows still
    // cover it.
    menu.totalCoins = BuildBalance(e, root.transform(), shop);
    GameObject& offer = BuildOfferWindow(e, canvas, shop);
    menu.shopOfferWindow = offer;
    // Relies on BuildCoinShop putting the CoinStore on the window object itself, not on its card
    // or a child.
    GameObject& confirmation = BuildConfirmation(e, canvas, *shop.GetComponent<CoinStore>());
    GameObject& carConfirmation = BuildCarConfirmation(e, canvas, menu);
    GameObject& settings = BuildSettingsScreen(e, canvas);
    ShowOnClick(settingsButton, settings);
    // Back shuts the topmost window the way its own button does; it does nothing more here.
    auto& back = root.AddComponent<BackKey>();
    // Each path leads from a window to its closing button by object name, so it has to match the
    // name given to MenuButton; renaming a button means changing it here too. A new window needs
    // its own entry.
    back.Add(shop, "Card/Close Shop");
    back.Add(offer, "Card/Close Offer");
    back.Add(confirmation, "Card/Cancel Purchase");
    back.Add(carConfirmation, "Card/Cancel Car");
    back.Add(settings, "Card/Close Settings");
    AddBindingsToBackKey(back, settings);
    if (options.developer) {
        // Stands beside the settings button: 36 + 130 wide + a gap of 20 = 186.
        Button& dev = IconButton(e, root.transform(), "Open Developer", {186, -36});
        GameObject& label = Stretched(e, dev.transform(), "Text");
        // The bottom margin keeps the label centred on the face, above the button's raised edge.
        label.GetComponent<RectTransform>()->Stretch(0, kEdge, 0, 0);
        Label(label, "DEV", 44);
        GameObject& panel = BuildDeveloperPanel(e, canvas, menu);
        ShowOnClick(dev, panel);
        back.Add(panel, "Card/Close Developer");
    }
    // Created after the developer panel, so the notice lies over that too. Its component goes on
    // root, beside MainMenu.
    back.Add(BuildSaveNotice(e, canvas, root), "Card/Close Notice");
    // Last of all, so that it covers every window. It has no entry with the back key, as it has no
    // button to close it.
    menu.loading = BuildLoading(e, canvas);
}

}  // namespace lf::content
