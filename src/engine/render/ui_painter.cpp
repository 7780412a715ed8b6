/*
 * Turns the frame's labels and interface shapes into Dear ImGui draw lists and has ImGui's OpenGL
 * backend draw them. Init must succeed first; a frame is then Begin, WorldText and Draw, and End.
 * World text goes to the background list and the interface to the foreground list, so the
 * interface lies on top. Text from both passes through Line, which shows an outlined line as a
 * quad from the atlas when the text cache has a box for it and otherwise draws its glyphs
 * directly. End fills newly given boxes before the interface is rendered, because quads recorded
 * this frame already sample them.
 */
#include "engine/render/ui_painter.h"

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <fstream>

#include "engine/render/gl_api.h"
#include "engine/ui/font_metrics.h"
#include "engine/ui/ui_draw_list.h"

namespace lf {

namespace {

ImU32 Pack(Color32 c) {
    return IM_COL32(c.r, c.g, c.b, c.a);
}
ImU32 Pack(Color c) {
    return Pack(Color32::FromColor(c));
}

bool Readable(const std::string& path) {
    return std::ifstream(path, std::ios::binary).good();
}

// Where a text block sits for an anchor: 0 left/top, 0.5 centre, 1 right/bottom.
Vector2 AnchorAlign(TextAnchor a) {
    // Reads the anchor's value as row times three plus column: 5 gives column 2 and row 1, so {1,
    // 0.5}, right and middle. Reordering the enumerators would break this.
    auto i = static_cast<int>(a);
    return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}

// ImGui allocates through the global allocator like the rest of the game, so the per-frame
// allocation count covers interface drawing too.
void* ImAlloc(std::size_t size, void*) {
    return ::operator new(size);
}
void ImFree(void* p, void*) {
    ::operator delete(p);
}

// The name is widened to pointer size first, and the backend narrows it back when it binds the
// texture.
ImTextureID TextureId(std::uint32_t glName) {
    return reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(glName));
}

// The room a cached line's picture leaves around its advance box: the outline's reach and the
// glyphs' overhang (accents above capitals, tails below the line, a slanted last letter).
ImVec2 CachePad(float size, float outlineWidth) {
    // Line and FillTextAtlas must get the same pad for a line, or its picture would shift inside
    // the box. Size 24 with an outline of 1.5 gives 2 + 2 + 3 = 7 across and 2 + 2 + 4 = 8 down.
    return ImVec2(std::ceil(outlineWidth) + 2.0f + std::ceil(size * 0.1f),
                  std::ceil(outlineWidth) + 2.0f + std::ceil(size * 0.15f));
}

// The atlas holds colour already multiplied by its coverage (it was drawn over nothing), so its
// quads blend as premultiplied; ImGui's own state comes back after each.
void PremultipliedBlend(const ImDrawList*, const ImDrawCmd*) {
    // Runs while the backend walks the draw list, not when it is added. A source factor of
    // GL_SRC_ALPHA here would apply the coverage twice and darken the glyphs' soft edges.
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// A line as ImGui draws it: the outline as eight copies around it, then the face.
void DrawLine(ImDrawList* dl, const ImFont* font, ImVec2 p, float size, std::string_view text,
              std::uint32_t color, std::uint32_t outline, float outlineWidth) {
    // The end is passed explicitly because a string_view need not be null-terminated.
    const char* b = text.data();
    const char* e = b + text.size();
    if (outlineWidth > 0) {
        // 0.7071 is about 1/√2, which keeps the diagonal copies as far out as the straight ones: a
        // width of 2 moves them 1.414 along each axis, again 2 in all.
        const float o = outlineWidth, d = outlineWidth * 0.7071f;
        const ImVec2 offsets[8] = {{o, 0}, {-o, 0}, {0, o},  {0, -o},
                                   {d, d}, {-d, d}, {d, -d}, {-d, -d}};
        for (const ImVec2& off : offsets)
            dl->AddText(font, size, ImVec2(p.x + off.x, p.y + off.y), outline, b, e);
    }
    dl->AddText(font, size, p, color, b, e);
}

}  // namespace

// Each step checks its own flag or handle, so this also cleans up after an Init that stopped half
// way. The GL context must still be current, and the ImGui context goes last because the draw list
// and the backend both depend on it.
UiPainter::~UiPainter() {
    if (begun_) ImGui::EndFrame();
    if (atlasFbo_) glDeleteFramebuffers(1, &atlasFbo_);
    if (atlasTexture_) glDeleteTextures(1, &atlasTexture_);
    delete atlasList_;
    if (backend_) ImGui_ImplOpenGL3_Shutdown();
    if (context_) ImGui::DestroyContext();
}

// Returns false at the first step that fails and leaves what was already made to the destructor. A
// missing atlas framebuffer is not a failure.
bool UiPainter::Init(const std::string& fontDir, std::span<const char32_t> glyphs,
                     std::string* error) {
    const std::string regular = fontDir + "/" + kRegularFont;
    const std::string bold = fontDir + "/" + kBoldFont;
    for (const std::string* p : {&regular, &bold}) {
        // Checked before any ImGui state exists, so a missing font leaves nothing to undo.
        if (!Readable(*p)) {
            if (error) *error = "font not found: " + *p + " (install fonts-dejavu-core)";
            return false;
        }
    }
    IMGUI_CHECKVERSION();
    // Set before the context is created, so that everything ImGui allocates is freed by the
    // matching function.
    ImGui::SetAllocatorFunctions(ImAlloc, ImFree);
    ImGui::CreateContext();
    context_ = true;
    ImGuiIO& io = ImGui::GetIO();
    // Null names keep ImGui from writing its settings and log files.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    // Runs of consecutive characters, as ImGui takes them: pairs of first and last, then 0.
    ranges_.clear();
    // Characters 0x41, 0x42, 0x43, 0xE9 become the pairs 0x41-0x43 and 0xE9-0xE9. Ascending input
    // gives the fewest pairs. Code points above 0xFFFF are skipped, since they do not fit the
    // 16-bit ImWchar.
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        if (glyphs[i] > 0xFFFF) continue;
        const auto c = static_cast<std::uint16_t>(glyphs[i]);
        if (!ranges_.empty() && ranges_.back() + 1 == c)
            ranges_.back() = c;
        else
            ranges_.insert(ranges_.end(), {c, c});
    }
    ranges_.push_back(0);
    static_assert(sizeof(ImWchar) == sizeof(std::uint16_t));
    // ImGui keeps this pointer and reads it when the atlas is baked, so the ranges live in a
    // member and must not change before then.
    const auto* ranges = reinterpret_cast<const ImWchar*>(ranges_.data());
    ImFontConfig config;
    config.OversampleV = 1;
    for (int i = 0; i < kSizes; ++i) {
        // Oversampling sharpens small text; the large bakes are only ever scaled down and would
        // double the atlas (and its start-up time) for nothing.
        config.OversampleH = kBakedSizes[i] < 30.0f ? 2 : 1;
        regular_[i] =
            io.Fonts->AddFontFromFileTTF(regular.c_str(), kBakedSizes[i], &config, ranges);
        bold_[i] = io.Fonts->AddFontFromFileTTF(bold.c_str(), kBakedSizes[i], &config, ranges);
        if (!regular_[i] || !bold_[i]) {
            if (error) *error = "could not load the DejaVu fonts from " + fontDir;
            return false;
        }
    }
    if (!ImGui_ImplOpenGL3_Init(gl::kImGuiGlsl)) {
        if (error) *error = "the interface's OpenGL backend did not start";
        return false;
    }
    // Set before the next step can fail, so the destructor shuts the backend down in that case
    // too.
    backend_ = true;
    // The atlas is baked and handed to GL now; its pixels on our side are then only memory.
    if (!ImGui_ImplOpenGL3_CreateDeviceObjects()) {
        if (error) *error = "the interface's fonts and shaders could not be made";
        return false;
    }
    // Only the pixels go; the glyph metrics stay, and measuring and drawing text need them.
    io.Fonts->ClearTexData();

