// The gallery scene: a showroom of what the renderer and the interface can draw.

#include "content/gallery.h"

#include <cmath>
#include <iterator>
#include <memory>
#include <string>

#include "content/gallery_widgets.h"
#include "platform/animation.h"
#include "platform/render.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace lf {

namespace {

// Shared by BuildSign and GalleryLandmarksInfo, so the reported place and colour cannot drift from
// the sign that is drawn.
constexpr Vector3 kSignCentre{0.0f, 3.4f, 17.0f};
constexpr Color kSignColor{1.0f, 0.55f, 0.12f};

// ---- small show-off behaviours (game time, so every run looks the same) ----

class Spin final : public Component {
  public:
    // Degrees per game second, the sign giving the direction: 30 makes a full turn in 12 seconds.
    explicit Spin(float degPerSecond) : speed_(degPerSecond) {}
    void Update() override {
        // Turning in world space keeps the axis upright even if the object itself is tilted.
        transform().Rotate({0, speed_ * engine().time().deltaTime(), 0}, Space::World);
    }

  private:
    float speed_;
};

// Plays an effect again every `period` seconds.
class EffectLoop final : public Component {
  public:
    // The phase is time already counted, so a larger one brings the first replay sooner: period
    // 2.2 with phase 1.6 replays after 0.6 seconds.
    explicit EffectLoop(float period, float phase = 0) : period_(period), t_(phase) {}
    void Update() override {
        t_ += engine().time().deltaTime();
        if (t_ < period_) return;
        // Subtracting the period, not zeroing the timer, carries the overshoot into the next
        // round, so the average rate does not depend on the frame length. A frame longer than a
        // period still gives one replay, and the rest is made up on the following frames.
        t_ -= period_;
        if (auto* ps = GetComponent<ParticleSystem>()) ps->Play();
    }

  private:
    float period_;
    float t_;
};

// The coin's value text: rises, then starts again from the coin.
class FloatingText final : public Component {
  public:
    // The resting place is read once here, so the object must be put in position before this
    // component is added, as BuildCoin does.
    void Awake() override { start_ = transform().localPosition(); }
    void Update() override {
        t_ += engine().time().deltaTime();
        // At 0.9 units a second the text climbs about 1.44 units before it drops back.
        if (t_ > 1.6f) t_ = 0;
        transform().setLocalPosition(start_ + Vector3{0, t_ * 0.9f, 0});
    }

  private:
    Vector3 start_;
    float t_ = 0;
};

// Switches the rifleman's "shoot" on and off, and fires the muzzle flash with each burst.
class RiflemanDriver final : public Component {
  public:
    explicit RiflemanDriver(ParticleSystem* flash) : flash_(flash) {}
    void Start() override { shoot_ = Animator::StringToHash("shoot"); }
    void Update() override {
        t_ += engine().time().deltaTime();
        // Phases of 0.7 seconds alternate, starting with on: at 0.8 the quotient is 1 and the bool
        // is off, at 1.5 it is 2 and on again.
        bool on = static_cast<int>(t_ / 0.7f) % 2 == 0;
        auto* animator = GetComponent<Animator>();
        if (!animator) return;
        // GetBool still holds the previous frame's value here, so the flash plays once as a burst
        // begins. Setting the bool first would hide that change and the flash would never play.
        if (on && !animator->GetBool(shoot_) && flash_) flash_->Play();
        animator->SetBool(shoot_, on);
    }

  private:
    Ref<ParticleSystem> flash_;
    int shoot_ = 0;
    float t_ = 0;
};

// Colours the shared material in a slow cycle: every renderer that shares it follows.
class SharedTint final : public Component {
  public:
    // Keeps a share of the material, so it stays valid for as long as this component lives.
    explicit SharedTint(std::shared_ptr<Material> m) : material_(std::move(m)) {}
    void Update() override {
        t_ += engine().time().deltaTime();
        // The sine is moved into 0..1 for the blend. It starts halfway between the two colours and
        // takes 2 pi / 1.5, about 4.2 seconds, for a full cycle.
        float k = 0.5f + 0.5f * Mathf::Sin(t_ * 1.5f);
        material_->setColor(Color::Lerp({0.20f, 0.75f, 0.45f}, {0.95f, 0.80f, 0.20f}, k));
    }

