// Rigid bodies: falling and resting, forces, locks, centre of mass, moving transforms,
// hiding, showing and destroying, and determinism.

#include <cmath>
#include <vector>

#include "physics_fixture.h"
#include "platform/time.h"

namespace lf::test {
namespace {

using Bodies = PhysicsTest;

// The box is one unit high and the ground's top face lies at y = 0 (-0.5 plus half of 1), so it
// must rest with its centre at 0.5. The 200 steps make 4 s; the 4.5 m fall takes just under one,
// and the rest is time to settle.
TEST_F(Bodies, DroppedBoxComesToRestOnTheGround) {
    StaticBox({0, -0.5f, 0}, {20, 1, 20});
    Rigidbody& box = DynamicBox({0, 5, 0});
    Steps(200);
    ExpectNear(box.transform().position(), {0, 0.5f, 0}, 0.02f);
    EXPECT_LT(box.velocity().magnitude(), 0.05f);
    EXPECT_GT(box.transform().up().y, 0.999f);
}

// A force acts for one fixed step only: 10 * 0.02 / 2 gives 0.1 m/s. The three further steps would
// raise that to 0.4 if the force were not dropped after use.
TEST_F(Bodies, ForceOfOneFrameChangesSpeedByForceTimesStepOverMass) {
    Rigidbody& rb = FloatingSphere({0, 0, 0});
    rb.setMass(2);
    rb.AddForce({10, 0, 0});
    Steps(1);
    EXPECT_NEAR(rb.velocity().x, 10 * 0.02f / 2, 1e-5f);
    // Applied once, then cleared.
    Steps(3);
    EXPECT_NEAR(rb.velocity().x, 0.1f, 1e-5f);
}

TEST_F(Bodies, ForcesOfFramesBetweenTwoStepsAddUp) {
    Rigidbody& rb = FloatingSphere({0, 0, 0});
    rb.setMass(4);
    Steps(1);
    rb.AddForce({0, 0, 8});
    // Each tick of 0.01 is half a fixed step, so only the second one completes a step. Both pushes
    // must still be held then: 16 * 0.02 / 4 = 0.08, where keeping just the last frame's force
    // would give 0.04.
    rt->Tick(0.01);  // no fixed step this frame
    EXPECT_EQ(rb.velocity().z, 0);
    rb.AddForce({0, 0, 8});
    rt->Tick(0.01);
    EXPECT_NEAR(rb.velocity().z, 16 * 0.02f / 4, 1e-5f);
}

TEST_F(Bodies, NothingMovesAtTimeScaleZero) {
    Rigidbody& rb = DynamicBox({0, 10, 0});
    rb.setVelocity({1, 0, 0});
    Steps(1);
    Vector3 before = rb.transform().position();
    // With the scale at zero the frames still tick but no simulated time passes, so the position
    // can be compared exactly and the forces added in the loop must not show up in the velocity.
    rt->time().setTimeScale(0);
    for (int i = 0; i < 10; ++i) {
        rb.AddForce({100, 0, 0});
        Steps(1);
    }
    EXPECT_EQ(rb.transform().position(), before);
    EXPECT_NEAR(rb.velocity().x, 1, 1e-6f);
}

// Impulse divides by the mass and VelocityChange does not, so the same 4 gives 2 m/s on one body
// of mass 2 and 4 m/s on the other.
TEST_F(Bodies, ImpulseAndVelocityChangeModes) {
    Rigidbody& a = FloatingSphere({0, 0, 0});
    Rigidbody& b = FloatingSphere({5, 0, 0});
    a.setMass(2);
    b.setMass(2);
    a.AddForce({0, 4, 0}, ForceMode::Impulse);
    b.AddForce({0, 4, 0}, ForceMode::VelocityChange);
    Steps(1);
    EXPECT_NEAR(a.velocity().y, 2, 1e-5f);
    EXPECT_NEAR(b.velocity().y, 4, 1e-5f);
    a.AddTorque({0, 3, 0}, ForceMode::VelocityChange);
    Steps(1);
    // One step of angular drag takes 0.05 * 0.02 = 0.001 of the spin, leaving 2.997. The tolerance
    // is narrow enough that an undamped 3 would fail.
    EXPECT_NEAR(a.angularVelocity().y, 3 * (1 - 0.05f * 0.02f), 1e-3f);  // less angular drag
}

// Damping is the linear form, v * (1 - drag * step): 10 * (1 - 0.1) = 9. The other common form, v
// / (1 + drag * step), would give 9.09 and fail, so changing the formula changes this test.
TEST_F(Bodies, DragSlowsByItsShareEachStep) {
    Rigidbody& rb = FloatingSphere({0, 0, 0});
    rb.setDrag(5);
    rb.setVelocity({10, 0, 0});
    Steps(1);
    EXPECT_NEAR(rb.velocity().x, 10 * (1 - 5 * 0.02f), 1e-3f);
}

TEST_F(Bodies, PositionLockHoldsAgainstForceAndImpactUntilCleared) {
    Rigidbody& locked = FloatingSphere({0, 0, 0});
    locked.setConstraints(RigidbodyConstraints::FreezePositionX);
    Rigidbody& bullet = FloatingSphere({-5, 0, 0});
    // The two spheres start with 4 m between their surfaces, so at 20 m/s the bullet arrives after
    // about 0.2 s, well within the 30 steps. The locked sphere has drifted only a little along z
    // by then and is still in its path.
    bullet.setVelocity({20, 0, 0});
    bullet.setMass(10);
    locked.AddForce({500, 0, 50});
    Steps(30);
    // Exact equality is meant: the lock has to cancel the push and the contact's correction
    // completely, not just make them small.
    EXPECT_EQ(locked.transform().position().x, 0);
    EXPECT_GT(locked.transform().position().z, 0.1f);  // other axes still free

    // Clearing the constraint has to give the axis back to a body that is already in the world, so
    // a new force along x moves it again.
    locked.setConstraints(RigidbodyConstraints::None);
    locked.AddForce({500, 0, 0});
    Steps(5);
    EXPECT_GT(locked.transform().position().x, 0.05f);
}

TEST_F(Bodies, RotationLockKeepsBodyFromTurning) {
    Rigidbody& rb = FloatingSphere({0, 0, 0});
    rb.setConstraints(RigidbodyConstraints::FreezeRotation);
    rb.AddTorque({0, 50, 0}, ForceMode::Impulse);
    Steps(10);
    // Both checks are exact, so the torque may not leave even a rounding error in the spin or the
    // pose.
    EXPECT_EQ(rb.angularVelocity(), Vector3{});
    EXPECT_EQ(rb.transform().rotation(), Quaternion::identity());
}

TEST_F(Bodies, CentreOfMassIsTheColliderVolumesOrTheOneSet) {
    GameObject& go = rt->CreateObject("body");
    GameObject& big = rt->CreateObject("big", &go.transform());
    big.transform().setLocalPosition({0, 0, 2});
    big.AddComponent<BoxCollider>().setSize({2, 2, 2});  // volume 8
    GameObject& small = rt->CreateObject("small", &go.transform());
    small.transform().setLocalPosition({0, 0, -6});
    small.AddComponent<BoxCollider>().setSize({1, 2, 4});  // volume 8
    Rigidbody& rb = go.AddComponent<Rigidbody>();
    Steps(1);
    // Centres weighted by volume: (8 * 2 + 8 * -6) / 16 = -2 along z. The colliders sit on
    // children, so their local offsets count as well as their sizes.
    ExpectNear(rb.centerOfMass(), {0, 0, -2}, 1e-4f);
    rb.setCenterOfMass({0, -1, 0});
    ExpectNear(rb.centerOfMass(), {0, -1, 0}, 0);
    // The body has fallen for a step but not turned, since gravity gives no torque about the
    // centre of mass. The world centre is therefore the position plus the unrotated local offset.
    ExpectNear(rb.worldCenterOfMass(), go.transform().position() + Vector3{0, -1, 0}, 1e-4f);
}

// One collider exists before its body and the other joins, on a child, after the body has already
// been stepped. Both must belong to the body, and neither may be left counted as a static
// collider.
TEST_F(Bodies, ColliderAddedBeforeOrAfterTheBodyMovesWithIt) {
    GameObject& go = rt->CreateObject("body");
    go.transform().setPosition({0, 10, 0});
    BoxCollider& first = go.AddComponent<BoxCollider>();
    Rigidbody& rb = go.AddComponent<Rigidbody>();
    Steps(1);
    GameObject& child = rt->CreateObject("child", &go.transform());
    child.transform().setLocalPosition({3, 0, 0});
    SphereCollider& later = child.AddComponent<SphereCollider>();
    Steps(1);
    EXPECT_EQ(first.attachedRigidbody(), &rb);
    EXPECT_EQ(later.attachedRigidbody(), &rb);
    EXPECT_LT(go.transform().position().y, 10);
    EXPECT_EQ(world->bodyCount(), 1);
    EXPECT_EQ(world->staticColliderCount(), 0);
}

TEST_F(Bodies, SettingsChangedInTheWorldTakeEffect) {
    Rigidbody& rb = DynamicBox({0, 10, 0});
    BoxCollider& box = *rb.GetComponent<BoxCollider>();
    Steps(1);
    // No step runs between the change and the ray, so queries have to see the new size at once: a
    // box 4 high has its top 2 above its centre.
    box.setSize({4, 4, 4});
    RaycastHit hit;
    ASSERT_TRUE(physics().Raycast({0, 30, 0}, Vector3::down(), hit, 40));
    EXPECT_NEAR(hit.point.y, rb.transform().position().y + 2, 1e-3f);

    box.setIsTrigger(true);
    EXPECT_FALSE(physics().Raycast({0, 30, 0}, Vector3::down(), hit, 40));
    box.setIsTrigger(false);

    rb.setIsKinematic(true);
    Vector3 held = rb.transform().position();
    Steps(10);
    EXPECT_EQ(rb.transform().position(), held);
    rb.setIsKinematic(false);
    rb.setUseGravity(false);
    // The body was falling before it became kinematic. Zeroing the velocity, with gravity off,
    // leaves nothing to move it, so the ten steps test only that it holds its place.
    rb.setVelocity({0, 0, 0});
    Steps(10);
    EXPECT_NEAR(rb.transform().position().y, held.y, 1e-5f);
}

TEST_F(Bodies, ColliderLeftBehindByADestroyedBodyStaysAsAStaticOne) {
    Rigidbody& rb = DynamicBox({0, 10, 0});
    Steps(1);
    // Only the component is destroyed, not its object. The reference rb must not be used after the
    // next step, which is why the object is looked up again by the name the builder gave it.
    Destroy(rb);
    Steps(1);
    EXPECT_EQ(world->bodyCount(), 0);
    EXPECT_EQ(world->staticColliderCount(), 1);
    GameObject& go = *rt->Find("box");
    Vector3 at = go.transform().position();
    Steps(20);
    EXPECT_EQ(go.transform().position(), at);
    EXPECT_TRUE(physics().Raycast({0, 30, 0}, Vector3::down(), 40));
}

TEST_F(Bodies, MovingTheTransformJumpsTheBodyAndKeepsItsVelocity) {
    Rigidbody& rb = FloatingSphere({0, 0, 0});
    rb.setVelocity({0, 0, 10});
    Steps(5);
    rb.transform().SetPositionAndRotation({50, 2, 0}, Quaternion::Euler(0, 90, 30));
    Steps(1);
    // The jump replaces the z of 1 reached so far, and the step that follows adds 10 * 0.02 = 0.2.
    // The velocity is in world space, so turning the body does not turn its course.
    ExpectNear(rb.transform().position(), {50, 2, 0.2f}, 1e-4f);
    EXPECT_NEAR(rb.velocity().z, 10, 1e-4f);
    // Straightening sticks at once.
    rb.transform().setRotation(Quaternion::identity());
    Steps(1);
    EXPECT_LT(Quaternion::Angle(rb.transform().rotation(), Quaternion::identity()), 0.01f);
    EXPECT_NEAR(rb.velocity().z, 10, 1e-4f);
}

TEST_F(Bodies, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
    StaticBox({0, -0.5f, 0}, {40, 1, 40});
    Rigidbody& pusher = DynamicBox({-3, 1, 0}, {1, 2, 4});
    pusher.setIsKinematic(true);
    Rigidbody& crate = DynamicBox({0, 0.5f, 0});
    Steps(20);
    // The pusher moves 0.05 a frame, 2.5 in total. Its face starts at x = -2.5 and the crate's at
    // -0.5, so they meet after about 40 frames and the last ten push the crate roughly 0.5. The
    // looser bound of 0.3 leaves room for some overlap at the contact.
    for (int i = 0; i < 50; ++i) {
        pusher.transform().setPosition(pusher.transform().position() + Vector3{0.05f, 0, 0});
        Steps(1);
    }
    EXPECT_NEAR(pusher.transform().position().x, -0.5f, 1e-4f);
    EXPECT_GT(crate.transform().position().x, 0.3f);
}

TEST_F(Bodies, HiddenBodyLeavesContactsAndKeepsItsVelocityForLater) {
    GameObject& ground = StaticBox({0, -0.5f, 0}, {20, 1, 20});
    ground.SetActive(false);
    Rigidbody& box = DynamicBox({0, 2, 0});
    Steps(60);
    EXPECT_LT(box.transform().position().y, -1);  // fell through the hidden ground

    box.transform().setPosition({0, 3, 0});
    // The box is falling at more than 10 m/s by now. Moving its transform keeps that velocity, so
    // it has to be cleared separately for a clean second drop.
    box.setVelocity({0, 0, 0});
    ground.SetActive(true);
    Steps(150);
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.02f);

