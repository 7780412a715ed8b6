// The gallery in a real window on a real OpenGL context: it renders, and chosen pixels have the
// colours a player would see (sky at the top, the orange sign in the middle of the 3D view, the
// interface's red slider fill); the window feeds keys, mouse and fingers to Input, follows
// resizes and pauses while minimised. Needs a display; scripts/screenshot-test.sh runs it under
// xvfb-run with LANEFIRE_SCREENSHOT_DIR set, where the PNGs stay for a look.

#include <SDL.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "content/gallery.h"
#include "engine/core/runtime.h"
#include "engine/render/headless_graphics.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_system.h"
#include "engine/window/window_system.h"
#include "platform/haptics.h"
#include "platform/screen.h"
#include "render_fixture.h"
#include "support/sdl_events.h"

namespace lf {
namespace {

struct Picture {
    int w = 0, h = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> data{nullptr, stbi_image_free};
    Color32 At(int x, int y) const {
        const unsigned char* p = data.get() + (static_cast<std::size_t>(y) * w + x) * 4;
        return Color32(p[0], p[1], p[2], p[3]);
    }
};

Picture Load(const std::string& path) {
    Picture p;
    int channels = 0;
    p.data.reset(stbi_load(path.c_str(), &p.w, &p.h, &channels, 4));
    return p;
}

::testing::AssertionResult Near(Color32 got, Color32 want, int tolerance) {
    int d =
        std::max({std::abs(got.r - want.r), std::abs(got.g - want.g), std::abs(got.b - want.b)});
    if (d <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b) << "), want ("
           << int(want.r) << ", " << int(want.g) << ", " << int(want.b) << ") within " << tolerance;
}

class GalleryScreenshot : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* dir = std::getenv("LANEFIRE_SCREENSHOT_DIR");
        if (!dir || !*dir) GTEST_SKIP() << "LANEFIRE_SCREENSHOT_DIR not set (needs a display)";
        dir_ = dir;
        RuntimeServices s;
        s.log = &log_;
        s.app = &app_;
        s.headless = false;
        runtime_ = std::make_unique<Runtime>(s);
        std::string error;
        window_ = WindowSystem::Open(*runtime_, WindowOptions{}, &app_, &error);
        ASSERT_NE(window_, nullptr) << error;
        ui_ = &UiSystem::Install(*runtime_);
        runtime_->scenes().AddToBuild(std::string(kGallerySceneName), BuildGalleryScene);
        ASSERT_TRUE(runtime_->StartScene(kGallerySceneName));
    }

    // Frames until the window shows what the test waits for (an event from the X server or
    // from SDL's device list), however busy the machine; false after ten seconds without it.
    bool TickUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            SDL_Delay(5);
            runtime_->Tick(1.0 / 60.0);
        }
        return true;
    }

    std::string Shot(const std::string& name) {
        std::string path = dir_ + "/" + name + ".png";
        std::string error;
        EXPECT_TRUE(window_->SaveScreenshot(path, &error)) << error;
        return path;
    }

    test::SilentLog log_;
    test::QualityApp app_;
    std::unique_ptr<Runtime> runtime_;
    WindowSystem* window_ = nullptr;
    UiSystem* ui_ = nullptr;
    std::string dir_;
};

