#pragma once
// The interface toolkit as game code sees it: a canvas scaled from a portrait reference
// resolution, rectangles anchored to their parents, the widgets (text, image, button, hold
// button, slider, toggle, dropdown, touch stick) and the pointer events they answer.
//
// Coordinates. Canvas units are the reference resolution's units (a 1080 x 1920 layout fills
// a 1080 x 1920 canvas). The canvas's origin is its bottom-left corner and +y points up, so
// anchors (0, 0) are the bottom-left and (1, 1) the top-right of the parent, as in the usual
// interface editors. Pixels are the drawable's pixels with the origin top-left and +y down,
// as the window and the renderer count them.
//
// Layout runs every frame (before pointer events and again before drawing), so game code just
// changes anchors, positions, sizes and scales; Ui::UpdateLayout() recomputes at once when a
// rectangle is needed right after a change.
//
// Panels are plain objects with an Image, shown and hidden with SetActive. Objects under a
// canvas without a RectTransform fill their parent.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/fixed_text.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/render.h"  // Texture, and TextAnchor shared with world text
#include "platform/text_format.h"

namespace lf {

class Canvas;
class Dropdown;
class Graphic;
class RectTransform;
class UiDrawList;
struct UiDrawContext;
class UiSystem;

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 min() const { return {x, y}; }
    constexpr Vector2 max() const { return {x + width, y + height}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges included, so a finger on the border of a button still counts.
    constexpr bool Contains(Vector2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    constexpr bool operator==(const Rect&) const = default;
    static constexpr Rect MinMax(float x0, float y0, float x1, float y1) {
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

// Parts of the screen that a notch, rounded corners or a home bar cover, in pixels.
struct SafeAreaInsets {
    float top = 0, bottom = 0, left = 0, right = 0;
    constexpr bool operator==(const SafeAreaInsets&) const = default;
};

// What a widget learns about the pointer that acts on it.
struct PointerEventData {
    int pointerId = 0;                   // the mouse is 0; each finger has its own id
    Vector2 position;                    // canvas units (origin bottom-left, +y up)
    Vector2 pixelPosition;               // drawable pixels (origin top-left, +y down)
    Vector2 delta;                       // canvas units since this pointer's last event
    Vector2 pressPosition;               // canvas units, where the pointer went down
    Vector2 pressPixelPosition;          // pixels, where the pointer went down
    GameObject* pointerPress = nullptr;  // the object that took the press (and the pointer)
    GameObject* pointerCurrentRaycast = nullptr;  // top-most raycast target under the pointer
    bool dragging = false;                        // the pointer has moved since it went down
};

// A list of actions a widget runs (a button's click, a slider's new value). Listeners added
// or removed while the event runs take effect after it.
template <class... Args>
class UiEvent {
  public:
    using Listener = std::function<void(Args...)>;

    void AddListener(Listener listener) {
        if (depth_ > 0)
            pending_.push_back(std::move(listener));
        else
            listeners_.push_back(std::move(listener));
    }
    void RemoveAllListeners() {
        if (depth_ > 0) {
            clearAfter_ = true;
            pending_.clear();
        } else {
            listeners_.clear();
        }
    }
    std::size_t listenerCount() const { return listeners_.size() + pending_.size(); }
    void Invoke(Args... args) {
        ++depth_;
        std::size_t n = listeners_.size();
        for (std::size_t i = 0; i < n; ++i)
            if (listeners_[i]) listeners_[i](args...);
        if (--depth_ == 0) Settle();
    }

  private:
    void Settle() {
        if (clearAfter_) listeners_.clear();
        clearAfter_ = false;
        for (auto& l : pending_) listeners_.push_back(std::move(l));
        pending_.clear();
    }
    std::vector<Listener> listeners_;
    std::vector<Listener> pending_;
    int depth_ = 0;
    bool clearAfter_ = false;
};

// The interface service (Engine::ui()): the screen the interface lays out for, hit testing and
// which pointer is held where. The engine's interface system implements it.
class Ui {
  public:
    static constexpr int kMaxPointers = 16;

    virtual ~Ui() = default;

    // Drawable size in pixels. The window sets it every frame; a headless run keeps 540 x 960
    // unless the app sets another.
    virtual Vector2 screenSize() const = 0;
    virtual void SetScreenSize(Vector2 pixels) = 0;
    // Notch and rounded-corner insets in pixels. Insets that would leave less than half the
    // screen are scaled down.
    virtual SafeAreaInsets safeArea() const = 0;
    virtual void SetSafeArea(SafeAreaInsets insets) = 0;
    // The part of the screen clear of the insets, in pixels.
    virtual Rect safeRect() const = 0;
    // Pixels per canvas unit of a canvas with the default reference resolution.
    virtual float scaleFactor() const = 0;
    // How much larger than their fontSize texts are drawn, where their rectangles leave room
    // (the player's text size: 1, 1.25, 1.5).
    virtual float textScale() const = 0;
    virtual void SetTextScale(float scale) = 0;

    // The top-most active raycast target under a pixel, or null.
    virtual GameObject* RaycastTop(Vector2 pixel) = 0;
    // The pointer went down on the interface (a widget or any raycast target) and is still
    // held, so game code should not treat it as a touch on the world.
    virtual bool IsPointerOverUi(int pointerId) const = 0;
    // The object that holds a pointer (the one it went down on), or null.
    virtual GameObject* pointerPress(int pointerId) const = 0;
    virtual int heldPointerCount() const = 0;

    // Recomputes every rectangle now.
    virtual void UpdateLayout() = 0;

    // ---- used by the widgets ----
    virtual void RegisterCanvas(Canvas& canvas) = 0;
    virtual void UnregisterCanvas(Canvas& canvas) = 0;
    // One dropdown list is open at a time; it takes every press until it closes.
    virtual void OpenPopup(Dropdown& dropdown) = 0;
    virtual void ClosePopup(Dropdown& dropdown) = 0;
};

// ============================================================================ layout

// A rectangle laid out inside its parent's rectangle. The anchors are fractions of the parent
// (equal anchors pin a point, different anchors stretch); anchoredPosition is the pivot's
// offset from the anchor point and lives in the object's Transform local position (x, y), as
// the scale lives in its local scale, so code that moves or pulses a rectangle through the
// Transform and code that uses these accessors agree. Rotation is not applied.
namespace detail {
// Where the interface last laid a rectangle and a canvas out. Each lends its part to the
// interface (beside its handle slot) when it is made; only the interface writes it.
struct RectLayout {
    Rect rect;
    Rect canvasRect;
    Rect pixelRect;
    Vector2 pixelsPerUnit{1, 1};
    bool laidOut = false;
};
struct CanvasLayout {
    float scaleFactor = 1;
    Vector2 size;
    Rect safeRect;
};
}  // namespace detail

class RectTransform : public Component {
  public:
    RectTransform();

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100, 100};  // size beyond the anchors' span, canvas units
    // Only for direct children of a canvas: the rectangle itself reaches under the notch and
    // the rounded corners (a backdrop, a dimmer), while its children still lay out in the part
    // clear of them.
    bool ignoreSafeArea = false;

    Vector2 anchoredPosition() const;
    void setAnchoredPosition(Vector2 p);
    Vector3 localScale() const { return transform().localScale(); }
    void setLocalScale(Vector3 s) { transform().setLocalScale(s); }
    // Edges relative to the anchors: lower-left and upper-right corners.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void setOffsetMin(Vector2 v);
    void setOffsetMax(Vector2 v);

    // Shorthands for building layouts.
    // Pins the rectangle at an anchor point of the parent, pivot on that point.
    void Pin(Vector2 anchor, Vector2 position, Vector2 size);
    // Stretches across the parent with margins from its edges (canvas units).
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

    // ---- the last layout ----
    // Own size and position relative to the pivot, before scaling (x = -pivot.x * width).
    Rect rect() const { return layout_.rect; }
    // On the canvas after every scale: canvas units, origin bottom-left.
    Rect canvasRect() const { return layout_.canvasRect; }
    // In drawable pixels, origin top-left.
    Rect pixelRect() const { return layout_.pixelRect; }
    // Pixels per local unit along x and y (canvas scale times every scale above).
    Vector2 pixelsPerUnit() const { return layout_.pixelsPerUnit; }
    // False until the interface has laid it out (it is under an active canvas).
    bool laidOut() const { return layout_.laidOut; }

  private:
    detail::RectLayout layout_;
};

enum class ScreenMatchMode : std::uint8_t {
    // The reference resolution fits both ways: scale = min(width / ref.x, height / ref.y).
    // A layout made for 1080 x 1920 then always fits; tall phones get extra height, tablets
    // and landscape windows extra width.
    Expand,
    // Blend of matching the width (0) and the height (1), averaged in log space.
    MatchWidthOrHeight,
};

// The root of a tree of interface objects, drawn over the 3D picture. Canvases draw in
// ascending sortingOrder (then creation order); a higher order is on top and takes presses
// first. A canvas inside another canvas is laid out as a plain rectangle of the outer one.
class Canvas : public Component {
  public:
    Canvas();
    Vector2 referenceResolution{1080, 1920};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;
    // Children lay out inside the part of the screen clear of the safe-area insets.
    bool applySafeArea = true;

    // Pixels per canvas unit, and the canvas's size in canvas units, from the last layout.
    float scaleFactor() const { return layout_.scaleFactor; }
    Vector2 size() const { return layout_.size; }
    // The part clear of the insets, canvas units.
    Rect safeRect() const { return layout_.safeRect; }

    static float ScaleFor(Vector2 screenPixels, Vector2 reference, ScreenMatchMode mode,
                          float match);

    void OnEnable() override;
    void OnDisable() override;

  private:
    detail::CanvasLayout layout_;
};

// ============================================================================ graphics

// How a selectable widget looks right now; the graphic draws accordingly.
enum class SelectionState : std::uint8_t { Normal, Pressed, Disabled };

// Something drawn in its rectangle. A bare Graphic draws nothing but still takes presses: an
// invisible touch area.
class Graphic : public Component {
  public:
    Color color = Color::white();
    // Takes presses; off for decoration that should let them through.
    bool raycastTarget = true;

    Color32 color32() const { return Color32::FromColor(color); }
    void setColor32(Color32 c) { color = c.ToColor(); }

    // The colour drawn: color times the tint of the widget it belongs to.
    Color drawColor() const;
    // The tint and the state the graphic's widget gives it (white and Normal when none).
    Color tint() const { return tint_; }
    SelectionState selectionState() const { return state_; }

    // Appends this graphic's commands (engine side).
    virtual void Draw(UiDrawList& list, const UiDrawContext& ctx) const;

  private:
    friend class Selectable;
    Color tint_ = Color::white();
    SelectionState state_ = SelectionState::Normal;
};

// One line of a laid-out text: its bytes and its width in pixels.
struct TextLine {
    std::uint32_t begin = 0, end = 0;
    float width = 0;
};

// How a text came out the last time it was drawn, in pixels.
struct TextFit {
    float size = 0;  // the size drawn: its fontSize, larger by the text size setting, or
                     // smaller to fit
    int lines = 0;
    float width = 0, height = 0;  // the block of its lines
    bool fits = true;             // inside its rectangle, no word broken, no smaller than its
                                  // floor
    bool brokeWord = false;
};

// A text in its rectangle. What does not fit wraps at spaces (when `wrap` is on), then shrinks,
// down to minScale of its fontSize; the interface's text size setting makes it larger where
// there is room. A phrase from the catalogue (SetPhrase) shows in the player's language and
// follows a change of language; setText shows text as it is.
class Text : public Graphic {
  public:
    // Room for a few lines from the start, so that the first layout in play allocates nothing.
    Text() {
        raycastTarget = false;
        lines_.reserve(4);
    }

    static constexpr float kMinScale = 0.6f;

    std::string text;
    float fontSize = 48;  // canvas units
    float minScale = kMinScale;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
    bool wrap = false;
    // An outline keeps the text readable over the road.
    Color outlineColor{0, 0, 0, 0.85f};
    float outlineWidth = 0;  // canvas units; 0 draws none

    // Shows text as it is, and forgets the phrase shown before.
    void setText(std::string_view s) {
        phrase_.clear();
        text.assign(s.data(), s.size());
    }
    // Shows a phrase of the catalogue (its English words) with its placeholders filled from
    // args, and keeps showing it in the player's language.
    void SetPhrase(std::string_view english, std::initializer_list<TextArg> args = {}) {
        SetPhraseIn({}, english, args);
    }
    // The same for a phrase whose words need a context to be translated ("GAME" the tab).
    void SetPhraseIn(std::string_view context, std::string_view english,
                     std::initializer_list<TextArg> args = {});
    // A phrase led by a number, in the form the language takes for n; {0} is n.
    void SetPlural(std::string_view one, std::string_view many, long long n,
                   std::initializer_list<TextArg> more = {});
    std::string_view phrase() const { return phrase_; }
    // Looks the phrase up again after a change of language (OnEnable and the interface do).
    void RefreshPhrase();
    // Room for text of this many bytes, made now (when a screen is built) rather than when a
    // longer text first shows in play.
    void Reserve(std::size_t bytes) {
        text.reserve(bytes);
        phrase_.reserve(bytes);
    }

    // The last layout, and its lines (bytes of `text`).
    const TextFit& lastFit() const { return fit_; }
    std::span<const TextLine> lastLines() const { return lines_; }

    void OnEnable() override { RefreshPhrase(); }
    void Draw(UiDrawList& list, const UiDrawContext& ctx) const override;

  private:
    void ShowPhrase();

    // The values of the placeholders, kept in place: showing a phrase in play allocates nothing.
    static constexpr std::size_t kMaxArgs = 4;
    void KeepArgs(std::initializer_list<TextArg> args);

    std::string phrase_;  // empty: text is shown as set
    std::string plural_;
    std::string context_;
    long long count_ = 0;
    std::array<FixedText<63>, kMaxArgs> args_;
    std::size_t argCount_ = 0;
    std::uint32_t generation_ = 0;
    // The layout is kept while what it depends on stays the same.
    mutable std::vector<TextLine> lines_;
    mutable TextFit fit_;
    mutable std::uint64_t layoutKey_ = 0;
};

enum class ImageShape : std::uint8_t {
    Rectangle,  // with cornerRadius for rounded corners
    Circle,     // the largest circle in the rectangle
    ArrowUp,
    ArrowDown,
    ArrowLeft,
    ArrowRight,  // a filled triangle pointing that way
};

class Image : public Graphic {
  public:
    ImageShape shape = ImageShape::Rectangle;
    float cornerRadius = 0;  // canvas units
    // A darker strip along the bottom edge that makes a button look raised; the face sinks
    // onto it while pressed. Canvas units; 0 for a flat image.
    float bottomEdge = 0;
    float edgeDarken = 0.7f;  // brightness of the strip relative to the face
    Color outlineColor = Color::clear();
    float outlineWidth = 0;  // canvas units
    const Texture* texture = nullptr;
    Vector2 uv0{0, 0}, uv1{1, 1};

    void Draw(UiDrawList& list, const UiDrawContext& ctx) const override;
};

// ============================================================================ widgets

// Base of the widgets the player presses: the interactable flag, the press state and the
// colour tint of the target graphic (the Graphic on the same object unless set).
class Selectable : public Component {
  public:
    struct ColorBlock {
        Color normalColor = Color::white();
        Color pressedColor{0.78f, 0.78f, 0.78f, 1};
        Color disabledColor{0.6f, 0.6f, 0.6f, 0.55f};
    };
    Ref<Graphic> targetGraphic;
    ColorBlock colors;

    bool interactable() const { return interactable_; }
    void setInteractable(bool on);
    // A pointer that went down on this widget is still held (and the widget is interactable).
    bool pressed() const { return pressCount_ > 0 && interactable_; }
    SelectionState currentState() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

  protected:
    void RefreshLook();

  private:
    int pressCount_ = 0;
    bool interactable_ = true;
};

class Button : public Selectable {
  public:
    UiEvent<> onClick;
    // Runs onClick when the press ends over the button it began on.
    void OnPointerClick(const PointerEventData& e) override;
};

// Held while a finger is down on it: the on-screen steering arrows.
class HoldButton : public Selectable {
  public:
    UiEvent<> onPress;    // the first finger went down
    UiEvent<> onRelease;  // the last finger came up (or the button was hidden)
    bool held() const { return pressed(); }

    void OnDisable() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

  private:
    bool wasHeld_ = false;
};

enum class SliderDirection : std::uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value between minValue and maxValue. The fill rectangle's anchors span the value's share
// of its parent and the handle's anchors sit on it; both are optional, and the handle can be
// shown and hidden with its object. Dragging sets the value unless not interactable: then it
// is a readout (a health or progress bar) and keeps its normal look.
class Slider : public Selectable {
  public:
    Slider() { colors.disabledColor = colors.normalColor; }

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    UiEvent<float> onValueChanged;  // runs when the value changes

    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    void setMinValue(float v);
    void setMaxValue(float v);
    bool wholeNumbers() const { return wholeNumbers_; }
    void setWholeNumbers(bool on);
    float value() const { return value_; }
    // Clamped to the range (and rounded for whole numbers); onValueChanged runs on a change.
    void setValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    // 0 at minValue, 1 at maxValue (0 when the range is empty).
    float normalizedValue() const;
    void setNormalizedValue(float n);

    void OnEnable() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;

  private:
    void Set(float v, bool notify);
    float Clamped(float v) const;
    void UpdateVisuals();
    void SetFromPointer(const PointerEventData& e);
    bool vertical() const;
    bool reversed() const;

    float minValue_ = 0;
    float maxValue_ = 1;
    float value_ = 0;
    bool wholeNumbers_ = false;
};

// On or off; a click flips it. The checkmark graphic (its object, with what is under it) is
// shown while on.
class Toggle : public Selectable {
  public:
    Ref<Graphic> graphic;
    UiEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void setIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }

    void OnEnable() override;
    void OnPointerClick(const PointerEventData& e) override;

  private:
    void Set(bool on, bool notify);
    void UpdateGraphic();
    bool isOn_ = false;
};

// One choice from a list of options. A click opens the list over everything else; a press on
// an entry chooses it, a press anywhere else closes the list.
class Dropdown : public Selectable {
  public:
    Dropdown();
    std::vector<std::string> options;
    // The options are phrases of the catalogue (in this context), shown in the player's
    // language; off, they show as they are (names, numbers).
    bool optionsArePhrases = false;
    std::string phraseContext;
    Ref<Text> captionText;  // shows the chosen option
    UiEvent<int> onValueChanged;

    // The open list's look. Entry height and font size are canvas units; an entry height of 0
    // uses the dropdown's own height.
    float itemHeight = 0;
    float itemFontSize = 44;
    float listCornerRadius = 24;
    Color listColor{0.97f, 0.97f, 0.98f, 1};
    Color itemTextColor{0.13f, 0.14f, 0.18f, 1};
    Color selectedColor{1.0f, 0.78f, 0.2f, 1};

    int value() const { return value_; }
    // Clamped to the options; onValueChanged runs on a change.
    void setValue(int v) { Set(v, true); }
    void SetValueWithoutNotify(int v) { Set(v, false); }
    void AddOptions(std::span<const std::string> more);
    void ClearOptions();
    // Writes the chosen option into captionText.
    void RefreshShownValue();
    // An option as the player reads it.
    std::string_view shownOption(int index) const;

    void Show();
    void Hide();
    bool expanded() const { return expanded_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerClick(const PointerEventData& e) override;

  private:
    void Set(int v, bool notify);
    int value_ = 0;
    bool expanded_ = false;  // lent to the interface, which closes a list that cannot show
};

// An on-screen stick for the thumb. While a finger holds it, it publishes the virtual axis
// axisName (x only): -1 at movementRange to the left of its centre, 1 as far to the right;
// on release the axis goes back to 0 and stops being held. It follows the finger that went
// down on it and ignores the others.
class TouchStick : public Component {
  public:
    std::string axisName = "Horizontal";
    float movementRange = 150;  // canvas units from the centre to full deflection
    Ref<RectTransform> handle;  // the knob, moved with the finger

    bool held() const { return pointerId_ >= 0; }
    float value() const { return value_; }

    void OnDisable() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

  private:
    void Follow(const PointerEventData& e);
    void Release();
    int pointerId_ = -1;
    float value_ = 0;
};

}  // namespace lf
