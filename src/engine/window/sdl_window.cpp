// The SDL2 backend of the game window (desktops).

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/runtime.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_system.h"
#include "engine/window/window_system.h"
#include "platform/app.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/screen.h"

namespace lf {

namespace {

// Runs the game on an SDL2 window with an OpenGL 3.3 core context, turning SDL's events into the
// engine's keys, pointers and sticks. Create builds everything once, and the destructor takes it
// down again, including after a Create that stopped halfway. Run then loops: it waits out a pause
// and takes a step until the work is done or the window is closed. BeginFrame drains the event
// queue into Input before it polls the controllers, and Render draws and swaps. The Backend holds
// the SDL handles and writes window state such as quit_, background_ and minimised_ into its
// owner.
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS;
// A fraction of full deflection. It must stay below 1, because StickAxis divides by 1 minus this
// value.
constexpr float kStickDeadZone = 0.22f;

// SDL's scancodes are USB HID usages, as the game's key codes are.
KeyCode CodeOf(const SDL_Keysym& k) {
    const int code = static_cast<int>(k.scancode);
    return code > 0 && code < KeyCodes::Count ? static_cast<KeyCode>(code) : KeyCodes::None;
}

std::string SdlKeyName(KeyCode code) {
    const char* name = SDL_GetKeyName(SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(code)));
    return name ? name : "";
}

// The controller's buttons in the game's order (the triggers are read from their axes).
constexpr struct {
    SDL_GameControllerButton sdl;
    PadButton pad;
} kPadButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, PadButton::A},
    {SDL_CONTROLLER_BUTTON_B, PadButton::B},
    {SDL_CONTROLLER_BUTTON_X, PadButton::X},
    {SDL_CONTROLLER_BUTTON_Y, PadButton::Y},
    {SDL_CONTROLLER_BUTTON_BACK, PadButton::Back},
    {SDL_CONTROLLER_BUTTON_GUIDE, PadButton::Guide},
    {SDL_CONTROLLER_BUTTON_START, PadButton::Start},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, PadButton::LeftStick},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, PadButton::RightStick},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PadButton::LeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PadButton::RightShoulder},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, PadButton::DpadUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadButton::DpadDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadButton::DpadLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadButton::DpadRight},
};
constexpr Sint16 kTriggerPulled = 16384;  // half way

// Returns -1 to 1, with 0 inside the dead zone. A raw value of 19988 is about 0.61 of full
// deflection and gives (0.61 - 0.22) / 0.78 = 0.5.
float StickAxis(SDL_GameController* c, SDL_GameControllerAxis axis) {
    float v = static_cast<float>(SDL_GameControllerGetAxis(c, axis)) / 32767.0f;
    // The raw range is lopsided: -32768 / 32767 falls just below -1.
    v = Mathf::Clamp(v, -1.0f, 1.0f);
    if (std::fabs(v) < kStickDeadZone) return 0.0f;
    // Rescale past the dead zone so small deflections still start from 0.
    return Mathf::Sign(v) * (std::fabs(v) - kStickDeadZone) / (1.0f - kStickDeadZone);
}

}  // namespace

// The backend is the Screen service too: the window goes full screen and back. And the motor of
// the game's vibration: its pulses become rumble on every open game controller.
struct WindowSystem::Backend final : Screen, HapticDevice {
    explicit Backend(WindowSystem& w) : owner(w) {}
    void Rumble(const HapticPulse& pulse) override;
    void Handle(const SDL_Event& e);
    void HandleKey(const SDL_KeyboardEvent& e);
    void HandleWindowEvent(const SDL_WindowEvent& e);
    void HandleController(const SDL_Event& e);
    void PushFinger(const SDL_TouchFingerEvent& f, Uint32 type);
    void PollControllers();
    void UpdateDrawableSize();
    void SetIcon(const WindowOptions& o);
    // Tells the game when the window's full-screen state differs from what it last heard.
    void NoticeFullScreen();

