#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/object_records.h"
#include "engine/core/runtime.h"
#include "engine/core/runtime_access.h"
#include "engine/ui/font_metrics.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/ui_draw_context.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/texts.h"

namespace lf {

namespace {
// What a rectangle, a canvas and a list lent the interface when they were made.
detail::RectLayout& Layout(const RectTransform& r) {
    return *static_cast<detail::RectLayout*>(RecordOf(r).lent);
}
detail::CanvasLayout& Layout(const Canvas& c) {
    return *static_cast<detail::CanvasLayout*>(RecordOf(c).lent);
}
bool& Expanded(const Dropdown& d) {
    return *static_cast<bool*>(RecordOf(d).lent);
}
}  // namespace

namespace {

// Used only by scaleFactor(); each canvas is scaled from its own referenceResolution.
constexpr Vector2 kReference{1080, 1920};

Vector2 Mul(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}

Rect Intersect(Rect a, Rect b) {
    float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return Rect::MinMax(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

bool Finite(float v) {
    return std::isfinite(v);
}

// The object's first RectTransform and first Graphic, in one pass over its components.
void Parts(const GameObject& go, RectTransform*& rect, Graphic*& graphic) {
    rect = nullptr;
    graphic = nullptr;
    for (Component* c : go.components()) {
        // A component already waiting to be destroyed is passed over, so one added in its place is
        // found at once.
        if (RuntimeAccess::componentDestroyPending(*c)) continue;
        if (!rect)
            if (auto* r = dynamic_cast<RectTransform*>(c)) {
                rect = r;
                continue;
            }
        if (!graphic)
            if (auto* g = dynamic_cast<Graphic*>(c)) graphic = g;
    }
}

}  // namespace

// Maps a rectangle's local coordinates onto the canvas: canvas = offset + local * scale.
struct UiSystem::Map {
    Vector2 offset{0, 0};
    Vector2 scale{1, 1};
    Vector2 Apply(Vector2 p) const { return offset + Mul(p, scale); }
    // An axis scaled to zero has no inverse; it gives 0 so that no infinity or NaN enters the
    // layout.
    Vector2 Inverse(Vector2 p) const {
        return {scale.x != 0 ? (p.x - offset.x) / scale.x : 0.0f,
                scale.y != 0 ? (p.y - offset.y) / scale.y : 0.0f};
    }
};

UiSystem::UiSystem(Runtime& runtime) : runtime_(runtime), fonts_(FontMetrics::Rough()) {
    canvases_.reserve(16);
    roots_.reserve(16);
    nodes_.reserve(512);
    popupLines_.reserve(4);
    popupFits_.reserve(16);
    textsGeneration_ = runtime.texts().generation();
    snapshots_.resize(kSnapshots);
    for (Snapshot& s : snapshots_) s.seen.reserve(64);
    scratch_.reserve(64);
}

void UiSystem::SetFonts(std::shared_ptr<const FontMetrics> fonts) {
    if (fonts) fonts_ = std::move(fonts);
}

void UiSystem::SetTextScale(float scale) {
    textScale_ = std::clamp(scale, 0.5f, 3.0f);
}

// A change of language reaches the texts on screen here; hidden ones look again when shown.
void UiSystem::RefreshPhrases() {
    const std::uint32_t generation = runtime_.texts().generation();
    if (generation == textsGeneration_) return;
    textsGeneration_ = generation;
    for (const Node& n : nodes_)
        if (auto* t = dynamic_cast<Text*>(n.graphic)) t->RefreshPhrase();
}

UiSystem& UiSystem::Install(Runtime& runtime) {
    // The runtime takes ownership here; SetUi and the caller only borrow the system.
    UiSystem& ui = runtime.AddSubsystem(std::make_unique<UiSystem>(runtime));
    runtime.SetUi(&ui);
    return ui;
}

// ============================================================================ frame hooks

// One layout a frame, after LateUpdate: the picture shows it, and the next frame's pointer
// moves hit what was drawn. The frame lays out again first only when that layout may no longer
// hold (the screen or the canvases changed, objects it points at were freed) or a press or
// release wants the state after the last frame's end. Headless runs draw nothing and build no
// draw list.
void UiSystem::BeginFrame(float) {
    const auto events = runtime_.input().pointerEvents();
    bool fresh = layoutDirty_ || runtime_.burials() != layoutBurials_;
    for (const PointerInput& p : events) fresh |= p.phase != PointerInput::Phase::Move;
    if (fresh) UpdateLayout();
    // Handled in arrival order. A delivered event marks the layout dirty, so the next event's hit
    // test sees what the previous handler changed.
    for (const PointerInput& p : events) HandlePointer(p);
}

void UiSystem::LateFrame(float) {
    UpdateLayout();
    TakeSnapshot();
    if (!runtime_.headless()) FillDrawList();
}

double UiSystem::Now() const {
    return runtime_.time().realSeconds();
}

// What a press would find as this frame is drawn; kept, in the oldest snapshot's place, only
// when it differs from the newest one.
void UiSystem::TakeSnapshot() {
    scratch_.clear();
    for (const Node& n : nodes_) {
        if (!n.graphic || !n.graphic->raycastTarget) continue;
        if (!RuntimeAccess::receivesEvents(*n.graphic)) continue;
        scratch_.push_back({Ref<GameObject>(HandlerFor(n.object)), n.pixel});
    }
    const Snapshot& last = snapshots_[static_cast<std::size_t>(newestSnapshot_)];
    auto alike = [](const Seen& a, const Seen& b) {
        return a.handler.get() == b.handler.get() && a.pixel == b.pixel;
    };
    if (last.time >= 0 &&
        std::equal(scratch_.begin(), scratch_.end(), last.seen.begin(), last.seen.end(), alike))
        return;
    newestSnapshot_ = (newestSnapshot_ + 1) % kSnapshots;
    Snapshot& s = snapshots_[static_cast<std::size_t>(newestSnapshot_)];
    s.time = Now();
    s.seen.swap(scratch_);  // the oldest one's room becomes the next scratch
}

// The handler must be the one under the pixel in every snapshot from the newest back to the
// first one at least settle_ old: on screen there all along, not just at both ends (a window
// that opened and shut in between covered it). A runtime younger than that has seen nothing.
bool UiSystem::WasThere(const GameObject* handler, Vector2 pixel) const {
    if (settle_ <= 0) return true;
    const double then = Now() - settle_;
    for (int k = 0; k < kSnapshots; ++k) {
        const auto& s =
            snapshots_[static_cast<std::size_t>((newestSnapshot_ - k + kSnapshots) % kSnapshots)];
        if (s.time < 0) return false;
        const Seen* top = nullptr;
        for (auto it = s.seen.rbegin(); it != s.seen.rend() && !top; ++it)
            if (it->pixel.Contains(pixel)) top = &*it;
        if (!top || top->handler.get() != handler) return false;
        if (s.time <= then) return true;
    }
    return false;
}

bool UiSystem::TakesPress(Vector2 pixel) {
    if (popup_) return settle_ <= 0 || Now() - popupOpenedAt_ >= settle_;
    const int hit = RaycastNode(pixel);
    GameObject* handler =
        hit < 0 ? nullptr : HandlerFor(nodes_[static_cast<std::size_t>(hit)].object);
    return !handler || !TakesTaps(*handler) || WasThere(handler, pixel);
}

bool UiSystem::TakesTaps(const GameObject& handler) {
    for (Component* c : handler.components())
        if (RuntimeAccess::wants(*c, kCbPointerClick) && RuntimeAccess::receivesEvents(*c))
            return true;
    return false;
}

void UiSystem::SceneUnloading() {
    ReleaseAll();
}

void UiSystem::ReleaseAll() {
    for (Capture& c : captures_) c = Capture{};
    if (Dropdown* d = popup_.get()) Expanded(*d) = false;
    popup_.reset();
    layoutDirty_ = true;
}

// ============================================================================ screen

void UiSystem::SetScreenSize(Vector2 pixels) {
    // A minimised window reports 0 x 0: keep the last real size rather than divide by it.
    if (!(Finite(pixels.x) && Finite(pixels.y)) || pixels.x < 1 || pixels.y < 1) return;
    // Reporting the same size again costs no new layout.
    if (pixels == screen_) return;
    screen_ = pixels;
    layoutDirty_ = true;
}

void UiSystem::SetSafeArea(SafeAreaInsets in) {
    // Negative, infinite and NaN insets all count as no inset.
    auto clean = [](float v) { return Finite(v) && v > 0 ? v : 0.0f; };
    insets_ = {clean(in.top), clean(in.bottom), clean(in.left), clean(in.right)};
    layoutDirty_ = true;
}

Rect UiSystem::safeRect() const {
    // Fits a copy: insets_ keeps the requested values, so another screen size is fitted from them
    // afresh.
    SafeAreaInsets in = insets_;
    // A notch never takes more than half the screen, whatever a command line asked for.
    auto fit = [](float& a, float& b, float extent) {
        // Both sides shrink by the same factor. On a 1000 pixel extent, insets of 400 and 400 add
        // up to 800, over the 500 allowed; k = 0.625 makes them 250 each. The sum > 0 test keeps a
        // zero sum out of the division.
        float sum = a + b;
        if (sum > extent * 0.5f && sum > 0) {
            float k = extent * 0.5f / sum;
            a *= k;
            b *= k;
        }
    };
    fit(in.top, in.bottom, screen_.y);
    fit(in.left, in.right, screen_.x);
    return Rect::MinMax(in.left, in.top, screen_.x - in.right, screen_.y - in.bottom);
}

// The scale for presses that land on no canvas node; PointerDown replaces it with the canvas's own
// once a node is hit.
float UiSystem::scaleFactor() const {
    return Canvas::ScaleFor(screen_, kReference, ScreenMatchMode::Expand, 0.5f);
}

// Pixels count down from the top and canvas units up from the bottom, so y is flipped before
// scaling. On a 1920 pixel high screen at scale 2, pixel (100, 1820) becomes (50, 50).
Vector2 UiSystem::PixelToCanvas(Vector2 pixel, float scale) const {
    return {pixel.x / scale, (screen_.y - pixel.y) / scale};
}

// ============================================================================ canvases

void UiSystem::RegisterCanvas(Canvas& canvas) {
    // A canvas listed twice would be laid out, drawn and hit-tested twice.
    for (Canvas* c : canvases_)
        if (c == &canvas) return;
    canvases_.push_back(&canvas);
    layoutDirty_ = true;
}

void UiSystem::UnregisterCanvas(Canvas& canvas) {
    std::erase(canvases_, &canvas);
    // Nodes may point into the canvas's objects, which may be about to go.
    nodes_.clear();
    // Roots hold canvas pointers as well, so they go together with the nodes.
    roots_.clear();
    layoutDirty_ = true;
}

// A canvas under another active one is laid out as an ordinary child of it, so making it a root
// too would lay its objects out twice. A disabled outer canvas does not count, and the inner one
// then becomes a root.
bool UiSystem::IsNested(const Canvas& canvas) const {
    for (Transform* t = canvas.transform().parent(); t; t = t->parent())
        if (Canvas* outer = t->gameObject().GetComponent<Canvas>();
            outer && outer->isActiveAndEnabled())
            return true;
    return false;
}

// Top-level canvases in draw order: sorting order, then creation order. Insertion sort: a
// handful of canvases, already in order almost every frame, and no allocation.
void UiSystem::SortCanvases() {
    roots_.clear();
    for (Canvas* c : canvases_)
        if (RuntimeAccess::receivesEvents(*c) && !IsNested(*c)) roots_.push_back({c, 1.0f});
    auto before = [](const Root& a, const Root& b) {
        if (a.canvas->sortingOrder != b.canvas->sortingOrder)
            return a.canvas->sortingOrder < b.canvas->sortingOrder;
        // Serials break ties, so canvases with equal sortingOrder cannot swap places from one
        // layout to the next.
        return RuntimeAccess::serial(a.canvas->gameObject()) <
               RuntimeAccess::serial(b.canvas->gameObject());
    };
    for (std::size_t i = 1; i < roots_.size(); ++i)
        for (std::size_t j = i; j > 0 && before(roots_[j], roots_[j - 1]); --j)
            std::swap(roots_[j], roots_[j - 1]);
}

// ============================================================================ layout

// Also after objects were freed: the last layout may point at them (a hit test between frames,
// after the end of a frame buried what it destroyed).
void UiSystem::EnsureLayout() {
    if (layoutDirty_ || runtime_.burials() != layoutBurials_) UpdateLayout();
}

void UiSystem::UpdateLayout() {
    nodes_.clear();
    SortCanvases();
    for (std::size_t i = 0; i < roots_.size(); ++i)
        LayoutCanvas(*roots_[i].canvas, static_cast<int>(i));
    LayoutPopup();
    layoutDirty_ = false;
    layoutBurials_ = runtime_.burials();
    RefreshPhrases();
}

void UiSystem::LayoutCanvas(Canvas& canvas, int rootIndex) {
    float s = Canvas::ScaleFor(screen_, canvas.referenceResolution, canvas.screenMatchMode,
                               canvas.matchWidthOrHeight);
    roots_[static_cast<std::size_t>(rootIndex)].scale = s;
    Vector2 size = screen_ / s;
    Rect safePx = safeRect();
    Rect safe = Rect::MinMax(safePx.xMin() / s, (screen_.y - safePx.yMax()) / s, safePx.xMax() / s,
                             (screen_.y - safePx.yMin()) / s);
    Layout(canvas).scaleFactor = s;
    Layout(canvas).size = size;
    Layout(canvas).safeRect = safe;

    Rect full{0, 0, size.x, size.y};
    RectTransform* rt = nullptr;
    Graphic* graphic = nullptr;
    GameObject& go = canvas.gameObject();
    Parts(go, rt, graphic);
    if (rt) {
        Layout(*rt).rect = {-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y};
        Layout(*rt).canvasRect = full;
        Layout(*rt).pixelRect = {0, 0, screen_.x, screen_.y};
        Layout(*rt).pixelsPerUnit = {s, s};
        Layout(*rt).laidOut = true;
    }
    nodes_.push_back({&go, graphic, {0, 0, screen_.x, screen_.y}, {s, s}, rootIndex});

    Rect content = canvas.applySafeArea ? safe : full;
    LayoutChildren(go.transform(), content, Map{}, canvas.applySafeArea ? safe : full, true,
                   rootIndex);
}

// Lays out the children of `parent` inside parentRect (in the parent's local frame, which
// parentMap takes onto the canvas). Directly under a canvas, a child that ignores the safe
// area gets the whole screen and hands its children the part of it clear of the insets.
void UiSystem::LayoutChildren(Transform& parent, Rect parentRect, const Map& parentMap,
                              Rect safeCanvas, bool parentIsCanvas, int rootIndex) {
    float s = roots_[static_cast<std::size_t>(rootIndex)].scale;
    for (int i = 0; i < parent.childCount(); ++i) {
        GameObject& go = parent.GetChild(i).gameObject();
        if (!go.activeInHierarchy()) continue;
        RectTransform* rt = nullptr;
        Graphic* graphic = nullptr;
        Parts(go, rt, graphic);

        Rect within = parentRect;
        bool bleeds = parentIsCanvas && rt && rt->ignoreSafeArea;
        if (bleeds) within = {0, 0, screen_.x / s, screen_.y / s};

        Rect local = within;
        Map map = parentMap;
        if (rt) {
            Vector2 amin = within.min() + Mul(within.size(), rt->anchorMin);
            Vector2 amax = within.min() + Mul(within.size(), rt->anchorMax);
            Vector2 size = (amax - amin) + rt->sizeDelta;
            Vector2 pivotAt = amin + Mul(amax - amin, rt->pivot) + rt->anchoredPosition();
            Vector2 lo = pivotAt - Mul(size, rt->pivot);
            local = {lo.x, lo.y, size.x, size.y};
            // Scaling happens about the pivot: the pivot stays where the anchors put it.
            Vector3 ls = go.transform().localScale();
            Vector2 scale{ls.x, ls.y};
            map.offset = parentMap.Apply(pivotAt) - Mul(parentMap.scale, Mul(pivotAt, scale));
            map.scale = Mul(parentMap.scale, scale);
        }

        Vector2 c0 = map.Apply(local.min()), c1 = map.Apply(local.max());
        Rect onCanvas = Rect::MinMax(std::min(c0.x, c1.x), std::min(c0.y, c1.y),
                                     std::max(c0.x, c1.x), std::max(c0.y, c1.y));
        Rect pixel = Rect::MinMax(onCanvas.xMin() * s, screen_.y - onCanvas.yMax() * s,
                                  onCanvas.xMax() * s, screen_.y - onCanvas.yMin() * s);
        Vector2 ppu{std::fabs(map.scale.x) * s, std::fabs(map.scale.y) * s};
        if (rt) {
            Layout(*rt).rect = {-rt->pivot.x * local.width, -rt->pivot.y * local.height,
                                local.width, local.height};
            Layout(*rt).canvasRect = onCanvas;
            Layout(*rt).pixelRect = pixel;
            Layout(*rt).pixelsPerUnit = ppu;
            Layout(*rt).laidOut = true;
        }
        nodes_.push_back({&go, graphic, pixel, ppu, rootIndex});

        Rect inner = local;
        if (bleeds) {
            Vector2 a = map.Inverse(safeCanvas.min()), b = map.Inverse(safeCanvas.max());
            inner = Intersect(local, Rect::MinMax(std::min(a.x, b.x), std::min(a.y, b.y),
                                                  std::max(a.x, b.x), std::max(a.y, b.y)));
        }
        LayoutChildren(go.transform(), inner, map, safeCanvas, false, rootIndex);
    }
}

// The open list hangs below its dropdown, or above it when the safe area has no room below; a
// list taller than the room either side is moved into the safe area, and one taller than the
// safe area gets lower entries so that every one of them shows.
void UiSystem::LayoutPopup() {
    Dropdown* d = popup_.get();
    if (!d) return;
    const RectTransform* rt = d->GetComponent<RectTransform>();
    if (!d->expanded() || !d->isActiveAndEnabled() || !rt || !rt->laidOut() || d->options.empty()) {
        Expanded(*d) = false;
        popup_.reset();
        return;
    }
    Rect anchor = rt->pixelRect();
    Vector2 ppu = rt->pixelsPerUnit();
    float itemUnits = d->itemHeight > 0 ? d->itemHeight : std::fabs(rt->rect().height);
    popupItemHeight_ = itemUnits * ppu.y;
    popupPixelsPerUnit_ = ppu;
    float pad = 12 * ppu.y, gap = 8 * ppu.y;
    const float count = static_cast<float>(d->options.size());
    const Rect safe = safeRect();
    if (popupItemHeight_ * count + pad * 2 > safe.height)
        popupItemHeight_ = std::max(0.0f, (safe.height - pad * 2) / count);
    const float height = popupItemHeight_ * count + pad * 2;
    const float below = anchor.yMax() + gap;
    const float above = anchor.yMin() - gap - height;
    float y = below;
    if (below + height > safe.yMax())
        y = above >= safe.yMin() ? above : std::clamp(below, safe.yMin(), safe.yMax() - height);
    popupRect_ = {anchor.x, y, anchor.width, height};
}

Rect UiSystem::popupItemRect(int index) const {
    // With no open list the rectangle is empty. The index is not checked against the options; row
    // 0 is at the top.
    if (!popup_) return {};
    float pad = 12 * popupPixelsPerUnit_.y;
    return {popupRect_.x + pad, popupRect_.y + pad + popupItemHeight_ * static_cast<float>(index),
            popupRect_.width - pad * 2, popupItemHeight_};
}

void UiSystem::OpenPopup(Dropdown& dropdown) {
    Dropdown* open = popup_.get();
    if (open == &dropdown) return;
    if (open) open->Hide();
    popup_ = &dropdown;
    popupOpenedAt_ = Now();
    layoutDirty_ = true;
}

void UiSystem::ClosePopup(Dropdown& dropdown) {
    // Only the current owner clears popup_; a dropdown that has already been replaced leaves the
    // newer list open.
    if (popup_.get() == &dropdown) popup_.reset();
    layoutDirty_ = true;
}

// ============================================================================ drawing

void UiSystem::BuildDrawList() {
    UpdateLayout();
    FillDrawList();
}

void UiSystem::FillDrawList() {
    drawList_.Clear(screen_);
    popupFits_.clear();
    for (const Node& n : nodes_) {
        if (!n.graphic || !RuntimeAccess::receivesEvents(*n.graphic)) continue;
        n.graphic->Draw(drawList_,
                        UiDrawContext{n.pixel, n.pixelsPerUnit, fonts_.get(), textScale_});
    }
    Dropdown* d = popup_.get();
    if (!d) return;
    float u = popupPixelsPerUnit_.y;
    Rect r = popupRect_;
    float radius = d->listCornerRadius * u;
    drawList_.AddRoundedRect(r.xMin(), r.yMin() + 6 * u, r.xMax(), r.yMax() + 10 * u, radius,
                             Color32{0, 0, 0, 70});
    drawList_.AddRoundedRect(r.xMin(), r.yMin(), r.xMax(), r.yMax(), radius,
                             ToColor32(d->listColor));
    UiDrawList::TextStyle style;
    style.bold = true;
    TextRule rule;
    rule.size = d->itemFontSize * u * textScale_;
    rule.minSize = d->itemFontSize * u * Text::kMinScale;
    rule.bold = true;
    for (int i = 0; i < static_cast<int>(d->options.size()); ++i) {
        Rect item = popupItemRect(i);
        if (i == d->value())
            drawList_.AddRoundedRect(item.xMin(), item.yMin(), item.xMax(), item.yMax(),
                                     radius * 0.7f, ToColor32(d->selectedColor));
        const std::string_view option = d->shownOption(i);
        const Rect box{item.xMin() + 24 * u, item.yMin(), item.width - 48 * u, item.height};
        const TextFit fit = LayOutText(*fonts_, option, box.width, box.height, rule, popupLines_);
        popupFits_.push_back(fit);
        style.fontSize = fit.size;
        AddTextLines(drawList_, box, option, popupLines_, fit, 0.0f, 0.5f,
                     ToColor32(d->itemTextColor), style);
    }
}

// ============================================================================ hit testing

int UiSystem::RaycastNode(Vector2 pixel) {
    // This may rebuild nodes_, so indices and node references from before the call must not be
    // used after it.
    EnsureLayout();
    // Last drawn is topmost, so the search runs backwards. Graphics with raycastTarget off let the
    // pointer through to what lies behind.
    for (std::size_t i = nodes_.size(); i-- > 0;) {
        const Node& n = nodes_[i];
        if (!n.graphic || !n.graphic->raycastTarget) continue;
        if (!RuntimeAccess::receivesEvents(*n.graphic)) continue;
        if (n.pixel.Contains(pixel)) return static_cast<int>(i);
    }
    return -1;
}

GameObject* UiSystem::RaycastTop(Vector2 pixel) {
    int i = RaycastNode(pixel);
    return i < 0 ? nullptr : nodes_[static_cast<std::size_t>(i)].object;
}

// The nearest object from the hit upwards (up to its canvas) that answers pointer events.
GameObject* UiSystem::HandlerFor(GameObject* hit) const {
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) {
        GameObject& go = t->gameObject();
        for (Component* c : go.components())
            if (RuntimeAccess::wants(*c, kCbPointer) && RuntimeAccess::receivesEvents(*c))
                return &go;
        // Tested after the object's components, so a handler on the canvas itself can still
        // answer. A nested canvas ends the search too.
        if (go.GetComponent<Canvas>()) break;
    }
    return nullptr;
}

// ============================================================================ pointers

UiSystem::Capture* UiSystem::FindCapture(int id) {
    for (Capture& c : captures_)
        if (c.active && c.id == id) return &c;
    return nullptr;
}

const UiSystem::Capture* UiSystem::FindCapture(int id) const {
    for (const Capture& c : captures_)
        if (c.active && c.id == id) return &c;
    return nullptr;
}

UiSystem::Capture* UiSystem::FreeCapture() {
    for (Capture& c : captures_)
        if (!c.active) return &c;
    return nullptr;
}

// Decided at the press and kept until release: a drag that leaves the interface still counts, and
// a pointer that is not held never does.
bool UiSystem::IsPointerOverUi(int id) const {
    const Capture* c = FindCapture(id);
    return c && c->overUi;
}

GameObject* UiSystem::pointerPress(int id) const {
    const Capture* c = FindCapture(id);
    return c ? c->target.get() : nullptr;
}

// Presses that hit no interface count too, as they also take a capture.
int UiSystem::heldPointerCount() const {
    int n = 0;
    for (const Capture& c : captures_) n += c.active ? 1 : 0;
    return n;
}

void UiSystem::HandlePointer(const PointerInput& p) {
    // A broken position drops the whole event, even a release.
    if (!Finite(p.position.x) || !Finite(p.position.y)) return;
    switch (p.phase) {
        case PointerInput::Phase::Down:
            PointerDown(p);
            break;
        case PointerInput::Phase::Move:
            PointerMove(p);
            break;
        case PointerInput::Phase::Up:
            PointerUp(p);
            break;
    }
}

PointerEventData UiSystem::MakeEvent(const Capture& c, Vector2 pixel, GameObject* current) const {
    PointerEventData e;
    e.pointerId = c.id;
    e.pixelPosition = pixel;
    e.position = PixelToCanvas(pixel, c.scale);
    // Measured from lastPixel, so the event must be built before lastPixel moves on. From x 300 to
    // 320 at scale 2 the delta is 10 units.
    e.delta = e.position - PixelToCanvas(c.lastPixel, c.scale);
    e.pressPixelPosition = c.pressPixel;
    e.pressPosition = PixelToCanvas(c.pressPixel, c.scale);
    e.pointerPress = c.target.get();
    e.pointerCurrentRaycast = current;
    e.dragging = c.dragging;
    return e;
}

void UiSystem::Deliver(GameObject& target, Event event, const PointerEventData& data) {
    // A handler may destroy the target; the loop tests this reference before it touches the
    // components again.
    Ref<GameObject> alive(target);
    // By index: a handler may add components to its object.
    for (std::size_t i = 0; alive && i < target.components().size(); ++i) {
        Component* c = target.components()[i];
        // Asked again for each component, since an earlier handler may have disabled a later one.
        if (!RuntimeAccess::wants(*c, kCbPointer) || !RuntimeAccess::receivesEvents(*c)) continue;
        switch (event) {
            case Event::Down:
                c->OnPointerDown(data);
                break;
            case Event::Up:
                c->OnPointerUp(data);
                break;
            case Event::Click:
                c->OnPointerClick(data);
                break;
            case Event::Drag:
                c->OnDrag(data);
                break;
        }
    }
    // Handlers show, hide, move and destroy things: hit-test against a fresh layout.
    layoutDirty_ = true;
}

void UiSystem::PointerDown(const PointerInput& p) {
    // A second press for a held pointer means its release was lost (focus change, a dropped
    // event): end the old press first, without a click.
    if (Capture* old = FindCapture(p.id)) {
        if (GameObject* t = old->target.get())
            Deliver(*t, Event::Up, MakeEvent(*old, p.position, nullptr));
        *old = Capture{};
    }
    Capture* c = FreeCapture();
    if (!c) return;  // more fingers than anyone has
    EnsureLayout();
    *c = Capture{};
    c->active = true;
    c->id = p.id;
    c->pressPixel = p.position;
    c->lastPixel = p.position;
    c->scale = scaleFactor();
    if (popup_) {
        // A list that has just opened takes nothing yet, neither a choice nor a close.
        if (settle_ > 0 && Now() - popupOpenedAt_ < settle_) {
            c->overUi = true;
            return;
        }
        PressPopup(*c, p.position);
        return;
    }
    int hit = RaycastNode(p.position);
    if (hit < 0) return;
    const Node& node = nodes_[static_cast<std::size_t>(hit)];
    c->overUi = true;
    c->scale = roots_[static_cast<std::size_t>(node.canvas)].scale;
    GameObject* hitObject = node.object;
    GameObject* handler = HandlerFor(hitObject);
    if (!handler || (TakesTaps(*handler) && !WasThere(handler, p.position))) return;
    c->target = handler;
    Deliver(*handler, Event::Down, MakeEvent(*c, p.position, hitObject));
}

void UiSystem::PointerMove(const PointerInput& p) {
    Capture* c = FindCapture(p.id);
    // Pointers that are not held are ignored, so there is no hover, and a move to the same spot is
    // not a drag.
    if (!c || p.position == c->lastPixel) return;
    if (c->popup) {
        c->lastPixel = p.position;
        return;
    }
    // Any real movement counts, with no threshold. It does not cancel the click, which depends
    // only on where the release lands.
    c->dragging = true;
    if (GameObject* t = c->target.get()) {
        int hit = RaycastNode(p.position);
        GameObject* current = hit < 0 ? nullptr : nodes_[static_cast<std::size_t>(hit)].object;
        PointerEventData e = MakeEvent(*c, p.position, current);
        c->lastPixel = p.position;
        Deliver(*t, Event::Drag, e);
    } else {
        c->lastPixel = p.position;
    }
}

void UiSystem::PointerUp(const PointerInput& p) {
    Capture* c = FindCapture(p.id);
    if (!c) return;
    if (c->popup) {
        ReleasePopup(*c, p.position);
        return;
    }
    if (GameObject* t = c->target.get()) {
        int hit = RaycastNode(p.position);
        // Held as a Ref because the Up handler may destroy the object under the pointer before the
        // click test reads it.
        Ref<GameObject> over(hit < 0 ? nullptr : nodes_[static_cast<std::size_t>(hit)].object);
        Deliver(*t, Event::Up, MakeEvent(*c, p.position, over.get()));
        // A click needs the release over the object that took the press, and that object
        // still able to answer after its OnPointerUp.
        Ref<GameObject> target = c->target;
        if (target && over && HandlerFor(over.get()) == target.get())
            Deliver(*target, Event::Click, MakeEvent(*c, p.position, over.get()));
    }
    *c = Capture{};
}

void UiSystem::PressPopup(Capture& c, Vector2 pixel) {
    Dropdown* d = popup_.get();
    // Set even for a press that merely closes the list, so it still reads as a press on the
    // interface.
    c.overUi = true;
    if (!d) return;
    if (popupRect_.Contains(pixel)) {
        c.popup = d;
        // A press on the padding keeps -1, and its release then leaves the list open.
        c.popupItem = -1;
        for (int i = 0; i < static_cast<int>(d->options.size()); ++i)
            if (popupItemRect(i).Contains(pixel)) c.popupItem = i;
        return;
    }
    // A press outside the open list closes it and goes no further.
    d->Hide();
}

void UiSystem::ReleasePopup(Capture& c, Vector2 pixel) {
    Dropdown* d = c.popup.get();
    int item = c.popupItem;
    c = Capture{};
    if (!d || !d->expanded() || popup_.get() != d || item < 0) return;
    if (!popupItemRect(item).Contains(pixel)) return;
    d->Hide();
    d->setValue(item);
    layoutDirty_ = true;
}

}  // namespace lf
