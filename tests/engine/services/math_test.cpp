/*
 * Checks the rotation, matrix, bounds, colour and smoothing maths against values that can be
 * worked out by hand. Rotations are compared by what they do to axes, since different angles or
 * signs can describe the same one. The smoothing tests feed the result and the velocity of one
 * call into the next, as a frame loop would, and look at every step as well as at the end.
 */
#include <gtest/gtest.h>

#include "platform/math.h"

namespace lf {
namespace {

// Compares component by component, so a failure names the axis that is off.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Rotations are equal when they map the axes the same way (q and -q are one rotation).
void ExpectSameRotation(Quaternion a, Quaternion b, float eps = 1e-3f) {
    // Angle works in degrees while the axes below have length one, so its bound is wider: the
    // default eps of 0.001 allows 0.1 degrees. Two mapped axes then fix the whole rotation, as the
    // third follows from them.
    EXPECT_LT(Quaternion::Angle(a, b), eps * 100) << "angle between rotations";
    ExpectNear(a * Vector3::forward(), b * Vector3::forward(), eps);
    ExpectNear(a * Vector3::up(), b * Vector3::up(), eps);
}

// Fixes the sign of each turn. A handedness mistake would send at least one of these axes the
// opposite way.
TEST(Rotation, AxesFollowTheWorldFrame) {
    // +y yaw turns +z towards +x; +x pitch turns +z down; +z roll turns +x towards +y.
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up());
    ExpectNear(Quaternion::AngleAxis(-90, Vector3::up()) * Vector3::forward(), Vector3::left());
}

TEST(Rotation, EulerAppliesZThenXThenY) {
    // In a product the rightmost rotation meets the vector first, so this reads as z by 10, then x
    // by 20, then y by 30. Three different angles make a swapped order show up.
    Quaternion composed = Quaternion::AngleAxis(30, Vector3::up()) *
                          Quaternion::AngleAxis(20, Vector3::right()) *
                          Quaternion::AngleAxis(10, Vector3::forward());
    ExpectSameRotation(Quaternion::Euler(20, 30, 10), composed);
}

TEST(Rotation, EulerAnglesRoundTrip) {
    const Vector3 cases[] = {{0, 0, 0},      {10, 20, 30},  {350, 10, 5}, {45, 270, 180},
                             {80, 123, 321}, {300, 359, 1}, {0, 180, 0},  {89, 0, 0}};
    for (Vector3 deg : cases) {
        SCOPED_TRACE(testing::Message() << deg.x << " " << deg.y << " " << deg.z);
        Vector3 back = Quaternion::Euler(deg).eulerAngles();
        for (int i = 0; i < 3; ++i) {
            // The range is half open: a full turn must come back as 0, not 360.
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        // Rotations are compared here, not angles, because an angle of 0 may come back just below
        // 360 after rounding and still be right.
        ExpectSameRotation(Quaternion::Euler(back), Quaternion::Euler(deg));
    }
    ExpectNear(Quaternion::Euler(10, 20, 30).eulerAngles(), {10, 20, 30}, 1e-3f);
    // Negative input returns as its equivalent in the 0 to 360 range, so -10 becomes 350 and -20
    // becomes 340.
    ExpectNear(Quaternion::Euler(-10, -20, 0).eulerAngles(), {350, 340, 0}, 1e-3f);
}

TEST(Rotation, EulerAnglesAtTheGimbalPoleStillRebuildTheRotation) {
    for (float pitch : {90.0f, -90.0f}) {
        // At a pitch of 90 or -90 degrees, yaw and roll turn about the same line, so 40 and 25
        // cannot be told apart afterwards. Only the rebuilt rotation is required to match.
        Quaternion q = Quaternion::Euler(pitch, 40, 25);
        ExpectSameRotation(Quaternion::Euler(q.eulerAngles()), q);
    }
}

TEST(Rotation, LookRotationPointsForwardAndKeepsUp) {
    const Vector3 directions[] = {{1, 0, 0}, {0, 0, -1}, {1, 2, 3}, {-4, 0.5f, 1}, {0, 0, 1}};
    for (Vector3 d : directions) {
        Quaternion q = Quaternion::LookRotation(d);
        // The directions are not unit length, so the result must depend on direction alone.
        ExpectNear(q * Vector3::forward(), d.normalized());
        // The up axis stays in the plane of world up and forward, on the upper side.
        EXPECT_NEAR(Vector3::Dot(q * Vector3::right(), Vector3::up()), 0.0f, 1e-4f);
        EXPECT_GT((q * Vector3::up()).y, 0.0f);
    }
    ExpectSameRotation(Quaternion::LookRotation({1, 0, 0}), Quaternion::Euler(0, 90, 0));
}

TEST(Rotation, LookRotationDegenerateInputs) {
    // A zero vector has no direction to look along, and identity is the agreed answer.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
    // Looking straight up: forward still points up, the result is a proper rotation.
    Quaternion q = Quaternion::LookRotation(Vector3::up());
    ExpectNear(q * Vector3::forward(), Vector3::up());
    // World up and forward are parallel here, so their cross product is zero. A unit length shows
    // that the fallback still built a usable quaternion.
    EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
}

TEST(Rotation, SlerpEndpointsMidpointAndShorterArc) {
    Quaternion a = Quaternion::Euler(0, 10, 0);
    Quaternion b = Quaternion::Euler(0, 100, 0);
    ExpectSameRotation(Quaternion::Slerp(a, b, 0), a);
    ExpectSameRotation(Quaternion::Slerp(a, b, 1), b);
    // Halfway between yaws of 10 and 100 is 10 + 45 = 55.
    ExpectSameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 55, 0));
    ExpectSameRotation(Quaternion::Slerp(a, b, 2.0f), b);  // t is clamped
    // 350 and 10 degrees meet through 0, not through 180; the sign of b must not matter.
    Quaternion c = Quaternion::Euler(0, 350, 0);
    Quaternion d = Quaternion::Euler(0, 10, 0);
    // Negating all four components keeps the rotation but flips the sign of the dot product with
    // c. One of the two pairs below therefore has a negative dot, and both must still take the
    // short way.
    Quaternion negD{-d.x, -d.y, -d.z, -d.w};
    ExpectSameRotation(Quaternion::Slerp(c, d, 0.5f), Quaternion::identity());
    ExpectSameRotation(Quaternion::Slerp(c, negD, 0.5f), Quaternion::identity());
    ExpectSameRotation(Quaternion::Lerp(c, negD, 0.5f), Quaternion::identity());
    Quaternion n = Quaternion::Lerp(a, b, 0.3f);
    // Blending components alone gives a quaternion shorter than one, so this shows that Lerp
    // normalizes its result.
    EXPECT_NEAR(Quaternion::Dot(n, n), 1.0f, 1e-5f);
}