  private:
    std::shared_ptr<Material> material_;
    float t_ = 0;
};

// Replays the "PopIn" clip of the Animation on the same object. Unlike the behaviours above it
// counts unscaled time, so its timer keeps running when game time is slowed or stopped.
class PopInLoop final : public Component {
  public:
    void Update() override {
        t_ += engine().time().unscaledDeltaTime();
        if (t_ < 2.5f) return;
        t_ = 0;
        if (auto* a = GetComponent<Animation>()) a->Play("PopIn");
    }

  private:
    // Starts at the full wait, so the first Update already plays the clip.
    float t_ = 2.5f;
};

// ---- building blocks ----

GameObject& Solid(Engine& e, std::string_view name, std::shared_ptr<const Mesh> mesh,
                  std::shared_ptr<Material> mat, Vector3 pos, Transform* parent = nullptr) {
    // The position is local to the parent; without a parent it is the place in the world. The
    // material is shared, not copied, so one passed to several objects ties their looks together.
    GameObject& go = e.CreateObject(name, parent);
    go.transform().setLocalPosition(pos);
    go.AddComponent<MeshRenderer>(std::move(mesh), std::move(mat));
    return go;
}

Color32 C32(float r, float g, float b) {
    return Color32::FromColor({r, g, b});
}

std::shared_ptr<Mesh> CarMesh() {
    MeshBuilder b;
    // White leaves the bodywork's colour to the material, which BuildCar makes blue; the other
    // parts carry darker or warmer colours of their own.
    const Color32 paint = C32(1, 1, 1);
    const Color32 glass = C32(0.16f, 0.22f, 0.30f);
    const Color32 tyre = C32(0.10f, 0.10f, 0.11f);
    const Color32 lamp = C32(1.0f, 0.95f, 0.75f);
    const Color32 tail = C32(0.85f, 0.10f, 0.08f);
    b.Add(*Mesh::BevelBox({1.9f, 0.6f, 4.2f}, 0.12f), {0, 0.62f, 0}, {}, paint);
    // The cabin spans y 0.90 to 1.40, sinking 0.02 into the body so no gap shows. BuildCar stands
    // the rifleman at 1.4, so a change of roof height must be made there too.
    b.Add(*Mesh::BevelBox({1.6f, 0.5f, 2.0f}, 0.1f), {0, 1.15f, -0.3f}, {}, paint);
    b.Add(*Mesh::Wedge({1.5f, 0.46f, 0.7f}), {0, 1.14f, 1.0f}, {}, glass);
    // At 1.62 wide against the cabin's 1.6, the glass stands out 0.01 on each side; with equal
    // widths the two surfaces would flicker through each other.
    b.Add(*Mesh::Box({1.62f, 0.36f, 1.6f}), {0, 1.16f, -0.35f}, {}, glass, {1.0f, 1.0f, 1.0f});
    auto wheel = Mesh::Cylinder(0.36f, 0.28f, 14);
    // A cylinder stands along y; a quarter turn about z lays it along x as a wheel on its axle.
    // Radius and centre height are both 0.36, so the tyres touch y = 0, the road.
    const Quaternion side = Quaternion::Euler(0, 0, 90);
    for (float x : {-0.88f, 0.88f})
        for (float z : {-1.35f, 1.35f}) b.Add(*wheel, {x, 0.36f, z}, side, tyre);
    for (float x : {-0.62f, 0.62f}) {
        b.Add(*Mesh::Box({0.36f, 0.14f, 0.06f}), {x, 0.72f, 2.1f}, {}, lamp);
        b.Add(*Mesh::Box({0.36f, 0.14f, 0.06f}), {x, 0.72f, -2.1f}, {}, tail);
    }
    return b.Build("GalleryCar");
}

void BuildGround(Engine& e) {
    // Both stripe colours are the same, which gives a plain grey picture for the dashes to be
    // painted on.
    auto asphaltTex = Texture::Stripes(64, 2, C32(0.30f, 0.31f, 0.34f), C32(0.30f, 0.31f, 0.34f));
    // Lane marks: a dashed white stripe in the middle of the texture.
    for (int y = 0; y < 64; ++y)
        for (int x = 30; x < 34; ++x)
            if ((y / 16) % 2 == 0) asphaltTex->SetPixel(x, y, C32(0.92f, 0.92f, 0.88f));
    auto asphalt = Material::Create("Asphalt", Color::white());
    asphalt->setMainTexture(std::shared_ptr<const Texture>(asphaltTex));
    // Forty repeats over the road's 400 units make a tile 10 units long. A dash fills 16 of its 64
    // rows, so dashes and gaps are 2.5 units each, and the pattern joins up from tile to tile.
    asphalt->setTextureScale({1, 40});
    asphalt->setGlossiness(0.05f);
    Solid(e, "Road", Mesh::Plane({8, 400}), asphalt, {0, 0, 150});
    auto grass = Material::Create("Grass", {0.42f, 0.62f, 0.30f});
    grass->setGlossiness(0);
    // Sunk 0.02 below the road: at the same height the two planes would flicker where they
    // overlap.
    Solid(e, "Grass", Mesh::Plane({400, 400}, 1), grass, {0, -0.02f, 150});
    auto kerb = Material::Create("Kerb", {0.86f, 0.86f, 0.84f});
    // The road ends at x = 4, and a kerb 0.4 wide centred on 4.2 starts exactly there.
    for (float x : {-4.2f, 4.2f})
        Solid(e, "Kerb", Mesh::Box({0.4f, 0.25f, 400}), kerb, {x, 0.12f, 150});
}

void BuildSign(Engine& e) {
    // Unlit, so no light or shade changes the colour that GalleryLandmarksInfo reports. The sign
    // is also 26 units from the camera, nearer than the scene's fog start of 40.
    auto board = Material::Create("Sign", kSignColor, MaterialKind::Unlit);
    auto post = Material::Create("Post", {0.55f, 0.57f, 0.6f});
    post->setGlossiness(0.6f);
    Solid(e, "Sign", Mesh::BevelBox({4.6f, 1.6f, 0.25f}, 0.06f), board, kSignCentre);
    // The posts sit 0.2 further from the camera than the board's centre, so they do not cut
    // through its front. Each is as tall as the board's centre is high and is placed at half that
    // height, so its foot is on the ground.
    for (float x : {-1.9f, 1.9f})
        Solid(e, "SignPost", Mesh::Cylinder(0.09f, kSignCentre.y, 10), post,
              {x, kSignCentre.y * 0.5f, kSignCentre.z + 0.2f});
    GameObject& title = e.CreateObject("SignTitle");
    // The board reaches 0.8 above its centre; at 1.45 the title floats clear of it and leaves the
    // board one flat colour.
    title.transform().setPosition(kSignCentre + Vector3{0, 1.45f, 0});
    auto& text = title.AddComponent<TextMesh>();
    text.setText("LANEFIRE GALLERY");
    text.characterSize = 0.7f;
    text.color = {1, 1, 1};
}

void BuildMaterialRow(Engine& e) {
    const float z = 12.0f, y = 1.55f;
    auto matte = Material::Create("Matte", {0.93f, 0.91f, 0.86f});
    matte->setGlossiness(0);
    auto glossy = Material::Create("Glossy", {0.88f, 0.16f, 0.18f});
    glossy->setGlossiness(0.9f);
    auto textured = Material::Create("Textured", Color::white());
    textured->setMainTexture(std::shared_ptr<const Texture>(
        Texture::Checker(64, 4, C32(0.95f, 0.95f, 0.95f), C32(0.15f, 0.15f, 0.18f))));
    auto unlit = Material::Create("Unlit", {1.0f, 0.85f, 0.2f}, MaterialKind::Unlit);
    auto glass = Material::Create("Transparent", {0.35f, 0.85f, 1.0f, 0.45f}, MaterialKind::Lit,
                                  BlendMode::Transparent);
    glass->setGlossiness(1);
    auto glow = Material::Create("Additive", {0.75f, 0.35f, 1.0f, 0.8f}, MaterialKind::Unlit,
                                 BlendMode::Additive);
    auto emissive = Material::Create("Emissive", {0.2f, 1.0f, 0.55f});
    emissive->setEmission(0.7f);

    struct Item {
        const char* name;
        std::shared_ptr<const Mesh> mesh;
        std::shared_ptr<Material> mat;
    };
    const Item items[] = {
        {"Matte", Mesh::Sphere(0.55f, 14), matte},
        {"Glossy", Mesh::BevelBox({1, 1, 1}, 0.15f), glossy},
        {"Textured", Mesh::Box({1, 1, 1}), textured},
        {"Unlit", Mesh::Cylinder(0.5f, 1.0f, 16), unlit},
        {"Transparent", Mesh::Sphere(0.55f, 14), glass},
        {"Additive", Mesh::Box({0.9f, 0.9f, 0.9f}), glow},
        {"Emissive", Mesh::Wedge({1, 1, 1}), emissive},
    };
    const int n = static_cast<int>(std::size(items));
    auto stand = Material::Create("Stand", {0.93f, 0.93f, 0.95f});
    stand->setGlossiness(0.3f);
    // The width follows the number of items: seven give 7 * 1.45 + 0.4 = 10.55. The top is at 0.9,
    // and the samples at y 1.55 hover a little above it.
    Solid(e, "Stand", Mesh::BevelBox({static_cast<float>(n) * 1.45f + 0.4f, 0.9f, 1.4f}, 0.08f),
          stand, {0, 0.45f, z});
    for (int i = 0; i < n; ++i) {
        // Centres the row on x = 0: with seven items, item 0 is at -4.35, item 3 at 0 and item 6
        // at 4.35. The step of 1.45 just exceeds a unit cube's diagonal of 1.414, so turning
        // neighbours do not touch.
        float x = (static_cast<float>(i) - (n - 1) * 0.5f) * 1.45f;
        GameObject& go = Solid(e, items[i].name, items[i].mesh, items[i].mat, {x, y, z});
        go.AddComponent<Spin>(i % 2 == 0 ? 30.0f : -30.0f);
    }
}

// Three wedges on one shared material that changes colour; the middle one has its own copy.
void BuildSharedRow(Engine& e) {
    auto shared = Material::Create("SharedPaint", {0.2f, 0.75f, 0.45f});
    shared->setGlossiness(0.5f);
    auto wedge = Mesh::BevelBox({0.9f, 0.5f, 0.9f}, 0.1f);
    for (int i = 0; i < 3; ++i) {
        GameObject& go =
            Solid(e, "Shared", wedge, shared, {2.4f + static_cast<float>(i) * 1.05f, 0.25f, 7.5f});
        // Taking material() here separates this renderer from `shared`, so the near-white stays
        // while SharedTint recolours the outer two. Setting the colour on `shared` itself would
        // change all three.
        if (i == 1) go.GetComponent<MeshRenderer>()->material().setColor({0.95f, 0.95f, 0.95f});
    }
    GameObject& driver = e.CreateObject("SharedTint");
    driver.AddComponent<SharedTint>(shared);
}

void BuildCar(Engine& e) {
    auto paint = Material::Create("CarPaint", {0.14f, 0.42f, 0.92f});
    paint->setGlossiness(0.75f);
    GameObject& car = Solid(e, "Car", CarMesh(), paint, {-0.4f, 0, 3.0f});
    car.transform().setEulerAngles({0, -28, 0});

    // The rifleman on the roof, with his recoil pose on "shoot".
    auto cloth = Material::Create("Rifleman", {0.28f, 0.33f, 0.24f});
    auto skin = Material::Create("Skin", {0.93f, 0.74f, 0.6f});
    auto metal = Material::Create("Gun", {0.15f, 0.15f, 0.17f});
    metal->setGlossiness(0.8f);
    GameObject& man = e.CreateObject("Rifleman", &car.transform());
    man.transform().setLocalPosition({0, 1.4f, -0.5f});
    Solid(e, "Torso", Mesh::BevelBox({0.5f, 0.6f, 0.3f}, 0.06f), cloth, {0, 0.3f, 0},
          &man.transform());
    Solid(e, "Head", Mesh::Sphere(0.16f, 10), skin, {0, 0.75f, 0}, &man.transform());
    // The name "Gun" is what the pose below looks up as its child path, so the two must match. The
    // muzzle hangs under the gun and moves with the recoil.
    GameObject& gun = Solid(e, "Gun", Mesh::Box({0.08f, 0.1f, 0.8f}), metal, {0.18f, 0.45f, 0.35f},
                            &man.transform());
    GameObject& muzzle = e.CreateObject("Muzzle", &gun.transform());
    // The barrel ends 0.4 ahead of the gun's centre, so the flash appears 0.05 in front of it.
    muzzle.transform().setLocalPosition({0, 0, 0.45f});
    auto& flash = muzzle.AddComponent<ParticleSystem>(ParticlePreset::MuzzleFlash);
    // The flash is left to RiflemanDriver, which plays it as each burst starts.
    flash.playOnAwake = false;

    auto& animator = man.AddComponent<Animator>();
    // While "shoot" is on, the gun is pushed back 0.12, lifted 0.02 and tilted by 8 degrees.
    animator.AddPose({"shoot", "Gun", {0, 0.02f, -0.12f}, {-8, 0, 0}, 0.05f, 6.0f});
    man.AddComponent<RiflemanDriver>(&flash);

    // The aim line from the muzzle to the road ahead.
    auto& aim = muzzle.AddComponent<LineRenderer>();
    aim.useWorldSpace = true;
    aim.startWidth = 0.12f;
    aim.endWidth = 0.06f;
    aim.startColor = {1.0f, 0.15f, 0.1f, 1.0f};
    aim.endColor = {1.0f, 0.3f, 0.2f, 0.7f};
    // Read once, after the car, man, gun and muzzle have all been placed; read earlier, the line
    // would start somewhere else. Being in world space, this end stays put during the recoil and
    // would not follow a car that moved.
    aim.SetPosition(0, muzzle.transform().position());
    aim.SetPosition(1, {2.2f, 0.6f, 24.0f});
}

void BuildLines(Engine& e) {
    // A local-space line that narrows from start to end, and one that is switched off.
    GameObject& holder = e.CreateObject("Lines");
    holder.transform().setPosition({-5.5f, 0.2f, 15.5f});
    auto& line = holder.AddComponent<LineRenderer>();
    // The points are offsets from the holder, so the line runs from (-5.5, 0.2, 15.5) to (-2.7,
    // 2.8, 15.5) in the world. Drawn by mistake in world space, it would start at the origin.
    line.useWorldSpace = false;
    line.SetPosition(0, {0, 0, 0});
    line.SetPosition(1, {2.8f, 2.6f, 0});
    line.startWidth = 0.3f;
    line.endWidth = 0.03f;
    line.startColor = {0.2f, 1.0f, 0.5f, 1.0f};
    line.endColor = {0.2f, 0.6f, 1.0f, 0.9f};
    GameObject& off = e.CreateObject("LineOff");
    auto& hidden = off.AddComponent<LineRenderer>();
    hidden.SetPosition(0, {0, 3, 5});
    hidden.SetPosition(1, {3, 3, 5});
    // The line has two valid points in front of the camera, so being disabled is all that hides
    // it: if it shows, the renderer is ignoring the enabled flag.
    hidden.setEnabled(false);
}

void BuildEffects(Engine& e) {
    auto wreck = Material::Create("Wreck", {0.22f, 0.2f, 0.2f});
    GameObject& w =
        Solid(e, "Wreck", Mesh::BevelBox({1.6f, 0.7f, 3.0f}, 0.1f), wreck, {-3.2f, 0.35f, 5.5f});
    w.transform().setEulerAngles({0, 20, 6});
    GameObject& smoke = e.CreateObject("Smoke", &w.transform());
    smoke.transform().setLocalPosition({0, 0.4f, 0.6f});
    // World angles, set after the wreck has been tilted, so the smoke rises straight up; local
    // angles would lean it with the wreck.
    smoke.transform().setEulerAngles({-90, 0, 0});
    smoke.AddComponent<ParticleSystem>(ParticlePreset::Smoke);

    GameObject& sparks = e.CreateObject("Sparks");
    sparks.transform().setPosition({3.6f, 0.95f, 11.0f});
    // Points the spray mostly upwards and partly away from the camera.
    sparks.transform().setEulerAngles({-60, 0, 0});
    sparks.AddComponent<ParticleSystem>(ParticlePreset::Sparks);
    sparks.AddComponent<EffectLoop>(0.6f);

    GameObject& boom = e.CreateObject("Explosion");
    boom.transform().setPosition({5.2f, 0.8f, 17.0f});
    boom.AddComponent<ParticleSystem>(ParticlePreset::Explosion);
    // The phase brings the first replay after 0.6 seconds; from then on it comes every 2.2.
    boom.AddComponent<EffectLoop>(2.2f, 1.6f);
}

void BuildCoin(Engine& e) {
    auto gold = Material::Create("Coin", {1.0f, 0.78f, 0.2f});
    gold->setGlossiness(0.9f);
    gold->setEmission(0.15f);
    GameObject& holder = e.CreateObject("CoinSpot");
    holder.transform().setPosition({2.7f, 0.7f, 2.2f});
    // The holder turns while the coin under it keeps its own tilt and clip, so the spin and the
    // pop-in work on separate transforms.
    holder.AddComponent<Spin>(120.0f);
    GameObject& coin =
        Solid(e, "Coin", Mesh::Cylinder(0.32f, 0.08f, 18), gold, {}, &holder.transform());
    // Stands the flat cylinder on its edge, so the turning holder shows its face and then its rim.
    coin.transform().setLocalEulerAngles({90, 0, 0});
    coin.AddComponent<Animation>().AddClip(Animation::PopIn(0.4f));
    coin.AddComponent<PopInLoop>();

    GameObject& label = e.CreateObject("CoinText");
    label.transform().setPosition({2.7f, 1.3f, 2.2f});
    auto& text = label.AddComponent<TextMesh>();
    text.setText(" + 25");
    text.characterSize = 0.42f;
    text.color = {1.0f, 0.86f, 0.25f};
    label.AddComponent<FloatingText>();
}

void BuildCamera(Engine& e) {
    GameObject& cam = e.CreateObject("Main Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition({0, 3.4f, -9.0f});
    // Four degrees down from a height of 3.4: the camera's forward axis meets the road about 49
    // units ahead.
    cam.transform().setEulerAngles({4, 0, 0});
    auto& c = cam.AddComponent<Camera>();
    c.fieldOfView = 60;
    // The widget panel covers the lower half: keep the view's centre in the upper half.
    c.lensShift = {0, 0.5f};
}

void BuildWidgets(Engine& e) {
    GameObject& canvasGo = e.CreateObject("GalleryCanvas");
    canvasGo.AddComponent<RectTransform>();
    canvasGo.AddComponent<Canvas>();
    GameObject& panel = e.CreateObject("WidgetArea", &canvasGo.transform());
    auto& rt = panel.AddComponent<RectTransform>();
    rt.Stretch();
    // Has to follow Stretch, which makes the area fill its parent; lowering the top anchor to half
    // then leaves it the bottom half of the canvas.
    rt.anchorMax = {1, 0.5f};
    BuildWidgetGallery(e, &panel.transform());
}

}  // namespace

void BuildGalleryScene(Engine& e) {
    RenderSettings& rs = e.graphics().renderSettings();
    // Through the reference this resets the engine's own settings, so nothing set before carries
    // over into the gallery. The fog distances must come after it or they would be lost.
    rs = RenderSettings{};
    rs.fogStart = 40;
    rs.fogEnd = 260;
    // No builder uses an object that another one made, so a section can be added or dropped
    // without touching the rest.
    BuildCamera(e);
    BuildGround(e);
    BuildSign(e);
    BuildMaterialRow(e);
    BuildSharedRow(e);
    BuildCar(e);
    BuildLines(e);
    BuildEffects(e);
    BuildCoin(e);
    BuildWidgets(e);
}

GalleryLandmarks GalleryLandmarksInfo() {
    return {kSignCentre, kSignColor};
}

}  // namespace lf
