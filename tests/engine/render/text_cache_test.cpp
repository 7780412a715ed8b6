// The outlined-text cache: which lines become pictures, when their boxes are drawn, and what
// happens when the atlas runs out of room.

#include "engine/render/text_cache.h"

#include <gtest/gtest.h>

#include <string>

namespace lf {
namespace {

const int kFont = 0;
TextCache::Key Line(std::string_view text, float size = 40, std::uint32_t color = 0xFFFFFFFF) {
    return {&kFont, size, color, 0xFF000000, 4, text};
}

TEST(TextCache, ALineSettlesOnItsSecondFrameAndIsDrawnIntoTheAtlasOnce) {
    TextCache cache;
    cache.BeginFrame();
    EXPECT_EQ(cache.Find(Line("LEVEL 1"), 200, 60), nullptr);  // first sight: drawn directly
    EXPECT_EQ(cache.pendingCount(), 0);
    cache.BeginFrame();
    const TextCache::Box* box = cache.Find(Line("LEVEL 1"), 200, 60);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->width, 200);
    EXPECT_EQ(box->height, 60);
    ASSERT_EQ(cache.pendingCount(), 1);
    EXPECT_EQ(cache.pending(0).key.text, "LEVEL 1");
    // The same words twice in one frame share the picture and are queued once.
    EXPECT_EQ(cache.Find(Line("LEVEL 1"), 200, 60), box);
    EXPECT_EQ(cache.pendingCount(), 1);
    cache.Filled();
    for (int frame = 0; frame < 5; ++frame) {
        cache.BeginFrame();
        EXPECT_EQ(cache.Find(Line("LEVEL 1"), 200, 60), box);
        EXPECT_EQ(cache.pendingCount(), 0);
    }
}

TEST(TextCache, ALineThatChangesEveryFrameNeverSettles) {
    struct Case {
        const char* what;
        TextCache::Key (*frame)(int i, std::string* storage);
    };
    const Case cases[] = {
        {"growing", [](int i, std::string*) { return Line("+ 2", 20.0f + static_cast<float>(i)); }},
        {"counting",
         [](int i, std::string* s) {
             *s = std::to_string(100 + i);
             return Line(*s);
         }},
        {"changing colour",
         [](int i, std::string*) {
             return Line("BOSS", 40, 0xFF000000u + static_cast<unsigned>(i));
         }},
    };
    for (const Case& c : cases) {
        TextCache cache;
        std::string storage;
        for (int i = 0; i < 200; ++i) {
            cache.BeginFrame();
            EXPECT_EQ(cache.Find(c.frame(i, &storage), 100, 40), nullptr) << c.what << " " << i;
        }
    }
}

TEST(TextCache, LinesTooLongOrTooLargeForTheAtlasAreDrawnDirectly) {
    TextCache cache;
    const std::string longLine(TextCache::kMaxTextBytes + 1, 'A');
    for (int frame = 0; frame < 3; ++frame) {
        cache.BeginFrame();
        EXPECT_EQ(cache.Find(Line(longLine), 100, 40), nullptr);
        EXPECT_EQ(cache.Find(Line("WIDE"), TextCache::kAtlasWidth + 1, 40), nullptr);
        EXPECT_EQ(cache.Find(Line(""), 10, 10), nullptr);
    }
}

TEST(TextCache, BoxesNeverOverlapAndAFullAtlasIsEmptiedAtTheNextFrame) {
    TextCache cache;
    // Lines of 500 x 100 pixels: four to a shelf, ten shelves; the forty-first finds no room.
    std::vector<std::string> words;
    for (int i = 0; i < 41; ++i) words.push_back("LINE " + std::to_string(i));
    std::vector<TextCache::Box> boxes;
    for (int frame = 0; frame < 2; ++frame) {
        cache.BeginFrame();
        for (const std::string& w : words) {
            const TextCache::Box* box = cache.Find(Line(w), 500, 100);
            if (frame == 1 && box) boxes.push_back(*box);
        }
    }
    ASSERT_EQ(boxes.size(), 40u);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const TextCache::Box& a = boxes[i];
        EXPECT_LE(a.x + a.width, TextCache::kAtlasWidth);
        EXPECT_LE(a.y + a.height, TextCache::kAtlasHeight);
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            const TextCache::Box& b = boxes[j];
            const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x ||
                               a.y + a.height <= b.y || b.y + b.height <= a.y;
            EXPECT_TRUE(apart) << i << " and " << j;
        }
    }
    // The pictures drawn this frame stay valid to its end; the atlas empties at the next one.
    EXPECT_EQ(cache.resets(), 0);
    cache.BeginFrame();
    EXPECT_EQ(cache.resets(), 1);
    EXPECT_EQ(cache.Find(Line(words[0]), 500, 100), nullptr);  // seen afresh
    cache.BeginFrame();
    EXPECT_NE(cache.Find(Line(words[0]), 500, 100), nullptr);
}

}  // namespace
}  // namespace lf
