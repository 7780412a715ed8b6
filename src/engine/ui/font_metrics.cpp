/*
 * Measures text from the fonts' own advance widths, without drawing anything. Load reads a regular
 * and a bold face and stores, for a given set of characters, each advance as a fraction of the
 * font's height; Width then decodes UTF-8 and adds those fractions up, so callers scale the sum by
 * their text size. Low code points sit in a directly indexed table and the rest in a sorted list
 * searched by halves. Rough supplies fixed widths where no font file is read.
 */
#include "engine/ui/font_metrics.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/texts.h"

// Our own copy of the reader, private to this file: ImGui links one of its own.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace lf {

std::string InterfaceFontDir(const std::string& resourceDir) {
    if (resourceDir.empty()) return kFontDir;
    const std::string shipped = resourceDir + "/fonts";
    std::error_code ec;
    // The error_code overload makes a missing or unreadable path count as "not there" instead of
    // throwing, which leads to kFontDir.
    return std::filesystem::is_regular_file(shipped + "/" + kRegularFont, ec) ? shipped : kFontDir;
}

// Printable ASCII and upper Latin-1 are included whatever the catalogue holds. Its control
// characters and those above 0xFFFF are dropped. A letter found in both, such as U+00E9, is kept
// once by the sort and unique.
std::vector<char32_t> InterfaceGlyphs(const Texts& texts) {
    std::vector<char32_t> out;
    for (char32_t c = 0x20; c < 0x7F; ++c) out.push_back(c);
    for (char32_t c = 0xA0; c <= 0xFF; ++c) out.push_back(c);
    for (char32_t c : texts.characters())
        if (c >= 0x20 && c != 0x7F && c <= 0xFFFF) out.push_back(c);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

bool FontFace::Load(std::span<const unsigned char> data, std::span<const char32_t> glyphs,
                    std::string* error) {
    stbtt_fontinfo info;
    const int offset = stbtt_GetFontOffsetForIndex(data.data(), 0);
    if (data.size() < 12 || offset < 0 || !stbtt_InitFont(&info, data.data(), offset)) {
        if (error) *error = "not a TrueType font";
        return false;
    }
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    if (ascent - descent <= 0) {
        if (error) *error = "the font has no height";
        return false;
    }
    // Descent is normally negative, so the difference is the full height: with 1900 and -500 it is
    // 2400, and a glyph 1200 wide gets an advance of 0.5.
    const float unit = 1.0f / static_cast<float>(ascent - descent);
    auto advance = [&](char32_t c, float& out) {
        const int glyph = stbtt_FindGlyphIndex(&info, static_cast<int>(c));
        // Index 0 is the font's missing-glyph shape. Such characters are left out of the tables,
        // so Has reports false and Advance uses the fallback.
        if (glyph == 0) return false;
        int width = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&info, glyph, &width, &bearing);
        out = static_cast<float>(width) * unit;
        return true;
    };
    // -1 marks a character the face lacks. The tables are reset only here, after the checks, so a
    // failed load leaves the face as it was.
    direct_.assign(kDirect, -1.0f);
    more_.clear();
    for (char32_t c : glyphs) {
        float a = 0;
        if (!advance(c, a)) continue;
        if (c < kDirect)
            direct_[c] = a;
        else
            more_.emplace_back(c, a);
    }
    // Has and Advance search this list with lower_bound, which needs it sorted by character.
    std::sort(more_.begin(), more_.end());
    if (!advance('?', fallback_)) fallback_ = 0.55f;
    return true;
}

FontFace FontFace::Rough() {
    FontFace f;
    f.direct_.assign(kDirect, 0.55f);
    return f;
}

bool FontFace::Has(char32_t c) const {
    if (c < kDirect) return c < direct_.size() && direct_[c] >= 0;
    // Pairs compare by character, then by width. The hugely negative width sorts before any real
    // entry for c, so the search lands on that entry if there is one.
    auto it = std::lower_bound(more_.begin(), more_.end(), std::pair<char32_t, float>(c, -1e9f));
    return it != more_.end() && it->first == c;
}

float FontFace::Advance(char32_t c) const {
    if (c < kDirect) {
        if (c < direct_.size() && direct_[c] >= 0) return direct_[c];
        return direct_.empty() ? 0.55f : fallback_;
    }
    auto it = std::lower_bound(more_.begin(), more_.end(), std::pair<char32_t, float>(c, -1e9f));
    return it != more_.end() && it->first == c ? it->second : fallback_;
}

namespace {

bool ReadFile(const std::string& path, std::vector<unsigned char>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

// Both faces must load: a failure in either returns null, with the file's path and the reason in
// error.
std::shared_ptr<const FontMetrics> FontMetrics::Load(const std::string& dir,
                                                     std::span<const char32_t> glyphs,
                                                     std::string* error) {
    auto metrics = std::make_shared<FontMetrics>();
    for (bool bold : {false, true}) {
        const std::string path = dir + "/" + (bold ? kBoldFont : kRegularFont);
        std::vector<unsigned char> data;
        std::string why;
        FontFace& face = bold ? metrics->bold_ : metrics->regular_;
        if (!ReadFile(path, data)) why = "cannot be read";
        if (why.empty() && !face.Load(data, glyphs, &why) && why.empty()) why = "is no font";
        if (!why.empty()) {
            if (error) *error = path + ": " + why + " (install fonts-dejavu-core)";
            return nullptr;
        }
    }
    return metrics;
}

std::shared_ptr<const FontMetrics> FontMetrics::Rough() {
    auto metrics = std::make_shared<FontMetrics>();
    metrics->regular_ = FontFace::Rough();
    metrics->bold_ = FontFace::Rough();
    return metrics;
}

float FontMetrics::Width(std::string_view text, bool bold) const {
    const FontFace& f = face(bold);
    float w = 0;
    for (std::size_t at = 0; at < text.size();) w += f.Advance(NextCodePoint(text, at));
    return w;
}

// Needs at < text.size(). Always moves at forward by at least one byte, which is what ends the
// loop in Width.
char32_t NextCodePoint(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const int extra = lead < 0x80           ? 0
                      : (lead >> 5) == 0x6  ? 1
                      : (lead >> 4) == 0xE  ? 2
                      : (lead >> 3) == 0x1E ? 3
                                            : -1;
    // A stray continuation byte or a sequence cut off by the end of the text yields '?' and skips
    // one byte, so decoding resumes at the next one.
    if (extra < 0 || at + static_cast<std::size_t>(extra) >= text.size()) {
        ++at;
        return extra == 0 ? lead : U'?';
    }
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three further
    // bytes. For C3 A9 that leaves 3, and 3 shifted by six with 0x29 added gives U+00E9.
    char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(text[at + static_cast<std::size_t>(k)]);
        if ((b >> 6) != 0x2) {
            ++at;
            return U'?';
        }
        c = (c << 6) | (b & 0x3F);
    }
    at += static_cast<std::size_t>(extra) + 1;
    return c;
}

}  // namespace lf
