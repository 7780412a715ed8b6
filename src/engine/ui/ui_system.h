#pragma once
// The interface system: lays out every canvas, hit-tests and routes pointer events to the
// widgets, and builds the frame's draw list. It runs in every runtime, headless too, so the
// widgets behave the same in tests and on screen.
//
// Frame hooks: BeginFrame delivers this frame's pointer events from
// engine().input().pointerEvents() (subsystems that push them, the window above all, must be
// added before this one); LateFrame lays out and builds the draw list that the renderer draws
// in Render (headless runs build none). Each frame lays out once, in LateFrame, and again in
// BeginFrame only when the last layout may be stale or a press or release arrives.
//
// Pointer routing: a press goes to the top-most active raycast-target graphic under it
// (higher canvas sorting order first, then later siblings and deeper children), and from there
// to the nearest object up the hierarchy with an enabled component that handles pointer
// events. That object captures the pointer: it gets OnPointerDown, OnDrag on every move,
// OnPointerUp on release, and OnPointerClick when the release is over that same object. Each
// finger is captured on its own, so one thumb can steer while the other holds the stick.
//
// A tap counts only on a control that was on screen when the finger came down: an object that
// acts on taps (a button, a switch, a list: a component with OnPointerClick) takes a press only
// when it has been the one under that point in every frame drawn for the last kSettleSeconds.
// A control that appears, moves or is uncovered under a finger (the upgrade button that takes
// BUY's place, the PLAY button under a window just closed, a window that opens by itself) does
// not take that finger's press, so the second tap of a double tap cannot press what the first
// one brought up, and a player never presses what they had no time to see. A refused press
// goes to nothing (it still counts as over the interface). An open dropdown's list takes no
// press for the same time after it opens. Controls that are held and dragged (the aim stick,
// the steering arrows and halves, a slider) answer a finger at once: a thumb must steer the
// moment a run starts or resumes, and no tap on them does what a player could regret. What was
// drawn is kept as snapshots of the press targets, one for every frame that changed them.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/subsystem.h"
#include "engine/ui/ui_draw_list.h"
#include "platform/input.h"
#include "platform/ui.h"

namespace lf {

class FontMetrics;
class Runtime;

class UiSystem final : public Subsystem, public Ui {
  public:
    static constexpr Vector2 kHeadlessScreen{540, 960};
    // Longer than the gap of a quick double tap (300 ms), shorter than a player takes to see a
    // new control and reach for it.
    static constexpr float kSettleSeconds = 0.4f;

    explicit UiSystem(Runtime& runtime);
    // Adds a UiSystem to the runtime and makes it the runtime's interface service.
    static UiSystem& Install(Runtime& runtime);

    // ---- Subsystem ----
    void BeginFrame(float unscaledDelta) override;
    void LateFrame(float unscaledDelta) override;
    void SceneUnloading() override;

    // ---- Ui ----
    Vector2 screenSize() const override { return screen_; }
    void SetScreenSize(Vector2 pixels) override;
    SafeAreaInsets safeArea() const override { return insets_; }
    void SetSafeArea(SafeAreaInsets insets) override;
    Rect safeRect() const override;
    float scaleFactor() const override;
    float textScale() const override { return textScale_; }
    void SetTextScale(float scale) override;
    GameObject* RaycastTop(Vector2 pixel) override;
    bool IsPointerOverUi(int pointerId) const override;
    GameObject* pointerPress(int pointerId) const override;
    int heldPointerCount() const override;
    void UpdateLayout() override;
    void RegisterCanvas(Canvas& canvas) override;
    void UnregisterCanvas(Canvas& canvas) override;
    void OpenPopup(Dropdown& dropdown) override;
    void ClosePopup(Dropdown& dropdown) override;

    // The widths of the lettering texts are laid out with (rough ones until set).
    void SetFonts(std::shared_ptr<const FontMetrics> fonts);
    const FontMetrics& fonts() const { return *fonts_; }

    // ---- for the renderer and tests ----
    // Lays out and rebuilds the draw list now (LateFrame does it every frame).
    void BuildDrawList();
    const UiDrawList& drawList() const { return drawList_; }
    // The open dropdown's list in pixels (empty when none is open), and one entry's rectangle.
    Rect popupRect() const { return popup_ ? popupRect_ : Rect{}; }
    Rect popupItemRect(int index) const;
    // How the open list's entries came out when last drawn, one per option.
    std::span<const TextFit> popupFits() const { return popupFits_; }
    // Handles one pointer event at once (BeginFrame does this for the frame's events).
    void HandlePointer(const PointerInput& input);
    // Whether a finger coming down at the pixel now would reach the control under it: false
    // while that control is too new there (tests and the bot wait for it, as a player would).
    // True where nothing answers presses.
    bool TakesPress(Vector2 pixel);
    // How long a control must have been under a point to take a press there (kSettleSeconds;
    // tests of other rules set 0, which takes every press).
    void SetSettleTime(float seconds) { settle_ = seconds; }