    // The text cache's atlas; without a framebuffer for it, outlined text is drawn directly.
    atlasList_ = new ImDrawList(ImGui::GetDrawListSharedData());
    // The caller's bindings are remembered here and put back once the atlas is set up.
    GLint lastTexture = 0, lastFbo = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &lastTexture);
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &lastFbo);
    glGenTextures(1, &atlasTexture_);
    glBindTexture(GL_TEXTURE_2D, atlasTexture_);
    // No pixels are supplied, so the contents start undefined; FillTextAtlas clears each box
    // before drawing into it.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, TextCache::kAtlasWidth, TextCache::kAtlasHeight, 0,
                 GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Drawn back texel for pixel: nearest is exact and cheapest.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &atlasFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, atlasFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, atlasTexture_, 0);
    // A zero atlasFbo_ makes Line skip the cache, so no box is ever queued and FillTextAtlas
    // returns before it could bind framebuffer 0, the default one.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glDeleteFramebuffers(1, &atlasFbo_);
        glDeleteTextures(1, &atlasTexture_);
        atlasFbo_ = atlasTexture_ = 0;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(lastFbo));
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(lastTexture));
    return true;
}

// The first match wins, so the baked sizes must ascend. The factor gives a little slack: a request
// for 20 pixels takes the first bake of about 18 or more.
ImFont* UiPainter::Font(bool bold, float sizePx) const {
    ImFont* const* set = bold ? bold_ : regular_;
    // The smallest bake at least as large as asked, so glyphs are only ever scaled down.
    for (int i = 0; i < kSizes; ++i)
        if (kBakedSizes[i] >= sizePx * 0.9f) return set[i];
    // Text larger than every bake is scaled up from the last one.
    return set[kSizes - 1];
}

