// The browser backend of the game window: the page's canvas with a WebGL 2 context, and the
// page's events through emscripten's HTML5 API. The page lays the canvas out (a portrait phone
// screen, or a portrait frame on a landscape desktop); the drawable follows its CSS size times
// the device pixel ratio, up to what the quality level pays for. Frames come from the page's
// animation callbacks. A hidden tab, or the page's "turn your phone" screen over a phone held
// sideways, sends the app to the background: the frames stop, the sound stops, a run pauses.
// A window that loses the focus lets go of every key, button and finger, since their releases
// go elsewhere.

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "engine/core/runtime.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_system.h"
#include "engine/window/window_system.h"
#include "platform/app.h"
#include "platform/input.h"
#include "platform/log.h"

namespace lf {

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr float kStickDeadZone = 0.22f;
// Drawable pixels per CSS pixel that each quality level pays for at most (0: the screen's own
// ratio). A phone at 2.625 draws 7 times the pixels of one per CSS pixel; Low keeps to one,
// Medium to 1.5, High draws them all. The browser scales the canvas to the screen at no cost to
// the game, and the interface is drawn at the drawable's resolution, never below a CSS pixel's.
constexpr double kMaxPixelRatio[] = {1.0, 1.5, 0.0};
constexpr int kGamepads = 4;

// The insets of the screen's safe area (env(safe-area-inset-*)) that fall on the canvas, in
// CSS pixels: a canvas in a frame away from the notch gets none.
// clang-format off
EM_JS(void, lf_safe_area, (double* out), {
    var probe = document.getElementById('safe-area');
    var canvas = document.getElementById('canvas');
    var s = probe ? getComputedStyle(probe) : null;
    var r = canvas.getBoundingClientRect();
    var top = s ? parseFloat(s.paddingTop) || 0 : 0;
    var right = s ? parseFloat(s.paddingRight) || 0 : 0;
    var bottom = s ? parseFloat(s.paddingBottom) || 0 : 0;
    var left = s ? parseFloat(s.paddingLeft) || 0 : 0;
    HEAPF64[(out >> 3) + 0] = Math.max(0, top - r.top);
    HEAPF64[(out >> 3) + 1] = Math.max(0, bottom - (window.innerHeight - r.bottom));
    HEAPF64[(out >> 3) + 2] = Math.max(0, left - r.left);
    HEAPF64[(out >> 3) + 3] = Math.max(0, right - (window.innerWidth - r.right));
    HEAPF64[(out >> 3) + 4] = r.left;
    HEAPF64[(out >> 3) + 5] = r.top;
});

// Whether the page shows its "turn your phone" screen (window.lanefireTurned, the page's).
EM_JS(int, lf_page_turned, (), {
    return window.lanefireTurned && window.lanefireTurned() ? 1 : 0;
});

// A pulse on the phone's motor where the browser has one (it vibrates on or off, so the length
// carries the strength), and on every pad that can rumble.
EM_JS(void, lf_vibrate, (int ms, double strength), {
    if (navigator.vibrate) navigator.vibrate(ms);
    var pads = navigator.getGamepads ? navigator.getGamepads() : [];
    for (var i = 0; i < pads.length; ++i) {
        var actuator = pads[i] && pads[i].vibrationActuator;
        if (actuator && actuator.playEffect)
            actuator.playEffect('dual-rumble', {duration: ms, strongMagnitude: strength,
                                                weakMagnitude: strength * 0.6}).catch(function() {});
    }
});

EM_JS(void, lf_context_lost, (), {
    if (Module.onContextLost) Module.onContextLost();
});
// clang-format on

// The browser's key codes ("KeyA", "ArrowLeft") as USB HID usages, as the game numbers keys.
KeyCode MapKey(const char* code) {
    const std::size_t n = std::strlen(code);
    if (n == 4 && std::strncmp(code, "Key", 3) == 0 && code[3] >= 'A' && code[3] <= 'Z')
        return static_cast<KeyCode>(4 + (code[3] - 'A'));
    if (n == 6 && std::strncmp(code, "Digit", 5) == 0 && code[5] >= '0' && code[5] <= '9')
        return static_cast<KeyCode>(code[5] == '0' ? 39 : 30 + (code[5] - '1'));
    if ((n == 2 || n == 3) && code[0] == 'F' && std::isdigit(static_cast<unsigned char>(code[1]))) {
        const int f = std::atoi(code + 1);
        if (f >= 1 && f <= 12) return static_cast<KeyCode>(57 + f);
    }
    static constexpr struct {
        const char* code;
        KeyCode key;
    } kKeys[] = {
        {"Enter", 40},        {"Escape", 41},    {"Backspace", 42},     {"Tab", 43},
        {"Space", 44},        {"Minus", 45},     {"Equal", 46},         {"BracketLeft", 47},
        {"BracketRight", 48}, {"Backslash", 49}, {"Semicolon", 51},     {"Quote", 52},
        {"Backquote", 53},    {"Comma", 54},     {"Period", 55},        {"Slash", 56},
        {"Insert", 73},       {"Home", 74},      {"PageUp", 75},        {"Delete", 76},
        {"End", 77},          {"PageDown", 78},  {"ArrowRight", 79},    {"ArrowLeft", 80},
        {"ArrowDown", 81},    {"ArrowUp", 82},   {"NumpadEnter", 88},   {"ControlLeft", 224},
        {"ShiftLeft", 225},   {"AltLeft", 226},  {"ControlRight", 228}, {"ShiftRight", 229},
        {"AltRight", 230},
    };
    for (const auto& k : kKeys)
        if (std::strcmp(code, k.code) == 0) return k.key;
    return KeyCodes::None;
}

// Keys the page would scroll with.
bool Scrolls(KeyCode code) {
    return code == KeyCodes::Space || (code >= 74 && code <= 82 && code != 76);
}

float StickAxis(double raw) {
    float v = Mathf::Clamp(static_cast<float>(raw), -1.0f, 1.0f);
    if (std::fabs(v) < kStickDeadZone) return 0.0f;
    // Rescale past the dead zone so small deflections still start from 0.
    return Mathf::Sign(v) * (std::fabs(v) - kStickDeadZone) / (1.0f - kStickDeadZone);
}

// The buttons of the browser's "standard" gamepad layout, in its order.
constexpr PadButton kStandardButtons[] = {
    PadButton::A,
    PadButton::B,
    PadButton::X,
    PadButton::Y,
    PadButton::LeftShoulder,
    PadButton::RightShoulder,
    PadButton::LeftTrigger,
    PadButton::RightTrigger,
    PadButton::Back,
    PadButton::Start,
    PadButton::LeftStick,
    PadButton::RightStick,
    PadButton::DpadUp,
    PadButton::DpadDown,
    PadButton::DpadLeft,
    PadButton::DpadRight,
    PadButton::Guide,
};

}  // namespace

