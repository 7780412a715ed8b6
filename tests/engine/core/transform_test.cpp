// World poses through parents: the at-once forms give what the separate ones give, to the bit
// (the physics writes bodies back with them, and the determinism hashes hold the bits).

#include <gtest/gtest.h>

#include <cstring>

#include "platform/object.h"
#include "support/test_runtime.h"

namespace lf {
namespace {

bool SameBits(Vector3 a, Vector3 b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
bool SameBits(Quaternion a, Quaternion b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(Transform, PoseAtOnceIsThePoseInPartsToTheBit) {
    TestRuntime rt;
    // Rotated, shifted and unevenly scaled parents, as a pooled car under its pool can be.
    Transform& root = rt->CreateObject("Root").transform();
    root.setLocalPosition({3.25f, -1.5f, 40.125f});
    root.setLocalRotation(Quaternion::Euler({10, 33, -7}));
    root.setLocalScale({1.5f, 0.75f, 2});
    Transform& middle = rt->CreateObject("Middle", &root).transform();
    middle.setLocalPosition({-0.3f, 2.1f, 0.7f});
    middle.setLocalRotation(Quaternion::Euler({-20, 5, 61}));
    Transform* parents[] = {nullptr, &root, &middle};
    for (Transform* parent : parents) {
        SCOPED_TRACE(parent ? parent->gameObject().name() : "no parent");
        Transform& a = rt->CreateObject("A", parent).transform();
        Transform& b = rt->CreateObject("B", parent).transform();
        const Vector3 p{12.5f, 0.4f, -3.3f};
        const Quaternion r = Quaternion::Euler({4, 190, 12}) * Quaternion{0, 0, 0, 1.02f};
        a.SetPositionAndRotation(p, r);
        b.setPosition(p);
        b.setRotation(r);
        EXPECT_TRUE(SameBits(a.localPosition(), b.localPosition()));
        EXPECT_TRUE(SameBits(a.localRotation(), b.localRotation()));
        Vector3 position;
        Quaternion rotation;
        a.GetPositionAndRotation(position, rotation);
        EXPECT_TRUE(SameBits(position, a.position()));
        EXPECT_TRUE(SameBits(rotation, a.rotation()));
    }
}

}  // namespace
}  // namespace lf
