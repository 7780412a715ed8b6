// Collision-enter and trigger-enter events: once per new contact, to both sides, with the
// other collider, contacts and relative velocity; never for hidden or destroyed objects.

#include <cmath>

#include "physics_fixture.h"

namespace lf::test {
namespace {

using Events = PhysicsTest;

// The ground's top is at y = 0 and the box starts at y = 5. Each side's log must hold one entry
// seen from its own side: the other's collider, a normal pointing towards itself and a velocity of
// the other relative to it.
TEST_F(Events, LandingBoxAndGroundEachHearOfItOnceWithOpposedNormals) {
    GameObject& ground = StaticBox({0, -0.5f, 0}, {20, 1, 20});
    ground.setTag("Road");
    Rigidbody& box = DynamicBox({0, 5, 0});
    box.gameObject().setTag("Car");
    HitLog& groundLog = ground.AddComponent<HitLog>();
    HitLog& boxLog = box.gameObject().AddComponent<HitLog>();
    Steps(200);  // falls, bounces a little, rests

    ASSERT_EQ(boxLog.collisions.size(), 1u);
    ASSERT_EQ(groundLog.collisions.size(), 1u);
    const Collision& onBox = boxLog.collisions[0];
    const Collision& onGround = groundLog.collisions[0];
    EXPECT_TRUE(onBox.collider->CompareTag("Road"));
    // The ground has no Rigidbody, so the box is told of none and has to know it by its collider
    // and object.
    EXPECT_EQ(onBox.rigidbody, nullptr);
    EXPECT_EQ(onBox.gameObject, &ground);
    EXPECT_EQ(onGround.rigidbody, &box);
    EXPECT_TRUE(onGround.collider->CompareTag("Car"));

    ASSERT_GE(onBox.contactCount, 1);
    for (int i = 0; i < onBox.contactCount; ++i) {
        // The normal points from the other object to the one being told: up for the box, down for
        // the ground.
        EXPECT_GT(onBox.GetContact(i).normal.y, 0.99f);
        EXPECT_NEAR(onBox.GetContact(i).point.y, 0, 0.25f);
        EXPECT_EQ(onBox.GetContact(i).thisCollider, box.GetComponent<Collider>());
    }
    for (int i = 0; i < onGround.contactCount; ++i)
        EXPECT_LT(onGround.GetContact(i).normal.y, -0.99f);

    // Falling 4.5 m: sqrt(2 g h) = 9.4 m/s, within one step of gravity.
    float impact = std::sqrt(2 * 9.81f * 4.5f);
    // One step of gravity is 9.81 * 0.02, about 0.2 m/s, so 0.4 leaves room for the speed being
    // taken a step early or late.
    EXPECT_NEAR(onBox.relativeVelocity.magnitude(), impact, 0.4f);
    EXPECT_GT(onBox.relativeVelocity.y, 0);  // the ground comes up at the box
    EXPECT_LT(onGround.relativeVelocity.y, 0);
}

// The gate fills z = 9 to 11. At 10 m/s, 100 steps of 0.02 s carry the runner 20 m, so each run
// crosses the gate completely and the next one counts as a new entry.
TEST_F(Events, BodyPassingThroughTriggerIsReportedOnEachSideEveryTimeItEnters) {
    GameObject& gate = StaticBox({0, 0, 10}, {4, 4, 2});
    gate.GetComponent<Collider>()->setIsTrigger(true);
    HitLog& gateLog = gate.AddComponent<HitLog>();
    Rigidbody& runner = FloatingSphere({0, 0, 0});
    runner.gameObject().setTag("Player");
    HitLog& runnerLog = runner.gameObject().AddComponent<HitLog>();

    runner.setVelocity({0, 0, 10});
    Steps(100);  // through and 10 m beyond
    ASSERT_EQ(gateLog.triggers.size(), 1u);
    ASSERT_EQ(runnerLog.triggers.size(), 1u);
    EXPECT_TRUE(gateLog.triggers[0]->CompareTag("Player"));
    EXPECT_EQ(runnerLog.triggers[0], gate.GetComponent<Collider>());
    // The gate was made as a solid box and then switched to a trigger, so this also shows that it
    // no longer collides.
    EXPECT_TRUE(gateLog.collisions.empty());
    EXPECT_GT(runner.transform().position().z, 15);  // a trigger stops nothing

    runner.setVelocity({0, 0, -10});
    Steps(100);  // back through
    EXPECT_EQ(gateLog.triggers.size(), 2u);
    EXPECT_EQ(runnerLog.triggers.size(), 2u);

    // The third run takes the same path as the first, but an inactive gate takes no part, so the
    // runner's count stays at 2.
    gate.SetActive(false);
    runner.setVelocity({0, 0, 10});
    Steps(100);
    EXPECT_EQ(runnerLog.triggers.size(), 2u);
}

// Here the moving body carries the trigger and the wall is solid. One trigger in the pair is
// enough: both sides get a trigger event and the body is not held back. At 5 m/s, 60 steps take it
// 6 m, past the wall's centre at z = 5.
TEST_F(Events, TriggerCarriedIntoAStaticColliderCounts) {
    GameObject& wall = StaticBox({0, 0, 5}, {10, 10, 1});
    HitLog& wallLog = wall.AddComponent<HitLog>();
    GameObject& bomb = rt->CreateObject("bomb");
    bomb.AddComponent<SphereCollider>().setIsTrigger(true);
    Rigidbody& rb = bomb.AddComponent<Rigidbody>();
    rb.setUseGravity(false);
    HitLog& bombLog = bomb.AddComponent<HitLog>();
    rb.setVelocity({0, 0, 5});
    Steps(60);
    EXPECT_EQ(wallLog.triggers.size(), 1u);
    EXPECT_EQ(bombLog.triggers.size(), 1u);
    EXPECT_GT(bomb.transform().position().z, 5);
}

// The box has long been at rest and the pickup is moved by its transform, without any velocity.
// The overlap must still be noticed in the very next step, so bodies at rest cannot be left out of
// the trigger checks.
TEST_F(Events, StaticTriggerMovedOntoABodyAtRestStillFires) {
    StaticBox({0, -0.5f, 0}, {20, 1, 20});
    Rigidbody& box = DynamicBox({0, 0.5f, 0});
    HitLog& boxLog = box.gameObject().AddComponent<HitLog>();
    GameObject& pickup = StaticBox({0, 0.5f, 30}, {2, 2, 2});
    pickup.GetComponent<Collider>()->setIsTrigger(true);
    Steps(250);  // long enough for a body to fall asleep elsewhere
    EXPECT_TRUE(boxLog.triggers.empty());
    pickup.transform().setPosition({0, 0.5f, 0});
    Steps(1);
    EXPECT_EQ(boxLog.triggers.size(), 1u);
}

TEST_F(Events, ChildCollidersReportTheirOwnTagAndTheBodyHearsToo) {
    StaticBox({0, -0.5f, 0}, {20, 1, 20});
    GameObject& car = rt->CreateObject("car");
    car.transform().setPosition({0, 3, 0});
    // The car has no collider of its own. The one added to its child further down becomes part of
    // this body.
    Rigidbody& rb = car.AddComponent<Rigidbody>();
    HitLog& carLog = car.AddComponent<HitLog>();
    GameObject& bumper = rt->CreateObject("bumper", &car.transform());
    bumper.setTag("Bumper");
    bumper.transform().setLocalPosition({0, -0.5f, 0});
    bumper.AddComponent<BoxCollider>().setSize({2, 1, 4});
    HitLog& bumperLog = bumper.AddComponent<HitLog>();
    Steps(150);
    ASSERT_EQ(bumperLog.collisions.size(), 1u);
    ASSERT_EQ(carLog.collisions.size(), 1u);
    // Although the car's log is read here, the contact names the child's collider, so a handler on
    // the body can tell which part was hit.
    EXPECT_EQ(carLog.collisions[0].GetContact(0).thisCollider, bumper.GetComponent<Collider>());
    EXPECT_EQ(bumper.GetComponent<Collider>()->attachedRigidbody(), &rb);
    // The bumper's centre is 0.5 below the car's origin and its half height is 0.5, so the car
    // comes to rest with its origin 1 above the ground.
    EXPECT_NEAR(car.transform().position().y, 1, 0.02f);
}

// The car's box and the sensor are both centred on the car and overlap from the start, yet they
// belong to one body and must not report each other. The gate, met after some 9 m, is the only
// thing that may be reported.
TEST_F(Events, BodyDoesNotTriggerTheVolumeItCarries) {
    GameObject& car = rt->CreateObject("car");
    car.AddComponent<BoxCollider>().setSize({2, 1, 4});
    Rigidbody& rb = car.AddComponent<Rigidbody>();
    rb.setUseGravity(false);
    GameObject& sensor = rt->CreateObject("sensor", &car.transform());
    sensor.AddComponent<BoxCollider>().setIsTrigger(true);
    HitLog& carLog = car.AddComponent<HitLog>();
    HitLog& sensorLog = sensor.AddComponent<HitLog>();
    GameObject& gate = StaticBox({0, 0, 10}, {6, 6, 1});
    gate.GetComponent<Collider>()->setIsTrigger(true);
    rb.setVelocity({0, 0, 10});
    Steps(60);
    // The gate meets both of the car's colliders; the car never meets itself.
    ASSERT_EQ(sensorLog.triggers.size(), 1u);
    EXPECT_EQ(sensorLog.triggers[0], gate.GetComponent<Collider>());
    // The body hears for each of its colliders, so one gate gives two events here, while the
    // sensor's own log gets just the one for itself. The sensor's event also shows that two
    // triggers report each other.
    EXPECT_EQ(carLog.triggers.size(), 2u);  // its own box's entry and its sensor's
    EXPECT_TRUE(carLog.collisions.empty());
}

// Destroys whatever it collides with.
class Crusher : public Component {
  public:
    // Destroys the other object while events are still being handed out, which is the case the
    // next test needs.
    void OnCollisionEnter(const Collision& c) override { Destroy(*c.gameObject); }
};

TEST_F(Events, EventsForAnObjectDestroyedEarlierInTheDispatchAreSkipped) {
    GameObject& ground = StaticBox({0, -0.5f, 0}, {20, 1, 20});  // first: its side goes first
    ground.AddComponent<Crusher>();
    Rigidbody& box = DynamicBox({0, 1, 0});
    int heard = 0;
    // The count is kept in the test because the HitLog goes away with the box and could not be
    // read afterwards.
    box.gameObject().AddComponent<HitLog>().outliving = &heard;
    Steps(30);
    EXPECT_EQ(heard, 0);
    // The ground is still there but has no Rigidbody, so it does not count as a body.
    EXPECT_EQ(world->bodyCount(), 0);
}

// Two HitLogs sit on the same object, so the silence of one must come from its own enabled flag
// and not from the object or the contact.
TEST_F(Events, DisabledComponentHearsNothingButItsNeighboursDo) {
    StaticBox({0, -0.5f, 0}, {20, 1, 20});
    Rigidbody& box = DynamicBox({0, 2, 0});
    HitLog& off = box.gameObject().AddComponent<HitLog>();
    HitLog& on = box.gameObject().AddComponent<HitLog>();
    off.setEnabled(false);
    Steps(100);
    EXPECT_TRUE(off.collisions.empty());
    EXPECT_EQ(on.collisions.size(), 1u);
}

TEST_F(Events, RestingContactDoesNotFireAgainButANewImpactDoes) {
    StaticBox({0, -0.5f, 0}, {20, 1, 20});
    Rigidbody& box = DynamicBox({0, 1, 0});
    HitLog& log = box.gameObject().AddComponent<HitLog>();
    Steps(400);
    EXPECT_EQ(log.collisions.size(), 1u);
    // At 6 m/s upwards the box is in the air for 2 * 6 / 9.81 = 1.2 s, about 61 steps. It has
    // really left the ground, so landing is a new contact, and 150 steps leave time to settle.
    box.setVelocity({0, 6, 0});  // hop up and land again
    Steps(150);
    EXPECT_EQ(log.collisions.size(), 2u);
}

TEST_F(Events, IgnoredLayersPassThroughEachOtherAndTheirTriggersStaySilent) {
    rt->physics().IgnoreLayerCollision(3, 4);
    // The pair is set as (3, 4) and read as (4, 3): the order of the layers does not matter. A
    // layer's contact with itself is a separate setting and stays on.
    EXPECT_TRUE(rt->physics().GetIgnoreLayerCollision(4, 3));
    EXPECT_FALSE(rt->physics().GetIgnoreLayerCollision(3, 3));
    GameObject& wall = StaticBox({0, 0, 5}, {4, 4, 1}, 3);
    HitLog& wallLog = wall.AddComponent<HitLog>();
    GameObject& gate = StaticBox({0, 0, 10}, {4, 4, 1}, 3);
    gate.GetComponent<Collider>()->setIsTrigger(true);
    HitLog& gateLog = gate.AddComponent<HitLog>();
    // A control on a third layer: its one event proves that the runner does set off triggers, so
    // the silence of the gate on layer 3 comes from the ignored pair.
    GameObject& otherGate = StaticBox({0, 0, 12}, {4, 4, 1}, 5);
    otherGate.GetComponent<Collider>()->setIsTrigger(true);
    HitLog& otherGateLog = otherGate.AddComponent<HitLog>();
    Rigidbody& runner = FloatingSphere({0, 0, 0});
    runner.gameObject().setLayer(4);
    runner.setVelocity({0, 0, 10});
    Steps(100);
    EXPECT_TRUE(wallLog.collisions.empty());
    EXPECT_TRUE(gateLog.triggers.empty());
    EXPECT_EQ(otherGateLog.triggers.size(), 1u);
    EXPECT_GT(runner.transform().position().z, 15);

    // Passing false lifts the rule again. A fresh sphere is sent because the first is already
    // beyond the wall.
    rt->physics().IgnoreLayerCollision(3, 4, false);
    Rigidbody& second = FloatingSphere({0, 0, 0});
    second.gameObject().setLayer(4);
    second.setVelocity({0, 0, 10});
    Steps(100);
    EXPECT_EQ(wallLog.collisions.size(), 1u);
    // The wall's near face is at z = 4.5, so a sphere that is stopped there stays short of the
    // wall's centre at 5.
    EXPECT_LT(second.transform().position().z, 5);
}

}  // namespace
}  // namespace lf::test
