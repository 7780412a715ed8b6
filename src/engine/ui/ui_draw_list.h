#pragma once
// What the interface wants drawn this frame, as a flat list of commands in drawable pixels
// (origin top-left, +y down), in back-to-front order. The interface system fills it once per
// frame after LateUpdate; the renderer turns each command into ImGui draw-list calls and
// nothing else (no layout, no state of its own). Headless runs draw nothing and leave it
// empty; tests that look at it build it with UiSystem::BuildDrawList.
//
// The list keeps its capacity from frame to frame: after the first few frames building it
// does not touch the heap. Text commands point into strings owned by the widgets; they stay
// valid until game code changes or destroys the widget, so draw the list in the frame it was
// built.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace lf {

class Texture;  // a renderer texture (platform/render.h); the interface only passes it along

enum class UiDrawType : std::uint8_t {
    FilledRect,   // rect, color
    RoundedRect,  // rect, radius (already clamped to half the shorter side), color
    RectOutline,  // rect, radius (0 for square corners), thickness, color
    Circle,       // rect = the circle's bounding square, radius, color; thickness 0 fills
    Triangle,     // filled triangle p0, p1, p2, color
    Text,         // one line laid out: rect = its glyph box from (x0, y0), text, fontSize, bold,
                  // outline
    Image,        // rect, texture, uv0/uv1, color as tint, radius for rounded corners
    PushClip,     // rect: clip everything until the matching PopClip (intersects)
    PopClip,
};

struct UiDrawCommand {
    UiDrawType type = UiDrawType::FilledRect;
    // Rectangle in drawable pixels: (x0, y0) top-left, (x1, y1) bottom-right.
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float radius = 0;     // corner radius or circle radius, pixels
    float thickness = 0;  // outline width in pixels; 0 fills (Circle)
    Color32 color;        // fill, text or tint colour (straight alpha)

    // Triangle corners (Triangle only), pixels.
    Vector2 p0, p1, p2;

    // Text only: one line, already laid out (wrapped, shrunk, aligned) by the interface. The
    // text is utf-8; the font is the sans face (bold picks the bold face).
    std::string_view text;
    float fontSize = 0;  // pixels (the height ImGui's AddText takes)
    bool bold = false;
    Color32 outlineColor;    // drawn around the glyphs when outlineWidth > 0
    float outlineWidth = 0;  // pixels

    // Image only. A null texture draws the tint as a plain (rounded) rectangle.
    const Texture* texture = nullptr;
    Vector2 uv0{0, 0}, uv1{1, 1};
};

class UiDrawList {
  public:
    UiDrawList() { commands_.reserve(1024); }

    // Starts a new frame's list; keeps the capacity.
    void Clear(Vector2 screenSize) {
        commands_.clear();
        screenSize_ = screenSize;
        clipDepth_ = 0;
    }
    // The drawable size the commands were laid out for, pixels.
    Vector2 screenSize() const { return screenSize_; }
    std::span<const UiDrawCommand> commands() const { return commands_; }
    std::size_t size() const { return commands_.size(); }
    bool empty() const { return commands_.empty(); }

    void AddFilledRect(float x0, float y0, float x1, float y1, Color32 c) {
        Push(UiDrawType::FilledRect, x0, y0, x1, y1, c);
    }
    void AddRoundedRect(float x0, float y0, float x1, float y1, float radius, Color32 c) {
        float r = ClampRadius(x0, y0, x1, y1, radius);
        if (r <= 0.0f) {
            AddFilledRect(x0, y0, x1, y1, c);
            return;
        }
        Push(UiDrawType::RoundedRect, x0, y0, x1, y1, c).radius = r;
    }
    void AddRectOutline(float x0, float y0, float x1, float y1, float radius, float thickness,
                        Color32 c) {
        UiDrawCommand& d = Push(UiDrawType::RectOutline, x0, y0, x1, y1, c);
        d.radius = ClampRadius(x0, y0, x1, y1, radius);
        d.thickness = thickness;
    }
    // thickness 0 fills the circle.
    void AddCircle(Vector2 centre, float radius, Color32 c, float thickness = 0) {
        UiDrawCommand& d = Push(UiDrawType::Circle, centre.x - radius, centre.y - radius,
                                centre.x + radius, centre.y + radius, c);
        d.radius = radius;
        d.thickness = thickness;
    }
    void AddTriangle(Vector2 p0, Vector2 p1, Vector2 p2, Color32 c) {
        UiDrawCommand& d =
            Push(UiDrawType::Triangle, std::min({p0.x, p1.x, p2.x}), std::min({p0.y, p1.y, p2.y}),
                 std::max({p0.x, p1.x, p2.x}), std::max({p0.y, p1.y, p2.y}), c);
        d.p0 = p0;
        d.p1 = p1;
        d.p2 = p2;
    }
    struct TextStyle {
        float fontSize = 32;
        bool bold = false;
        Color32 outlineColor{0, 0, 0, 255};
        float outlineWidth = 0;
    };
    // One line of text whose glyphs start at (x0, y0) and reach (x1, y1).
    void AddText(float x0, float y0, float x1, float y1, std::string_view text, Color32 c,
                 const TextStyle& style) {
        UiDrawCommand& d = Push(UiDrawType::Text, x0, y0, x1, y1, c);
        d.text = text;
        d.fontSize = style.fontSize;
        d.bold = style.bold;
        d.outlineColor = style.outlineColor;
        d.outlineWidth = style.outlineWidth;
    }
    void AddImage(float x0, float y0, float x1, float y1, const Texture* texture, Vector2 uv0,
                  Vector2 uv1, Color32 tint, float radius = 0) {
        UiDrawCommand& d = Push(UiDrawType::Image, x0, y0, x1, y1, tint);
        d.texture = texture;
        d.uv0 = uv0;
        d.uv1 = uv1;
        d.radius = ClampRadius(x0, y0, x1, y1, radius);
    }
    void PushClipRect(float x0, float y0, float x1, float y1) {
        Push(UiDrawType::PushClip, x0, y0, x1, y1, Color32{});
        ++clipDepth_;
    }
    // Unbalanced pops are dropped, so a renderer never pops ImGui's own clip rectangle.
    void PopClipRect() {
        if (clipDepth_ == 0) return;
        --clipDepth_;
        Push(UiDrawType::PopClip, 0, 0, 0, 0, Color32{});
    }
    int clipDepth() const { return clipDepth_; }

  private:
    UiDrawCommand& Push(UiDrawType type, float x0, float y0, float x1, float y1, Color32 c) {
        UiDrawCommand& d = commands_.emplace_back();
        d.type = type;
        d.x0 = x0;
        d.y0 = y0;
        d.x1 = x1;
        d.y1 = y1;
        d.color = c;
        return d;
    }
    static float ClampRadius(float x0, float y0, float x1, float y1, float r) {
        float half = std::min(x1 - x0, y1 - y0) * 0.5f;
        return std::max(0.0f, std::min(r, half));
    }

    std::vector<UiDrawCommand> commands_;
    Vector2 screenSize_;
    int clipDepth_ = 0;
};

}  // namespace lf