TEST(Rotation, AngleAndInverse) {
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0, 30, 0), Quaternion::Euler(0, 100, 0)), 70.0f,
                1e-2f);
    Quaternion q = Quaternion::Euler(12, 34, 56);
    ExpectSameRotation(q * Quaternion::Inverse(q), Quaternion::identity());
}

TEST(Matrix, TrsInverseAndBounds) {
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
    // Scale comes first, then rotation, then translation: (0,0,1) grows to (0,0,2), turns to
    // (2,0,0) and moves to (3,2,3). MultiplyVector below skips the move and stops at (2,0,0).
    ExpectNear(m.MultiplyPoint({0, 0, 1}), {3, 2, 3});
    ExpectNear(m.MultiplyVector({0, 0, 1}), {2, 0, 0});
    ExpectNear(m.Inverse().MultiplyPoint({3, 2, 3}), {0, 0, 1});
    Matrix4x4 id = m * m.Inverse();
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(id.m[c][r], c == r ? 1.0f : 0.0f, 1e-5f);
    }
    // A y scale of zero leaves nothing to invert. The checked entry is 0 in the input and must be
    // 1 in the result, as in an identity matrix.
    Matrix4x4 singular = Matrix4x4::TRS({}, Quaternion::identity(), {1, 0, 1});
    EXPECT_EQ(singular.Inverse().m[1][1], 1.0f);

    // The extents double to (2,4,6), then the quarter turn swaps x and z, giving (6,4,2). The
    // centre moves like any point.
    Bounds local{{0, 0, 1}, {1, 2, 3}};
    Bounds world = local.Transformed(m);
    ExpectNear(world.center, {3, 2, 3});
    ExpectNear(world.extents, {6, 4, 2});

    // The left matrix applies last, so the parent adds 10 to the x of 3 found above.
    Matrix4x4 parent = Matrix4x4::TRS({10, 0, 0}, Quaternion::identity(), {1, 1, 1});
    ExpectNear((parent * m).MultiplyPoint({0, 0, 1}), {13, 2, 3});
}

TEST(Color, FromColorRoundsAndClamps) {
    // 0.5 * 255 is 127.5 and rounds up to 128; 1.2 and -1 are clamped to 255 and 0; 0.999 gives
    // 254.7, which rounds to 255.
    EXPECT_EQ(Color32::FromColor({0.5f, 1.2f, -1.0f, 0.999f}), Color32(128, 255, 0, 255));
    EXPECT_EQ(Color32::FromColor(Color32(17, 34, 200, 3).ToColor()), Color32(17, 34, 200, 3));
}