struct WindowSystem::Backend final : HapticDevice {
    explicit Backend(WindowSystem& w) : owner(w) {}
    // A weak pulse buzzes shorter: a phone's motor has no strength of its own.
    void Rumble(const HapticPulse& pulse) override {
        const float ms = pulse.seconds * 1000.0f * (0.5f + 0.5f * pulse.strength);
        lf_vibrate(std::max(1, static_cast<int>(ms + 0.5f)), pulse.strength);
    }

    bool Listen();
    void UpdateDrawableSize();
    // Hidden or turned: out of sight, in the background.
    void UpdateCovered();
    void PushMouse(PointerInput::Phase phase, long clientX, long clientY);
    void PushTouches(int type, const EmscriptenTouchEvent& e);
    void LetGo();
    void PollGamepads();

    static EM_BOOL OnResize(int, const EmscriptenUiEvent*, void* self);
    static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* self);
    static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* self);
    static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* self);
    static EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void* self);
    static EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self);
    static EM_BOOL OnContextLost(int, const void*, void* self);
    static void Frame(void* self);

    WindowSystem& owner;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    double lastNow = 0;
    double canvasLeft = 0, canvasTop = 0;  // CSS pixels in the page
    SafeAreaInsets safeArea;
    SafeAreaInsets reported{-1, -1, -1, -1};  // what the log last said
    bool contextLost = false;
    bool hidden = false;
    bool turned = false;
    int quality = -1;  // the quality level the drawable was sized for
    bool heldKeys[KeyCodes::Count] = {};
    bool finishedCalled = false;
    std::function<void()> finished;
    // The gamepads' buttons, held on any pad, as Input last heard them.
    bool padHeld[static_cast<int>(PadButton::Count)] = {};
};

