#pragma once
// Bullet's sines, cosines, arc tangents and powers are ours (platform/math.h), so that a seeded
// run gives the same bits on every platform (bullet_maths.cpp says how).

namespace lf {

// Does nothing at run time; calling it links the definitions that route Bullet's calls.
void UseOurMathsForBullet();

}  // namespace lf
