// The SDL2 backend of the game window (desktops).

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_system.h"
#include "engine/window/window_system.h"
#include "platform/app.h"
#include "platform/input.h"
#include "platform/log.h"

namespace lf {

namespace {

constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS;
constexpr float kStickDeadZone = 0.22f;

bool MapKey(SDL_Keycode k, Key& out) {
    switch (k) {
        case SDLK_LEFT:
            out = Key::Left;
            return true;
        case SDLK_RIGHT:
            out = Key::Right;
            return true;
        case SDLK_UP:
            out = Key::Up;
            return true;
        case SDLK_DOWN:
            out = Key::Down;
            return true;
        case SDLK_a:
            out = Key::A;
            return true;
        case SDLK_d:
            out = Key::D;
            return true;
        case SDLK_w:
            out = Key::W;
            return true;
        case SDLK_s:
            out = Key::S;
            return true;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            out = Key::Escape;
            return true;  // Android's back button
        case SDLK_SPACE:
            out = Key::Space;
            return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            out = Key::Enter;
            return true;
        default:
            return false;
    }
}

float StickAxis(SDL_GameController* c, SDL_GameControllerAxis axis) {
    float v = static_cast<float>(SDL_GameControllerGetAxis(c, axis)) / 32767.0f;
    v = Mathf::Clamp(v, -1.0f, 1.0f);
    if (std::fabs(v) < kStickDeadZone) return 0.0f;
    // Rescale past the dead zone so small deflections still start from 0.
    return Mathf::Sign(v) * (std::fabs(v) - kStickDeadZone) / (1.0f - kStickDeadZone);
}

}  // namespace

struct WindowSystem::Backend {
    explicit Backend(WindowSystem& w) : owner(w) {}
    void Handle(const SDL_Event& e);
    void HandleWindowEvent(const SDL_WindowEvent& e);
    void HandleController(const SDL_Event& e);
    void PushFinger(const SDL_TouchFingerEvent& f, Uint32 type);
    void PollControllers();
    void UpdateDrawableSize();

    WindowSystem& owner;
    bool sdlStarted = false;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::uint64_t lastCounter = 0;
    // A software rasteriser draws in threads of its own once a frame is handed over, and the
    // swap waits for them. Handed over at the end of drawing and swapped at the start of the
    // next frame's, the frame is drawn while the game works out the next one, as a GPU would
    // draw it; the first frame goes to the screen at once.
    bool swapLater = false;
    bool swapPending = false;
    std::uint64_t framesDrawn = 0;
    static constexpr int kControllers = 4;
    SDL_GameController* controllers[kControllers] = {};
};

WindowSystem::WindowSystem(Runtime& runtime, App* app)
    : runtime_(runtime), app_(app), backend_(std::make_unique<Backend>(*this)) {}

bool WindowSystem::Create(const WindowOptions& o, std::string* error) {
    Backend& b = *backend_;
    auto fail = [&](const std::string& what) {
        if (error) *error = what + ": " + SDL_GetError();
        return false;
    };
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
        b.window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                    SDL_WINDOWPOS_CENTERED, width, height, flags);
    }
    if (!b.window) return fail("could not open the window");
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
    renderer_ = std::make_unique<Renderer>(runtime_, app_, &why);
    if (!renderer_->ok()) {
        if (error) *error = why;
        return false;
    }
    b.UpdateDrawableSize();
    b.swapLater = renderer_->softwareRasteriser();
    runtime_.log().Info("window " + std::to_string(drawableW_) + "x" + std::to_string(drawableH_) +
                        " pixels, " + vsync + ", " + renderer_->deviceName());
    b.lastCounter = SDL_GetPerformanceCounter();
    return true;
}

