// Bullet calls the C library's float functions (btSin is sinf, btAtan2 atan2f, and GCC joins a
// sine and cosine of one angle into sincosf). Defining them here, with C linkage, makes every
// one of those calls ours:
//
// - Where Bullet is compiled into the program (the browser build and the arm64 build compile
//   Debian's source package with the game), the linker takes these definitions before it
//   searches the C library, whose members for them are then never linked.
// - On desktops Bullet is Debian's shared library, which calls them through the dynamic linker.
//   A definition in the program comes before every shared library in the lookup order, so the
//   program's own interposes the C library's (the linker exports it, as a library on the link
//   line calls it). The cost: a call as cheap as the C library's, for every library of the
//   process, OpenGL's and SDL's included, which get the same results within an ulp.
//
// The tests check both halves (tests/engine/services/math_test.cpp): these definitions are the
// ones the process finds, and they give Mathf's bits.
//
// sqrtf and fmodf stay the C library's: IEEE 754 rounds them exactly, the same everywhere.

#include "engine/physics/bullet_maths.h"

// Mathf's functions (platform/math.h), declared here on their own: that header brings the C
// library's declarations of these very names, whose exception specifications differ from one
// library to the next (glibc's say noexcept, musl's nothing), and a definition would have to
// repeat them. This file includes no C library header.
namespace lf::Mathf {
float Sin(float x);
float Cos(float x);
void SinCos(float x, float& sine, float& cosine);
float Tan(float x);
float Asin(float x);
float Acos(float x);
float Atan(float x);
float Atan2(float y, float x);
float Exp(float x);
float Exp2(float x);
float Log(float x);
float Log2(float x);
float Pow(float x, float y);
}  // namespace lf::Mathf

extern "C" {

float sinf(float x) {
    return lf::Mathf::Sin(x);
}
float cosf(float x) {
    return lf::Mathf::Cos(x);
}
void sincosf(float x, float* s, float* c) {
    lf::Mathf::SinCos(x, *s, *c);
}
float tanf(float x) {
    return lf::Mathf::Tan(x);
}
float asinf(float x) {
    return lf::Mathf::Asin(x);
}
float acosf(float x) {
    return lf::Mathf::Acos(x);
}
float atanf(float x) {
    return lf::Mathf::Atan(x);
}
float atan2f(float y, float x) {
    return lf::Mathf::Atan2(y, x);
}
float expf(float x) {
    return lf::Mathf::Exp(x);
}
float exp2f(float x) {
    return lf::Mathf::Exp2(x);
}
float logf(float x) {
    return lf::Mathf::Log(x);
}
float log2f(float x) {
    return lf::Mathf::Log2(x);
}
float powf(float x, float y) {
    return lf::Mathf::Pow(x, y);
}

}  // extern "C"

namespace lf {

void UseOurMathsForBullet() {}

}  // namespace lf