TEST_F(GalleryScreenshot, GalleryRendersWithSkySignAndRedSliderFill) {
    window_->Run(45, 1.0 / 60.0);
    Picture pic = Load(Shot("gallery_high"));
    ASSERT_EQ(pic.w, window_->drawableWidth());
    ASSERT_EQ(pic.h, window_->drawableHeight());

    // Sky at the top, close to the scene's sky colour.
    const RenderSettings& rs = runtime_->graphics().renderSettings();
    EXPECT_TRUE(Near(pic.At(pic.w / 2, 4), Color32::FromColor(rs.skyColor), 24));

    // The unlit sign board where the camera puts it.
    Camera* cam = runtime_->graphics().mainCamera();
    ASSERT_NE(cam, nullptr);
    GalleryLandmarks marks = GalleryLandmarksInfo();
    Vector3 sign = cam->WorldToScreenPoint(marks.signCentre,
                                           {static_cast<float>(pic.w), static_cast<float>(pic.h)});
    EXPECT_TRUE(Near(pic.At(static_cast<int>(sign.x), static_cast<int>(sign.y)),
                     Color32::FromColor(marks.signColor), 8));

    // The largest red fill in the interface's draw list shows in its own colour.
    const UiDrawCommand* fill = nullptr;
    float area = 0;
    for (const UiDrawCommand& c : ui_->drawList().commands()) {
        bool rect = c.type == UiDrawType::FilledRect || c.type == UiDrawType::RoundedRect;
        bool red = c.color.r >= 180 && c.color.g <= 110 && c.color.b <= 110 && c.color.a == 255;
        float a = (c.x1 - c.x0) * (c.y1 - c.y0);
        if (rect && red && a > area) {
            fill = &c;
            area = a;
        }
    }
    ASSERT_NE(fill, nullptr) << "the widget gallery shows no red slider fill";
    int fx = static_cast<int>((fill->x0 + fill->x1) * 0.5f);
    int fy = static_cast<int>((fill->y0 + fill->y1) * 0.5f);
    EXPECT_TRUE(Near(pic.At(fx, fy), fill->color, 10));
}

TEST_F(GalleryScreenshot, LowQualityDrawsWithoutShadows) {
    window_->Run(30, 1.0 / 60.0);
    Shot("gallery_high_first");
    app_.SetQualityLevel(0, true);
    window_->Run(2, 1.0 / 60.0);
    Picture low = Load(Shot("gallery_low"));
    ASSERT_TRUE(low.data);
    app_.SetQualityLevel(2, true);
    window_->Run(2, 1.0 / 60.0);
    Picture high = Load(Shot("gallery_high_again"));
    ASSERT_TRUE(high.data);
    // The shadow of the car darkens the ground on High only: compare the summed brightness of
    // the 3D view's lower part.
    auto brightness = [](const Picture& p) {
        double sum = 0;
        for (int y = p.h / 4; y < p.h / 2; ++y)
            for (int x = 0; x < p.w; ++x) {
                Color32 c = p.At(x, y);
                sum += c.r + c.g + c.b;
            }
        return sum;
    };
    EXPECT_LT(brightness(high), brightness(low) * 0.995);
}

// Low and Medium light each vertex instead of each pixel and draw straight into the window.
// Without shadows the picture must be the one High draws, but for the faint highlights of
// the nearly matte materials that Medium leaves out, the edges that High smooths, and the
// spots Low leaves out altogether.
TEST_F(GalleryScreenshot, LowAndMediumLightTheSceneAsHighDoes) {
    runtime_->graphics().renderSettings().shadows = false;
    window_->Run(30, 1.0 / 60.0);
    auto shotAt = [&](int level, const char* name) {
        app_.SetQualityLevel(level, true);
        window_->Run(1, 1e-6);  // a frame of next to no time: nothing moves between shots
        return Load(Shot(name));
    };
    const Picture high = shotAt(2, "gallery_high_unshadowed");
    const Picture medium = shotAt(1, "gallery_medium");
    const Picture low = shotAt(0, "gallery_low_unshadowed");
    ASSERT_TRUE(high.data && medium.data && low.data);
    ASSERT_EQ(high.w, medium.w);
    ASSERT_EQ(high.h, medium.h);
    auto meanDifference = [&](const Picture& a) {
        double sum = 0;
        for (int y = 0; y < a.h; ++y)
            for (int x = 0; x < a.w; ++x) {
                Color32 p = a.At(x, y), q = high.At(x, y);
                sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
            }
        return sum / (3.0 * a.w * a.h);
    };
    EXPECT_LT(meanDifference(medium), 1.5);
    EXPECT_LT(meanDifference(low), 3.0);
    EXPECT_GT(meanDifference(low), meanDifference(medium));  // the highlights are gone
}