// Opens the frame and must come before WorldText and Draw; End closes it.
void UiPainter::Begin(int width, int height, float delta) {
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
    io.DisplayFramebufferScale = ImVec2(1, 1);
    // ImGui needs a positive time step, so a zero or negative delta counts as a sixtieth of a
    // second.
    io.DeltaTime = delta > 0 ? delta : 1.0f / 60.0f;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    // An emptying of the atlas happens here, before Line can record a quad that points into it.
    textCache_.BeginFrame();
    begun_ = true;
}

// Draws one line with its top-left corner at x, y. The colours are packed, and an outline that is
// absent or fully transparent leaves just the face to draw.
void UiPainter::Line(ImDrawList* dl, float x, float y, std::string_view text, float size, bool bold,
                     std::uint32_t color, std::uint32_t outline, float outlineWidth) {
    if (text.empty() || size <= 0) return;
    const ImFont* font = Font(bold, size);
    // On whole pixels, where ImGui puts a line anyway: the cached picture then draws the very
    // pixels the direct drawing would.
    const ImVec2 p(std::floor(x), std::floor(y));
    const unsigned faceAlpha = (color >> IM_COL32_A_SHIFT) & 0xFF;
    const unsigned outlineAlpha = (outline >> IM_COL32_A_SHIFT) & 0xFF;
    // A lone face is a single layer already, so a cached picture would save nothing.
    if (outlineWidth <= 0 || outlineAlpha == 0) {
        DrawLine(dl, font, p, size, text, color, outline, 0);
        return;
    }
    if (atlasFbo_) {
        // A fade keeps the picture: the colours are cached at full strength and the quad tinted.
        const unsigned alpha = std::max(faceAlpha, outlineAlpha);
        // Scales both alphas so that the stronger becomes 255. Face 128 with outline 64 gives 255
        // and 128, and so does 64 with 32 later in the fade, so the key stays the same. The
        // divisor cannot be zero, as a transparent outline has returned above.
        auto full = [alpha](std::uint32_t c) {
            const unsigned a = (c >> IM_COL32_A_SHIFT) & 0xFF;
            const unsigned scaled = std::min(255u, (a * 255u + alpha / 2) / alpha);
            return (c & ~IM_COL32_A_MASK) | (scaled << IM_COL32_A_SHIFT);
        };
        const ImVec2 pad = CachePad(size, outlineWidth);
        const float width =
            font->CalcTextSizeA(size, FLT_MAX, 0.0f, text.data(), text.data() + text.size()).x;
        const TextCache::Key key{font, size, full(color), full(outline), outlineWidth, text};
        // A width of 50.3 at size 24 with an outline of 1.5 asks for 51 + 14 = 65 by 24 + 16 = 40
        // pixels. A null result falls through to the direct drawing below.
        const TextCache::Box* box =
            textCache_.Find(key, static_cast<int>(std::ceil(width) + 2 * pad.x),
                            static_cast<int>(std::ceil(size) + 2 * pad.y));
        if (box) {
            constexpr float W = TextCache::kAtlasWidth, H = TextCache::kAtlasHeight;
            const auto bx = static_cast<float>(box->x), by = static_cast<float>(box->y);
            const auto bw = static_cast<float>(box->width), bh = static_cast<float>(box->height);
            // The picture starts one pad left of and above p, which puts the glyphs inside it
            // exactly at p.
            const ImVec2 a(p.x - pad.x, p.y - pad.y);
            // The atlas was drawn with ImGui's projection, top row last: its v runs upwards.
            dl->AddCallback(PremultipliedBlend, nullptr);
            // A box at y 0 and 40 high runs from v = 1 at its top to 984/1024 at its bottom. The
            // tint carries alpha in all four channels because premultiplied colour must fade along
            // with its coverage.
            dl->AddImage(TextureId(atlasTexture_), a, ImVec2(a.x + bw, a.y + bh),
                         ImVec2(bx / W, (H - by) / H), ImVec2((bx + bw) / W, (H - by - bh) / H),
                         IM_COL32(alpha, alpha, alpha, alpha));
            dl->AddCallback(ImDrawCallback_ResetRenderState, nullptr);
            return;
        }
    }
    DrawLine(dl, font, p, size, text, color, outline, outlineWidth);
}

