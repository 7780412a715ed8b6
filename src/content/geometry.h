#pragma once
// Small tools for building the game's low-poly meshes in code: a flat-shaded triangle
// collector with box-projected texture coordinates, a few shapes the engine's builders lack
// (tapered cabins, ramps, dashes), and a seeded generator so scenery comes out the same on
// every run without touching the game's random source.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/render.h"

namespace lf::content {

// Deterministic scenery dice (xorshift32); never the engine's random source, so building a
// piece of road changes nothing in the game's random sequence.
class SceneryRng {
  public:
    explicit SceneryRng(std::uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
    std::uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // Uniform in [lo, hi].
    float Range(float lo, float hi) {
        return lo + (hi - lo) * static_cast<float>(Next() % 100000u) / 99999.0f;
    }
    // Uniform in [lo, hi).
    int Int(int lo, int hi) {
        return hi <= lo ? lo : lo + static_cast<int>(Next() % static_cast<std::uint32_t>(hi - lo));
    }
    bool Chance(float p) { return Range(0.0f, 1.0f) < p; }

  private:
    std::uint32_t state_;
};

// Flat-shaded triangles: every face gets its own vertices and normal. Texture coordinates are
// projected from the face's dominant axis at `uvScale` per metre, so a painted texture tiles
// evenly over any part.
class Geo {
  public:
    float uvScale = 0.5f;

    void Tri(Vector3 a, Vector3 b, Vector3 c, Color32 color);
    // Corners in order around the face; the winding follows `outward` when given.
    void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color32 color);
    // An axis-aligned box given by its centre and size.
    void Box(Vector3 center, Vector3 size, Color32 color);
    // A box whose top face is narrower and shorter than its bottom: a car's glasshouse.
    // topShiftZ moves the top face along z (a raked windscreen).
    void Taper(Vector3 bottomCenter, Vector3 bottomSize, Vector2 topSize, float height,
               float topShiftZ, Color32 color);
    // A four-sided pyramid or spike standing on its base centre.
    void Spike(Vector3 baseCenter, float baseHalf, float height, Color32 color);
    // Adds an engine mesh (a cylinder, a bevelled box) placed and tinted.
    void Add(const Mesh& part, Vector3 offset, Quaternion rotation = {}, Color32 color = {},
             Vector3 scale = Vector3::one());

    // Adds another collector's triangles after this one's.
    void Append(const Geo& other);
    // Drops the faces that no eye within x0..x1 and y0..y1, at any distance along z, can see
    // the front of (a building's far side and underside seen only from the road, say): the
    // renderer would cull them, but only after it had transformed and set them up.
    void DropFacesHiddenFrom(float x0, float x1, float y0, float y1);

    bool empty() const { return indices_.empty(); }
    std::size_t triangleCount() const { return indices_.size() / 3; }
    std::shared_ptr<Mesh> Make(std::string_view name) const;

  private:
    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
};

// Colours packed for vertex tints.
constexpr Color32 Rgb(int r, int g, int b) {
    return Color32(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                   static_cast<std::uint8_t>(b), 255);
}
// A tint scaled in brightness (0.8 darker, 1.2 lighter), clamped.
Color32 Shade(Color32 c, float factor);

}  // namespace lf::content