// The gallery without a window: every drawable kind is there and the effects play.
TEST(GalleryHeadless, BuildsAndRunsWithoutAWindow) {
    test::SilentLog log;
    test::QualityApp app;
    RuntimeServices s;
    s.log = &log;
    s.app = &app;
    s.headless = true;
    Runtime rt(s);
    auto& graphics = rt.AddSubsystem(std::make_unique<HeadlessGraphics>(&app));
    rt.SetGraphics(&graphics);
    UiSystem::Install(rt);
    rt.scenes().AddToBuild(std::string(kGallerySceneName), BuildGalleryScene);
    ASSERT_TRUE(rt.StartScene(kGallerySceneName));
    rt.RunFrames(120, 1.0 / 60.0);
    EXPECT_GE(graphics.meshRenderers().size(), 20u);
    EXPECT_EQ(graphics.lineRenderers().size(), 2u);  // the third one is switched off
    EXPECT_EQ(graphics.particleSystems().size(), 4u);
    EXPECT_EQ(graphics.textMeshes().size(), 2u);
    ASSERT_NE(graphics.mainCamera(), nullptr);
    int playing = 0;
    for (ParticleSystem* ps : graphics.particleSystems()) playing += ps->isPlaying() ? 1 : 0;
    EXPECT_GE(playing, 2);  // the smoke loops; the others replay on their timers
}

// Copies the frame's pointer events, which only last the frame.
class PointerLog final : public Component {
  public:
    void Update() override {
        for (const PointerInput& p : engine().input().pointerEvents()) events.push_back(p);
    }
    std::vector<PointerInput> events;
};

TEST_F(GalleryScreenshot, MeshesThatDifferOnlyInColourShareOneDraw) {
    app_.SetQualityLevel(0, true);  // no shadow pass, so every draw is a main-pass draw
    window_->Run(3, 1.0 / 60.0);
    const int before = window_->renderer().stats().drawCalls;
    auto box = Mesh::Box({0.3f, 0.3f, 0.3f});
    auto red = Material::Create("Red", {1, 0, 0});
    auto green = Material::Create("Green", {0, 1, 0});
    for (int i = 0; i < 200; ++i) {
        GameObject& go = runtime_->CreateObject("Crate");
        go.transform().setPosition({static_cast<float>(i % 20) * 0.4f - 4, 2.5f,
                                    8.0f + static_cast<float>(i / 20) * 0.4f});
        auto& r = go.AddComponent<MeshRenderer>(box, i % 2 ? red : green);
        if (i % 5 == 0) r.material().setColor({0, 0, 1});  // its own copy, still the same look
    }
    window_->Run(2, 1.0 / 60.0);
    EXPECT_EQ(window_->renderer().stats().drawCalls, before + 1);
    EXPECT_GE(window_->renderer().stats().meshesDrawn, 200);
}

TEST_F(GalleryScreenshot, KeysSteerAndEscapeIsHeld) {
    Input& input = runtime_->input();
    Push(Key(SDL_KEYDOWN, SDL_SCANCODE_LEFT));
    runtime_->Tick(1.0 / 60.0);
    EXPECT_EQ(input.GetAxisRaw("Horizontal"), -1.0f);
    Push(Key(SDL_KEYDOWN, SDL_SCANCODE_D));
    runtime_->Tick(1.0 / 60.0);
    EXPECT_EQ(input.GetAxisRaw("Horizontal"), 0.0f);  // both ways at once cancel out
    Push(Key(SDL_KEYUP, SDL_SCANCODE_LEFT));
    Push(Key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE));
    runtime_->Tick(1.0 / 60.0);
    EXPECT_EQ(input.GetAxisRaw("Horizontal"), 1.0f);
    EXPECT_TRUE(input.GetKey(lf::Key::Escape));
}

