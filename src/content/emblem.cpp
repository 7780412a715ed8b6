#include "content/emblem.h"

#include <algorithm>
#include <cmath>

namespace lf::content {

namespace {

// The emblem is drawn on a grid 384 units across, centre at the origin, up +y.
constexpr float kDesign = 384;

// 0..1 coverage of a point by an edge at signed distance d (negative inside), in pixels.
float Cover(float d) {
    return std::clamp(0.5f - d, 0.0f, 1.0f);
}

Color32 Over(Color32 under, Color top, float cover) {
    const float a = top.a * cover;
    auto mix = [a](std::uint8_t u, float t) {
        return static_cast<std::uint8_t>(std::lround(u + (t * 255.0f - u) * a));
    };
    return {mix(under.r, top.r), mix(under.g, top.g), mix(under.b, top.b),
            static_cast<std::uint8_t>(std::lround(under.a + (255.0f - under.a) * a))};
}

// The emblem at a point of the design grid; `unit` is the design units one pixel spans, so that
// edges stay a pixel soft at any size.
Color32 EmblemAt(float px, float py, float unit) {
    auto cover = [unit](float d) { return Cover(d / unit); };
    const float radius = kDesign * 0.48f;
    const float r = std::sqrt(px * px + py * py);
    Color32 p{0, 0, 0, 0};
    // The badge: deep red at the rim to orange at the heart, with a light ring.
    const float heat = std::clamp(1.0f - r / radius, 0.0f, 1.0f);
    p = Over(p, {0.55f + 0.4f * heat, 0.10f + 0.35f * heat, 0.08f, 1}, cover(r - radius));
    p = Over(p, {1, 0.93f, 0.8f, 1}, cover(std::fabs(r - radius + 10) - 5));
    // The road: a dark band that narrows toward the horizon, with its edge lines and the dashes
    // of its middle lane.
    const float horizon = 10;
    const float bottom = -radius * 0.92f;
    if (py < horizon && py > bottom) {
        const float share = (horizon - py) / (horizon - bottom);  // 0 far, 1 near
        const float half = 8 + share * radius * 0.75f;
        const float inside = cover(std::fabs(px) - half) * cover(r - radius + 16);
        p = Over(p, {0.13f, 0.13f, 0.16f, 1}, inside);
        const float edge = std::fabs(std::fabs(px) - half * 0.9f) - (1 + share * 4);
        p = Over(p, {0.95f, 0.95f, 0.95f, 1}, cover(edge) * inside);
        const float dash = std::fmod(Mathf::Pow(share, 0.5f) * 7.0f, 1.0f);
        if (dash < 0.5f)
            p = Over(p, {1.0f, 0.8f, 0.2f, 1}, cover(std::fabs(px) - (1 + share * 5)) * inside);
    }
    // The flame over the far end of the road: a teardrop, yellow inside, round below and
    // narrowing fast above into a tip.
    const float fy = py - 70;
    const float narrow = fy < 0 ? 1.0f : 1.0f + fy * fy * 0.004f;
    const float body = std::sqrt(px * px * narrow + fy * fy * (fy < 0 ? 1.6f : 0.5f));
    p = Over(p, {1.0f, 0.45f, 0.1f, 1}, cover(body - 62));
    p = Over(p, {1.0f, 0.86f, 0.3f, 1}, cover(body - 34));
    return p;
}

}  // namespace

std::vector<Color32> PaintEmblem(int size, int samples) {
    size = std::max(size, 1);
    samples = std::max(samples, 1);
    std::vector<Color32> out(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
    const float unit = kDesign / static_cast<float>(size * samples);
    // A sample's point on the design grid, from its place on the fine grid.
    auto at = [unit](int fx, int fy) {
        return EmblemAt((static_cast<float>(fx) + 0.5f) * unit - kDesign * 0.5f,
                        kDesign * 0.5f - (static_cast<float>(fy) + 0.5f) * unit, unit);
    };
    const float n = static_cast<float>(samples * samples);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            Color32& p = out[static_cast<std::size_t>(y) * static_cast<std::size_t>(size) +
                             static_cast<std::size_t>(x)];
            if (samples == 1) {
                p = at(x, y);
                continue;
            }
            // Straight alpha averages correctly once premultiplied.
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    const Color32 c = at(x * samples + sx, y * samples + sy);
                    const float ca = c.a / 255.0f;
                    r += c.r * ca;
                    g += c.g * ca;
                    b += c.b * ca;
                    a += ca;
                }
            }
            if (a <= 0) {
                p = {0, 0, 0, 0};
                continue;
            }
            auto channel = [a](float sum) {
                return static_cast<std::uint8_t>(std::clamp(std::lround(sum / a), 0L, 255L));
            };
            p = {channel(r), channel(g), channel(b),
                 static_cast<std::uint8_t>(std::lround(a / n * 255.0f))};
        }
    }
    return out;
}

}  // namespace lf::content