    bool canFullScreen() const override { return window != nullptr; }
    bool fullScreen() const override {
        return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
    }
    void SetFullScreen(bool on) override;

    WindowSystem& owner;
    bool sdlStarted = false;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::uint64_t lastCounter = 0;
    bool fullScreenHeard = false;
    // A software rasteriser draws in threads of its own once a frame is handed over, and the
    // swap waits for them. Handed over at the end of drawing and swapped at the start of the
    // next frame's, the frame is drawn while the game works out the next one, as a GPU would
    // draw it; the first frame goes to the screen at once.
    bool swapLater = false;
    bool swapPending = false;
    std::uint64_t framesDrawn = 0;
    static constexpr int kControllers = 4;
    SDL_GameController* controllers[kControllers] = {};
    bool padHeld[static_cast<int>(PadButton::Count)] = {};
};

// Makes no SDL calls; the work that can fail is left to Create, which can report it.
WindowSystem::WindowSystem(Runtime& runtime, App* app)
    : runtime_(runtime), app_(app), backend_(std::make_unique<Backend>(*this)) {}

bool WindowSystem::Create(const WindowOptions& o, std::string* error) {
    Backend& b = *backend_;
    auto fail = [&](const std::string& what) {
        if (error) *error = what + ": " + SDL_GetError();
        return false;
    };
    // The desktop matches the window to the game's desktop entry (and its icon) by this name;
    // a name the player's environment already sets stays.
    if (!o.appId.empty()) {
        setenv("SDL_VIDEO_X11_WMCLASS", o.appId.c_str(), 0);
        setenv("SDL_VIDEO_WAYLAND_WMCLASS", o.appId.c_str(), 0);
    }
    SDL_SetHint(SDL_HINT_APP_NAME, o.title.c_str());
    if (SDL_InitSubSystem(kSubsystems) != 0) return fail("could not start SDL video");
    b.sdlStarted = true;
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // fingers arrive as fingers only
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Levels drawn at full scale without multisampling draw straight into the window, which
    // needs a depth buffer of its own; the others draw offscreen and copy the picture here.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const int width = std::clamp(o.width, 64, 16384), height = std::clamp(o.height, 64, 16384);
    b.window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                width, height, flags);
    if (!b.window) {
        // A display without such a visual: the renderer then draws offscreen, as it can.
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        b.window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    width, height, flags);
    }
    if (!b.window) return fail("could not open the window");
    b.SetIcon(o);
    b.fullScreenHeard = b.fullScreen();
    b.context = SDL_GL_CreateContext(b.window);
    if (!b.context) return fail("could not create an OpenGL 3.3 core context");
    SDL_GL_MakeCurrent(b.window, b.context);
    // Adaptive vsync where the driver has it, else plain vsync, else none.
    const char* vsync = "adaptive vsync";
    if (SDL_GL_SetSwapInterval(-1) != 0) {
        vsync = "vsync";
        if (SDL_GL_SetSwapInterval(1) != 0) {
            vsync = "no vsync";
            SDL_GL_SetSwapInterval(0);
        }
    }
    std::string why;
    renderer_ = std::make_unique<Renderer>(runtime_, app_, &why, runtime_.resourceDir());
    if (!renderer_->ok()) {
        if (error) *error = why;
        return false;
    }
    b.UpdateDrawableSize();
    b.swapLater = renderer_->softwareRasteriser();
    runtime_.log().Info("window " + std::to_string(drawableW_) + "x" + std::to_string(drawableH_) +
                        " pixels, " + vsync + ", " + renderer_->deviceName() +
                        (b.fullScreen() ? ", full screen" : ""));
    b.lastCounter = SDL_GetPerformanceCounter();
    runtime_.SetScreen(&b);
    runtime_.input().SetKeyNamer(&SdlKeyName);
    runtime_.input().SetKeyboardPresent(true);
    runtime_.haptics().SetDevice(&b);
    return true;
}

