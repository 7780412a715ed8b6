/*
 * Drives the simulated ad services once per frame and mirrors their state in a hidden tree of
 * interface objects. BeginFrame advances the simulation, delivers its callbacks, then compares the
 * ad on screen with the one the overlay last opened and opens, refreshes or shuts the overlay to
 * match. The buttons only call back into the simulation; the overlay changes when the next
 * BeginFrame sees the result. Opening suspends the runtime and mutes it, and shutting undoes both,
 * so the two have to stay paired.
 */
#include "engine/ui/ad_overlay.h"

#include <cmath>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/core/runtime.h"
#include "platform/audio.h"
#include "platform/scene.h"
#include "platform/stats.h"
#include "platform/ui.h"

namespace lf {

namespace {

constexpr Color kShade{0.02f, 0.02f, 0.04f, 0.94f};
constexpr Color kCard{0.12f, 0.13f, 0.18f, 1};
constexpr Color kMuted{0.66f, 0.69f, 0.76f, 1};
constexpr Color kBar{1.0f, 0.78f, 0.2f, 1};

// The made-up products our simulated ads advertise, taken in turn.
struct Creative {
    const char* title;
    const char* line;
    Color color;
};
constexpr Creative kCreatives[] = {
    {"SKY RALLY", "Race the clouds. Free to play.", {0.20f, 0.52f, 0.92f, 1}},
    {"PUZZLE GARDEN", "Grow a garden, one tile at a time.", {0.26f, 0.68f, 0.36f, 1}},
    {"TOWER CHEF", "Cook for a tower of hungry guests.", {0.88f, 0.42f, 0.22f, 1}},
};

GameObject& Child(Runtime& rt, Transform& parent, std::string_view name, Vector2 anchor,
                  Vector2 pos, Vector2 size) {
    GameObject& go = rt.CreateObject(name, &parent);
    go.AddComponent<RectTransform>().Pin(anchor, pos, size);
    return go;
}

// A phrase of the catalogue in the player's language (the sample products are our own too).
Text& Words(GameObject& go, std::string_view text, float size, Color color, bool bold = true) {
    Text& t = go.AddComponent<Text>();
    t.SetPhrase(text);
    t.fontSize = size;
    t.color = color;
    t.bold = bold;
    t.wrap = true;
    return t;
}

Image& Panel(GameObject& go, Color color, float radius) {
    Image& img = go.AddComponent<Image>();
    img.color = color;
    img.cornerRadius = radius;
    return img;
}

// Radius and label size follow from the height: a button 130 high gets a radius of 65, which
// rounds its ends fully, and a label of 54.6; one 96 high gets 48 and about 40.
GameObject& PressButton(Runtime& rt, Transform& parent, std::string_view name, Vector2 anchor,
                        Vector2 pos, Vector2 size, std::string_view label, Color face) {
    GameObject& go = Child(rt, parent, name, anchor, pos, size);
    Image& img = Panel(go, face, size.y * 0.5f);
    img.bottomEdge = 8;
    go.AddComponent<Button>();
    GameObject& text = rt.CreateObject("Text", &go.transform());
    text.AddComponent<RectTransform>().Stretch(0, 8, 0, 0);
    Words(text, label, size.y * 0.42f, Color::white());
    return go;
}

// The escapes are the UTF-8 bytes of a middle dot. The space after them also ends the hex escape,
// which would otherwise swallow a following hex digit.
std::string_view ServiceLine(const ShownAd& ad) {
    if (ad.service == AdService::Vendor)
        return ad.kind == AdKind::Interstitial ? "Vendor service  \xc2\xb7  interstitial"
                                               : "Vendor service  \xc2\xb7  rewarded video";
    return ad.kind == AdKind::Interstitial ? "Second network  \xc2\xb7  interstitial"
                                           : "Second network  \xc2\xb7  rewarded video";
}

// Texts that change from ad to ad get room for the longest they show in any language, so
// showing the next ad writes into storage they already have.
constexpr std::size_t kTextRoom = 192;

// Takes and returns the same Text, so Build can wrap a Words call and keep the result in one
// expression.
Text& Roomy(Text& text) {
    text.Reserve(kTextRoom);
    return text;
}

}  // namespace

AdOverlay::AdOverlay(Runtime& runtime, AdSettings settings, std::uint64_t seed)
    : runtime_(runtime), simulation_(std::move(settings), runtime.log(), seed) {}

AdOverlay::~AdOverlay() = default;

// The runtime takes ownership of the overlay, and the two service pointers it is given belong to
// the overlay's simulation, so they are good only as long as the overlay lives.
AdOverlay& AdOverlay::Install(Runtime& runtime, AdSettings settings, std::uint64_t seed) {
    auto& overlay =
        runtime.AddSubsystem(std::make_unique<AdOverlay>(runtime, std::move(settings), seed));
    runtime.SetAds(&overlay.simulation_.vendor(), &overlay.simulation_.network());
    // Every service and kind is in the run's figures, shown or not.
    for (AdService service : {AdService::Vendor, AdService::SecondNetwork})
        for (AdKind kind : {AdKind::Interstitial, AdKind::Rewarded})
            runtime.stats().Set(StatKey(service, kind), 0);
    // Made now and hidden until an ad comes, so that showing one makes nothing.
    overlay.Build();
    return overlay;
}

void AdOverlay::BeginFrame(float unscaledDelta) {
    simulation_.Advance(unscaledDelta);
    // Before this frame's game code, and never inside a call into a service.
    simulation_.Deliver();
    // Read only after Deliver, because a listener called there may put a new ad on screen.
    const ShownAd* ad = simulation_.shown();
    // The serial catches one ad following another with no frame between them, say 1 then 2. Shut
    // runs first and Open follows in the same frame; without Shut, the second ad would not be
    // opened, and opening it directly would save the muted volume as the one to restore.
    if (open_ && (!ad || ad->serial != openSerial_)) Shut();
    if (ad && !open_) Open(*ad);
    if (ad) Refresh(*ad);
}

// The reference can be empty even while an ad is open, if the objects were cleared, so both
// conditions are checked.
GameObject* AdOverlay::root() const {
    GameObject* root = root_.get();
    return open_ && root ? root : nullptr;
}

// Makes the whole tree once and keeps references to the parts that Open and Refresh change. The
// button listeners capture this, so the overlay must outlive the objects. Texts that vary start
// empty and are filled when an ad opens.
void AdOverlay::Build() {
    Runtime& rt = runtime_;
    GameObject& root = rt.CreateObject(kRootName);
    rt.scenes().DontDestroyOnLoad(root);
    root.AddComponent<Canvas>().sortingOrder = kSortingOrder;
    Transform& canvas = root.transform();

    // The shade takes every press that misses the ad's own controls: the game is out of reach.
    GameObject& shade = rt.CreateObject("AdShade", &canvas);
    auto& shadeRect = shade.AddComponent<RectTransform>();
    shadeRect.Stretch();
    shadeRect.ignoreSafeArea = true;
    Panel(shade, kShade, 0);

    // Pinned rectangles hang from their anchor: a top anchor places the top edge.
    // Clear of the skip button in the top right corner, whatever the language and text size.
    Words(Child(rt, canvas, "AdTitle", {0.5f, 1}, {0, -80}, {560, 80}), "Advertisement", 56,
          Color::white());
    service_ = Roomy(Words(Child(rt, canvas, "AdService", {0.5f, 1}, {0, -170}, {900, 50}), "", 34,
                           kMuted, false));

    GameObject& card = Child(rt, canvas, "AdCreative", {0.5f, 0.5f}, {0, 40}, {860, 1080});
    Panel(card, kCard, 40);
    Button& tap = card.AddComponent<Button>();
    tap.onClick.AddListener([this] { simulation_.Click(); });
    Transform& c = card.transform();
    GameObject& art = Child(rt, c, "AdArt", {0.5f, 1}, {0, -60}, {740, 540});
    art_ = Panel(art, Color::white(), 32);
    product_ =
        Roomy(Words(Child(rt, art.transform(), "AdProduct", {0.5f, 0.5f}, {0, 0}, {700, 160}), "",
                    96, Color::white()));
    line_ = Roomy(Words(Child(rt, c, "AdLine", {0.5f, 1}, {0, -640}, {760, 120}), "", 46,
                        Color::white(), false));
    GameObject& cta = Child(rt, c, "AdAction", {0.5f, 0}, {0, 150}, {440, 110});
    action_ = Panel(cta, Color::white(), 55);
    Words(Child(rt, cta.transform(), "AdActionText", {0.5f, 0.5f}, {0, 0}, {420, 100}),
          "LEARN MORE", 44, Color::white());
    Words(Child(rt, c, "AdHint", {0.5f, 0}, {0, 40}, {780, 60}),
          "A sample ad of our own. Nothing is installed or opened.", 30, kMuted, false);

    GameObject& track = Child(rt, canvas, "AdTrack", {0.5f, 0}, {0, 370}, {860, 18});
    Panel(track, {1, 1, 1, 0.18f}, 9);
    GameObject& fill = rt.CreateObject("AdProgress", &track.transform());
    auto& fillRect = fill.AddComponent<RectTransform>();
    // The bar is sized by its anchors alone: with no extra size, its right edge sits at the share
    // of the track given by anchorMax.x. At 5 of 15 seconds that is a third of 860, about 287.
    fillRect.anchorMin = {0, 0};
    fillRect.anchorMax = {0, 1};
    fillRect.sizeDelta = {0, 0};
    fillRect.pivot = {0, 0.5f};
    Panel(fill, kBar, 9);
    progress_ = fillRect;

    countdown_ = Roomy(Words(Child(rt, canvas, "AdCountdown", {0.5f, 0}, {0, 280}, {860, 70}), "",
                             44, Color::white()));

    GameObject& close = PressButton(rt, canvas, kCloseName, {0.5f, 0}, {0, 130}, {520, 130},
                                    "CLOSE", {0.18f, 0.74f, 0.38f, 1});
    close.GetComponent<Button>()->onClick.AddListener([this] { simulation_.Close(); });
    close_ = close;
    GameObject& skip = PressButton(rt, canvas, kSkipName, {1, 1}, {-40, -60}, {220, 96}, "SKIP",
                                   {0.42f, 0.44f, 0.50f, 1});
    skip.GetComponent<Button>()->onClick.AddListener([this] { simulation_.Skip(); });
    skip_ = skip;
    root_ = root;
    root.SetActive(false);
}

void AdOverlay::Open(const ShownAd& ad) {
    Runtime& rt = runtime_;
    // Whatever took the overlay away (a test that clears every object) leaves it to be made.
    if (!root_) Build();
    // Serials start at 1, so ads 1, 2 and 3 take entries 0, 1 and 2, and ad 4 starts again at 0.
    const Creative& creative = kCreatives[(ad.serial - 1) % std::size(kCreatives)];
    openSerial_ = ad.serial;
    // A value that neither a countdown nor the -1 of a finished ad can equal, so the Refresh that
    // follows in this frame is sure to replace the previous ad's words.
    shownLeft_ = kNothingShown;
    open_ = true;
    if (auto* t = service_.get()) t->SetPhrase(ServiceLine(ad));
    if (auto* t = product_.get()) t->SetPhrase(creative.title);
    if (auto* t = line_.get()) t->SetPhrase(creative.line);
    if (auto* i = art_.get()) i->color = creative.color;
    if (auto* i = action_.get()) i->color = creative.color;
    if (auto* s = skip_.get()) s->SetActive(ad.kind == AdKind::Rewarded);
    if (auto* c = close_.get()) c->SetActive(false);
    if (auto* bar = progress_.get()) bar->anchorMax = {0, 1};
    root_->SetActive(true);

    rt.SetSuspended(true);
    if (rt.hasAudio()) {
        // Has to be read before muting. Shut puts this value back, so Open must not run twice
        // without a Shut between.
        volumeBefore_ = rt.audio().masterVolume();
        rt.audio().setMasterVolume(0);
    }
    Report(ad);
}

void AdOverlay::Refresh(const ShownAd& ad) {
    // An ad of no length counts as complete, which also avoids dividing by zero; the cap keeps the
    // bar inside its track when a frame overshoots the end.
    double share = ad.length > 0 ? std::min(1.0, ad.elapsed / ad.length) : 1.0;
    if (auto* bar = progress_.get()) bar->anchorMax = {static_cast<float>(share), 1};
    // The words change once a second: they are written again only then, into the same string.
    const int left = ad.over() ? -1 : static_cast<int>(std::ceil(ad.left()));
    if (left != shownLeft_) {
        shownLeft_ = left;
        std::string_view phrase;
        if (ad.kind == AdKind::Interstitial)
            phrase = ad.over() ? "You can close the ad now" : "Close in {0}";
        else
            phrase = ad.over() ? "Reward earned! Close to collect it"
                               : "Watch to the end for your reward: {0} s";
        if (auto* t = countdown_.get()) t->SetPhrase(phrase, {left});
    }
    // These follow the same over() that the words use. A rewarded video offers skip before its end
    // and close after it; an interstitial offers nothing until it can be closed.
    if (auto* c = close_.get()) c->SetActive(ad.over());
    if (auto* s = skip_.get()) s->SetActive(ad.kind == AdKind::Rewarded && !ad.over());
}

// The root may already be gone, but the game must still be resumed and its volume restored, so
// only the hiding depends on it.
void AdOverlay::Shut() {
    if (auto* root = root_.get()) root->SetActive(false);
    open_ = false;
    runtime_.SetSuspended(false);
    if (runtime_.hasAudio()) runtime_.audio().setMasterVolume(volumeBefore_);
}

// Install sets these keys to zero and Report adds to them, so both must get them from here. The
// views are of literals and stay valid.
std::string_view AdOverlay::StatKey(AdService service, AdKind kind) {
    if (service == AdService::Vendor)
        return kind == AdKind::Interstitial ? "ads.vendor.interstitial" : "ads.vendor.rewarded";
    return kind == AdKind::Interstitial ? "ads.second.interstitial" : "ads.second.rewarded";
}

// Called from Open alone, so an ad is counted once however many frames it stays up.
void AdOverlay::Report(const ShownAd& ad) {
    runtime_.stats().Add(StatKey(ad.service, ad.kind));
}

}  // namespace lf
