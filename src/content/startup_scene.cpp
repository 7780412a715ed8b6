// The start-up scene: the ad manager that lives on across scenes, the privacy question of the
// first start, and the logo that fades in and out before the garage.
#include "content/startup_scene.h"

#include <memory>
#include <string>
#include <vector>

#include "content/emblem.h"
#include "content/interface_parts.h"
#include "content/level_panels.h"
#include "content/names.h"
#include "game/ads/ads_manager.h"
#include "game/menus/screen_fader.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/resources.h"
#include "platform/ui.h"

namespace lf::content {

namespace {

constexpr Color kBackdrop{0.07f, 0.08f, 0.12f, 1};
constexpr Color kDim{0.02f, 0.03f, 0.06f, 0.55f};
constexpr Color kCard{0.10f, 0.12f, 0.18f, 0.97f};
constexpr Color kCardEdge{1, 1, 1, 0.18f};
constexpr Color kGold{1.0f, 0.76f, 0.18f, 1};
constexpr Color kSoft{0.85f, 0.88f, 0.95f, 1};
constexpr Color kGreen{0.18f, 0.74f, 0.38f, 1};
constexpr Color kSteel{0.30f, 0.40f, 0.58f, 1};
constexpr std::string_view kEmblem = "LogoEmblem";

// The logo's lettering fades with the logo image it belongs to.
class FollowAlpha final : public Component {
  public:
    Ref<Image> source;
    // Remembers the text's own colours before the first fade changes them, then applies the logo's
    // alpha at once so the lettering doesn't wait for the next LateUpdate.
    void Start() override {
        text_ = GetComponent<Text>();
        if (Text* t = text_.get()) {
            colour_ = t->color;
            outline_ = t->outlineColor;
        }
        LateUpdate();
    }
    void LateUpdate() override {
        Image* from = source.get();
        Text* t = text_.get();
        if (!from || !t) return;
        const float a = from->color.a;
        // Scales the remembered alpha, not the current one. At a logo alpha of 0.5, a full colour
        // stays at 0.5 each frame; scaling the last result would give 0.25 in the next frame and
        // fade to nothing.
        t->color = {colour_.r, colour_.g, colour_.b, colour_.a * a};
        t->outlineColor = {outline_.r, outline_.g, outline_.b, outline_.a * a};
    }

