/*
 * Draws the interface and world text through Dear ImGui's draw lists and hands them to its OpenGL
 * 3 backend, without using ImGui's widgets. Init creates the context, bakes the fonts at several
 * sizes and starts the backend, and must succeed before a frame begins. Each frame then runs
 * Begin, any number of WorldText and Draw calls, and End, which submits the result to GL. World
 * text goes to the background list and interface commands to the foreground list, so the interface
 * covers world text whichever is added first. Both share one text routine that breaks, aligns and
 * outlines lines.
 */
#include "engine/render/ui_painter.h"

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <fstream>

#include "engine/render/gl_api.h"
#include "engine/ui/ui_draw_list.h"

namespace lf {

namespace {

ImU32 Pack(Color32 c) {
    return IM_COL32(c.r, c.g, c.b, c.a);
}
ImU32 Pack(Color c) {
    return Pack(Color32::FromColor(c));
}

// Opens the file and lets the stream close it again, so a missing file and one without read
// permission both give false.
bool Readable(const std::string& path) {
    return std::ifstream(path, std::ios::binary).good();
}

// Where a text block sits for an anchor: 0 left/top, 0.5 centre, 1 right/bottom.
Vector2 AnchorAlign(TextAnchor a) {
    // Relies on the enum running row by row, three to a row: value 5 gives column 2 and row 1, so
    // {1, 0.5}, the right edge at mid height.
    auto i = static_cast<int>(a);
    return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}

// ImGui allocates through the global allocator like the rest of the game, so the per-frame
// allocation count covers interface drawing too.
void* ImAlloc(std::size_t size, void*) { return ::operator new(size); }
// Must stay the counterpart of ImAlloc, since ImGui releases here what it allocated there.
void ImFree(void* p, void*) { ::operator delete(p); }

}  // namespace

// Undoes just the stages that were reached, in reverse order. A frame left open is ended first,
// and the backend goes before the context because its state hangs off that context. The GL context
// must still be current, as the shutdown deletes GL objects.
UiPainter::~UiPainter() {
    if (begun_) ImGui::EndFrame();
    if (backend_) ImGui_ImplOpenGL3_Shutdown();
    if (context_) ImGui::DestroyContext();
}

bool UiPainter::Init(const std::string& fontDir, std::string* error) {
    const std::string regular = fontDir + "/DejaVuSans.ttf";
    const std::string bold = fontDir + "/DejaVuSans-Bold.ttf";
    // Checked before ImGui is touched, so a missing font fails with no context to tear down.
    for (const std::string* p : {&regular, &bold}) {
        if (!Readable(*p)) {
            if (error) *error = "font not found: " + *p + " (install fonts-dejavu-core)";
            return false;
        }
    }
    IMGUI_CHECKVERSION();
    // Has to come before CreateContext, or the context would be allocated by one pair of functions
    // and freed by another.
    ImGui::SetAllocatorFunctions(ImAlloc, ImFree);
    ImGui::CreateContext();
    // Set at once, so that the destructor cleans up even if a later step of Init fails.
    context_ = true;
    ImGuiIO& io = ImGui::GetIO();
    // Null names stop ImGui from writing its settings and log files to the working directory.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    ImFontConfig config;
    config.OversampleV = 1;
    for (int i = 0; i < kSizes; ++i) {
        // Oversampling sharpens small text; the large bakes are only ever scaled down and would
        // double the atlas (and its start-up time) for nothing.
        config.OversampleH = kBakedSizes[i] < 30.0f ? 2 : 1;
        regular_[i] = io.Fonts->AddFontFromFileTTF(regular.c_str(), kBakedSizes[i], &config,
                                                   io.Fonts->GetGlyphRangesDefault());
        bold_[i] = io.Fonts->AddFontFromFileTTF(bold.c_str(), kBakedSizes[i], &config,
                                                io.Fonts->GetGlyphRangesDefault());
        if (!regular_[i] || !bold_[i]) {
            if (error) *error = "could not load the DejaVu fonts from " + fontDir;
            return false;
        }
    }
    if (!ImGui_ImplOpenGL3_Init(gl::kImGuiGlsl)) {
        if (error) *error = "the interface's OpenGL backend did not start";
        return false;
    }
    backend_ = true;
    // The atlas is baked and handed to GL now; its pixels on our side are then only memory.
    if (!ImGui_ImplOpenGL3_CreateDeviceObjects()) {
        if (error) *error = "the interface's fonts and shaders could not be made";
        return false;
    }
    io.Fonts->ClearTexData();
    return true;
}

// Needs kBakedSizes in ascending order. The factor 0.9 accepts a bake up to a tenth smaller than
// asked: a request for 20 px is content with 18 px, enlarged about 1.11 times. Requests beyond the
// largest bake get that one, scaled up.
ImFont* UiPainter::Font(bool bold, float sizePx) const {
    ImFont* const* set = bold ? bold_ : regular_;
    // The smallest bake at least as large as asked, so glyphs are only ever scaled down.
    for (int i = 0; i < kSizes; ++i)
        if (kBakedSizes[i] >= sizePx * 0.9f) return set[i];
    return set[kSizes - 1];
}

void UiPainter::Begin(int width, int height, float delta) {
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
    // Sizes are already in pixels, so one ImGui unit is one pixel.
    io.DisplayFramebufferScale = ImVec2(1, 1);
    // ImGui requires a positive time step, so a zero or negative delta becomes a sixtieth of a
    // second.
    io.DeltaTime = delta > 0 ? delta : 1.0f / 60.0f;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    begun_ = true;
}

void UiPainter::Text(ImDrawList* dl, float x0, float y0, float x1, float y1, std::string_view text,
                     float size, float alignX, float alignY, bool bold, bool wrap,
                     std::uint32_t color, std::uint32_t outline, float outlineWidth) {
    // Also keeps the size positive for the scale below.
    if (text.empty() || size <= 0) return;
    ImFont* font = Font(bold, size);
    const float scale = size / font->FontSize;
    const float width = std::max(1.0f, x1 - x0);
    const char* const end = text.data() + text.size();

    // Lines first (wrapping at the box or only at newlines) so each can be aligned alone.
    struct Line {
        const char* b;
        const char* e;
        float w;
    };
    // A fixed array avoids an allocation per text; layout stops after 64 lines and the remaining
    // text is not drawn.
    Line lines[64];
    int count = 0;
    for (const char* s = text.data(); s < end && count < 64;) {
        const char* e = wrap ? font->CalcWordWrapPositionA(scale, s, end, width) : nullptr;
        const char* nl = std::find(s, end, '\n');
        // A newline before the wrap point ends the line first. If wrapping makes no progress (e ==
        // s), the line runs to the next newline, so the loop always advances.
        if (!e || e > nl || e == s) e = nl;
        float w = font->CalcTextSizeA(size, FLT_MAX, 0.0f, s, e).x;
        lines[count++] = {s, e, w};
        s = e;
        // One newline ends one line, so an empty line between paragraphs stays; a wrap also
        // eats the spaces it broke at.
        if (s < end && *s == '\n') ++s;
        else
            while (wrap && s < end && *s == ' ') ++s;
    }
    const float lineHeight = size * 1.15f;
    // With a box 100 high, two lines of size 20 take 2 * 23 = 46, so alignY 0.5 starts them 27
    // below y0.
    float y = y0 + (y1 - y0 - lineHeight * static_cast<float>(count)) * alignY;
    // The diagonal copies move by 0.7071 on both axes, which puts them as far from the centre as
    // the straight ones.
    const float o = outlineWidth, d = outlineWidth * 0.7071f;
    const ImVec2 offsets[8] = {{o, 0}, {-o, 0}, {0, o},  {0, -o},
                               {d, d}, {-d, d}, {d, -d}, {-d, -d}};
    for (int i = 0; i < count; ++i, y += lineHeight) {
        const Line& l = lines[i];
        ImVec2 p(x0 + (width - l.w) * alignX, y + (lineHeight - size) * 0.5f);
        // The eight outline copies go in before the line itself, so the text colour ends up on
        // top.
        if (outlineWidth > 0 && (outline >> IM_COL32_A_SHIFT) != 0)
            for (const ImVec2& off : offsets)
                dl->AddText(font, size, ImVec2(p.x + off.x, p.y + off.y), outline, l.b, l.e);
        dl->AddText(font, size, p, color, l.b, l.e);
    }
}

// Measures the text and builds a box around it so that the anchor point falls on `position`. Lines
// are centred within that box whatever the anchor, and nothing wraps. Text under 2 px is skipped
// as too small to read.
void UiPainter::WorldText(Vector2 position, float sizePx, std::string_view text, Color color,
                          Color outline, TextAnchor anchor, bool bold) {
    if (sizePx < 2.0f) return;
    ImFont* font = Font(bold, sizePx);
    ImVec2 extent =
        font->CalcTextSizeA(sizePx, FLT_MAX, 0.0f, text.data(), text.data() + text.size());
    extent.y = std::max(extent.y, sizePx * 1.15f);
    Vector2 align = AnchorAlign(anchor);
    float x0 = position.x - extent.x * align.x;
    float y0 = position.y - extent.y * align.y;
    Text(ImGui::GetBackgroundDrawList(), x0, y0, x0 + extent.x + 1.0f, y0 + extent.y, text, sizePx,
         0.5f, 0.5f, bold, false, Pack(color), Pack(outline), std::max(1.0f, sizePx * 0.07f));
}

void UiPainter::Draw(const UiDrawList& list, TextureSource& textures) {
    ImDrawList* dl = ImGui::GetForegroundDrawList();
    // Counts the clips opened by this list, so that those still open at the end can be popped and
    // ImGui's own stack stays balanced.
    int clips = 0;
    for (const UiDrawCommand& c : list.commands()) {
        // A fully transparent shape (a faded-out panel, a hidden fader) would still cost its
        // every pixel.
        const bool clear = c.color.a == 0 && (c.type != UiDrawType::Text ||
                                               c.outlineColor.a == 0 || c.outlineWidth <= 0);
        // Clip commands pass whatever their colour, since skipping one would break the pairing of
        // pushes and pops.
        if (clear && c.type != UiDrawType::PushClip && c.type != UiDrawType::PopClip) continue;
        const ImVec2 a(c.x0, c.y0), b(c.x1, c.y1);
        const ImU32 col = Pack(c.color);
        switch (c.type) {
            case UiDrawType::FilledRect:
                dl->AddRectFilled(a, b, col);
                break;
            case UiDrawType::RoundedRect:
                dl->AddRectFilled(a, b, col, c.radius);
                break;
            case UiDrawType::RectOutline:
                dl->AddRect(a, b, col, c.radius, 0, std::max(1.0f, c.thickness));
                break;
            case UiDrawType::Circle: {
                ImVec2 centre((c.x0 + c.x1) * 0.5f, (c.y0 + c.y1) * 0.5f);
                // A positive thickness draws a ring, otherwise a filled disc. The box gives just
                // the centre; the size comes from the radius.
                if (c.thickness > 0)
                    dl->AddCircle(centre, c.radius, col, 0, c.thickness);
                else
                    dl->AddCircleFilled(centre, c.radius, col);
                break;
            }
            case UiDrawType::Triangle:
                dl->AddTriangleFilled(ImVec2(c.p0.x, c.p0.y), ImVec2(c.p1.x, c.p1.y),
                                      ImVec2(c.p2.x, c.p2.y), col);
                break;
            case UiDrawType::Text:
                Text(dl, c.x0, c.y0, c.x1, c.y1, c.text, c.fontSize, c.alignX, c.alignY, c.bold,
                     c.wrap, col, Pack(c.outlineColor), c.outlineWidth);
                break;
            case UiDrawType::Image:
                // Without a texture the image becomes a plain rectangle in its tint colour.
                if (!c.texture) {
                    dl->AddRectFilled(a, b, col, c.radius);
                    break;
                }
                {
                    // The OpenGL backend takes the GL texture name itself as its ImTextureID,
                    // widened here to pointer size.
                    auto id = reinterpret_cast<ImTextureID>(
                        static_cast<std::uintptr_t>(textures.GlTexture(*c.texture)));
                    ImVec2 uv0(c.uv0.x, c.uv0.y), uv1(c.uv1.x, c.uv1.y);
                    if (c.radius > 0)
                        dl->AddImageRounded(id, a, b, uv0, uv1, col, c.radius);
                    else
                        dl->AddImage(id, a, b, uv0, uv1, col);
                }
                break;
            case UiDrawType::PushClip:
                // True intersects with the current clip, so a nested clip can shrink the visible
                // area but not enlarge it.
                dl->PushClipRect(a, b, true);
                ++clips;
                break;
            case UiDrawType::PopClip:
                // A pop without a matching push is ignored, as it would remove a clip this list
                // did not set.
                if (clips > 0) {
                    dl->PopClipRect();
                    --clips;
                }
                break;
        }
    }
    while (clips-- > 0) dl->PopClipRect();
}

// Does nothing without a Begin. The flag is cleared first because ImGui::Render ends the frame
// itself, and the destructor must not end it again.
void UiPainter::End() {
    if (!begun_) return;
    begun_ = false;
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace lf