// Draws the queued lines into their boxes in one batch, then restores the framebuffer, clear
// colour and scissor switch it changed. Boxes filled in earlier frames are left untouched.
void UiPainter::FillTextAtlas() {
    const int count = textCache_.pendingCount();
    if (count == 0) return;
    constexpr int W = TextCache::kAtlasWidth, H = TextCache::kAtlasHeight;
    ImDrawList& dl = *atlasList_;
    dl._ResetForNewFrame();
    // A list outside ImGui's windows starts with no texture or clip rectangle, and AddText needs
    // the font texture to be the current one.
    dl.PushTextureID(ImGui::GetIO().Fonts->TexID);
    dl.PushClipRect(ImVec2(0, 0), ImVec2(W, H));
    GLint lastFbo = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &lastFbo);
    GLfloat lastClear[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, lastClear);
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, atlasFbo_);
    glEnable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 0);
    for (int i = 0; i < count; ++i) {
        const TextCache::Pending line = textCache_.pending(i);
        const TextCache::Box& b = line.box;
        // GL counts scissor rows from the bottom while boxes count from the top: y 40 with height
        // 40 starts at 1024 - 80 = 944. glClear obeys the scissor, so neighbouring pictures
        // survive.
        glScissor(b.x, H - b.y - b.height, b.width, b.height);
        glClear(GL_COLOR_BUFFER_BIT);
        const ImVec2 pad = CachePad(line.key.size, line.key.outlineWidth);
        DrawLine(&dl, static_cast<const ImFont*>(line.key.font),
                 ImVec2(static_cast<float>(b.x) + pad.x, static_cast<float>(b.y) + pad.y),
                 line.key.size, line.key.text, line.key.color, line.key.outline,
                 line.key.outlineWidth);
    }
    // Hand-made draw data whose display size is the atlas size, so one ImGui unit is one texel.
    ImDrawList* lists[] = {&dl};
    ImDrawData data;
    data.Valid = true;
    data.CmdLists = lists;
    data.CmdListsCount = 1;
    data.TotalVtxCount = dl.VtxBuffer.Size;
    data.TotalIdxCount = dl.IdxBuffer.Size;
    data.DisplayPos = ImVec2(0, 0);
    data.DisplaySize = ImVec2(W, H);
    data.FramebufferScale = ImVec2(1, 1);
    // The loop cleared the boxes at once but only recorded the glyphs; they are drawn here, after
    // every clear.
    ImGui_ImplOpenGL3_RenderDrawData(&data);
    if (!scissor) glDisable(GL_SCISSOR_TEST);
    glClearColor(lastClear[0], lastClear[1], lastClear[2], lastClear[3]);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(lastFbo));
    textCache_.Filled();
}

