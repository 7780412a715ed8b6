// Ray casts: layer masks, triggers, the nearest of several hits, rays that start inside a
// collider, colliders of a body, and hidden objects.

#include <cmath>

#include "physics_fixture.h"

namespace lf::test {
namespace {

// A row of colliders along the z axis, shared by the tests below. Each wall is 1 thick, so its
// front face is 0.5 before its centre: hits are expected at 4.5, 9.5 and 14.5. Most tests cast
// without running a step first, so colliders have to be found as soon as they are added, moved or
// hidden.
class Raycasts : public PhysicsTest {
  protected:
    // Along +z from the origin: a trigger at 2, walls on layers 8, 0 and 9 at 5, 10 and 15.
    Raycasts() {
        trigger = &StaticBox({0, 0, 2}, {4, 4, 1});
        trigger->GetComponent<Collider>()->setIsTrigger(true);
        wall8 = &StaticBox({0, 0, 5}, {4, 4, 1}, 8);
        wall0 = &StaticBox({0, 0, 10}, {4, 4, 1}, 0);
        wall9 = &StaticBox({0, 0, 15}, {4, 4, 1}, 9);
    }
    Collider* Hit(Vector3 from, std::uint32_t mask, float length = 100) {
        // Cleared first so that a miss cannot leave the previous hit's values behind. Checks on
        // last refer to the latest call only.
        last = RaycastHit{};
        return physics().Raycast(from, Vector3::forward(), last, length, mask) ? last.collider
                                                                               : nullptr;
    }