void WindowSystem::Backend::SetIcon(const WindowOptions& o) {
    const int size = o.iconSize;
    if (size <= 0 || o.icon.size() != static_cast<std::size_t>(size) * size) return;
    // SDL copies the pixels; the surface only borrows them for the call.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<Color32*>(o.icon.data()), size, size, 32, size * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

void WindowSystem::Backend::SetFullScreen(bool on) {
    if (!window || on == fullScreen()) return;
    if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        owner.runtime_.log().Warning(std::string("full screen: ") + SDL_GetError());
        return;
    }
    UpdateDrawableSize();
    NoticeFullScreen();
}

void WindowSystem::Backend::NoticeFullScreen() {
    const bool now = fullScreen();
    if (now == fullScreenHeard) return;
    fullScreenHeard = now;
    if (fullScreenChanged) fullScreenChanged(now);
}

WindowSystem::~WindowSystem() {
    runtime_.SetScreen(nullptr);
    runtime_.input().SetKeyNamer(nullptr);
    if (runtime_.haptics().device() == backend_.get()) runtime_.haptics().SetDevice(nullptr);
    // The renderer's GL objects go while the context is still current.
    runtime_.SetGraphics(nullptr);
    renderer_.reset();
    Backend& b = *backend_;
    for (SDL_GameController*& c : b.controllers)
        if (c) SDL_GameControllerClose(c);
    if (b.context) SDL_GL_DeleteContext(b.context);
    if (b.window) SDL_DestroyWindow(b.window);
    if (b.sdlStarted) SDL_QuitSubSystem(kSubsystems);
}

// Measures the window both in pixels and in window units and hands over their ratio, which differs
// from 1 on high-DPI displays. A window 800 units wide with 1600 pixels gives 2, so a click at x =
// 100 lands on pixel 200. Sizes are held to at least 1 pixel, and a zero window size falls back to
// a ratio of 1.
void WindowSystem::Backend::UpdateDrawableSize() {
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GL_GetDrawableSize(window, &pw, &ph);
    SDL_GetWindowSize(window, &ww, &wh);
    pw = std::max(1, pw);
    ph = std::max(1, ph);
    owner.SetDrawableSize(pw, ph, ww > 0 ? static_cast<float>(pw) / static_cast<float>(ww) : 1.0f,
                          wh > 0 ? static_cast<float>(ph) / static_cast<float>(wh) : 1.0f);
}

void WindowSystem::Backend::Handle(const SDL_Event& e) {
    InputDelivery& input = owner.runtime_.inputDelivery();
    switch (e.type) {
        case SDL_QUIT:
            owner.quit_ = true;
            if (owner.app_) owner.app_->Quit();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            owner.background_ = true;
            owner.runtime_.inputDelivery().Background(true);
            owner.runtime_.SetFramesStopped(true);
            break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
            owner.background_ = false;
            owner.runtime_.SetFramesStopped(owner.minimised_);
            break;
        case SDL_WINDOWEVENT:
            HandleWindowEvent(e.window);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            HandleKey(e.key);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            owner.mouseDown_ = e.type == SDL_MOUSEBUTTONDOWN;
            PointerInput p;
            p.id = 0;
            p.phase = owner.mouseDown_ ? PointerInput::Phase::Down : PointerInput::Phase::Up;
            p.position = {static_cast<float>(e.button.x) * owner.pointScaleX_,
                          static_cast<float>(e.button.y) * owner.pointScaleY_};
            input.Pointer(p);
            break;
        }
        case SDL_MOUSEMOTION:
            if (owner.mouseDown_ && e.motion.which != SDL_TOUCH_MOUSEID)
                input.Pointer({0,
                               PointerInput::Phase::Move,
                               {static_cast<float>(e.motion.x) * owner.pointScaleX_,
                                static_cast<float>(e.motion.y) * owner.pointScaleY_}});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            PushFinger(e.tfinger, e.type);
            break;
        default:
            HandleController(e);
            break;
    }
}

