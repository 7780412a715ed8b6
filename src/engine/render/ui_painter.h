#pragma once
// Draws the interface's command list and the world's text with Dear ImGui's draw lists and
// its OpenGL 3 backend, in DejaVu Sans (regular and bold, baked at a few sizes and scaled).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/text_cache.h"
#include "platform/math.h"
#include "platform/render.h"

struct ImFont;
struct ImDrawList;

namespace lf {

class UiDrawList;

// Gives the GL texture name of an interface image's texture (uploading it if needed).
class TextureSource {
  public:
    virtual ~TextureSource() = default;
    virtual std::uint32_t GlTexture(const Texture& t) = 0;
};

class UiPainter {
  public:
    UiPainter() = default;
    ~UiPainter();
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;

    // Creates the ImGui context, bakes the fonts with `glyphs` (InterfaceGlyphs) and starts the
    // GL backend.
    bool Init(const std::string& fontDir, std::span<const char32_t> glyphs, std::string* error);

    void Begin(int width, int height, float delta);
    // Text centred (by anchor) on a pixel position, under the interface.
    void WorldText(Vector2 position, float sizePx, std::string_view text, Color color,
                   Color outline, TextAnchor anchor, bool bold);
    void Draw(const UiDrawList& list, TextureSource& textures);
    // Renders everything added since Begin into the bound framebuffer.
    void End();

  private:
    ImFont* Font(bool bold, float sizePx) const;
    // One line whose glyphs start at (x, y); an outlined one from the text cache once settled.
    void Line(ImDrawList* dl, float x, float y, std::string_view text, float size, bool bold,
              std::uint32_t color, std::uint32_t outline, float outlineWidth);
    // Draws the lines the cache queued this frame into its atlas.
    void FillTextAtlas();

    TextCache textCache_;
    ImDrawList* atlasList_ = nullptr;  // the atlas's own draw list
    std::uint32_t atlasTexture_ = 0;
    std::uint32_t atlasFbo_ = 0;

    static constexpr int kSizes = 3;
    static constexpr float kBakedSizes[kSizes] = {20.0f, 40.0f, 80.0f};
    ImFont* regular_[kSizes] = {};
    ImFont* bold_[kSizes] = {};
    std::vector<std::uint16_t> ranges_;  // ImGui's glyph ranges; it keeps pointing at them
    bool context_ = false;
    bool backend_ = false;
    bool begun_ = false;
};

}  // namespace lf
