// The start-up stand-in: a title card that moves on to the garage.
#include "content/menu_scenes.h"

#include "content/interface_parts.h"
#include "content/names.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace lf::content {

namespace {

constexpr Color kBackdrop{0.07f, 0.08f, 0.12f, 1};

// Loads the garage once the title has been up for kStartupSeconds of real time.
class TitleCard final : public Component {
public:
    // The wait begins when the component starts, not when the scene is built.
    void Start() override { StartRoutine(MoveOn()); }

private:
    Routine MoveOn() {
        // Real time, so a slowed or paused game clock cannot hold the title on screen.
        co_await WaitForSecondsRealtime{kStartupSeconds};
        engine().scenes().LoadScene(kGarageScene);
    }
};

// Pitch is in degrees about the x axis; the camera gets no yaw or roll.
void AddCamera(Engine& e, Vector3 at, float pitch) {
    GameObject& camera = e.CreateObject("Main Camera");
    camera.transform().setPosition(at);
    camera.transform().setRotation(Quaternion::Euler(pitch, 0, 0));
    camera.AddComponent<Camera>().fieldOfView = 50;
}

}  // namespace

void BuildStartupScene(Engine& e) {
    // Render settings belong to the engine, not to this scene. MapAtmosphere later replaces the
    // whole struct, this flag included.
    e.graphics().renderSettings().fog = false;
    AddCamera(e, {0, 2, -10}, 0);
    Transform& canvas = NewCanvas(e, "Canvas");
    GameObject& back = e.CreateObject("Backdrop", &canvas);
    auto& rect = back.AddComponent<RectTransform>();
    rect.Stretch();
    rect.ignoreSafeArea = true;
    back.AddComponent<Image>().color = kBackdrop;
    // The title's box spans y from -40 to 160 and the tagline's from -120 to -40, so they meet
    // without overlapping.
    GameObject& title = Pinned(e, canvas, "Title", {0.5f, 0.5f}, {0, 60}, {1000, 200});
    Label(title, "LANEFIRE", 150, {1.0f, 0.76f, 0.18f, 1});
    GameObject& tag = Pinned(e, canvas, "Tagline", {0.5f, 0.5f}, {0, -80}, {1000, 80});
    Label(tag, "DRIVE. AIM. SURVIVE.", 48, {0.85f, 0.88f, 0.95f, 1});
    // Without this component nothing here would leave the scene.
    title.AddComponent<TitleCard>();
}

}  // namespace lf::content
