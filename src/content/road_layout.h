#pragma once
// The measures of the road that the road pieces, the lane anchors, the camera and the aim line
// share: four lanes of 4 m, hard shoulders wide enough for the boss's outer lanes (it swings
// 9 m either side of the centre), walls, piece lengths and where the streaming triggers sit.

#include <array>

#include "platform/physics.h"

namespace lf::content::road {

inline constexpr std::array<float, 4> kLaneX{-6.0f, -2.0f, 2.0f, 6.0f};
inline constexpr float kLaneWidth = 4.0f;
inline constexpr float kLaneEdge = 8.0f;    // outer edge line of the outer lanes
inline constexpr float kWallInner = 10.5f;  // inner face of the side walls
inline constexpr float kWallThickness = 0.7f;
inline constexpr float kWallHeight = 1.1f;

// Every appended piece's road mesh is 100 m long and the next piece starts 5 m before its end,
// so pieces step by 95 m. The last 5 m of a surface dip under the next piece's start.
inline constexpr float kPieceLength = 100.0f;
inline constexpr float kOverlap = 5.0f;
inline constexpr float kPieceStep = kPieceLength - kOverlap;
// The first piece reaches from behind the start line to the horizon on its own.
inline constexpr float kFirstPieceStart = -60.0f;
inline constexpr float kFirstPieceLength = 300.0f;
// Physics boxes stay at 100 m or less (wheel rays miss on much longer boxes).
inline constexpr float kColliderSegment = 100.0f;
inline constexpr float kSurfaceDepth = 8.0f;  // thickness of the road's collision boxes

// A piece asks for the one after it when the car is this far short of the piece's start, so
// the road always reaches 250 to 345 m ahead of the car (the fog closes at about 240 m).
inline constexpr float kAppendLead = 150.0f;
// A piece removes itself once the car is this far past its end: well behind the camera, which
// trails the car by 14 m, while the next piece's overlap still covers the ground under it.
inline constexpr float kRemoveBehind = 25.0f;
inline constexpr float kTriggerDepth = 6.0f;
inline constexpr float kTriggerHeight = 6.0f;

// Physics layers. Walls are on 0 so that the aim line (513: layers 0 and 9) and the bandit and
// boss rays (257: layers 0 and 8) stop at them; the surface and the scenery lie outside both.
inline constexpr int kWallLayer = 0;
inline constexpr int kPlayerLayer = 8;
inline constexpr int kVehicleLayer = 9;
inline constexpr int kSurfaceLayer = 10;
inline constexpr int kSceneryLayer = 11;
inline constexpr int kTriggerLayer = 12;
// The boss's "Truck" hull: solid for the cars, unseen by every ray mask.
inline constexpr int kTruckLayer = 13;
// Wreck pieces: unseen by every ray mask, and passed through by the player's car, whose wheels
// would otherwise climb a loose piece and be thrown off it.
inline constexpr int kDebrisLayer = 14;

// The player starts here; vehicles spawn ahead of it in the lanes above.
inline constexpr float kStartZ = 0.0f;
// Traffic, bandits and the boss glide at this height over the road with their height locked
// (until a hit frees a car): clear of the contact distance, so the road holds no contacts under
// them, and low enough that a freed car's drop onto the road does not show.
inline constexpr float kRideHeight = 2.0f * Physics::kContactOffset;
inline constexpr float kSpawnHeight = kRideHeight;

}  // namespace lf::content::road
