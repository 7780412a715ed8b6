// Traffic cars: the push along the road, re-arming on reuse, and the paint they keep.

#include <gtest/gtest.h>

#include "game/support/game_test.h"
#include "game/world/object_pooler.h"
#include "game/world/traffic_car.h"
#include "game/world/traffic_material.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace lf {
namespace {

// Takes a car from a pool of one, runs some frames and checks its velocity and paint. The
// constructor registers the prefab, Build makes the pooler and Take spawns the car at height 1.
// Build has to come before Take, as pooler is null until then. A test that wants an inactive car
// clears active before Build, since the prefab's builder copies that flag into the car.
class TrafficTest : public test::GameTest {
  protected:
    TrafficTest() {
        rt().resources().RegisterPrefab("Traffic", [this](GameObject& root) {
            Rigidbody& body = root.AddComponent<Rigidbody>();
            // This scene adds no ground, so gravity would give even an unpushed car a downward
            // speed.
            body.setUseGravity(false);
            body.setMass(1);
            root.AddComponent<BoxCollider>().setSize({2, 1, 4});
            TrafficCar& car = root.AddComponent<TrafficCar>();
            car.moveSpeed = 60;
            car.isActive = active;
            GameObject& look = root.engine().CreateObject("Body", &root.transform());
            TrafficMaterial& paint = root.AddComponent<TrafficMaterial>();
            // The renderer starts in a material that is not one of traffMats, so finding
            // traffMats[1] on it later shows that it was painted.
            paint.mesh = &look.AddComponent<MeshRenderer>(
                Mesh::Box({2, 1, 4}), Material::Create("Primer", Color::white()));
        });
    }
    void Build() {
        UseParams();
        Scene([this](Engine& e) {
            GameObject& pools = e.CreateObject("Pools");
            pooler = &pools.AddComponent<ObjectPooler>();
            pooler->poolTransform = pools.transform();
            pooler->pools = {{rt().resources().LoadPrefab("Traffic"), "Traffic", 1}};
        });
    }
    GameObject& Take(Quaternion facing = Quaternion::identity()) {
        return *pooler->SpawnFromPool("Traffic", {0, 1, 0}, facing);
    }
    static Rigidbody& Body(GameObject& car) { return *car.GetComponent<Rigidbody>(); }

    bool active = true;
    ObjectPooler* pooler = nullptr;
};

TEST_F(TrafficTest, PushedAlongWorldZWhicheverWayItFaces) {
    Build();
    GameObject& car = Take(Quaternion::Euler(0, 90, 0));  // turned sideways by a crash
    Frames(60);  // 1 N per frame on 1 kg: about 1.2 m/s after a second
    // Turned by 90 degrees, the car's own forward lies along world x: a push that followed its
    // facing would show there and leave z near zero.
    EXPECT_GT(Body(car).velocity().z, 1);
    EXPECT_NEAR(Body(car).velocity().x, 0, 1e-3f);
}

TEST_F(TrafficTest, InactiveCarGetsNoPush) {
    active = false;
    Build();
    GameObject& car = Take();
    Frames(60);
    EXPECT_NEAR(Body(car).velocity().magnitude(), 0, 1e-4f);
}

TEST_F(TrafficTest, ReusedCarStartsAtRestAndKeepsItsPaint) {
    random.PushInt(1);  // the paint chosen when the car first appears
    Build();
    GameObject& car = Take();
    Frames(30);
    const MeshRenderer& look = *car.GetComponentInChildren<MeshRenderer>();
    const BanditParams& params = BanditParams::Instante(engine());
    EXPECT_EQ(look.sharedMaterialPtr(), params.traffMats[1]);
    // Half the frames of the first test give about half its 1.2 m/s, and 0.6 clears this bound.
    EXPECT_GT(Body(car).velocity().z, 0.5f);
    pooler->ReturnInPool("Traffic", car);
    GameObject& again = Take();
    ASSERT_EQ(&again, &car);
    // Checked before another frame runs, because the next push would already add speed.
    ExpectNear(Body(car).velocity(), Vector3::zero());
    Frames(1);
    EXPECT_EQ(look.sharedMaterialPtr(), params.traffMats[1]);
    EXPECT_TRUE(randomFailures.empty());
}

}  // namespace
}  // namespace lf