    box.setVelocity({0, 0, 3});
    box.gameObject().SetActive(false);
    Steps(10);
    EXPECT_EQ(world->bodyCount(), 0);
    box.gameObject().SetActive(true);
    // Read before a step runs, so friction with the ground has had no chance to change the speed
    // kept while the box was hidden.
    EXPECT_NEAR(box.velocity().z, 3, 1e-4f);
}

TEST_F(Bodies, DestroyedObjectIsGoneBeforeTheNextStep) {
    StaticBox({0, -0.5f, 0}, {20, 1, 20});
    Rigidbody& box = DynamicBox({0, 0.5f, 0});
    Steps(2);
    Destroy(box.gameObject());
    rt->Tick(0.01);  // the object goes at the end of this frame, with no step in it
    EXPECT_EQ(world->bodyCount(), 0);
    EXPECT_FALSE(physics().Raycast({0, 5, 0}, Vector3::down(), 4));
}

// A pile of boxes tumbling onto the ground; the final poses, every float of them.
std::vector<float> PlayPile() {
    // Each call builds its own runtime and world, so two calls share no simulation state and
    // differ only in where their memory comes from.
    TestRuntime rt;
    PhysicsWorld& world = rt->AddSubsystem(std::make_unique<PhysicsWorld>());
    rt->SetPhysics(&world);
    GameObject& ground = rt->CreateObject("ground");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().setSize({30, 1, 30});
    std::vector<Transform*> boxes;
    for (int i = 0; i < 12; ++i) {
        GameObject& go = rt->CreateObject("box");
        // Offsets in x and z repeat every 3 and 2 boxes, and each box is turned further than the
        // one before. The stack therefore topples with many contacts at once, where a change in
        // solving order would show in the result.
        go.transform().SetPositionAndRotation({0.3f * (i % 3), 1.0f + 1.1f * i, 0.2f * (i % 2)},
                                              Quaternion::Euler(7.0f * i, 13.0f * i, 0));
        go.AddComponent<BoxCollider>();
        go.AddComponent<Rigidbody>();
        boxes.push_back(&go.transform());
    }
    for (int i = 0; i < 300; ++i) rt->Tick(0.02);
    std::vector<float> out;
    for (Transform* t : boxes) {
        Vector3 p = t->position();
        Quaternion q = t->rotation();
        out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    return out;
}

// Another world makes and destroys bodies and colliders, so that the memory the next world gets
// is handed out in another order, at other addresses.
void Churn() {
    TestRuntime rt;
    PhysicsWorld& world = rt->AddSubsystem(std::make_unique<PhysicsWorld>());
    rt->SetPhysics(&world);
    std::vector<GameObject*> made;
    for (int i = 0; i < 40; ++i) {
        GameObject& go = rt->CreateObject("churn");
        go.transform().setPosition({2.0f * i, 0, 0});
        go.AddComponent<SphereCollider>();
        // Every third object gets no body, so static colliders and bodies alternate in the order
        // they are made. Destroying every second object below then frees some of both kinds and
        // leaves gaps between the survivors.
        if (i % 3) go.AddComponent<Rigidbody>();
        made.push_back(&go);
    }
    rt->Tick(0.02);
    for (std::size_t i = 0; i < made.size(); i += 2) Destroy(*made[i]);
    rt->Tick(0.02);
}

// The second run checks a plain repeat; the third checks that the world does not depend on
// addresses, for example through the order of a container keyed by pointer. The floats are
// compared with no tolerance.
TEST(BodiesDeterminism, SameSceneRunsBitForBitTheSameWhereverItsMemoryLies) {
    const std::vector<float> first = PlayPile();
    EXPECT_EQ(PlayPile(), first);
    Churn();
    EXPECT_EQ(PlayPile(), first);
}

TEST_F(Bodies, ABodyMadeWhereOthersWereDestroyedStartsAfresh) {
    StaticBox({0, -0.5f, 0}, {40, 1, 40});
    std::vector<Rigidbody*> old;
    for (int i = 0; i < 6; ++i) {
        Rigidbody& rb = DynamicBox({3.0f * i, 2, 0});
        // Each setting here differs from what a fresh body should have, so one carried over into
        // reused storage could show. A drag of 5, for instance, would take a tenth off the first
        // step's fall speed, far outside the tolerance.
        rb.setDrag(5);
        rb.setIsKinematic(i % 2 == 0);
        rb.setConstraints(RigidbodyConstraints::FreezeRotation);
        rb.setVelocity({0, 0, 30});
        rb.setAngularVelocity({0, 5, 0});
        old.push_back(&rb);
    }
    Steps(5);
    for (Rigidbody* rb : old) Destroy(rb->gameObject());
    Steps(1);

    Rigidbody& fresh = DynamicBox({0, 5, 0});
    Steps(1);
    // Falling from rest under gravity alone, turning freely: nothing of the old bodies is left.
    EXPECT_NEAR(fresh.velocity().x, 0, 1e-5f);
    EXPECT_NEAR(fresh.velocity().z, 0, 1e-5f);
    EXPECT_NEAR(fresh.velocity().y, -9.81f * kStep, 1e-3f);
    EXPECT_EQ(fresh.angularVelocity(), Vector3{});
    EXPECT_EQ(world->bodyCount(), 1);
}

}  // namespace
}  // namespace lf::test