WindowSystem::WindowSystem(Runtime& runtime, App* app)
    : runtime_(runtime), app_(app), backend_(std::make_unique<Backend>(*this)) {}

bool WindowSystem::Create(const WindowOptions&, std::string* error) {
    Backend& b = *backend_;
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_FALSE;  // the 3D picture has its own depth buffer
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;  // the renderer multisamples its own target
    attributes.premultipliedAlpha = EM_TRUE;
    attributes.preserveDrawingBuffer = EM_FALSE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    attributes.enableExtensionsByDefault = EM_TRUE;
    b.context = emscripten_webgl_create_context(kCanvas, &attributes);
    if (b.context <= 0) {
        if (error) *error = "this browser offers no WebGL 2 context";
        return false;
    }
    emscripten_webgl_make_context_current(b.context);
    std::string why;
    renderer_ = std::make_unique<Renderer>(runtime_, app_, &why);
    if (!renderer_->ok()) {
        if (error) *error = why;
        return false;
    }
    b.UpdateDrawableSize();
    if (!b.Listen()) {
        if (error) *error = "the page's events could not be connected";
        return false;
    }
    b.turned = lf_page_turned() != 0;
    b.UpdateCovered();
    runtime_.log().Info("WebGL 2: " + renderer_->deviceName());
    b.lastNow = emscripten_get_now();
    runtime_.haptics().SetDevice(&b);
    return true;
}

WindowSystem::~WindowSystem() {
    if (runtime_.haptics().device() == backend_.get()) runtime_.haptics().SetDevice(nullptr);
    emscripten_cancel_main_loop();
    emscripten_html5_remove_all_event_listeners();
    runtime_.SetGraphics(nullptr);
    renderer_.reset();
    if (backend_->context > 0) emscripten_webgl_destroy_context(backend_->context);
}

bool WindowSystem::Backend::Listen() {
    const char* win = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    const char* doc = EMSCRIPTEN_EVENT_TARGET_DOCUMENT;
    bool ok = true;
    auto check = [&ok](EMSCRIPTEN_RESULT r) { ok = ok && r == EMSCRIPTEN_RESULT_SUCCESS; };
    check(emscripten_set_resize_callback(win, this, false, OnResize));
    check(emscripten_set_keydown_callback(win, this, false, OnKey));
    check(emscripten_set_keyup_callback(win, this, false, OnKey));
    // A press starts on the canvas; its moves and its release may happen anywhere.
    check(emscripten_set_mousedown_callback(kCanvas, this, false, OnMouse));
    check(emscripten_set_mousemove_callback(doc, this, false, OnMouse));
    check(emscripten_set_mouseup_callback(doc, this, false, OnMouse));
    // Touches stay with the element they started on.
    check(emscripten_set_touchstart_callback(kCanvas, this, false, OnTouch));
    check(emscripten_set_touchmove_callback(kCanvas, this, false, OnTouch));
    check(emscripten_set_touchend_callback(kCanvas, this, false, OnTouch));
    check(emscripten_set_touchcancel_callback(kCanvas, this, false, OnTouch));
    check(emscripten_set_blur_callback(win, this, false, OnBlur));
    check(emscripten_set_visibilitychange_callback(this, false, OnVisibility));
    check(emscripten_set_webglcontextlost_callback(kCanvas, this, false, OnContextLost));
    // Gamepads are read each frame (PollGamepads); a browser without them has none.
    return ok;
}