    GameObject* trigger;
    GameObject* wall8;
    GameObject* wall0;
    GameObject* wall9;
    RaycastHit last;
};

TEST_F(Raycasts, FirstHitOnTheMaskedLayersSkippingTriggers) {
    struct Case {
        std::uint32_t mask;
        GameObject* wall;
        float distance;
    };
    // The trigger's face at 1.5 is nearer than the walls and it is on layer 0, so the first two
    // masks would return it if triggers were not skipped.
    const Case cases[] = {
        {Physics::kAllLayers, wall8, 4.5f},
        {(1u << 0) | (1u << 9), wall0, 9.5f},  // the gun's mask passes layer 8
        {1u << 9, wall9, 14.5f},
        {1u << 8, wall8, 4.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        EXPECT_EQ(Hit({0, 0, 0}, c.mask), c.wall->GetComponent<Collider>());
        EXPECT_NEAR(last.distance, c.distance, 1e-3f);
        ExpectNear(last.point, {0, 0, c.distance}, 1e-3f);
        ExpectNear(last.normal, {0, 0, -1}, 1e-3f);
        EXPECT_EQ(last.transform(), &c.wall->transform());
        EXPECT_EQ(last.rigidbody(), nullptr);
    }
    EXPECT_EQ(Hit({0, 0, 0}, 1u << 3), nullptr);
}

TEST_F(Raycasts, LengthLimitsTheRay) {
    // The first wall's face is at 4.5, so the two lengths fall just short of it and just past it.
    EXPECT_EQ(Hit({0, 0, 0}, Physics::kAllLayers, 4.4f), nullptr);
    EXPECT_NE(Hit({0, 0, 0}, Physics::kAllLayers, 4.6f), nullptr);
    // A zero direction gives the ray no way to go, so the answer is a plain miss.
    EXPECT_FALSE(physics().Raycast({0, 0, 0}, Vector3::zero(), last, 100));
}

TEST_F(Raycasts, RayStartingInsideAColliderPassesOutOfIt) {
    // The ray starts at the centre of the wall on layer 0. Neither that wall nor its far face
    // counts as a hit, so the next one is found, at 14.5 - 10 = 4.5.
    EXPECT_EQ(Hit({0, 0, 10}, Physics::kAllLayers), wall9->GetComponent<Collider>());
    EXPECT_NEAR(last.distance, 4.5f, 1e-3f);
}

TEST_F(Raycasts, HiddenAndShownCollidersLeaveAndReturnWhereTheyNowAre) {
    wall8->SetActive(false);
    EXPECT_EQ(Hit({0, 0, 0}, Physics::kAllLayers), wall0->GetComponent<Collider>());
    // Moved while hidden, so showing it must place the collider by its current transform: the face
    // is then at 7 - 0.5 = 6.5, still ahead of the wall at 10.
    wall8->transform().setPosition({0, 0, 7});
    wall8->SetActive(true);
    EXPECT_EQ(Hit({0, 0, 0}, Physics::kAllLayers), wall8->GetComponent<Collider>());
    EXPECT_NEAR(last.distance, 6.5f, 1e-3f);
}

TEST_F(Raycasts, DisabledColliderIsOutOfTheWorld) {
    wall8->GetComponent<Collider>()->setEnabled(false);
    EXPECT_EQ(Hit({0, 0, 0}, Physics::kAllLayers), wall0->GetComponent<Collider>());
}

TEST_F(Raycasts, EachColliderOfABodyKeepsItsLayer) {
    GameObject& car = rt->CreateObject("car");
    // At x = 10 the rays pass clear of the fixture's walls, which reach only from -2 to 2.
    car.transform().setPosition({10, 0, 0});
    Rigidbody& rb = car.AddComponent<Rigidbody>();
    rb.setUseGravity(false);
    GameObject& shell = rt->CreateObject("shell", &car.transform());
    shell.setLayer(8);
    shell.transform().setLocalPosition({0, 0, -2});
    shell.AddComponent<BoxCollider>();
    GameObject& body = rt->CreateObject("body", &car.transform());
    body.transform().setLocalPosition({0, 0, 2});
    body.AddComponent<SphereCollider>().setRadius(1);

    EXPECT_EQ(Hit({10, 0, -10}, 1u << 8), shell.GetComponent<Collider>());
    EXPECT_NEAR(last.distance, 7.5f, 1e-3f);
    EXPECT_EQ(last.rigidbody(), &rb);
    // With only layer 0 in the mask the ray goes through the shell, which is in front on layer 8,
    // and meets the sphere at z = 2 - 1 = 1, a distance of 11. The filter works per collider,
    // though both belong to one body.
    EXPECT_EQ(Hit({10, 0, -10}, 1u << 0), body.GetComponent<Collider>());
    EXPECT_NEAR(last.distance, 11, 1e-2f);
    EXPECT_EQ(last.rigidbody(), &rb);
}

TEST_F(Raycasts, BodyMovedByTheSimulationIsHitWhereItIs) {
    Rigidbody& rb = FloatingSphere({-10, 0, 30});
    rb.setVelocity({10, 0, 0});
    Steps(50);  // one second: centre at x = 0
    // The ray starts beyond the last wall, so only the sphere is ahead: 30 - 0.5 - 20 = 9.5.
    EXPECT_NE(Hit({0, 0, 20}, Physics::kAllLayers), nullptr);
    EXPECT_NEAR(last.distance, 9.5f, 2e-2f);
    EXPECT_EQ(last.rigidbody(), &rb);
}

TEST_F(Raycasts, RoundShapesAndTurnedBoxesAreHitOnTheirSurface) {
    GameObject& ball = rt->CreateObject("ball");
    ball.transform().setPosition({20, 0, 10});
    ball.AddComponent<SphereCollider>().setRadius(2);
    GameObject& pill = rt->CreateObject("pill");
    pill.transform().setPosition({30, 0, 10});
    CapsuleCollider& capsule = pill.AddComponent<CapsuleCollider>();
    capsule.setRadius(0.5f);
    capsule.setHeight(4);  // along y: caps centred at y = +-1.5
    GameObject& turned = rt->CreateObject("turned");
    turned.transform().SetPositionAndRotation({40, 0, 10}, Quaternion::Euler(0, 45, 0));
    turned.AddComponent<BoxCollider>().setSize({2, 2, 2});

    struct Case {
        Vector3 from;
        float distance;
        Vector3 normal;
    };
    const float r2 = std::sqrt(2.0f) / 2;
    // For the cap, the ray passes 0.3 above the cap's centre, so it enters sqrt(0.5 * 0.5 - 0.3 *
    // 0.3) = 0.4 before it, and the normal is (0.3, -0.4) / 0.5 in y and z. The turned box reaches
    // half its diagonal, sqrt(2), towards the ray.
    const Case cases[] = {
        {{20, 0, 0}, 8, {0, 0, -1}},                          // sphere, head on
        {{30, 0, 0}, 9.5f, {0, 0, -1}},                       // capsule, straight part
        {{30, 1.5f + 0.3f, 0}, 10 - 0.4f, {0, 0.6f, -0.8f}},  // capsule, top cap
        {{40, 0, 0}, 10 - std::sqrt(2.0f), {-r2, 0, -r2}},    // box turned 45 degrees: its edge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from.x + c.from.y);
        ASSERT_NE(Hit(c.from, Physics::kAllLayers), nullptr);
        EXPECT_NEAR(last.distance, c.distance, 2e-3f);
        if (c.from.x == 40) continue;  // an edge has no single normal
        ExpectNear(last.normal, c.normal, 2e-3f);
    }
    EXPECT_EQ(Hit({30, 2.01f, 0}, Physics::kAllLayers), nullptr);  // just over the capsule
}

// A collider made and hidden at once (a pooled copy) gets its shape while hidden; settings
// changed before it is shown are the ones it enters with.
TEST_F(Raycasts, ColliderShownLaterEntersWithTheSizeAndScaleItHasThen) {
    GameObject& go = rt->CreateObject("pooled");
    go.transform().setPosition({0, 0, 30});
    BoxCollider& box = go.AddComponent<BoxCollider>();
    go.SetActive(false);
    Steps(1);
    box.setSize({2, 2, 2});
    go.transform().setLocalScale({3, 1, 1});
    go.SetActive(true);
    Steps(1);
    ASSERT_EQ(Hit({2.9f, 0, 25}, Physics::kAllLayers), &box);  // 3 wide each side of the centre
    // Only x is scaled, so the box is still 2 deep and its front face is at z = 29, which is 4
    // from the start of the ray.
    EXPECT_NEAR(last.distance, 4, 1e-3f);
    EXPECT_EQ(Hit({3.1f, 0, 25}, Physics::kAllLayers), nullptr);
}

TEST_F(Raycasts, BoundsFollowTheTransformAndScale) {
    GameObject& go = rt->CreateObject("crate");
    go.transform().SetPositionAndRotation({1, 2, 3}, Quaternion::Euler(0, 90, 0));
    go.transform().setLocalScale({2, 1, 1});
    BoxCollider& box = go.AddComponent<BoxCollider>();
    box.setSize({1, 2, 4});
    box.setCenter({0, 1, 0});
    Bounds b = box.bounds();
    ExpectNear(b.center, {1, 3, 3}, 1e-4f);
    // Scaled half sizes are (1 * 2, 2, 4) / 2 = (1, 1, 2) before the turn. The centre's offset
    // runs along y, the axis of the turn, so it only lifts the bounds from 2 to 3.
    ExpectNear(b.extents, {2, 1, 1}, 1e-4f);  // x and z swap under the quarter turn
}

}  // namespace
}  // namespace lf::test
