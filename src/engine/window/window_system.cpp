#include "engine/window/window_system.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_system.h"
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

WindowSystem::WindowSystem(Runtime& runtime, App* app) : runtime_(runtime), app_(app) {}

WindowSystem* WindowSystem::Open(Runtime& runtime, const WindowOptions& options, App* app,
                                 std::string* error) {
    std::unique_ptr<WindowSystem> w(new WindowSystem(runtime, app));
    if (!w->Create(options, error)) return nullptr;
    runtime.SetGraphics(w->renderer_.get());
    return &runtime.AddSubsystem(std::move(w));
}

bool WindowSystem::Create(const WindowOptions& o, std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error) *error = what + ": " + SDL_GetError();
        return false;
    };
    if (SDL_InitSubSystem(kSubsystems) != 0) return fail("could not start SDL video");
    sdlStarted_ = true;
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // fingers arrive as fingers only
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the 3D picture has its own depth buffer
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const int width = std::clamp(o.width, 64, 16384), height = std::clamp(o.height, 64, 16384);
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               width, height, flags);
    if (!window_) return fail("could not open the window");
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) return fail("could not create an OpenGL 3.3 core context");
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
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
    UpdateDrawableSize();
    runtime_.log().Info("window " + std::to_string(drawableW_) + "x" + std::to_string(drawableH_) +
                        " pixels, " + vsync + ", " + renderer_->deviceName());
    lastCounter_ = SDL_GetPerformanceCounter();
    return true;
}

WindowSystem::~WindowSystem() {
    // The renderer's GL objects go while the context is still current.
    runtime_.SetGraphics(nullptr);
    renderer_.reset();
    for (void*& c : controllers_)
        if (c) SDL_GameControllerClose(static_cast<SDL_GameController*>(c));
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    if (sdlStarted_) SDL_QuitSubSystem(kSubsystems);
}

void WindowSystem::UpdateDrawableSize() {
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GL_GetDrawableSize(window_, &pw, &ph);
    SDL_GetWindowSize(window_, &ww, &wh);
    drawableW_ = std::max(1, pw);
    drawableH_ = std::max(1, ph);
    pointScaleX_ = ww > 0 ? static_cast<float>(drawableW_) / static_cast<float>(ww) : 1.0f;
    pointScaleY_ = wh > 0 ? static_cast<float>(drawableH_) / static_cast<float>(wh) : 1.0f;
    renderer_->SetDrawableSize(drawableW_, drawableH_);
    if (ui_) ui_->SetScreenSize({static_cast<float>(drawableW_), static_cast<float>(drawableH_)});
}

void WindowSystem::ConnectUi() {
    if (uiLooked_) return;
    uiLooked_ = true;
    ui_ = runtime_.GetSubsystem<UiSystem>();
    renderer_->SetUiDrawList(ui_ ? &ui_->drawList() : nullptr);
    if (ui_) ui_->SetScreenSize({static_cast<float>(drawableW_), static_cast<float>(drawableH_)});
}

int WindowSystem::FingerSlot(std::int64_t fingerId, bool allocate) {
    for (int i = 0; i < kFingers; ++i)
        if (fingerUsed_[i] && fingers_[i] == fingerId) return i;
    if (!allocate) return -1;
    for (int i = 0; i < kFingers; ++i) {
        if (!fingerUsed_[i]) {
            fingerUsed_[i] = true;
            fingers_[i] = fingerId;
            return i;
        }
    }
    return -1;
}

void WindowSystem::Handle(const SDL_Event& e) {
    Input& input = runtime_.input();
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            if (app_) app_->Quit();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            background_ = true;
            break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
            background_ = false;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    minimised_ = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    minimised_ = false;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    UpdateDrawableSize();
                    break;
                default:
                    break;
            }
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
            mouseDown_ = e.type == SDL_MOUSEBUTTONDOWN;
            PointerInput p;
            p.id = 0;
            p.phase = mouseDown_ ? PointerInput::Phase::Down : PointerInput::Phase::Up;
            p.position = {static_cast<float>(e.button.x) * pointScaleX_,
                          static_cast<float>(e.button.y) * pointScaleY_};
            input.PushPointer(p);
            break;
        }
        case SDL_MOUSEMOTION:
            if (mouseDown_ && e.motion.which != SDL_TOUCH_MOUSEID)
                input.PushPointer({0,
                                   PointerInput::Phase::Move,
                                   {static_cast<float>(e.motion.x) * pointScaleX_,
                                    static_cast<float>(e.motion.y) * pointScaleY_}});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int slot = FingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (slot < 0) break;
            PointerInput p;
            p.id = slot + 1;  // the mouse is pointer 0
            p.phase = e.type == SDL_FINGERDOWN ? PointerInput::Phase::Down
                      : e.type == SDL_FINGERUP ? PointerInput::Phase::Up
                                               : PointerInput::Phase::Move;
            p.position = {e.tfinger.x * static_cast<float>(drawableW_),
                          e.tfinger.y * static_cast<float>(drawableH_)};
            input.PushPointer(p);
            if (e.type == SDL_FINGERUP) fingerUsed_[slot] = false;
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            for (void*& c : controllers_) {
                if (!c) {
                    c = SDL_GameControllerOpen(e.cdevice.which);
                    break;
                }
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            for (void*& c : controllers_) {
                auto* gc = static_cast<SDL_GameController*>(c);
                if (gc &&
                    SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc)) == e.cdevice.which) {
                    SDL_GameControllerClose(gc);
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

void WindowSystem::PollControllers() {
    float lx = 0, ly = 0, rx = 0, ry = 0;
    for (void* c : controllers_) {
        auto* gc = static_cast<SDL_GameController*>(c);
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
    runtime_.input().SetLeftStick(lx, ly);
    runtime_.input().SetRightStick(rx, ry);
}

void WindowSystem::BeginFrame(float) {
    ConnectUi();
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e);
    PollControllers();
}

void WindowSystem::WaitWhilePaused() {
    bool waited = false;
    SDL_Event e;
    while (paused() && !quit_ && !runtime_.quitRequested()) {
        waited = true;
        if (SDL_WaitEventTimeout(&e, 250)) Handle(e);
    }
    // The time spent away is not game time: the next frame starts from here.
    if (waited) lastCounter_ = SDL_GetPerformanceCounter();
}

double WindowSystem::FrameDelta() {
    std::uint64_t now = SDL_GetPerformanceCounter();
    double dt = static_cast<double>(now - lastCounter_) /
                static_cast<double>(SDL_GetPerformanceFrequency());
    lastCounter_ = now;
    return std::clamp(dt, 0.0, 0.25);
}

void WindowSystem::Run(std::uint64_t maxFrames, double fixedDelta) {
    std::uint64_t frames = 0;
    FrameDelta();
    while (!quit_ && !runtime_.quitRequested() && (maxFrames == 0 || frames < maxFrames)) {
        WaitWhilePaused();
        if (quit_) break;
        double dt = FrameDelta();
        runtime_.Tick(fixedDelta > 0 ? fixedDelta : dt);
        ++frames;
    }
}

void WindowSystem::Render() {
    renderer_->Render(true);
    SDL_GL_SwapWindow(window_);
}

bool WindowSystem::SaveScreenshot(const std::string& path, std::string* error) {
    renderer_->Render(false);
    return renderer_->WriteScreenshot(path, error);
}

void WindowSystem::SceneUnloading() {
    renderer_->SceneUnloading();
}

}  // namespace lf