  private:
    struct Map;  // local-to-canvas mapping of one rectangle
    struct Node {
        GameObject* object = nullptr;
        Graphic* graphic = nullptr;
        Rect pixel;
        Vector2 pixelsPerUnit{1, 1};
        int canvas = 0;  // index into roots_
    };
    struct Root {
        Canvas* canvas = nullptr;
        float scale = 1;
    };
    struct Capture {
        bool active = false;
        int id = 0;
        bool overUi = false;
        Ref<GameObject> target;
        Ref<Dropdown> popup;
        int popupItem = -1;
        float scale = 1;  // pixels per canvas unit of the canvas pressed on
        Vector2 pressPixel;
        Vector2 lastPixel;
        bool dragging = false;
    };
    enum class Event : std::uint8_t { Down, Up, Click, Drag };
    // A press target as drawn: the object that would take a press there (none for a graphic
    // that only blocks), and its rectangle.
    struct Seen {
        Ref<GameObject> handler;
        Rect pixel;
    };
    // The press targets of the frames drawn from `time` until the next snapshot's: a new one is
    // kept only when a frame's targets differ from the last one's.
    struct Snapshot {
        double time = -1;        // real seconds; -1: not taken yet
        std::vector<Seen> seen;  // back to front
    };
    // Enough for a change in every frame over kSettleSeconds at 300 frames a second (a button
    // that pulses changes its rectangle every frame).
    static constexpr int kSnapshots = 128;

    void SortCanvases();
    bool IsNested(const Canvas& canvas) const;
    void LayoutCanvas(Canvas& canvas, int rootIndex);
    void LayoutChildren(Transform& parent, Rect parentRect, const Map& parentMap, Rect safeLocal,
                        bool parentIsCanvas, int rootIndex);
    void LayoutPopup();
    void EnsureLayout();
    void FillDrawList();
    void RefreshPhrases();

    Capture* FindCapture(int id);
    const Capture* FindCapture(int id) const;
    Capture* FreeCapture();
    void PointerDown(const PointerInput& input);
    void PointerMove(const PointerInput& input);
    void PointerUp(const PointerInput& input);
    void PressPopup(Capture& capture, Vector2 pixel);
    void ReleasePopup(Capture& capture, Vector2 pixel);
    int RaycastNode(Vector2 pixel);
    GameObject* HandlerFor(GameObject* hit) const;
    // Whether the object has a component that acts on taps (the settle rule's concern).
    static bool TakesTaps(const GameObject& handler);
    PointerEventData MakeEvent(const Capture& capture, Vector2 pixel, GameObject* current) const;
    void Deliver(GameObject& target, Event event, const PointerEventData& data);
    void ReleaseAll();
    void TakeSnapshot();
    // Whether `handler` has been the press target under the pixel for settle_ seconds.
    bool WasThere(const GameObject* handler, Vector2 pixel) const;
    double Now() const;

    Vector2 PixelToCanvas(Vector2 pixel, float scale) const;

    Runtime& runtime_;
    Vector2 screen_ = kHeadlessScreen;
    SafeAreaInsets insets_;
    std::vector<Canvas*> canvases_;  // registered, enabled
    std::vector<Root> roots_;        // this layout's top-level canvases in draw order
    std::vector<Node> nodes_;        // draw order: back to front
    std::array<Capture, kMaxPointers> captures_{};
    Ref<Dropdown> popup_;
    Rect popupRect_;
    float popupItemHeight_ = 0;
    Vector2 popupPixelsPerUnit_{1, 1};
    bool layoutDirty_ = true;
    std::uint64_t layoutBurials_ = 0;  // the runtime's burials() at the last layout
    UiDrawList drawList_;
    std::shared_ptr<const FontMetrics> fonts_;
    float textScale_ = 1;
    std::uint32_t textsGeneration_ = 0;  // the catalogue's, when phrases were last looked up
    std::vector<TextLine> popupLines_;
    std::vector<TextFit> popupFits_;
    float settle_ = kSettleSeconds;
    std::vector<Snapshot> snapshots_;  // a ring of kSnapshots
    std::vector<Seen> scratch_;        // this frame's targets, before they are kept
    int newestSnapshot_ = 0;
    double popupOpenedAt_ = 0;
};

}  // namespace lf