  private:
    Ref<Text> text_;
    Color colour_;
    Color outline_;
};

// The emblem as the splash's texture, painted once per process.
const Texture* Emblem(Resources& res) {
    // A texture registered by an earlier call is found by name, so the painting below is skipped.
    if (const Texture* t = res.Load<Texture>(kEmblem)) return t;
    constexpr int kSize = 384;
    auto tex = std::make_shared<Texture>(kSize, kSize, Color32{0, 0, 0, 0});
    tex->setName(kEmblem);
    const std::vector<Color32> pixels = PaintEmblem(kSize);
    // The painted pixels lie row by row: x 2, y 1 is at index 1 * 384 + 2 = 386.
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) tex->SetPixel(x, y, pixels[y * kSize + x]);
    tex->Apply();
    // Taken before the move below, which hands the shared pointer over and can leave tex empty.
    // The returned pointer relies on the registered texture staying alive.
    const Texture* raw = tex.get();
    res.Register<Texture>(std::string(kEmblem), std::move(tex));
    return raw;
}

// The label hangs from the bottom centre of its parent, so a negative y puts it below the logo. It
// copies the alpha of the given image from then on.
Text& FadingLabel(Engine& e, Transform& parent, std::string_view name, Vector2 pos, Vector2 size,
                  std::string_view text, float fontSize, Color color, Image& logo) {
    GameObject& go = Pinned(e, parent, name, {0.5f, 0}, pos, size);
    Text& t = Label(go, text, fontSize, color);
    go.AddComponent<FollowAlpha>().source = logo;
    return t;
}

GameObject& Logo(Engine& e, Transform& canvas) {
    // Raised by 160 from the middle of the screen, since the wordmark and tagline hang below the
    // emblem.
    GameObject& logo = Pinned(e, canvas, "Logo", {0.5f, 0.5f}, {0, 160}, {560, 560});
    Image& image = logo.AddComponent<Image>();
    image.texture = Emblem(e.resources());
    image.raycastTarget = false;
    FadingLabel(e, logo.transform(), "Wordmark", {0, -150}, {1000, 180}, "LANEFIRE", 150, kGold,
                image);
    FadingLabel(e, logo.transform(), "Tagline", {0, -270}, {1000, 70}, "DRIVE. AIM. SURVIVE.", 48,
                kSoft, image);
    return logo;
}

// Needs the fader to exist already, because both buttons call it. The panel itself decides
// nothing: each answer goes straight to the fader.
GameObject& PrivacyPanel(Engine& e, Transform& canvas, ScreenFader& fader) {
    GameObject& panel = Stretched(e, canvas, "Privacy Panel");
    Fill(panel, kDim);
    GameObject& card = Pinned(e, panel.transform(), "Card", {0.5f, 0.5f}, {0, 0}, {900, 1400});
    Image& face = Fill(card, kCard, 48);
    face.outlineColor = kCardEdge;
    face.outlineWidth = 4;
    Transform& c = card.transform();
    Label(Pinned(e, c, "Title", {0.5f, 1}, {0, -90}, {800, 110}), "YOUR PRIVACY", 84, kGold);
    Text& body = Label(Pinned(e, c, "Body", {0.5f, 1}, {0, -250}, {800, 620}),
                       "Lanefire is free to play because it shows ads.\n\n"
                       "May our ad partners use data from this device to choose ads that "
                       "suit you (personalised ads)?\n\n"
                       "If you refuse, you still see ads, just not personalised ones. The game "
                       "is the same either way.",
                       42, kSoft);
    body.wrap = true;
    body.alignment = TextAnchor::UpperCenter;
    body.bold = false;
    body.outlineWidth = 0;

    // Each listener copies this Ref and tests it when clicked, so an answer after the fader is
    // gone has no effect.
    Ref<ScreenFader> target = fader;
    Button& accept =
        AddTextButton(e, c, "Accept", "ACCEPT", kGreen, {0.5f, 0}, {0, 330}, {640, 150});
    accept.onClick.AddListener([target] {
        if (ScreenFader* f = target.get()) f->Accept();
    });
    Button& refuse =
        AddTextButton(e, c, "Refuse", "NO, THANKS", kSteel, {0.5f, 0}, {0, 140}, {640, 150});
    refuse.onClick.AddListener([target] {
        if (ScreenFader* f = target.get()) f->Renouncement();
    });
    panel.SetActive(false);  // the fader shows it on the first start only
    return panel;
}

AdsManager& AddAdsManager(Engine& e, const StartupOptions& options) {
    AdsManager& ads = e.CreateObject("AdsManager").AddComponent<AdsManager>();
    // Only the market varies by caller; the other values are fixed constants, such as 180 seconds
    // between ads.
    ads.market = options.market;
    ads.vendorGameId = kVendorGameId;
    ads.vendorDefaultZone = kVendorInterstitialZone;
    ads.vendorZoneV4VC = kVendorRewardedZone;
    ads.delayBetweenAds = kDelayBetweenAds;
    ads.levelsWonBeforeInterstitials = kLevelsWonBeforeInterstitials;
    return ads;
}

}  // namespace

void BuildStartupScene(Engine& e, const StartupOptions& options) {
    e.graphics().renderSettings().fog = false;
    GameObject& camera = e.CreateObject("Main Camera");
    camera.transform().setPosition({0, 2, -10});
    camera.AddComponent<Camera>();

    // The order from here on follows the references: the fader needs the ad manager, the privacy
    // buttons need the fader, and the fader then receives the finished panel.
    AdsManager& ads = AddAdsManager(e, options);

    Transform& canvas = NewCanvas(e, "Canvas");
    GameObject& back = e.CreateObject("Backdrop", &canvas);
    auto& rect = back.AddComponent<RectTransform>();
    rect.Stretch();
    // Lets the backdrop reach the screen edges outside the safe area as well, so no bare strip is
    // left around it.
    rect.ignoreSafeArea = true;
    back.AddComponent<Image>().color = kBackdrop;

    GameObject& logo = Logo(e, canvas);
    // The fader sits on the logo object, next to the Image whose alpha the two lines of lettering
    // copy.
    ScreenFader& fader = logo.AddComponent<ScreenFader>();
    fader.adsm = ads;
    // The two point at each other, so the fader is created first and gets its panel afterwards.
    fader.panelPrivacy = PrivacyPanel(e, canvas, fader);
}

}  // namespace lf::content
