// How texts and images turn into draw commands.

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/ui/text_layout.h"
#include "engine/ui/ui_draw_context.h"
#include "engine/ui/ui_draw_list.h"
#include "platform/engine.h"
#include "platform/texts.h"
#include "platform/ui.h"

namespace lf {

namespace {

// Where a text anchor puts the text in its box, as fractions (0 left/top, 1 right/bottom).
void AlignOf(TextAnchor a, float& x, float& y) {
    // Anchor values are read as a 3 by 3 grid, row by row from the top left: value 5 gives column
    // 2 and row 1, so x is 1 and y is 0.5, the middle of the right edge. Reordering the enum would
    // break this.
    int i = static_cast<int>(a);
    x = static_cast<float>(i % 3) * 0.5f;
    y = static_cast<float>(i / 3) * 0.5f;
}

Color Darker(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

void DrawArrow(UiDrawList& list, Rect r, ImageShape shape, Color32 c) {
    Vector2 tl{r.xMin(), r.yMin()}, tr{r.xMax(), r.yMin()};
    Vector2 bl{r.xMin(), r.yMax()}, br{r.xMax(), r.yMax()};
    Vector2 mid = r.center();
    // Here y grows downwards, so yMin is the top edge and the upward arrow has its tip there.
    // Shapes that are no arrow draw nothing.
    switch (shape) {
        case ImageShape::ArrowUp:
            list.AddTriangle(bl, br, {mid.x, r.yMin()}, c);
            break;
        case ImageShape::ArrowDown:
            list.AddTriangle(tl, tr, {mid.x, r.yMax()}, c);
            break;
        case ImageShape::ArrowLeft:
            list.AddTriangle(tr, br, {r.xMin(), mid.y}, c);
            break;
        case ImageShape::ArrowRight:
            list.AddTriangle(tl, bl, {r.xMax(), mid.y}, c);
            break;
        default:
            break;
    }
}

}  // namespace

Color Graphic::drawColor() const {
    // Selectable::RefreshLook stores the tint for the current press state, so a widget's look
    // changes while its own color stays as set.
    return Multiply(color, tint_);
}

void Graphic::Draw(UiDrawList&, const UiDrawContext&) const {}

void Text::SetPhraseIn(std::string_view context, std::string_view english,
                       std::initializer_list<TextArg> args) {
    // The phrase itself is kept, not just its translation, because RefreshPhrase has to look it up
    // again after the texts change.
    phrase_.assign(english.data(), english.size());
    // ShowPhrase picks the plural lookup whenever plural_ is not empty, so one left from an
    // earlier SetPlural would win over this phrase.
    plural_.clear();
    context_.assign(context.data(), context.size());
    argCount_ = 0;
    KeepArgs(args);
    ShowPhrase();
}

void Text::KeepArgs(std::initializer_list<TextArg> args) {
    for (const TextArg& a : args) {
        // Slots fill on from argCount_, which is why callers zero it first; arguments beyond
        // kMaxArgs are dropped. They are kept as written-out text, so the phrase can be formatted
        // again without the caller.
        if (argCount_ == kMaxArgs) break;
        FixedText<63>& slot = args_[argCount_++];
        slot.clear();
        a.WriteTo([&slot](std::string_view s) { slot.Append(s); });
    }
}

void Text::SetPlural(std::string_view one, std::string_view many, long long n,
                     std::initializer_list<TextArg> more) {
    phrase_.assign(one.data(), one.size());
    plural_.assign(many.data(), many.size());
    context_.clear();
    count_ = n;
    argCount_ = 0;
    // The count takes the first slot and the others follow it, so a plural has room for kMaxArgs -
    // 1 more arguments.
    KeepArgs({n});
    KeepArgs(more);
    ShowPhrase();
}

void Text::RefreshPhrase() {
    // An empty phrase_ means the text was not set through a phrase, and it is left alone.
    if (!phrase_.empty() && generation_ != engine().texts().generation()) ShowPhrase();
}

void Text::ShowPhrase() {
    const Texts& texts = engine().texts();
    generation_ = texts.generation();
    const std::string_view pattern =
        plural_.empty() ? texts.Get(context_, phrase_) : texts.Plural(phrase_, plural_, count_);
    // Without arguments the pattern is shown as it stands and does not pass through the formatter.
    if (argCount_ == 0) {
        text.assign(pattern.data(), pattern.size());
        return;
    }
    // These four initialisers stop compiling if kMaxArgs drops below four. Only the first
    // argCount_ entries reach the formatter.
    TextArg a[kMaxArgs] = {"", "", "", ""};
    for (std::size_t i = 0; i < argCount_; ++i) a[i] = TextArg(args_[i]);
    FormatTextInto(text, pattern, std::span<const TextArg>(a, argCount_));
}

namespace {

// What a layout depends on, folded into one number.
std::uint64_t LayoutKey(std::string_view text, const TextRule& rule, Rect box,
                        const FontMetrics* fonts) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](std::uint64_t v) {
        h ^= v;
        h *= 1099511628211ull;
    };
    for (char c : text) mix(static_cast<unsigned char>(c));
    // Only the box's size counts, not its position, colour or alignment: those matter when
    // drawing, so a text that moves or fades keeps its lines. Anything new that LayOutText reads
    // from the rule must be added here, or stale lines will be drawn.
    for (float f : {rule.size, rule.minSize, rule.outline, box.width, box.height}) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        mix(bits);
    }
    mix((rule.wrap ? 1u : 0u) | (rule.bold ? 2u : 0u));
    mix(reinterpret_cast<std::uintptr_t>(fonts));
    return h;
}

}  // namespace

