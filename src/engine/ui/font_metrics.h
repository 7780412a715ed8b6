#pragma once
// How wide the interface's lettering is, read from the same DejaVu files the renderer draws
// with, so the interface can lay text out (wrap it, shrink it to fit) in every runtime, headless
// ones included, exactly as it will be drawn.
//
// Sizes are the renderer's: a text of size s spans s from the font's ascent to its descent
// (ImGui's "pixel height"), and a glyph's advance grows linearly with s. Only the glyphs the
// renderer bakes are measured; any other character is drawn, and measured, as '?'.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lf {

class Texts;

// The DejaVu faces, from Debian's fonts-dejavu-core (the browser build packs them at the same
// path), or the copies an installed game ships in its data folder's fonts/.
inline constexpr const char* kFontDir = "/usr/share/fonts/truetype/dejavu";
inline constexpr const char* kRegularFont = "DejaVuSans.ttf";
inline constexpr const char* kBoldFont = "DejaVuSans-Bold.ttf";
// The folder the interface's faces are read from: the data folder's fonts/ when it has them,
// else the system's.
std::string InterfaceFontDir(const std::string& resourceDir);

// The characters the interface bakes: printable ASCII, Latin-1, and every character of the
// catalogue's phrases in every language. Ascending, no duplicates.
std::vector<char32_t> InterfaceGlyphs(const Texts& texts);

class FontFace {
  public:
    // Advances of `glyphs` in the font file's data; false (with *error) when it is no font.
    bool Load(std::span<const unsigned char> data, std::span<const char32_t> glyphs,
              std::string* error);
    // A face that guesses: every character 0.55 wide (no font file at hand).
    static FontFace Rough();

    // The advance of a character at size 1.
    float Advance(char32_t c) const;
    // Whether the font has a glyph for it (and it is baked).
    bool Has(char32_t c) const;

  private:
    static constexpr char32_t kDirect = 0x500;      // Latin and Cyrillic: a straight table
    std::vector<float> direct_;                     // per code point below kDirect; < 0: none
    std::vector<std::pair<char32_t, float>> more_;  // the rest, sorted
    float fallback_ = 0.55f;                        // '?'
};

class FontMetrics {
  public:
    // Reads the regular and the bold face from `dir`. On failure returns null with *error.
    static std::shared_ptr<const FontMetrics> Load(const std::string& dir,
                                                   std::span<const char32_t> glyphs,
                                                   std::string* error);
    static std::shared_ptr<const FontMetrics> Rough();

    const FontFace& face(bool bold) const { return bold ? bold_ : regular_; }
    // The width of utf-8 text on one line at size 1 (malformed bytes count as '?').
    float Width(std::string_view text, bool bold) const;

  private:
    FontFace regular_;
    FontFace bold_;
};

// Walks utf-8 text: the code point at `at` and where the next one begins. Malformed bytes
// read as '?' one byte at a time.
char32_t NextCodePoint(std::string_view text, std::size_t& at);

}  // namespace lf