void WindowSystem::Backend::UpdateDrawableSize() {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
    quality = owner.app_ ? std::clamp(owner.app_->qualityLevel(), 0, 2) : 2;
    const double screen = std::max(emscripten_get_device_pixel_ratio(), 0.25);
    const double cap = kMaxPixelRatio[quality];
    const double ratio = cap > 0 ? std::min(screen, cap) : screen;
    const int w = std::max(1, static_cast<int>(std::lround(cssW * ratio)));
    const int h = std::max(1, static_cast<int>(std::lround(cssH * ratio)));
    emscripten_set_canvas_element_size(kCanvas, w, h);
    double area[6] = {};
    lf_safe_area(area);
    canvasLeft = area[4];
    canvasTop = area[5];
    const auto px = [ratio](double css) { return static_cast<float>(std::round(css * ratio)); };
    safeArea = {px(area[0]), px(area[1]), px(area[2]), px(area[3])};
    const float scaleX = cssW > 0 ? static_cast<float>(w / cssW) : 1.0f;
    const float scaleY = cssH > 0 ? static_cast<float>(h / cssH) : 1.0f;
    const bool changed = w != owner.drawableW_ || h != owner.drawableH_ || !(safeArea == reported);
    owner.SetDrawableSize(w, h, scaleX, scaleY);
    if (owner.ui_) owner.ui_->SetSafeArea(safeArea);
    if (!changed) return;
    reported = safeArea;
    const auto whole = [](float v) { return std::to_string(static_cast<int>(v)); };
    owner.runtime_.log().Info("canvas " + std::to_string(w) + "x" + std::to_string(h) +
                              " pixels at " + std::to_string(ratio) +
                              " per CSS pixel (the screen " + std::to_string(screen) +
                              "), safe area " + whole(safeArea.top) + "," + whole(safeArea.bottom) +
                              "," + whole(safeArea.left) + "," + whole(safeArea.right));
}

// A phone turned sideways or upright resizes the page too.
EM_BOOL WindowSystem::Backend::OnResize(int, const EmscriptenUiEvent*, void* self) {
    auto& b = *static_cast<Backend*>(self);
    b.UpdateDrawableSize();
    b.turned = lf_page_turned() != 0;
    b.UpdateCovered();
    return EM_FALSE;
}

void WindowSystem::Backend::UpdateCovered() {
    const bool covered = hidden || turned;
    if (covered == owner.background_) return;
    owner.background_ = covered;
    if (covered) LetGo();
    owner.runtime_.inputDelivery().Background(covered);
    owner.runtime_.SetFramesStopped(covered);
    owner.runtime_.log().Info(covered ? (hidden ? "the page is hidden: the game waits"
                                                : "the phone is held sideways: the game waits")
                                      : "the page is back: the game goes on");
}

EM_BOOL WindowSystem::Backend::OnKey(int type, const EmscriptenKeyboardEvent* e, void* self) {
    auto& b = *static_cast<Backend*>(self);
    const KeyCode code = MapKey(e->code);
    if (code == KeyCodes::None) return EM_FALSE;
    const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
    Input& input = b.owner.runtime_.input();
    if (!e->repeat) {
        b.owner.runtime_.inputDelivery().Key(code, down);
        b.heldKeys[code] = down;
    }
    // The browser keeps its own shortcuts; the game takes the keys it plays with, and those
    // that would scroll the page.
    if (e->ctrlKey || e->metaKey || e->altKey) return EM_FALSE;
    if (Scrolls(code) || code == KeyCodes::Escape) return EM_TRUE;
    for (int k = 0; k < static_cast<int>(Key::Count); ++k)
        for (KeyCode bound : input.binding(static_cast<Key>(k)).keys)
            if (bound == code) return EM_TRUE;
    return EM_FALSE;
}

void WindowSystem::Backend::PushMouse(PointerInput::Phase phase, long clientX, long clientY) {
    PointerInput p;
    p.id = 0;
    p.phase = phase;
    p.position = {static_cast<float>(clientX - canvasLeft) * owner.pointScaleX_,
                  static_cast<float>(clientY - canvasTop) * owner.pointScaleY_};
    owner.runtime_.inputDelivery().Pointer(p);
}