WindowSystem::~WindowSystem() {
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
    Input& input = owner.runtime_.input();
    switch (e.type) {
        case SDL_QUIT:
            owner.quit_ = true;
            if (owner.app_) owner.app_->Quit();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            owner.background_ = true;
            break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
            owner.background_ = false;
            break;
        case SDL_WINDOWEVENT:
            HandleWindowEvent(e.window);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            Key k;
            if (!e.key.repeat && MapKey(e.key.keysym.sym, k))
                input.SetKey(k, e.type == SDL_KEYDOWN);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            owner.mouseDown_ = e.type == SDL_MOUSEBUTTONDOWN;
            PointerInput p;
            p.id = 0;
            p.phase = owner.mouseDown_ ? PointerInput::Phase::Down : PointerInput::Phase::Up;
            p.position = {static_cast<float>(e.button.x) * owner.pointScaleX_,
                          static_cast<float>(e.button.y) * owner.pointScaleY_};
            input.PushPointer(p);
            break;
        }
        case SDL_MOUSEMOTION:
            if (owner.mouseDown_ && e.motion.which != SDL_TOUCH_MOUSEID)
                input.PushPointer({0,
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

void WindowSystem::Backend::HandleWindowEvent(const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            owner.minimised_ = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
            owner.minimised_ = false;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            UpdateDrawableSize();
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
    owner.runtime_.input().PushPointer(p);
    if (type == SDL_FINGERUP) owner.ReleaseFinger(slot);
}

void WindowSystem::Backend::HandleController(const SDL_Event& e) {
    Input& input = owner.runtime_.input();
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
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            if (e.cbutton.button == SDL_CONTROLLER_BUTTON_START ||
                e.cbutton.button == SDL_CONTROLLER_BUTTON_BACK ||
                e.cbutton.button == SDL_CONTROLLER_BUTTON_B)
                input.SetKey(Key::Escape, down);
            else if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A)
                input.SetKey(Key::Enter, down);
            break;
        }
        default:
            break;
    }
}

void WindowSystem::Backend::PollControllers() {
    float lx = 0, ly = 0, rx = 0, ry = 0;
    for (SDL_GameController* gc : controllers) {
        if (!gc) continue;
        float sx = StickAxis(gc, SDL_CONTROLLER_AXIS_LEFTX);
        float sy = -StickAxis(gc, SDL_CONTROLLER_AXIS_LEFTY);  // SDL's y grows downwards
        // The d-pad steers at full lock.
        if (SDL_GameControllerGetButton(gc, SDL_CONTROLLER_BUTTON_DPAD_LEFT)) sx = -1;
        if (SDL_GameControllerGetButton(gc, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) sx = 1;
        if (SDL_GameControllerGetButton(gc, SDL_CONTROLLER_BUTTON_DPAD_UP)) sy = 1;
        if (SDL_GameControllerGetButton(gc, SDL_CONTROLLER_BUTTON_DPAD_DOWN)) sy = -1;
        if (std::fabs(sx) > std::fabs(lx)) lx = sx;
        if (std::fabs(sy) > std::fabs(ly)) ly = sy;
        float ax = StickAxis(gc, SDL_CONTROLLER_AXIS_RIGHTX);
        float ay = -StickAxis(gc, SDL_CONTROLLER_AXIS_RIGHTY);
        if (std::fabs(ax) > std::fabs(rx)) rx = ax;
        if (std::fabs(ay) > std::fabs(ry)) ry = ay;
    }
    owner.runtime_.input().SetLeftStick(lx, ly);
    owner.runtime_.input().SetRightStick(rx, ry);
}

void WindowSystem::BeginFrame(float) {
    ConnectUi();
    SDL_Event e;
    while (SDL_PollEvent(&e)) backend_->Handle(e);
    backend_->PollControllers();
}

void WindowSystem::WaitWhilePaused() {
    bool waited = false;
    SDL_Event e;
    while (paused() && !quit_ && !runtime_.quitRequested()) {
        waited = true;
        if (SDL_WaitEventTimeout(&e, 250)) backend_->Handle(e);
    }
    // The time spent away is not game time: the next frame starts from here.
    if (waited) backend_->lastCounter = SDL_GetPerformanceCounter();
}

double WindowSystem::FrameDelta() {
    std::uint64_t now = SDL_GetPerformanceCounter();
    double dt = static_cast<double>(now - backend_->lastCounter) /
                static_cast<double>(SDL_GetPerformanceFrequency());
    backend_->lastCounter = now;
    return std::clamp(dt, 0.0, 0.25);
}

void WindowSystem::Run(std::uint64_t maxFrames, double fixedDelta, std::function<void()> finished) {
    maxFrames_ = maxFrames;
    frames_ = 0;
    fixedDelta_ = fixedDelta;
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
