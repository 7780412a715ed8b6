// Bullet's calls to the C library's float functions reach ours (physics/bullet_maths.cpp).

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/physics/physics_world.h"
#include "platform/math.h"

namespace lf {
namespace {

// Where Debian's shared Bullet library calls sinf, the dynamic linker looks the name up in the
// process's global scope: the program's definition must be the one found there.
TEST(BulletMaths, TheProcessFindsOurDefinitions) {
    const PhysicsWorld world;  // links the definitions, as the game's physics does
    struct Name {
        const char* symbol;
        void* ours;
    };
    const Name names[] = {
        {"sinf", reinterpret_cast<void*>(&::sinf)},
        {"cosf", reinterpret_cast<void*>(&::cosf)},
        {"sincosf", reinterpret_cast<void*>(&::sincosf)},
        {"tanf", reinterpret_cast<void*>(&::tanf)},
        {"asinf", reinterpret_cast<void*>(&::asinf)},
        {"acosf", reinterpret_cast<void*>(&::acosf)},
        {"atanf", reinterpret_cast<void*>(&::atanf)},
        {"atan2f", reinterpret_cast<void*>(&::atan2f)},
        {"expf", reinterpret_cast<void*>(&::expf)},
        {"exp2f", reinterpret_cast<void*>(&::exp2f)},
        {"logf", reinterpret_cast<void*>(&::logf)},
        {"log2f", reinterpret_cast<void*>(&::log2f)},
        {"powf", reinterpret_cast<void*>(&::powf)},
    };
    void* libm = dlopen("libm.so.6", RTLD_NOW | RTLD_NOLOAD);
    for (const Name& n : names) {
        EXPECT_EQ(dlsym(RTLD_DEFAULT, n.symbol), n.ours) << n.symbol << " is not the program's";
        if (libm) {
            EXPECT_NE(dlsym(libm, n.symbol), n.ours) << n.symbol;
        }
    }
    if (libm) dlclose(libm);
}

TEST(BulletMaths, TheRoutedFunctionsGiveMathfsBits) {
    const PhysicsWorld world;
    // Through a volatile, so that the compiler calls the functions instead of working out a
    // constant's sine itself.
    for (volatile float input : {0.3f, -1.7f, 12.5f, 1e7f}) {
        const float x = input;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(::sinf(x)),
                  std::bit_cast<std::uint32_t>(Mathf::Sin(x)));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(::atan2f(x, 2.0f)),
                  std::bit_cast<std::uint32_t>(Mathf::Atan2(x, 2.0f)));
        float s = 0, c = 0;
        ::sincosf(x, &s, &c);
        EXPECT_EQ(s, Mathf::Sin(x));
        EXPECT_EQ(c, Mathf::Cos(x));
        EXPECT_EQ(::powf(std::fabs(x), 0.7f), Mathf::Pow(std::fabs(x), 0.7f));
    }
}

}  // namespace
}  // namespace lf