TEST(SmoothDamp, ConvergesWithoutOvershoot) {
    // One start lies below the target and one above, so overshoot is checked from both sides, on
    // each of 600 steps or ten seconds.
    for (float start : {0.0f, 20.0f}) {
        float value = start, velocity = 0;
        const float target = 10.0f;
        for (int i = 0; i < 600; ++i) {
            value = Mathf::SmoothDamp(value, target, velocity, 0.3f, 1.0f / 60.0f);
            if (start < target) {
                EXPECT_LE(value, target);
            } else {
                EXPECT_GE(value, target);
            }
        }
        EXPECT_NEAR(value, target, 1e-3f);
    }
}

TEST(SmoothDamp, NoOvershootEvenWithALargeStepOrInitialVelocity) {
    // At this speed a step of a whole second would carry the value far past 10. It must land
    // exactly on the target with its velocity cleared, or the next call would push it on.
    float velocity = 50.0f;
    float v = Mathf::SmoothDamp(9.0f, 10.0f, velocity, 0.1f, 1.0f);
    EXPECT_EQ(v, 10.0f);
    EXPECT_EQ(velocity, 0.0f);
}

TEST(SmoothDamp, DeltaZeroAndTinySmoothTimeAreSafe) {
    float velocity = 3.0f;
    // No time passes, so the value and the velocity both stay as they were; dividing by the step
    // here would give infinity or NaN.
    EXPECT_EQ(Mathf::SmoothDamp(1.0f, 5.0f, velocity, 0.2f, 0.0f), 1.0f);
    EXPECT_EQ(velocity, 3.0f);
    velocity = 0;
    EXPECT_EQ(Mathf::SmoothDamp(5.0f, 5.0f, velocity, 0.2f, 0.0f), 5.0f);
    velocity = 0;
    // A smooth time of zero must not reach a division. The result has to stay finite and still not
    // pass the target.
    float v = Mathf::SmoothDamp(0.0f, 1.0f, velocity, 0.0f, 1.0f / 60.0f);
    EXPECT_TRUE(std::isfinite(v) && std::isfinite(velocity));
    EXPECT_LE(v, 1.0f);
}

TEST(SmoothDamp, MaxSpeedLimitsTheRate) {
    float velocity = 0;
    float v = 0;
    for (int i = 0; i < 60; ++i) v = Mathf::SmoothDamp(v, 1000.0f, velocity, 0.1f, 1 / 60.0f, 5.0f);
    EXPECT_LE(v, 5.0f + 1e-3f);  // one second at most 5 units per second
    // The lower bound shows that the limit slows the motion without stalling it.
    EXPECT_GT(v, 4.0f);
}

TEST(SmoothDamp, VectorConvergesWithoutOvershoot) {
    Vector3 value{0, 0, 0}, velocity{}, target{3, -4, 12};
    float lastDistance = Vector3::Distance(value, target);
    for (int i = 0; i < 600; ++i) {
        value = Vector3::SmoothDamp(value, target, velocity, 0.25f, 1.0f / 60.0f);
        // The path starts at the origin, so target is also the direction of travel, and this dot
        // product turns negative once the value has gone past.
        EXPECT_GE(Vector3::Dot(target - value, target), -1e-4f);  // never past the target
        float d = Vector3::Distance(value, target);
        EXPECT_LE(d, lastDistance + 1e-5f);
        lastDistance = d;
    }
    ExpectNear(value, target, 1e-3f);
    Vector3 still{1, 1, 1};
    // The velocity left from the loop is passed in on purpose: with a step of zero it must not
    // move the value.
    EXPECT_EQ(Vector3::SmoothDamp(still, target, velocity, 0.25f, 0.0f), still);
}

TEST(MoveTowards, StopsOnTheTarget) {
    EXPECT_EQ(Mathf::MoveTowards(0, 1, 0.4f), 0.4f);
    // 0.9 + 0.4 would be 1.3, so the step is cut short at the target.
    EXPECT_EQ(Mathf::MoveTowards(0.9f, 1, 0.4f), 1.0f);
    Vector3 p{0, 0, 0};
    const Vector3 target{0, 3, 4};
    p = Vector3::MoveTowards(p, target, 2.0f);
    // The target is 5 away, so a step of 2 covers two fifths of it: (0, 1.2, 1.6).
    ExpectNear(p, {0, 1.2f, 1.6f});
    for (int i = 0; i < 3; ++i) p = Vector3::MoveTowards(p, target, 2.0f);
    // The steps bring the distance covered to 4, then to 5, and the last call starts on the
    // target. Exact equality holds only if the final step returns the target itself.
    EXPECT_EQ(p, target);
    // The distance is zero here, so there is no direction to divide out.
    EXPECT_EQ(Vector3::MoveTowards(target, target, 1.0f), target);
}

}  // namespace
}  // namespace lf