TEST_F(GalleryScreenshot, FingersAreEachTheirOwnPointerAndTheMouseIsPointerZero) {
    auto& log = runtime_->CreateObject("PointerLog").AddComponent<PointerLog>();
    runtime_->Tick(1.0 / 60.0);
    Push(Finger(SDL_FINGERDOWN, 77, 0.25f, 0.5f));
    Push(Finger(SDL_FINGERDOWN, 91, 0.75f, 0.5f));
    Push(Finger(SDL_FINGERMOTION, 77, 0.30f, 0.5f));
    Push(Finger(SDL_FINGERUP, 91, 0.75f, 0.5f));
    runtime_->Tick(1.0 / 60.0);
    Push(Finger(SDL_FINGERDOWN, 5, 0.5f, 0.25f));  // a new finger takes the freed slot
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 100;
    down.button.y = 200;
    Push(down);
    runtime_->Tick(1.0 / 60.0);

    const float w = static_cast<float>(window_->drawableWidth());
    const float h = static_cast<float>(window_->drawableHeight());
    ASSERT_EQ(log.events.size(), 6u);
    using P = PointerInput::Phase;
    struct Want {
        int id;
        P phase;
        Vector2 at;
    };
    const Want want[] = {{1, P::Down, {0.25f * w, 0.5f * h}}, {2, P::Down, {0.75f * w, 0.5f * h}},
                         {1, P::Move, {0.30f * w, 0.5f * h}}, {2, P::Up, {0.75f * w, 0.5f * h}},
                         {2, P::Down, {0.5f * w, 0.25f * h}}, {0, P::Down, {100, 200}}};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(log.events[i].id, want[i].id) << i;
        EXPECT_EQ(log.events[i].phase, want[i].phase) << i;
        EXPECT_NEAR(log.events[i].position.x, want[i].at.x, 0.5f) << i;
        EXPECT_NEAR(log.events[i].position.y, want[i].at.y, 0.5f) << i;
    }
}

TEST_F(GalleryScreenshot, MinimisingPausesAndRestoringResumes) {
    runtime_->Tick(1.0 / 60.0);
    Push(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
    runtime_->Tick(1.0 / 60.0);
    EXPECT_TRUE(window_->paused());
    const auto frames = runtime_->time().frameCount();
    const float scale = runtime_->time().timeScale();
    Push(WindowEvent(SDL_WINDOWEVENT_RESTORED));
    window_->WaitWhilePaused();  // returns once the restore arrives
    EXPECT_FALSE(window_->paused());
    EXPECT_EQ(runtime_->time().frameCount(), frames);
    EXPECT_EQ(runtime_->time().timeScale(), scale);
    EXPECT_LT(window_->FrameDelta(), 0.25);
}

TEST_F(GalleryScreenshot, ResizingChangesTheDrawableAndThePicture) {
    SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 600, 800);
    ASSERT_TRUE(TickUntil([&] { return window_->drawableWidth() == 600; }));
    ASSERT_EQ(window_->drawableHeight(), 800);
    EXPECT_EQ(runtime_->graphics().screenWidth(), 600);
    EXPECT_EQ(ui_->screenSize().x, 600.0f);
    Picture pic = Load(Shot("gallery_resized"));
    EXPECT_EQ(pic.w, 600);
    EXPECT_EQ(pic.h, 800);
}

TEST_F(GalleryScreenshot, GamepadSticksAndDpadSteerAndAim) {
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* pad = SDL_JoystickOpen(index);
    ASSERT_NE(pad, nullptr) << SDL_GetError();
    Input& input = runtime_->input();
    ASSERT_TRUE(SDL_IsGameController(index));
    // The window opens the controller when its "added" event comes through.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
    ASSERT_TRUE(TickUntil([&] { return SDL_GameControllerFromInstanceID(id) != nullptr; }));
    // SDL drops stick motion while the window lacks keyboard focus, which an X server without
    // a window manager gives or not depending on where the pointer is when the window maps (and
    // a focus request can be lost the same way): the test takes the pad's events regardless.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");

    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, -32767);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX, 32767);
    runtime_->Tick(1.0 / 60.0);
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), -1.0f);
    EXPECT_FLOAT_EQ(input.VirtualAxis("Horizontal"), 1.0f);

    // Inside the dead zone the stick rests; the d-pad steers at full lock.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 3000);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX, 0);
    runtime_->Tick(1.0 / 60.0);
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), 0.0f);
    EXPECT_FLOAT_EQ(input.VirtualAxis("Horizontal"), 0.0f);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 1);
    runtime_->Tick(1.0 / 60.0);
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), 1.0f);

    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(index);
    SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
}