void Text::Draw(UiDrawList& list, const UiDrawContext& ctx) const {
    if (!ctx.fonts) return;
    const float perUnit = std::fabs(ctx.pixelsPerUnit.y);
    TextRule rule;
    // The floor leaves out textScale: with fontSize 40, textScale 1.5, minScale 0.6 and 2 pixels
    // per unit, the text asks for 120 pixels and may shrink to 48.
    rule.size = fontSize * ctx.textScale * perUnit;
    rule.minSize = fontSize * minScale * perUnit;
    rule.wrap = wrap;
    rule.bold = bold;
    rule.outline = outlineWidth > 0 ? ctx.Length(outlineWidth) : 0.0f;
    const Rect& r = ctx.pixel;
    const std::uint64_t key = LayoutKey(text, rule, r, ctx.fonts);
    // lines_ holds byte offsets into text, so it may only be used with the very text it was laid
    // out from; the key covers the text for that reason.
    if (key != layoutKey_) {
        fit_ = LayOutText(*ctx.fonts, text, r.width, r.height, rule, lines_);
        layoutKey_ = key;
    }
    Color c = drawColor();
    // Leaving only after the layout keeps fit_ current even for text that is not visible.
    if (text.empty() || c.a <= 0.0f) return;
    UiDrawList::TextStyle style;
    style.fontSize = fit_.size;
    style.bold = bold;
    // The outline fades with the text, so a fading hint does not leave its outline behind.
    style.outlineColor =
        ToColor32({outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a * c.a});
    style.outlineWidth = rule.outline;
    float alignX = 0, alignY = 0;
    AlignOf(alignment, alignX, alignY);
    AddTextLines(list, r, text, lines_, fit_, alignX, alignY, ToColor32(c), style);
}

void Image::Draw(UiDrawList& list, const UiDrawContext& ctx) const {
    Color c = drawColor();
    bool outline = outlineWidth > 0 && outlineColor.a > 0;
    // A fully transparent face may still carry a visible outline, so alpha alone does not end the
    // drawing.
    if (c.a <= 0.0f && !outline) return;
    Rect r = ctx.pixel;
    if (r.width <= 0 || r.height <= 0) return;
    Color32 face = ToColor32(c);

    // Arrows fill the whole rectangle and take no strip, outline, texture or rounded corners.
    if (shape != ImageShape::Rectangle && shape != ImageShape::Circle) {
        DrawArrow(list, r, shape, face);
        return;
    }

    // The raised look: a darker strip under the face; pressing sinks the face onto it.
    float edge = std::min(ctx.Length(bottomEdge), r.height * 0.4f);
    Rect faceRect = r;
    // The strip is capped at 0.4 of the height, so a 20 pixel image asking for a 10 pixel edge
    // gets 8. The face keeps its height in both states: with a 100 pixel image and that edge it
    // spans 0 to 92 at rest and 8 to 100 when pressed.
    if (edge > 0) {
        bool sunk = selectionState() == SelectionState::Pressed;
        faceRect = sunk ? Rect::MinMax(r.xMin(), r.yMin() + edge, r.xMax(), r.yMax())
                        : Rect::MinMax(r.xMin(), r.yMin(), r.xMax(), r.yMax() - edge);
        if (sunk) edge = 0;  // the face covers the strip; nothing of it shows above
    }
    Color32 strip = ToColor32(Darker(c, edgeDarken));
    float lineWidth = outline ? ctx.Length(outlineWidth) : 0.0f;
    // Only the tint's alpha reaches the outline: it fades with the widget but does not take on the
    // pressed or disabled colour.
    Color32 line =
        ToColor32({outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a * tint().a});

    if (shape == ImageShape::Circle) {
        float radius = std::min(faceRect.width, faceRect.height) * 0.5f;
        Vector2 centre = faceRect.center();
        if (edge > 0) list.AddCircle({r.center().x, r.yMax() - radius}, radius, strip);
        if (c.a > 0) list.AddCircle(centre, radius, face);
        // The ring is drawn in by half its width: with radius 50 and a 4 pixel line its path runs
        // at 48, so a stroke centred there covers 46 to 50 and stays within the face.
        if (outline) list.AddCircle(centre, radius - lineWidth * 0.5f, line, lineWidth);
        return;
    }

    float radius = ctx.Length(cornerRadius);
    // The strip is a full-size shape under the face, so it must be drawn first; only its lower
    // part shows, with no gap at the rounded corners.
    if (edge > 0) list.AddRoundedRect(r.xMin(), r.yMin(), r.xMax(), r.yMax(), radius, strip);
    if (c.a > 0) {
        if (texture)
            list.AddImage(faceRect.xMin(), faceRect.yMin(), faceRect.xMax(), faceRect.yMax(),
                          texture, uv0, uv1, face, radius);
        else
            list.AddRoundedRect(faceRect.xMin(), faceRect.yMin(), faceRect.xMax(), faceRect.yMax(),
                                radius, face);
    }
    if (outline)
        list.AddRectOutline(faceRect.xMin(), faceRect.yMin(), faceRect.xMax(), faceRect.yMax(),
                            radius, lineWidth, line);
}

}  // namespace lf
