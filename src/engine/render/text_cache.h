#pragma once
// The bookkeeping of outlined text kept as pictures. An outlined line costs its glyphs nine
// times over (eight offset copies in the outline's colour, then the face), and a software
// rasteriser pays for every one of those layers. A line drawn the same way two frames running is
// drawn once into an atlas texture and from then on shown as a single quad, until it changes or
// goes unused and its place is needed. Text that grows, fades or changes every frame never
// settles and is drawn directly, as before.
//
// This part knows nothing of GL or fonts: it matches lines, packs their boxes into the atlas in
// shelves and says which boxes must be drawn this frame. It allocates nothing after construction.

#include <array>
#include <cstdint>
#include <string_view>

namespace lf {

class TextCache {
  public:
    static constexpr int kAtlasWidth = 2048;
    static constexpr int kAtlasHeight = 1024;
    static constexpr int kEntries = 128;
    static constexpr int kMaxTextBytes = 96;  // longer lines are drawn directly

    // What makes two lines draw the same pixels: font and size, both colours (packed RGBA), the
    // outline's width and the words.
    struct Key {
        const void* font = nullptr;
        float size = 0;
        std::uint32_t color = 0;
        std::uint32_t outline = 0;
        float outlineWidth = 0;
        std::string_view text;
    };
    // A box in the atlas, in pixels from its top-left corner.
    struct Box {
        int x = 0, y = 0, width = 0, height = 0;
    };

    // Starts a frame; an atlas that overflowed last frame is emptied now, before anything of
    // this frame points into it.
    void BeginFrame();
    // The atlas box holding this line (`width` x `height` pixels with its outline), or nullptr
    // when it must be drawn directly this frame. A line met the frame before gets a box and is
    // queued to be drawn into it before the frame's interface is rendered.
    const Box* Find(const Key& key, int width, int height);

    struct Pending {
        Key key;  // its text points into the cache and stays valid until the next BeginFrame
        Box box;
    };
    // The lines to draw into the atlas before this frame's interface; Filled() clears the list.
    int pendingCount() const { return pendingCount_; }
    Pending pending(int i) const;
    void Filled() { pendingCount_ = 0; }

    int frame() const { return frame_; }
    int resets() const { return resets_; }

  private:
    enum class State : std::uint8_t { Free, Seen, Placed };
    struct Entry {
        std::uint64_t hash = 0;
        const void* font = nullptr;
        float size = 0;
        std::uint32_t color = 0, outline = 0;
        float outlineWidth = 0;
        std::array<char, kMaxTextBytes> text{};
        std::uint8_t length = 0;
        State state = State::Free;
        int lastFrame = -1000;
        Box box;
    };
    struct Shelf {
        int y = 0, height = 0, used = 0;
    };
    static std::uint64_t Hash(const Key& key);
    bool Matches(const Entry& e, std::uint64_t hash, const Key& key) const;
    Entry& Take();
    bool Place(int width, int height, Box* box);
    void Clear();

    std::array<Entry, kEntries> entries_{};
    std::array<Shelf, 64> shelves_{};
    int shelfCount_ = 0;
    int nextShelfY_ = 0;
    std::array<int, kEntries> pending_{};
    int pendingCount_ = 0;
    int frame_ = 0;
    int lastReset_ = -1000;
    bool resetNext_ = false;
    int resets_ = 0;
};

}  // namespace lf