// The game's vibration reaches a game controller as rumble: both motors, the low one the
// stronger; none once vibration is switched off.
TEST_F(GalleryScreenshot, VibrationRumblesTheGameController) {
    struct Felt {
        int calls = 0;
        Uint16 low = 0, high = 0;
    } felt;
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = 6;
    desc.nbuttons = 15;
    desc.name = "Rumble Pad";
    desc.userdata = &felt;
    desc.Rumble = [](void* data, Uint16 low, Uint16 high) {
        auto* f = static_cast<Felt*>(data);
        if (low == 0 && high == 0) return 0;  // SDL stops the rumble when its time is up
        ++f->calls;
        f->low = low;
        f->high = high;
        return 0;
    };
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
    ASSERT_TRUE(TickUntil([&] { return SDL_GameControllerFromInstanceID(id) != nullptr; }));

    runtime_->haptics().Vibrate({"test", 0.5f, 0.1f});
    EXPECT_EQ(felt.calls, 1);
    EXPECT_NEAR(felt.low, 0.5 * 65535, 2);
    EXPECT_NEAR(felt.high, 0.3 * 65535, 2);
    runtime_->haptics().setEnabled(false);
    runtime_->haptics().Vibrate({"test", 1.0f, 0.1f});
    EXPECT_EQ(felt.calls, 1);
    runtime_->haptics().setEnabled(true);
    SDL_JoystickDetachVirtual(index);
    runtime_->Tick(1.0 / 60.0);
}

// F11 and Alt+Enter belong to the window: they switch full screen in every scene, tell the game
// (which stores the choice), and press nothing in the game.
TEST_F(GalleryScreenshot, F11AndAltEnterSwitchFullScreenAndTellTheGame) {
    Screen& screen = runtime_->screen();
    ASSERT_TRUE(screen.canFullScreen());
    std::vector<bool> heard;
    screen.fullScreenChanged = [&heard](bool on) { heard.push_back(on); };
    runtime_->Tick(1.0 / 60.0);
    ASSERT_FALSE(screen.fullScreen());
    Input& input = runtime_->input();

    Push(Key(SDL_KEYDOWN, SDL_SCANCODE_F11));
    runtime_->Tick(1.0 / 60.0);
    EXPECT_TRUE(screen.fullScreen());
    EXPECT_EQ(input.keyPressed(), KeyCodes::None);
    Push(Key(SDL_KEYUP, SDL_SCANCODE_F11));
    Push(Key(SDL_KEYDOWN, SDL_SCANCODE_LALT, KMOD_LALT));
    Push(Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT));
    runtime_->Tick(1.0 / 60.0);
    EXPECT_FALSE(screen.fullScreen());
    EXPECT_FALSE(input.GetKey(lf::Key::Enter));  // Alt+Enter is no Enter
    Push(Key(SDL_KEYUP, SDL_SCANCODE_RETURN, KMOD_LALT));
    Push(Key(SDL_KEYUP, SDL_SCANCODE_LALT));
    screen.SetFullScreen(true);  // as the settings' switch does
    runtime_->Tick(1.0 / 60.0);
    EXPECT_TRUE(screen.fullScreen());
    EXPECT_EQ(heard, (std::vector<bool>{true, false, true}));
    Shot("gallery_full_screen");
    screen.SetFullScreen(false);
    screen.fullScreenChanged = nullptr;
}

// Losing the focus (or being minimised) sends the app to the background for the game to hear;
// the focus coming back brings it back.
TEST_F(GalleryScreenshot, LosingTheFocusSendsTheAppToTheBackground) {
    struct Listener final : Component {
        std::vector<bool> heard;
        void OnAppBackground(bool away) override { heard.push_back(away); }
    };
    auto& listener = runtime_->CreateObject("Listener").AddComponent<Listener>();
    runtime_->Tick(1.0 / 60.0);
    Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    runtime_->Tick(1.0 / 60.0);
    EXPECT_TRUE(runtime_->inBackground());
    Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    runtime_->Tick(1.0 / 60.0);
    EXPECT_FALSE(runtime_->inBackground());
    Push(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
    runtime_->Tick(1.0 / 60.0);
    Push(WindowEvent(SDL_WINDOWEVENT_RESTORED));
    Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    window_->WaitWhilePaused();
    runtime_->Tick(1.0 / 60.0);
    EXPECT_EQ(listener.heard, (std::vector<bool>{true, false, true, false}));
}

TEST_F(GalleryScreenshot, QuitFromTheWindowReachesTheApp) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    runtime_->Tick(1.0 / 60.0);
    EXPECT_TRUE(window_->quitRequested());
    EXPECT_TRUE(app_.quitRequested());
}

}  // namespace
}  // namespace lf
