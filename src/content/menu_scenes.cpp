// The start-up and garage stand-ins: a title card that moves on to the garage, and a turntable
// with the selected car under a PLAY button.
#include "content/menu_scenes.h"

#include <string>
#include <vector>

#include "content/interface_parts.h"
#include "content/names.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace lf::content {

namespace {

constexpr Color kBackdrop{0.07f, 0.08f, 0.12f, 1};
constexpr Color kPlayGreen{0.18f, 0.74f, 0.38f, 1};

// Loads the garage once the title has been up for kStartupSeconds of real time.
class TitleCard final : public Component {
public:
    void Start() override { StartRoutine(MoveOn()); }

private:
    Routine MoveOn() {
        co_await WaitForSecondsRealtime{kStartupSeconds};
        engine().scenes().LoadScene(kGarageScene);
    }
};

// Turns its object slowly about y, in real time so it also turns while the game is frozen.
class Turntable final : public Component {
public:
    float degreesPerSecond = 30;
    void Update() override {
        transform().Rotate({0, degreesPerSecond * engine().time().unscaledDeltaTime(), 0});
    }
};

void AddCamera(Engine& e, Vector3 at, float pitch) {
    GameObject& camera = e.CreateObject("Main Camera");
    camera.transform().setPosition(at);
    camera.transform().setRotation(Quaternion::Euler(pitch, 0, 0));
    camera.AddComponent<Camera>().fieldOfView = 50;
}

}  // namespace

void BuildStartupScene(Engine& e) {
    e.graphics().renderSettings().fog = false;
    AddCamera(e, {0, 2, -10}, 0);
    Transform& canvas = NewCanvas(e, "Canvas");
    GameObject& back = e.CreateObject("Backdrop", &canvas);
    auto& rect = back.AddComponent<RectTransform>();
    rect.Stretch();
    rect.ignoreSafeArea = true;
    back.AddComponent<Image>().color = kBackdrop;
    GameObject& title = Pinned(e, canvas, "Title", {0.5f, 0.5f}, {0, 60}, {1000, 200});
    Label(title, "LANEFIRE", 150, {1.0f, 0.76f, 0.18f, 1});
    GameObject& tag = Pinned(e, canvas, "Tagline", {0.5f, 0.5f}, {0, -80}, {1000, 80});
    Label(tag, "DRIVE. AIM. SURVIVE.", 48, {0.85f, 0.88f, 0.95f, 1});
    title.AddComponent<TitleCard>();
}

void BuildGarageScene(Engine& e) {
    RenderSettings& look = e.graphics().renderSettings();
    look.fog = false;
    look.skyColor = {0.16f, 0.18f, 0.24f};
    look.horizonColor = {0.30f, 0.32f, 0.38f};
    AddCamera(e, {0, 3.2f, -9.5f}, 12);

    GameObject& stand = e.CreateObject("Turntable");
    stand.AddComponent<MeshRenderer>(Mesh::Cylinder(4.0f, 0.3f, 40, {70, 74, 84, 255}),
                                     Material::Create("Stand", Color::white()));
    stand.AddComponent<Turntable>();
    int car = e.prefs().GetInt("CarID", 0);
    if (car < 0 || car >= static_cast<int>(kPlayerCars.size())) car = 0;
    if (const Prefab* model = e.resources().LoadPrefab(kPlayerCars[static_cast<std::size_t>(car)])) {
        GameObject& shown = e.Instantiate(*model, {0, 0.16f, 0}, Quaternion::Euler(0, 200, 0),
                                          &stand.transform());
        // The car is a model here: no physics, no driving, only its renderers stay on.
        std::vector<Component*> parts;
        shown.GetComponentsInChildren<Component>(parts, true);
        for (Component* c : parts)
            if (!dynamic_cast<RendererComponent*>(c)) c->setEnabled(false);
    }

    Transform& canvas = NewCanvas(e, "Canvas");
    GameObject& title = Pinned(e, canvas, "Title", {0.5f, 1}, {0, -80}, {1000, 120});
    Label(title, "GARAGE", 90);
    GameObject& play = Pinned(e, canvas, "Play", {0.5f, 0}, {0, 180}, {560, 200});
    Image& face = play.AddComponent<Image>();
    face.color = kPlayGreen;
    face.cornerRadius = 48;
    face.bottomEdge = 16;
    auto& button = play.AddComponent<Button>();
    GameObject& text = e.CreateObject("Text", &play.transform());
    text.AddComponent<RectTransform>().Stretch(0, 16, 0, 0);
    Label(text, "PLAY", 96);
    Engine* engine = &e;
    button.onClick.AddListener([engine] { engine->scenes().LoadScene(kLevelBuildIndex); });
}

}  // namespace lf::content
