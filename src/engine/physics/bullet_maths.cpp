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

#include "platform/math.h"

// Each definition takes the exception specification of the C library's declaration (glibc says
// noexcept, musl says nothing), which a redeclaration must repeat.
#define LF_AS_DECLARED(call) noexcept(noexcept(call))

extern "C" {

float sinf(float x) LF_AS_DECLARED(::sinf(0.0f)) { return lf::Mathf::Sin(x); }
float cosf(float x) LF_AS_DECLARED(::cosf(0.0f)) { return lf::Mathf::Cos(x); }
void sincosf(float x, float* s, float* c) LF_AS_DECLARED(::sincosf(0.0f, nullptr, nullptr)) {
    lf::Mathf::SinCos(x, *s, *c);
}
float tanf(float x) LF_AS_DECLARED(::tanf(0.0f)) { return lf::Mathf::Tan(x); }
float asinf(float x) LF_AS_DECLARED(::asinf(0.0f)) { return lf::Mathf::Asin(x); }
float acosf(float x) LF_AS_DECLARED(::acosf(0.0f)) { return lf::Mathf::Acos(x); }
float atanf(float x) LF_AS_DECLARED(::atanf(0.0f)) { return lf::Mathf::Atan(x); }
float atan2f(float y, float x) LF_AS_DECLARED(::atan2f(0.0f, 0.0f)) {
    return lf::Mathf::Atan2(y, x);
}
float expf(float x) LF_AS_DECLARED(::expf(0.0f)) { return lf::Mathf::Exp(x); }
float exp2f(float x) LF_AS_DECLARED(::exp2f(0.0f)) { return lf::Mathf::Exp2(x); }
float logf(float x) LF_AS_DECLARED(::logf(0.0f)) { return lf::Mathf::Log(x); }
float log2f(float x) LF_AS_DECLARED(::log2f(0.0f)) { return lf::Mathf::Log2(x); }
float powf(float x, float y) LF_AS_DECLARED(::powf(0.0f, 0.0f)) { return lf::Mathf::Pow(x, y); }

}  // extern "C"

namespace lf {

void UseOurMathsForBullet() {}

}  // namespace lf
