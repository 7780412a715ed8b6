#pragma once
// The look of the road pieces of the three maps: the asphalt with its lane markings, and the
// static scenery of each piece (walls, verges, and the buildings and lamps of the city, the
// dunes, rocks and cacti of the desert, the trees and foliage of the jungle) merged into one lit
// and one glowing mesh per piece, built once and shared by every copy.

#include <memory>

#include "platform/render.h"

namespace lf::content {

// Same order as the level table's map values.
enum class MapTheme { City = 0, Desert = 1, Jungle = 2 };
inline constexpr int kMapCount = 3;
// Appended piece templates per map (the first piece comes on top of these).
inline constexpr int kPieceVariants = 3;

struct PieceLook {
    std::shared_ptr<const Mesh> surface;  // asphalt and markings; its z extent is the step
    std::shared_ptr<const Mesh> scenery;  // lit, vertex-coloured
    std::shared_ptr<const Mesh> glow;     // unlit: lamp heads, lit windows, signs
    float length = 0;
};

// variant -1 is the map's first piece; 0 .. kPieceVariants - 1 the appended ones.
const PieceLook& RoadPieceLook(MapTheme map, int variant);

}  // namespace lf::content
