// The interface lays text out with its own reading of the fonts; the renderer draws it with
// ImGui's baked atlas. The two must agree on every width, in every language, or a text that
// the layout fits would spill out of its box on screen.

#include <gtest/gtest.h>
#include <imgui.h>

#include <string>
#include <vector>

#include "engine/core/catalogue.h"
#include "engine/ui/font_metrics.h"

namespace lf {
namespace {

TEST(FontMetrics, AgreeWithTheRenderersAtlasInEveryLanguage) {
    Catalogue texts;
    ASSERT_TRUE(texts.Load(std::string(LANEFIRE_SOURCE_DATA_DIR) + "/locale", nullptr));
    const std::vector<char32_t> glyphs = InterfaceGlyphs(texts);
    std::string error;
    auto metrics = FontMetrics::Load(kFontDir, glyphs, &error);
    ASSERT_TRUE(metrics) << error;

    std::vector<ImWchar> ranges;
    for (char32_t c : glyphs) ranges.insert(ranges.end(), {ImWchar(c), ImWchar(c)});
    ranges.push_back(0);
    ImFontAtlas atlas;
    ImFontConfig config;
    config.OversampleH = 1;
    config.OversampleV = 1;
    for (bool bold : {false, true}) {
        const std::string path = std::string(kFontDir) + "/" + (bold ? kBoldFont : kRegularFont);
        ImFont* font = atlas.AddFontFromFileTTF(path.c_str(), 40.0f, &config, ranges.data());
        ASSERT_NE(font, nullptr);
        ASSERT_TRUE(atlas.Build());
        const std::vector<std::string> samples = {"PLAY",
                                                  "Données personnalisées?",
                                                  "ZAŻÓŁĆ GĘŚLĄ JAŹŃ",
                                                  "ŞİMDİ DEĞİL ığüşöç",
                                                  "НАСТРОЙКИ Ёжик съел щи",
                                                  "¡Jugar ahora! ÑANDÚ",
                                                  "Olá, ação",
                                                  "中?"};
        for (const std::string& s : samples)
            for (float size : {20.0f, 46.0f, 80.0f}) {
                const float drawn =
                    font->CalcTextSizeA(size, 1e9f, 0.0f, s.data(), s.data() + s.size()).x;
                EXPECT_NEAR(metrics->Width(s, bold) * size, drawn, 0.01f * size)
                    << s << " at " << size << (bold ? " bold" : "");
            }
        atlas.Clear();
    }
}

}  // namespace
}  // namespace lf