EM_BOOL WindowSystem::Backend::OnMouse(int type, const EmscriptenMouseEvent* e, void* self) {
    auto& b = *static_cast<Backend*>(self);
    WindowSystem& w = b.owner;
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
        if (e->button != 0) return EM_FALSE;
        w.mouseDown_ = true;
        b.PushMouse(PointerInput::Phase::Down, e->clientX, e->clientY);
        return EM_TRUE;
    }
    if (!w.mouseDown_) return EM_FALSE;
    if (type == EMSCRIPTEN_EVENT_MOUSEUP) {
        if (e->button != 0) return EM_FALSE;
        w.mouseDown_ = false;
        b.PushMouse(PointerInput::Phase::Up, e->clientX, e->clientY);
    } else {
        b.PushMouse(PointerInput::Phase::Move, e->clientX, e->clientY);
    }
    return EM_FALSE;
}

void WindowSystem::Backend::PushTouches(int type, const EmscriptenTouchEvent& e) {
    const bool start = type == EMSCRIPTEN_EVENT_TOUCHSTART;
    const bool end = type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL;
    for (int i = 0; i < e.numTouches; ++i) {
        const EmscriptenTouchPoint& t = e.touches[i];
        if (!t.isChanged) continue;
        int slot = owner.FingerSlot(t.identifier, start);
        if (slot < 0) continue;
        PointerInput p;
        p.id = slot + 1;  // the mouse is pointer 0
        p.phase = start ? PointerInput::Phase::Down
                  : end ? PointerInput::Phase::Up
                        : PointerInput::Phase::Move;
        p.position = {static_cast<float>(t.targetX) * owner.pointScaleX_,
                      static_cast<float>(t.targetY) * owner.pointScaleY_};
        owner.runtime_.inputDelivery().Pointer(p);
        if (end) owner.ReleaseFinger(slot);
    }
}

EM_BOOL WindowSystem::Backend::OnTouch(int type, const EmscriptenTouchEvent* e, void* self) {
    static_cast<Backend*>(self)->PushTouches(type, *e);
    return EM_TRUE;  // no scrolling, zooming or mouse events made up from the touches
}

// Releases that happen while another window has the focus never reach the page.
void WindowSystem::Backend::LetGo() {
    InputDelivery& input = owner.runtime_.inputDelivery();
    for (int k = 0; k < KeyCodes::Count; ++k) {
        if (heldKeys[k]) input.Key(static_cast<KeyCode>(k), false);
        heldKeys[k] = false;
    }
    if (owner.mouseDown_) {
        owner.mouseDown_ = false;
        input.Pointer({0, PointerInput::Phase::Up, {-1, -1}});
    }
    for (int slot = 0; slot < kFingers; ++slot) {
        if (!owner.fingerUsed_[slot]) continue;
        input.Pointer({slot + 1, PointerInput::Phase::Up, {-1, -1}});
        owner.ReleaseFinger(slot);
    }
}

EM_BOOL WindowSystem::Backend::OnBlur(int, const EmscriptenFocusEvent*, void* self) {
    static_cast<Backend*>(self)->LetGo();
    return EM_FALSE;
}

EM_BOOL WindowSystem::Backend::OnVisibility(int, const EmscriptenVisibilityChangeEvent* e,
                                            void* self) {
    auto& b = *static_cast<Backend*>(self);
    b.hidden = e->hidden != 0;
    b.UpdateCovered();
    return EM_FALSE;
}

EM_BOOL WindowSystem::Backend::OnContextLost(int, const void*, void* self) {
    auto& b = *static_cast<Backend*>(self);
    b.contextLost = true;
    b.owner.minimised_ = true;  // nothing can be drawn any more
    b.owner.runtime_.log().Error("the WebGL context was lost; reload the page to go on");
    lf_context_lost();
    return EM_FALSE;
}

