// Each paint job is a small tiling picture made from a seeded value noise, so every start of the
// game draws the same pixels.
#include "content/boss_textures.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/render.h"
#include "platform/resources.h"

namespace lf::content {

namespace {

constexpr int kSize = 128;

// A hash of a lattice point, 0..1.
float Lattice(int x, int y, std::uint32_t seed) {
    // Unsigned arithmetic wraps on overflow, so the products are well defined and give the same
    // bits on every platform.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xffffu) / 65535.0f;
}

// Smooth value noise that tiles every `period` cells.
float Noise(float u, float v, int period, std::uint32_t seed) {
    const float x = u * static_cast<float>(period), y = v * static_cast<float>(period);
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    // Wraps cell indices so the last cell blends into the first: with period 4, index 4 becomes 0.
    // Adding period before the second remainder keeps negatives in range, as -1 % 4 is -1 in C++
    // and ends as 3.
    auto at = [&](int i, int j) {
        return Lattice(((i % period) + period) % period, ((j % period) + period) % period, seed);
    };
    // Easing the weights flattens the slope at cell borders, which hides the lattice; 0.25 becomes
    // about 0.156.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

// The weights add up to 1, so the sum stays within 0..1, and whole multiples of period keep each
// layer tiling.
float Fractal(float u, float v, int period, std::uint32_t seed) {
    return 0.6f * Noise(u, v, period, seed) + 0.3f * Noise(u, v, period * 2, seed + 1) +
           0.1f * Noise(u, v, period * 4, seed + 2);
}

Color32 Rgb(int r, int g, int b) {
    return {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
            static_cast<std::uint8_t>(b), 255};
}

using Shader = std::function<Color32(float u, float v)>;

std::shared_ptr<Texture> Draw(std::string_view name, const Shader& shade) {
    auto t = std::make_shared<Texture>(kSize, kSize);
    t->setName(name);
    // Samples are taken at pixel centres, so u and v run from 0.5/128 to 127.5/128 and never reach
    // 1.
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            t->SetPixel(x, y,
                        shade((static_cast<float>(x) + 0.5f) / kSize,
                              (static_cast<float>(y) + 0.5f) / kSize));
    return t;
}

Color32 Camo(float u, float v) {
    const float n = Fractal(u, v, 4, 11);
    if (n < 0.38f) return Rgb(46, 52, 34);
    if (n < 0.52f) return Rgb(92, 104, 58);
    if (n < 0.64f) return Rgb(128, 110, 72);
    return Rgb(176, 164, 120);
}

Color32 Flames(float u, float v) {
    // Tongues licking up from the bottom edge over a black base.
    const float height = 0.45f + 0.35f * Fractal(u, 0.3f, 6, 23);
    // Falls as v grows. With both noises at 0.5, height is 0.625, so v = 0.2 gives 0.175, yellow,
    // and v = 0.5 gives -0.125, the dark base.
    const float lick = (1 - v) - height + 0.25f * (Noise(u, v, 8, 29) - 0.5f);
    if (lick > 0.12f) return Rgb(255, 214, 64);
    if (lick > 0.02f) return Rgb(250, 120, 20);
    if (lick > -0.06f) return Rgb(190, 36, 12);
    return Rgb(22, 20, 22);
}

Color32 Hazard(float u, float v) {
    // u + v is constant along a diagonal, and four 0.25 repeats fit the picture, so the stripes
    // meet at its edges.
    const float stripe = std::fmod(u + v, 0.25f);
    const bool grime = Fractal(u, v, 8, 37) > 0.72f;
    if (stripe < 0.125f) return grime ? Rgb(170, 140, 30) : Rgb(245, 200, 30);
    return grime ? Rgb(40, 36, 30) : Rgb(24, 24, 26);
}

Color32 Tiger(float u, float v) {
    // Six whole turns across u let the stripes join at the sides; the noise shifts them by up to
    // 0.6 of a turn.
    const float wave = Mathf::Sin((u * 6 + 0.6f * Fractal(u, v, 4, 41)) * 6.2831853f);
    if (wave > 0.55f) return Rgb(20, 16, 14);
    return Rgb(236, 118, 28);
}

Color32 Digital(float u, float v) {
    // Square pixels of 1/16 of the picture, like a modern uniform.
    const float cu = (std::floor(u * 16) + 0.5f) / 16, cv = (std::floor(v * 16) + 0.5f) / 16;
    // Noise is read at the block's centre, so all 8 by 8 pixels in it share one colour.
    const float n = Fractal(cu, cv, 4, 53);
    if (n < 0.40f) return Rgb(40, 56, 82);
    if (n < 0.55f) return Rgb(84, 104, 130);
    if (n < 0.68f) return Rgb(150, 160, 170);
    return Rgb(26, 28, 34);
}

Color32 Rust(float u, float v) {
    const float n = Fractal(u, v, 5, 67);
    const float speck = Noise(u, v, 32, 71);
    if (n > 0.62f) return Rgb(130, 58, 22);
    if (n > 0.5f) return Rgb(168, 84, 36);
    return speck > 0.8f ? Rgb(96, 92, 86) : Rgb(132, 128, 118);
}

}  // namespace

void RegisterBossTextures(Resources& res) {
    // Must follow the order of kBossTextures: the assertion checks only the count, so a swap would
    // register a picture under another's name.
    const Shader shaders[] = {Camo, Flames, Hazard, Tiger, Digital, Rust};
    static_assert(std::size(shaders) == kBossTextures.size());
    for (std::size_t i = 0; i < kBossTextures.size(); ++i) {
        const std::string name = "BossTexture/" + std::string(kBossTextures[i]);
        res.Register<Texture>(name, Draw(kBossTextures[i], shaders[i]));
    }
}

}  // namespace lf::content