// The position is the point in pixels that the anchor refers to, not necessarily the text's
// corner.
void UiPainter::WorldText(Vector2 position, float sizePx, std::string_view text, Color color,
                          Color outline, TextAnchor anchor, bool bold) {
    // Also turns away zero and negative sizes.
    if (sizePx < 2.0f) return;
    ImFont* font = Font(bold, sizePx);
    const float width =
        font->CalcTextSizeA(sizePx, FLT_MAX, 0.0f, text.data(), text.data() + text.size()).x;
    Vector2 align = AnchorAlign(anchor);
    // A centred text 100 wide and 20 high at (200, 100) starts at (150, 90). The outline is 7% of
    // the size but at least one pixel: 1.4 at size 20, 1 at size 10.
    Line(ImGui::GetBackgroundDrawList(), position.x - width * align.x,
         position.y - sizePx * align.y, text, sizePx, bold, Pack(color), Pack(outline),
         std::max(1.0f, sizePx * 0.07f));
}

// Commands are drawn in list order, later ones over earlier ones.
void UiPainter::Draw(const UiDrawList& list, TextureSource& textures) {
    ImDrawList* dl = ImGui::GetForegroundDrawList();
    int clips = 0;
    for (const UiDrawCommand& c : list.commands()) {
        // A fully transparent shape (a faded-out panel, a hidden fader) would still cost its
        // every pixel.
        const bool clear = c.color.a == 0 && (c.type != UiDrawType::Text || c.outlineColor.a == 0 ||
                                              c.outlineWidth <= 0);
        // Clip commands are carried out whatever their colour, since skipping one would unbalance
        // the clip stack.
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
                // A positive thickness means a ring, anything else a filled disc. The 0 passed for
                // a ring lets ImGui choose the segment count from the radius.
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
                Line(dl, c.x0, c.y0, c.text, c.fontSize, c.bold, col, Pack(c.outlineColor),
                     c.outlineWidth);
                break;
            case UiDrawType::Image:
                // An image without a texture becomes a plain rectangle in its colour.
                if (!c.texture) {
                    dl->AddRectFilled(a, b, col, c.radius);
                    break;
                }
                {
                    ImTextureID id = TextureId(textures.GlTexture(*c.texture));
                    ImVec2 uv0(c.uv0.x, c.uv0.y), uv1(c.uv1.x, c.uv1.y);
                    if (c.radius > 0)
                        dl->AddImageRounded(id, a, b, uv0, uv1, col, c.radius);
                    else
                        dl->AddImage(id, a, b, uv0, uv1, col);
                }
                break;
            case UiDrawType::PushClip:
                // The last argument intersects the new rectangle with the current one, so a nested
                // clip can narrow the area but not widen it.
                dl->PushClipRect(a, b, true);
                ++clips;
                break;
            case UiDrawType::PopClip:
                // A pop without a matching push is ignored, which protects the list's own base
                // rectangle; pushes left open are closed after the loop.
                if (clips > 0) {
                    dl->PopClipRect();
                    --clips;
                }
                break;
        }
    }
    while (clips-- > 0) dl->PopClipRect();
}

// Does nothing unless Begin has opened a frame. ImGui::Render ends the frame itself, so the flag
// is cleared to keep the destructor from ending it again.
void UiPainter::End() {
    if (!begun_) return;
    begun_ = false;
    FillTextAtlas();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace lf
