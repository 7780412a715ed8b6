#include "engine/render/text_cache.h"

#include <bit>
#include <cstring>

namespace lf {

namespace {

// Boxes are rounded up to this many pixels in height so that lines of nearby sizes share shelves.
constexpr int kShelfStep = 4;
// A full atlas is emptied at most this often; past that, lines that find no room are drawn
// directly rather than the atlas being redrawn every frame.
constexpr int kFramesBetweenResets = 60;

std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    return (h ^ v) * 1099511628211ull;
}

}  // namespace

std::uint64_t TextCache::Hash(const Key& key) {
    std::uint64_t h = 14695981039346656037ull;
    for (char c : key.text) h = Mix(h, static_cast<unsigned char>(c));
    h = Mix(h, reinterpret_cast<std::uintptr_t>(key.font));
    h = Mix(h, std::bit_cast<std::uint32_t>(key.size));
    h = Mix(h, key.color);
    h = Mix(h, key.outline);
    return Mix(h, std::bit_cast<std::uint32_t>(key.outlineWidth));
}

bool TextCache::Matches(const Entry& e, std::uint64_t hash, const Key& key) const {
    return e.state != State::Free && e.hash == hash && e.font == key.font && e.size == key.size &&
           e.color == key.color && e.outline == key.outline && e.outlineWidth == key.outlineWidth &&
           e.length == key.text.size() &&
           std::memcmp(e.text.data(), key.text.data(), key.text.size()) == 0;
}

void TextCache::BeginFrame() {
    ++frame_;
    pendingCount_ = 0;
    if (resetNext_) {
        resetNext_ = false;
        Clear();
    }
}

void TextCache::Clear() {
    for (Entry& e : entries_) e.state = State::Free;
    shelfCount_ = 0;
    nextShelfY_ = 0;
    lastReset_ = frame_;
    ++resets_;
}

TextCache::Entry& TextCache::Take() {
    Entry* oldest = &entries_[0];
    for (Entry& e : entries_) {
        if (e.state == State::Free) return e;
        if (e.lastFrame < oldest->lastFrame) oldest = &e;
    }
    // A box given up here stays taken until the atlas is next emptied.
    return *oldest;
}

bool TextCache::Place(int width, int height, Box* box) {
    const int h = (height + kShelfStep - 1) / kShelfStep * kShelfStep;
    if (width > kAtlasWidth || h > kAtlasHeight) return false;
    // The lowest shelf that fits without wasting more than a quarter of its height.
    Shelf* best = nullptr;
    for (int i = 0; i < shelfCount_; ++i) {
        Shelf& s = shelves_[i];
        if (s.height >= h && s.height <= h + h / 4 + kShelfStep && s.used + width <= kAtlasWidth &&
            (!best || s.height < best->height))
            best = &s;
    }
    if (!best) {
        if (shelfCount_ == static_cast<int>(shelves_.size()) || nextShelfY_ + h > kAtlasHeight)
            return false;
        best = &shelves_[shelfCount_++];
        *best = {nextShelfY_, h, 0};
        nextShelfY_ += h;
    }
    *box = {best->used, best->y, width, height};
    best->used += width;
    return true;
}

const TextCache::Box* TextCache::Find(const Key& key, int width, int height) {
    if (key.text.empty() || key.text.size() > kMaxTextBytes || width <= 0 || height <= 0)
        return nullptr;
    const std::uint64_t hash = Hash(key);
    for (Entry& e : entries_) {
        if (!Matches(e, hash, key)) continue;
        const int last = e.lastFrame;
        e.lastFrame = frame_;
        if (e.state == State::Placed) return &e.box;
        // Seen once: it has settled if it was drawn the same way last frame.
        if (last != frame_ - 1) return nullptr;
        if (!Place(width, height, &e.box)) {
            if (frame_ - lastReset_ >= kFramesBetweenResets) resetNext_ = true;
            return nullptr;
        }
        e.state = State::Placed;
        pending_[pendingCount_++] = static_cast<int>(&e - entries_.data());
        return &e.box;
    }
    Entry& e = Take();
    if (e.state != State::Free && e.lastFrame == frame_) return nullptr;  // all in use now
    e.hash = hash;
    e.font = key.font;
    e.size = key.size;
    e.color = key.color;
    e.outline = key.outline;
    e.outlineWidth = key.outlineWidth;
    std::memcpy(e.text.data(), key.text.data(), key.text.size());
    e.length = static_cast<std::uint8_t>(key.text.size());
    e.state = State::Seen;
    e.lastFrame = frame_;
    return nullptr;
}

TextCache::Pending TextCache::pending(int i) const {
    const Entry& e = entries_[static_cast<std::size_t>(pending_[static_cast<std::size_t>(i)])];
    Key key{e.font,    e.size,         e.color,
            e.outline, e.outlineWidth, std::string_view(e.text.data(), e.length)};
    return {key, e.box};
}

}  // namespace lf