// F11 and Alt+Enter switch full screen, whatever the game does with keys; every other key goes
// to Input by its place on the keyboard, and the bindings make buttons of them.
void WindowSystem::Backend::HandleKey(const SDL_KeyboardEvent& e) {
    const KeyCode code = CodeOf(e.keysym);
    const bool down = e.type == SDL_KEYDOWN;
    const bool enter = code == KeyCodes::Return || code == KeyCodes::KeypadEnter;
    if (code == KeyCodes::F11 || (enter && (e.keysym.mod & KMOD_ALT) != 0)) {
        if (down && !e.repeat) SetFullScreen(!fullScreen());
        return;
    }
    if (!e.repeat) owner.runtime_.inputDelivery().Key(code, down);
}

void WindowSystem::Backend::HandleWindowEvent(const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            owner.minimised_ = true;
            owner.runtime_.inputDelivery().Background(true);
            owner.runtime_.SetFramesStopped(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
            owner.minimised_ = false;
            owner.runtime_.SetFramesStopped(owner.background_);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            owner.runtime_.inputDelivery().Background(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            owner.runtime_.inputDelivery().Background(false);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            UpdateDrawableSize();
            NoticeFullScreen();  // the window manager's own full-screen button
            break;
        default:
            break;
    }
}

void WindowSystem::Backend::PushFinger(const SDL_TouchFingerEvent& f, Uint32 type) {
    int slot = owner.FingerSlot(f.fingerId, type == SDL_FINGERDOWN);
    if (slot < 0) return;
    PointerInput p;
    p.id = slot + 1;  // the mouse is pointer 0
    p.phase = type == SDL_FINGERDOWN ? PointerInput::Phase::Down
              : type == SDL_FINGERUP ? PointerInput::Phase::Up
                                     : PointerInput::Phase::Move;
    p.position = {f.x * static_cast<float>(owner.drawableW_),
                  f.y * static_cast<float>(owner.drawableH_)};
    owner.runtime_.inputDelivery().Pointer(p);
    if (type == SDL_FINGERUP) owner.ReleaseFinger(slot);
}

void WindowSystem::Backend::HandleController(const SDL_Event& e) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            for (SDL_GameController*& c : controllers) {
                if (!c) {
                    c = SDL_GameControllerOpen(e.cdevice.which);
                    break;
                }
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            for (SDL_GameController*& c : controllers) {
                if (c &&
                    SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == e.cdevice.which) {
                    SDL_GameControllerClose(c);
                    c = nullptr;
                }
            }
            break;
        default:
            break;
    }
}

// The low-frequency motor carries the weight of a pulse, the high one a little of its bite.
void WindowSystem::Backend::Rumble(const HapticPulse& pulse) {
    const auto level = [&](float share) {
        return static_cast<Uint16>(std::clamp(pulse.strength * share, 0.0f, 1.0f) * 65535.0f);
    };
    const auto ms = static_cast<Uint32>(pulse.seconds * 1000.0f + 0.5f);
    for (SDL_GameController* gc : controllers)
        if (gc) SDL_GameControllerRumble(gc, level(1.0f), level(0.6f), ms);
}

