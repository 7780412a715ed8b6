// lanefire_icons DIR: paints the game's icons from its emblem into DIR as PNG files: the badge
// on a clear ground at the desktop's sizes, and on the splash's dark ground for the places that
// want a full square (a phone's home screen crops those to its own shape).
// The shipped copies live in packaging/icons; a test checks that they match what this paints.
#include <stb_image_write.h>

#include <cstdio>
#include <string>
#include <vector>

#include "content/emblem.h"

namespace {

constexpr int kClearSizes[] = {16, 24, 32, 48, 64, 128, 192, 256, 512};
// The dark ground of the splash.
constexpr lf::Color32 kGround{18, 20, 31, 255};

// More samples where a pixel spans more of the design.
int SamplesFor(int size) {
    return size <= 64 ? 8 : size <= 256 ? 4 : 2;
}

bool Write(const std::string& path, int size, const std::vector<lf::Color32>& pixels) {
    if (stbi_write_png(path.c_str(), size, size, 4, pixels.data(), size * 4)) return true;
    std::fprintf(stderr, "lanefire_icons: cannot write %s\n", path.c_str());
    return false;
}

// The badge at `share` of the square's side, centred on the dark ground.
std::vector<lf::Color32> OnGround(int size, float share) {
    const int badge = static_cast<int>(size * share + 0.5f);
    const std::vector<lf::Color32> emblem = lf::content::PaintEmblem(badge, SamplesFor(badge));
    std::vector<lf::Color32> out(static_cast<std::size_t>(size * size), kGround);
    const int off = (size - badge) / 2;
    for (int y = 0; y < badge; ++y) {
        for (int x = 0; x < badge; ++x) {
            const lf::Color32 c = emblem[static_cast<std::size_t>(y * badge + x)];
            lf::Color32& p = out[static_cast<std::size_t>((y + off) * size + x + off)];
            auto mix = [&c](std::uint8_t under, std::uint8_t over) {
                return static_cast<std::uint8_t>((over * c.a + under * (255 - c.a) + 127) / 255);
            };
            p = {mix(p.r, c.r), mix(p.g, c.g), mix(p.b, c.b), 255};
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: lanefire_icons DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    bool ok = true;
    for (int size : kClearSizes) {
        ok &= Write(dir + "/lanefire-" + std::to_string(size) + ".png", size,
                    lf::content::PaintEmblem(size, SamplesFor(size)));
    }
    // A home screen may cut the square to a circle of 80% of its side: the badge stays inside.
    for (int size : {192, 512})
        ok &= Write(dir + "/lanefire-maskable-" + std::to_string(size) + ".png", size,
                    OnGround(size, 0.78f));
    // A phone that rounds the corners itself.
    ok &= Write(dir + "/lanefire-touch-180.png", 180, OnGround(180, 0.86f));
    return ok ? 0 : 1;
}
