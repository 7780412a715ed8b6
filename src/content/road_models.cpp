// Road surfaces with lane markings and the merged static scenery of each map's road pieces.
#include "content/road_models.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "content/geometry.h"
#include "content/road_layout.h"

namespace lf::content {

namespace {

using road::kLaneEdge;
using road::kOverlap;
using road::kWallInner;
using road::kWallThickness;

// PaletteFor fills this by position, so the order of the fields here is the order of the colours
// in each of its return lists; moving one shifts the colours of every map.
struct Palette {
    Color32 asphalt, shoulder, marking, edgeLine, wall, wallCap, ground, groundAlt;
};

Palette PaletteFor(MapTheme map) {
    switch (map) {
        case MapTheme::Desert:
            return {Rgb(104, 96, 88),   Rgb(150, 128, 100), Rgb(240, 236, 225), Rgb(250, 200, 60),
                    Rgb(196, 150, 104), Rgb(150, 108, 74),  Rgb(222, 186, 132), Rgb(206, 166, 112)};
        case MapTheme::Jungle:
            return {Rgb(62, 66, 64),    Rgb(84, 86, 72),  Rgb(235, 235, 225), Rgb(240, 210, 70),
                    Rgb(116, 122, 100), Rgb(70, 110, 50), Rgb(64, 118, 46),   Rgb(52, 100, 40)};
        case MapTheme::City:
            // City leaves the switch for the shared return below, which also gives a value outside
            // the enum a usable palette.
            break;
    }
    return {Rgb(70, 72, 78),    Rgb(92, 93, 98),  Rgb(240, 240, 235), Rgb(245, 245, 240),
            Rgb(178, 178, 172), Rgb(200, 60, 50), Rgb(150, 150, 146), Rgb(140, 140, 136)};
}

// A flat strip between x0 and x1 at height y from z0 to z1, cut every `step` metres so that
// per-vertex fog and light stay smooth along long pieces.
void Strip(Geo& g, float x0, float x1, float y, float z0, float z1, Color32 c, float step = 5.0f) {
    // The small tolerance stops a sliver when repeated addition lands just short of z1. The last
    // quad is cut to fit: from 0 to 95 in steps of 10 it covers 90 to 95.
    for (float z = z0; z < z1 - 1e-3f; z += step) {
        float zn = std::min(z + step, z1);
        // The corners run near to far along x0 and back along x1, so callers must pass x0 < x1;
        // swapped, the quad would be wound the other way.
        g.Quad({x0, y, z}, {x0, y, zn}, {x1, y, zn}, {x1, y, z}, c);
    }
}

// Builds one piece in its own space, from z = 0 to `length`. Paint and shoulders stop at `visible`
// (95 of 100 m, or 295 of 300); the remaining 5 m are plain asphalt, because the next piece lies
// over them.
std::shared_ptr<Mesh> Surface(MapTheme map, float length) {
    Palette p = PaletteFor(map);
    Geo g;
    float visible = length - kOverlap;
    // Runs 0.1 m past the wall's inner face, so no gap opens between the shoulder and the wall's
    // foot.
    float outer = kWallInner + 0.1f;
    Strip(g, -kLaneEdge, kLaneEdge, 0, 0, visible, p.asphalt);
    Strip(g, -outer, -kLaneEdge, 0, 0, visible, p.shoulder);
    Strip(g, kLaneEdge, outer, 0, 0, visible, p.shoulder);
    // The overlap dips a little so the next piece's surface covers it without flicker.
    constexpr float kDip = -0.06f;
    // An upright 6 cm face at z = visible, joining the road at y = 0 to the lowered overlap.
    g.Quad({-outer, 0, visible}, {-outer, kDip, visible}, {outer, kDip, visible},
           {outer, 0, visible}, p.asphalt);
    Strip(g, -outer, outer, kDip, visible, length, p.asphalt);
    // Dashed lane lines (3 m of paint every 9.5 m, so the rhythm carries across pieces) and
    // solid edge lines.
    constexpr float kMark = 0.02f;
    // The lines lie at -4, 0 and 4, between the four lanes, 2 cm up so that paint and asphalt
    // never share a plane. On a 95 m stretch the tenth dash starts at 86.5, and the next piece's
    // first, at 95 + 1, is again 9.5 m on.
    for (float x : {-road::kLaneWidth, 0.0f, road::kLaneWidth})
        for (float z = 1.0f; z + 3.0f <= visible; z += 9.5f)
            g.Quad({x - 0.09f, kMark, z}, {x - 0.09f, kMark, z + 3}, {x + 0.09f, kMark, z + 3},
                   {x + 0.09f, kMark, z}, p.marking);
    for (float side : {-1.0f, 1.0f}) {
        // Centres the line at 7.8 m; being 0.24 m wide it ends at 7.92, just inside the asphalt's
        // edge at 8.
        float x = side * (kLaneEdge - 0.2f);
        Strip(g, x - 0.12f, x + 0.12f, kMark, 0, visible, p.edgeLine, 10.0f);
    }
    return g.Make("Road Surface");
}

// Side walls and the ground beyond them, common to every map.
void WallsAndGround(Geo& g, const Palette& p, float visible, SceneryRng& rng) {
    for (float side : {-1.0f, 1.0f}) {
        // The centre is half a thickness out, at 10.85, which puts the wall's inner face exactly
        // on kWallInner.
        float x = side * (kWallInner + kWallThickness * 0.5f);
        for (float z = 0; z < visible - 1e-3f; z += 10.0f) {
            float len = std::min(10.0f, visible - z);
            // One draw per wall segment, from the same generator that places the scenery
            // afterwards. Changing the segment length or adding a draw here therefore rearranges
            // everything built later in the piece.
            Color32 c = Shade(p.wall, rng.Range(0.92f, 1.05f));
            g.Box({x, road::kWallHeight * 0.5f, z + len * 0.5f},
                  {kWallThickness, road::kWallHeight, len}, c);
            // The cap is 0.1 m thick and centred 0.05 m above the wall, so it rests on the top and
            // overhangs 4 cm on either side.
            g.Box({x, road::kWallHeight + 0.05f, z + len * 0.5f},
                  {kWallThickness + 0.08f, 0.1f, len}, p.wallCap);
        }
        float x0 = side * (kWallInner + kWallThickness);
        // Distances from the wall's outer face at 11.2 m; five edges make four strips in
        // alternating colours, the first from 11.2 to 21.2 and the last from 81.2 to 171.2.
        const float bands[] = {0.0f, 10.0f, 30.0f, 70.0f, 160.0f};
        for (int b = 0; b < 4; ++b) {
            float a = x0 + side * bands[b], e = x0 + side * bands[b + 1];
            Color32 c = b % 2 ? p.groundAlt : p.ground;
            // On the left side `a` is the larger of the two, so the pair is sorted to keep the
            // winding Strip expects.
            Strip(g, std::min(a, e), std::max(a, e), -0.02f, 0, visible, c, 10.0f);
        }
    }
}

// ------------------------------------------------------------------------------- city

constexpr std::array<Color32, 7> kFacades{Rgb(196, 186, 168), Rgb(150, 160, 172), Rgb(178, 120, 96),
                                          Rgb(120, 130, 140), Rgb(214, 206, 190), Rgb(96, 110, 128),
                                          Rgb(168, 150, 130)};

// Lays a grid of panes on the wall of a building that faces the road, dark ones into `lit` and
// lamplit ones into `glow`. A building 9 m high and 10 m long gets two rows (y = 3 and 6.2) of
// three panes; the limits keep them clear of the roof and the far corner.
void Windows(Geo& lit, Geo& glow, SceneryRng& rng, float faceX, float side, float z0, float z1,
             float height) {
    constexpr Color32 kDark = Rgb(52, 66, 86);
    constexpr Color32 kWarm = Rgb(255, 226, 150);
    // Moves the panes 2 cm off the wall towards the road, so they do not flicker against it.
    float x = faceX - side * 0.02f;
    for (float y = 3.0f; y + 1.6f < height - 1.0f; y += 3.2f) {
        for (float z = z0 + 1.2f; z + 1.3f < z1 - 0.8f; z += 2.6f) {
            bool lamp = rng.Chance(0.22f);
            Geo& g = lamp ? glow : lit;
            Vector3 a{x, y, z}, b{x, y + 1.6f, z}, c{x, y + 1.6f, z + 1.3f}, d{x, y, z + 1.3f};
            // The two sides look in opposite directions, so the left one takes the corners in
            // reverse to keep its panes facing the road.
            if (side > 0)
                g.Quad(a, b, c, d, lamp ? kWarm : kDark);
            else
                g.Quad(d, c, b, a, lamp ? kWarm : kDark);
        }
    }
}

// The pole stands 0.6 m behind the wall, at 11.8; the arm reaches back over the wall and holds the
// head at 9.7, above the shoulder. Only the head goes into `glow`. The pole mesh is made on the
// first call and reused.
void StreetLamp(Geo& lit, Geo& glow, float side, float z) {
    static const auto pole = Mesh::Cylinder(0.12f, 8.0f, 8);
    float x = side * (kWallInner + kWallThickness + 0.6f);
    lit.Add(*pole, {x, 4.0f, z}, {}, Rgb(70, 74, 80));
    lit.Box({x - side * 1.1f, 7.9f, z}, {2.4f, 0.14f, 0.18f}, Rgb(70, 74, 80));
    glow.Box({x - side * 2.1f, 7.75f, z}, {0.7f, 0.12f, 0.36f}, Rgb(255, 240, 190));
}

void City(Geo& lit, Geo& glow, float visible, SceneryRng& rng) {
    for (float side : {-1.0f, 1.0f}) {
        float walk0 = kWallInner + kWallThickness;
        // Pavement with a kerb, then the building line.
        lit.Box({side * (walk0 + 3.0f), 0.1f, visible * 0.5f}, {6.0f, 0.2f, visible},
                Rgb(168, 164, 156));
        // Four lamps fit in 95 m, the last at 79.25; the next piece's first, at 95 + 8, follows at
        // the same 23.75 m spacing.
        for (float z = 8.0f; z < visible; z += 23.75f) StreetLamp(lit, glow, side, z);
        for (int row = 0; row < 2; ++row) {
            // The front row starts at 17.7, half a metre behind the pavement, and is at most 24 m
            // deep. It ends by 41.7, short of the back row at 45.2.
            float front = walk0 + (row == 0 ? 6.5f : 34.0f);
            float z = rng.Range(-2.0f, 2.0f);
            while (z < visible - 4.0f) {
                // The last building is cut at the end of the piece. As the loop stops with 4 m or
                // less to go, even that one is over 4 m long, which leaves room for the roof and
                // shop front inset by 1 m in all.
                float len = std::min(rng.Range(10.0f, 22.0f), visible - z);
                float depth = rng.Range(12.0f, 24.0f);
                float height = row == 0 ? rng.Range(9.0f, 42.0f) : rng.Range(30.0f, 85.0f);
                // Relies on Int leaving out its upper bound: an index of 7 would run past the end
                // of kFacades.
                Color32 c = kFacades[static_cast<std::size_t>(rng.Int(0, kFacades.size()))];
                float cx = side * (front + depth * 0.5f);
                lit.Box({cx, height * 0.5f, z + len * 0.5f}, {depth, height, len}, c);
                lit.Box({cx, height + 0.3f, z + len * 0.5f}, {depth - 1.0f, 0.6f, len - 1.0f},
                        Shade(c, 0.7f));
                if (row == 0) {
                    Windows(lit, glow, rng, side * front, side, z, z + len, height);
                    // A shop front at street level.
                    glow.Quad({side * front - side * 0.03f, 0.6f, z + 1.0f},
                              {side * front - side * 0.03f, 2.4f, z + 1.0f},
                              {side * front - side * 0.03f, 2.4f, z + len - 1.0f},
                              {side * front - side * 0.03f, 0.6f, z + len - 1.0f},
                              rng.Chance(0.5f) ? Rgb(120, 200, 255) : Rgb(255, 190, 120));
                }
                z += len + rng.Range(1.0f, 5.0f);
            }
        }
    }
}

// ----------------------------------------------------------------------------- desert

void Cactus(Geo& lit, Vector3 at, float height, SceneryRng& rng) {
    static const auto trunk = Mesh::Cylinder(0.32f, 1.0f, 8);
    constexpr Color32 kGreen = Rgb(74, 124, 62);
    // The trunk mesh is 1 m tall, so its y scale is the height in metres, and lifting it by half
    // of that sets the foot on the ground.
    lit.Add(*trunk, at + Vector3{0, height * 0.5f, 0}, {}, kGreen, {1, height, 1});
    int arms = rng.Int(1, 3);
    for (int i = 0; i < arms; ++i) {
        float side = i % 2 ? -1.0f : 1.0f;
        float y = height * rng.Range(0.35f, 0.6f);
        float up = height * rng.Range(0.25f, 0.4f);
        // Turned by 90 degrees, the cylinder's y scale becomes the arm's 0.9 m reach sideways. The
        // upright part then starts at the same height `y`; at most 0.6 + 0.4 of the height, its
        // tip never passes the trunk's.
        lit.Add(*trunk, at + Vector3{side * 0.45f, y, 0}, Quaternion::Euler(0, 0, 90),
                Shade(kGreen, 0.95f), {0.7f, 0.9f, 0.7f});
        lit.Add(*trunk, at + Vector3{side * 0.85f, y + up * 0.5f, 0}, {}, Shade(kGreen, 1.05f),
                {0.7f, up, 0.7f});
    }
}

void Rock(Geo& lit, Vector3 at, float size, SceneryRng& rng) {
    static const auto stone = Mesh::Sphere(1.0f, 6);
    Color32 c = Shade(Rgb(176, 104, 70), rng.Range(0.75f, 1.1f));
    // Braces evaluate left to right, so the three draws keep a fixed order and the same seed gives
    // the same rock.
    Vector3 scale{size * rng.Range(0.8f, 1.4f), size * rng.Range(0.5f, 0.9f),
                  size * rng.Range(0.8f, 1.3f)};
    lit.Add(*stone, at, Quaternion::Euler(0, rng.Range(0, 360), 0), c, scale);
}

void Desert(Geo& lit, float visible, SceneryRng& rng) {
    static const auto dune = Mesh::Sphere(1.0f, 10);
    static const auto post = Mesh::Cylinder(0.14f, 7.0f, 6);
    for (float side : {-1.0f, 1.0f}) {
        float x0 = kWallInner + kWallThickness;
        for (int i = 0; i < 4; ++i) {  // dunes
            Vector3 s{rng.Range(16.0f, 34.0f), rng.Range(4.0f, 11.0f), rng.Range(18.0f, 36.0f)};
            // Kept clear of the wall whatever its size and turn.
            float reach = std::max(s.x, s.z);
            // For a dune scaled 34 by 20, reach is 34, so the centre lies at least 11.2 + 8 + 34 =
            // 53.2 out and the near edge stays 8 m behind the wall at any turn. The centre is 1 m
            // under ground, so only a dome shows.
            Vector3 at{side * (x0 + 8.0f + reach + rng.Range(0.0f, 60.0f)), -1.0f,
                       rng.Range(0.0f, visible)};
            lit.Add(*dune, at, Quaternion::Euler(0, rng.Range(0, 90), 0),
                    Shade(Rgb(226, 184, 124), rng.Range(0.9f, 1.05f)), s);
        }
        if (rng.Chance(0.7f)) {  // a mesa on the horizon
            float h = rng.Range(18.0f, 40.0f);
            Vector3 base{side * rng.Range(x0 + 80.0f, x0 + 140.0f), 0, rng.Range(10.0f, visible)};
            float w = rng.Range(30.0f, 60.0f);
            lit.Taper(base, {w, 0, w * 0.8f}, {w * 0.7f, w * 0.55f}, h, 0, Rgb(184, 102, 70));
            // The cap's foot has the size of the mesa's top, so the slopes meet without a ledge.
            lit.Taper(base + Vector3{0, h, 0}, {w * 0.7f, 0, w * 0.55f}, {w * 0.68f, w * 0.52f},
                      2.0f, 0, Rgb(150, 80, 56));
        }
        for (int i = 0; i < 7; ++i)
            Rock(lit, {side * rng.Range(x0 + 2.0f, x0 + 40.0f), 0, rng.Range(0.0f, visible)},
                 rng.Range(0.6f, 3.2f), rng);
        for (int i = 0; i < 6; ++i)
            Cactus(lit, {side * rng.Range(x0 + 3.0f, x0 + 35.0f), 0, rng.Range(0.0f, visible)},
                   rng.Range(2.5f, 5.5f), rng);
    }
    // Telegraph poles down the right side.
    for (float z = 12.0f; z < visible; z += 31.6f) {
        // The poles stand at 12, 43.6 and 75.2 on a 95 m stretch; the next piece's first follows
        // 31.8 m on, so the spacing hardly changes at the join.
        float x = kWallInner + kWallThickness + 2.5f;
        lit.Add(*post, {x, 3.5f, z}, {}, Rgb(110, 80, 55));
        lit.Box({x, 6.6f, z}, {2.2f, 0.16f, 0.16f}, Rgb(110, 80, 55));
    }
}

// ----------------------------------------------------------------------------- jungle

void Tree(Geo& lit, Vector3 at, float height, SceneryRng& rng) {
    static const auto trunk = Mesh::Cylinder(0.35f, 1.0f, 7);
    static const auto crown = Mesh::Sphere(1.0f, 7);
    lit.Add(*trunk, at + Vector3{0, height * 0.5f, 0}, {}, Rgb(92, 64, 42), {1, height, 1});
    int blobs = rng.Int(2, 4);
    for (int i = 0; i < blobs; ++i) {
        float r = rng.Range(2.2f, 4.2f);
        // The balls shift by up to 1.2 m sideways, while their radius starts at 2.2 m, so they
        // overlap into one crown around the trunk's top.
        Vector3 o{rng.Range(-1.2f, 1.2f), height + rng.Range(-0.8f, 1.4f), rng.Range(-1.2f, 1.2f)};
        Color32 c = Shade(Rgb(48, 120, 44), rng.Range(0.7f, 1.2f));
        lit.Add(*crown, at + o, Quaternion::Euler(0, rng.Range(0, 90), 0), c, {r, r * 0.8f, r});
    }
}

void Palm(Geo& lit, Vector3 at, float height, SceneryRng& rng) {
    static const auto trunk = Mesh::Cylinder(0.25f, 1.0f, 6);
    float lean = rng.Range(-8.0f, 8.0f);
    Quaternion tilt = Quaternion::Euler(lean, 0, rng.Range(-8.0f, 8.0f));
    // The offset to the middle is tilted along with the trunk, so the palm leans about its foot;
    // `top` uses the same tilt, which keeps the leaves attached to the trunk.
    lit.Add(*trunk, at + tilt * Vector3{0, height * 0.5f, 0}, tilt, Rgb(120, 96, 62),
            {1, height, 1});
    Vector3 top = at + tilt * Vector3{0, height, 0};
    for (int i = 0; i < 7; ++i) {
        // Seven steps of 51.4 degrees make 359.8, a full ring. Each leaf is 3.6 m long and pushed
        // out 1.6 m along its own direction, so its inner end reaches just across the trunk.
        Quaternion leaf = Quaternion::Euler(25.0f, static_cast<float>(i) * 51.4f, 0);
        lit.Add(*Mesh::Box({0.9f, 0.08f, 3.6f}), top + leaf * Vector3{0, -0.3f, 1.6f}, leaf,
                Shade(Rgb(60, 140, 50), rng.Range(0.8f, 1.1f)));
    }
}

void Jungle(Geo& lit, Geo& glow, float visible, SceneryRng& rng) {
    static const auto bush = Mesh::Sphere(1.0f, 6);
    for (float side : {-1.0f, 1.0f}) {
        float x0 = kWallInner + kWallThickness;
        for (int i = 0; i < 16; ++i)
            Tree(lit, {side * rng.Range(x0 + 4.0f, x0 + 55.0f), 0, rng.Range(0.0f, visible)},
                 rng.Range(5.0f, 11.0f), rng);
        for (int i = 0; i < 4; ++i)
            Palm(lit, {side * rng.Range(x0 + 2.0f, x0 + 12.0f), 0, rng.Range(0.0f, visible)},
                 rng.Range(6.0f, 10.0f), rng);
        for (int i = 0; i < 14; ++i) {  // undergrowth along the wall
            float r = rng.Range(0.8f, 1.8f);
            // The centre lies at 0.3 r and the bush is 0.8 r high either way, so its lower part is
            // buried and it stands 1.1 r tall.
            Vector3 at{side * rng.Range(x0 + 0.6f, x0 + 6.0f), r * 0.3f, rng.Range(0.0f, visible)};
            lit.Add(*bush, at, {}, Shade(Rgb(56, 132, 48), rng.Range(0.75f, 1.15f)),
                    {r * 1.3f, r * 0.8f, r * 1.3f});
            if (rng.Chance(0.3f))  // a few bright flowers
                glow.Box(at + Vector3{0, r * 0.7f, 0}, {0.3f, 0.3f, 0.3f},
                         rng.Chance(0.5f) ? Rgb(255, 80, 120) : Rgb(255, 200, 60));
        }
        // A dark wall of forest far off, so the horizon is green rather than empty.
        lit.Taper({side * (x0 + 80.0f), 0, visible * 0.5f}, {30.0f, 0, visible}, {20.0f, visible},
                  18.0f, 0, Rgb(34, 78, 36));
    }
}

// Makes all meshes of one piece. The order of calls matters, because the walls and the scenery
// draw from one generator in turn.
PieceLook Build(MapTheme map, int variant) {
    float length = variant < 0 ? road::kFirstPieceLength : road::kPieceLength;
    float visible = length - kOverlap;
    // Every map and variant gets its own fixed seed, such as 16 for the city's first piece and
    // 1019 for the desert's last, so a piece looks the same on each run.
    SceneryRng rng(static_cast<std::uint32_t>(1000 * static_cast<int>(map) + variant + 17));
    Palette p = PaletteFor(map);
    Geo ground, lit, glow;
    WallsAndGround(ground, p, visible, rng);
    switch (map) {
        case MapTheme::City:
            City(lit, glow, visible, rng);
            break;
        case MapTheme::Desert:
            Desert(lit, visible, rng);
            break;
        case MapTheme::Jungle:
            Jungle(lit, glow, visible, rng);
            break;
    }
    // The buildings, dunes and trees come first in the mesh, the walls and the ground they
    // stand on last: drawn in that order, the ground hidden under them is never shaded.
    lit.Append(ground);
    // The scenery is only ever seen from the road: from between its walls, no higher than a
    // little above the chase camera.
    constexpr float kEyeHeight = 40.0f;
    // Has to come after the ground is appended and before Make, so that walls and ground are
    // trimmed too. A camera that goes higher than 40 m or outside the walls would see holes where
    // faces were dropped.
    lit.DropFacesHiddenFrom(-kWallInner, kWallInner, 0.0f, kEyeHeight);
    glow.DropFacesHiddenFrom(-kWallInner, kWallInner, 0.0f, kEyeHeight);
    PieceLook look;
    look.surface = Surface(map, length);
    look.scenery = lit.Make("Scenery");
    // The desert puts nothing into `glow`, so its pointer stays null, and AddScenery tests for
    // that before adding a renderer.
    if (!glow.empty()) look.glow = glow.Make("Scenery Glow");
    // The full length with the overlap, not `visible`: the templates size the road's collision
    // boxes and the walls by it and place the removal trigger from it.
    look.length = length;
    return look;
}

}  // namespace

// The first call builds all twelve looks, four for each of three maps, and later calls only look
// them up. The table lives until the program ends, so the reference may be kept.
const PieceLook& RoadPieceLook(MapTheme map, int variant) {
    static const auto looks = [] {
        std::array<std::array<PieceLook, kPieceVariants + 1>, kMapCount> all;
        for (int m = 0; m < kMapCount; ++m)
            for (int v = -1; v < kPieceVariants; ++v)
                all[static_cast<std::size_t>(m)][static_cast<std::size_t>(v + 1)] =
                    Build(static_cast<MapTheme>(m), v);
        return all;
    }();
    // Variant -1 is stored in slot 0, so Jungle with variant 0 reads looks[2][1]. Nothing checks
    // the range: `variant` must lie between -1 and kPieceVariants - 1.
    return looks[static_cast<std::size_t>(map)][static_cast<std::size_t>(variant + 1)];
}

}  // namespace lf::content