// The sticks of every controller (the strongest deflection wins) and its buttons (held on any
// controller), once a frame. The d-pad and the other buttons press what is bound to them.
void WindowSystem::Backend::PollControllers() {
    float lx = 0, ly = 0, rx = 0, ry = 0;
    bool held[static_cast<int>(PadButton::Count)] = {};
    for (SDL_GameController* gc : controllers) {
        if (!gc) continue;
        for (const auto& b : kPadButtons)
            if (SDL_GameControllerGetButton(gc, b.sdl)) held[static_cast<int>(b.pad)] = true;
        if (SDL_GameControllerGetAxis(gc, SDL_CONTROLLER_AXIS_TRIGGERLEFT) > kTriggerPulled)
            held[static_cast<int>(PadButton::LeftTrigger)] = true;
        if (SDL_GameControllerGetAxis(gc, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > kTriggerPulled)
            held[static_cast<int>(PadButton::RightTrigger)] = true;
        float sx = StickAxis(gc, SDL_CONTROLLER_AXIS_LEFTX);
        float sy = -StickAxis(gc, SDL_CONTROLLER_AXIS_LEFTY);  // SDL's y grows downwards
        if (std::fabs(sx) > std::fabs(lx)) lx = sx;
        if (std::fabs(sy) > std::fabs(ly)) ly = sy;
        float ax = StickAxis(gc, SDL_CONTROLLER_AXIS_RIGHTX);
        float ay = -StickAxis(gc, SDL_CONTROLLER_AXIS_RIGHTY);
        if (std::fabs(ax) > std::fabs(rx)) rx = ax;
        if (std::fabs(ay) > std::fabs(ry)) ry = ay;
    }
    InputDelivery& input = owner.runtime_.inputDelivery();
    input.Sticks({lx, ly}, {rx, ry});
    for (int i = 1; i < static_cast<int>(PadButton::Count); ++i) {
        if (held[i] == padHeld[i]) continue;
        padHeld[i] = held[i];
        input.Button(static_cast<PadButton>(i), held[i]);
    }
}

void WindowSystem::BeginFrame(float) {
    // Done before the events are handled, which may already change the drawable size.
    ConnectUi();
    SDL_Event e;
    while (SDL_PollEvent(&e)) backend_->Handle(e);
    // Follows the event loop, so a controller opened or closed this frame is already accounted
    // for.
    backend_->PollControllers();
}

// Blocks while the game is paused but keeps handling events, since one of them has to end the
// pause.
void WindowSystem::WaitWhilePaused() {
    bool waited = false;
    SDL_Event e;
    while (paused() && !quit_ && !runtime_.quitRequested()) {
        waited = true;
        // Sleeps until an event arrives or 250 ms pass; the timeout lets the loop notice a quit
        // requested through the runtime without any event.
        if (SDL_WaitEventTimeout(&e, 250)) backend_->Handle(e);
    }
    // The time spent away is not game time: the next frame starts from here.
    if (waited) backend_->lastCounter = SDL_GetPerformanceCounter();
}

// Returns the seconds since the previous call and restarts the measurement, so a second call in
// the same frame would get almost nothing. A stall of 2 s is reported as 0.25 s.
double WindowSystem::FrameDelta() {
    std::uint64_t now = SDL_GetPerformanceCounter();
    double dt = static_cast<double>(now - backend_->lastCounter) /
                static_cast<double>(SDL_GetPerformanceFrequency());
    backend_->lastCounter = now;
    return std::clamp(dt, 0.0, 0.25);
}

void WindowSystem::Run(std::uint64_t maxFrames, double fixedDelta, std::function<void()> finished,
                       std::function<double()> nextDelta) {
    maxFrames_ = maxFrames;
    frames_ = 0;
    fixedDelta_ = fixedDelta;
    nextDelta_ = std::move(nextDelta);
    FrameDelta();
    while (!Done()) {
        WaitWhilePaused();
        if (quit_) break;
        Step();
    }
    if (finished) finished();
}

void WindowSystem::Render() {
    Backend& b = *backend_;
    if (b.swapPending) {
        SDL_GL_SwapWindow(b.window);
        b.swapPending = false;
    }
    renderer_->Render(true);
    if (b.swapLater && b.framesDrawn > 0) {
        renderer_->Flush();
        b.swapPending = true;
    } else {
        SDL_GL_SwapWindow(b.window);
    }
    ++b.framesDrawn;
}

}  // namespace lf