void WindowSystem::Backend::PollGamepads() {
    float lx = 0, ly = 0, rx = 0, ry = 0;
    bool held[static_cast<int>(PadButton::Count)] = {};
    InputDelivery& input = owner.runtime_.inputDelivery();
    if (emscripten_sample_gamepad_data() == EMSCRIPTEN_RESULT_SUCCESS) {
        const int pads = std::min(emscripten_get_num_gamepads(), kGamepads);
        for (int i = 0; i < pads; ++i) {
            EmscriptenGamepadEvent g;
            if (emscripten_get_gamepad_status(i, &g) != EMSCRIPTEN_RESULT_SUCCESS || !g.connected ||
                std::strcmp(g.mapping, "standard") != 0 || g.numAxes < 4 || g.numButtons < 16)
                continue;
            const int buttons = std::min<int>(g.numButtons, std::size(kStandardButtons));
            for (int k = 0; k < buttons; ++k)
                if (g.digitalButton[k]) held[static_cast<int>(kStandardButtons[k])] = true;
            float sx = StickAxis(g.axis[0]);
            float sy = -StickAxis(g.axis[1]);  // the browser's y grows downwards
            if (std::fabs(sx) > std::fabs(lx)) lx = sx;
            if (std::fabs(sy) > std::fabs(ly)) ly = sy;
            float ax = StickAxis(g.axis[2]);
            float ay = -StickAxis(g.axis[3]);
            if (std::fabs(ax) > std::fabs(rx)) rx = ax;
            if (std::fabs(ay) > std::fabs(ry)) ry = ay;
        }
    }
    input.Sticks({lx, ly}, {rx, ry});
    for (int k = 1; k < static_cast<int>(PadButton::Count); ++k) {
        if (held[k] == padHeld[k]) continue;
        padHeld[k] = held[k];
        input.Button(static_cast<PadButton>(k), held[k]);
    }
}

void WindowSystem::BeginFrame(float) {
    const bool first = !uiLooked_;
    ConnectUi();
    if (first && ui_) ui_->SetSafeArea(backend_->safeArea);
    // The settings screen may have changed the quality level, and with it the pixels paid for.
    if (app_ && std::clamp(app_->qualityLevel(), 0, 2) != backend_->quality)
        backend_->UpdateDrawableSize();
    // The page's events arrived between frames, straight into Input.
    backend_->PollGamepads();
}

// The page cannot block: a paused game skips its animation frames instead (Run's loop).
void WindowSystem::WaitWhilePaused() {}

double WindowSystem::FrameDelta() {
    const double now = emscripten_get_now();
    const double dt = (now - backend_->lastNow) / 1000.0;
    backend_->lastNow = now;
    return std::clamp(dt, 0.0, 0.25);
}

void WindowSystem::Backend::Frame(void* self) {
    auto& b = *static_cast<Backend*>(self);
    WindowSystem& w = b.owner;
    if (w.Done()) {
        emscripten_cancel_main_loop();
        if (!b.finishedCalled && b.finished) {
            b.finishedCalled = true;
            b.finished();
        }
        return;
    }
    if (w.paused()) {
        // The time spent away is not game time: the next frame starts from here.
        b.lastNow = emscripten_get_now();
        return;
    }
    w.Step();
}

void WindowSystem::Run(std::uint64_t maxFrames, double fixedDelta, std::function<void()> finished,
                       std::function<double()> nextDelta) {
    maxFrames_ = maxFrames;
    frames_ = 0;
    fixedDelta_ = fixedDelta;
    nextDelta_ = std::move(nextDelta);
    backend_->finished = std::move(finished);
    backend_->finishedCalled = false;
    FrameDelta();
    // One frame per animation frame of the page; Run returns at once.
    emscripten_set_main_loop_arg(&Backend::Frame, backend_.get(), 0, EM_FALSE);
}

void WindowSystem::Render() {
    // The browser shows the canvas when the animation frame returns.
    if (!backend_->contextLost) renderer_->Render(true);
}

}  // namespace lf
