// Builds the markers over the enemies, the red edge of a hit with the low-health warning, and
// the boss's banner.
#include "content/level_feedback.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "content/interface_parts.h"
#include "game/run/damage_feedback.h"
#include "game/world/boss_alarm.h"
#include "game/world/enemy_markers.h"
#include "game/world/marker_look.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/resources.h"
#include "platform/ui.h"

namespace lf::content {

namespace {

// A bandit's marker is red, the boss's gold; each also has a shape of its own, so the colours
// are never all that tells them apart.
constexpr Color kBanditRed{0.95f, 0.16f, 0.2f, 1};
constexpr Color kBossGold{1.0f, 0.76f, 0.12f, 1};
// One marker for every bandit that can be on the road at once, and one to spare.
constexpr int kBanditMarkers = 6;

// Red on the screen's edges fading to nothing a sixth of the way in, in a 9:16 texture so the
// band is as wide on the sides as at the top and bottom of a phone held upright.
const Texture& EdgeTexture() {
    static const std::shared_ptr<Texture> texture = [] {
        constexpr int kW = 36, kH = 64;
        constexpr float kBand = 6.5f;  // texels
        auto t = std::make_shared<Texture>(kW, kH);
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                const float cx = static_cast<float>(x) + 0.5f, cy = static_cast<float>(y) + 0.5f;
                const float fromEdge = std::min({cx, kW - cx, cy, kH - cy});
                const float in = std::clamp(1 - fromEdge / kBand, 0.0f, 1.0f);
                const auto a = static_cast<std::uint8_t>(255 * in * in);
                t->SetPixel(x, y, {255, 24, 18, a});
            }
        }
        t->setName("Hit Edge");
        t->wrapMode = WrapMode::Clamp;
        return t;
    }();
    return *texture;
}

// A marker rectangle on the markers' layer: its bottom centre is the point it shows.
GameObject& Marker(Engine& e, Transform& layer, std::string_view name, Vector2 size) {
    GameObject& go = e.CreateObject(name, &layer);
    auto& rect = go.AddComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = {0, 0};
    rect.pivot = {0.5f, 0};
    rect.sizeDelta = size;
    go.SetActive(false);
    return go;
}

Image& Shape(Engine& e, Transform& parent, std::string_view name, ImageShape shape, Color color,
             Vector2 anchor, Vector2 pos, Vector2 size) {
    GameObject& go = Pinned(e, parent, name, anchor, pos, size);
    Image& img = Fill(go, color);
    img.shape = shape;
    img.raycastTarget = false;
    return img;
}

// A bandit: a triangle pointing down at it, edged in white, red in the standard palette and in
// the colour of the bandits' line in the others.
RectTransform& BanditMarker(Engine& e, Transform& layer) {
    GameObject& m = Marker(e, layer, "Bandit Marker", {84, 76});
    Shape(e, m.transform(), "Edge", ImageShape::ArrowDown, Color::white(), {0.5f, 0}, {0, 0},
          {84, 76});
    Image& face = Shape(e, m.transform(), "Face", ImageShape::ArrowDown, kBanditRed, {0.5f, 0},
                        {0, 11}, {60, 54});
    m.AddComponent<MarkerLook>().face = face;
    return *m.GetComponent<RectTransform>();
}

// The boss: a gold tag with its name over a gold triangle, a size above a bandit's.
RectTransform& BossMarker(Engine& e, Transform& layer) {
    GameObject& m = Marker(e, layer, "Boss Marker", {220, 150});
    Shape(e, m.transform(), "Point", ImageShape::ArrowDown, kBossGold, {0.5f, 0}, {0, 0}, {90, 64});
    GameObject& tag = Pinned(e, m.transform(), "Tag", {0.5f, 0}, {0, 56}, {220, 92});
    Image& face = Fill(tag, kBossGold, 46);
    face.outlineColor = Color::white();
    face.outlineWidth = 5;
    face.raycastTarget = false;
    GameObject& words = Stretched(e, tag.transform(), "Name");
    Text& name = Label(words, "BOSS", 56, {0.16f, 0.1f, 0.02f, 1});
    name.outlineWidth = 0;
    return *m.GetComponent<RectTransform>();
}

}  // namespace

DamageFeedback& BuildFightOverlay(Engine& e, Canvas& canvas) {
    Transform& root = canvas.transform();
    // The markers' layer covers the whole canvas, notch included, so a marker's position is the
    // point's position on the canvas.
    GameObject& layer = Stretched(e, root, "Enemy Markers");
    layer.GetComponent<RectTransform>()->ignoreSafeArea = true;
    auto& markers = layer.AddComponent<EnemyMarkers>();
    markers.canvas = canvas;
    for (int i = 0; i < kBanditMarkers; ++i)
        markers.bandits.emplace_back(BanditMarker(e, layer.transform()));
    markers.boss = BossMarker(e, layer.transform());

    GameObject& edgeObject = Stretched(e, root, "Hit Edge");
    edgeObject.GetComponent<RectTransform>()->ignoreSafeArea = true;
    Image& edge = Fill(edgeObject, {1, 1, 1, 0});
    edge.texture = &EdgeTexture();
    edge.raycastTarget = false;
    edgeObject.SetActive(false);

    GameObject& beeper = e.CreateObject("Low Health Warning", &root);
    auto& beep = beeper.AddComponent<AudioSource>();
    beep.clip = e.resources().Load<AudioClip>("low_health");
    beep.loop = true;
    beep.setVolume(0.6f);

    auto& feedback = root.gameObject().AddComponent<DamageFeedback>();
    feedback.edge = edge;
    feedback.warning = beep;
    return feedback;
}

void WatchHealthBar(DamageFeedback& feedback, Slider& health) {
    feedback.healthBar = health.transform();
    if (RectTransform* fill = health.fillRect.get())
        if (auto* image = fill->GetComponent<Image>()) {
            feedback.healthFill = image;
            feedback.fillColor = image->color;
        }
}

void BuildBossBanner(Engine& e, Transform& root) {
    GameObject& banner = Pinned(e, root, "Boss Banner", {0.5f, 0.7f}, {0, 0}, {1080, 170});
    auto* rect = banner.GetComponent<RectTransform>();
    rect->pivot = {0.5f, 0.5f};
    rect->setAnchoredPosition({0, 0});
    Image& band = Fill(banner, {0.55f, 0.04f, 0.05f, 0.82f});
    band.outlineColor = kBossGold;
    band.outlineWidth = 6;
    band.raycastTarget = false;
    GameObject& words = Stretched(e, banner.transform(), "Words");
    Label(words, "WARNING: BOSS AHEAD", 80, kBossGold).outlineWidth = 6;
    banner.SetActive(false);

    // On an object of its own: the canvas's own audio source is the engine's hum.
    GameObject& klaxon = e.CreateObject("Boss Klaxon", &root);
    auto& horn = klaxon.AddComponent<AudioSource>();
    horn.clip = e.resources().Load<AudioClip>("boss_warning");
    horn.setVolume(0.8f);
    auto& alarm = klaxon.AddComponent<BossAlarm>();
    alarm.banner = banner;
    alarm.klaxon = horn;
}

}  // namespace lf::content
