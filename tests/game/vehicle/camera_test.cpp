// The chase camera rig, the camera's decaying jolts and its view of the road on every screen.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/support/game_test.h"
#include "game/vehicle/camera_follow.h"
#include "game/vehicle/camera_shake.h"
#include "game/vehicle/road_framing.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace lf {
namespace {

// The car and the rig start at different x and y, so any sideways or vertical following would show
// in the rig's position.
class CameraFollowTest : public test::GameTest {
  protected:
    void Build() {
        Scene([this](Engine& e) {
            GameObject& car = e.CreateObject("Car");
            car.setTag("Player");
            car.transform().setPosition({2, 0.5f, 0});
            // A handle and not a pointer, so that a test can still ask about the car after
            // destroying it.
            carRef = car;
            GameObject& rig = e.CreateObject("Rig");
            rig.transform().setPosition({0, 6, -100});
            follow = &rig.AddComponent<CameraFollow>();
        });
    }
    Vector3 Rig() { return follow->transform().position(); }

    Ref<GameObject> carRef;
    CameraFollow* follow = nullptr;
};

// The rig keeps 14 units behind the car: z 0 gives -14 and z 50 gives 36. The car is found only at
// the end of the first frame, so the rig first moves in the second.
TEST_F(CameraFollowTest, FollowsTheCarAlongZOnlyFromTheSecondFrame) {
    Build();
    Frames(1);
    EXPECT_TRUE(follow->started);  // found at the end of the first frame
    ExpectNear(Rig(), {0, 6, -100});
    Frames(1);
    ExpectNear(Rig(), {0, 6, -14});
    carRef->transform().setPosition({-3, 2, 50});
    Frames(1);
    ExpectNear(Rig(), {0, 6, 36});  // never sideways or up and down
}

TEST_F(CameraFollowTest, GlidesOnAfterTheWreckWithoutTheCar) {
    Build();
    Frames(2);
    // Set before the car goes, so the rig is already gliding by itself when its target disappears.
    follow->isFinished = true;
    Destroy(*carRef);
    const float z0 = Rig().z;
    Frames(30);  // half a second at time scale 1: 14 units per second
    EXPECT_FALSE(carRef);
    EXPECT_NEAR(Rig().z - z0, 7, 1e-3f);
    EXPECT_FLOAT_EQ(Rig().x, 0);
}

TEST(CameraJoltTest, SequencesFlipEveryFrameAndShrinkEverySecond) {
    struct Case {
        float amplitude;
        float decay;
        std::vector<float> offsets;
    };
    const Case cases[] = {
        {4, 0.5f, {4, -4, 2, -2, 1, -1}},
        {4, 1, {4, -4, 4, -4, 4, -4}},         // no decay: it rattles on
        {4, 0, {4, -4, 0, 0, 0, 0}},           // stops after two frames
        {-4, 0.5f, {-4, 2, -2, 1, -1, 0.5f}},  // a negative start applies unchanged first
        {0.8f, 0.8f, {0.8f, -0.8f, 0.64f, -0.64f, 0.512f, -0.512f}},
    };
    for (const Case& c : cases) {
        float a = c.amplitude;
        for (float expected : c.offsets) EXPECT_NEAR(NextJolt(a, c.decay), expected, 1e-5f);
    }
}

// The camera starts exactly on its anchor, so its distance from y 5 is the jolt itself.
class CameraShakeTest : public test::GameTest {
  protected:
    void Build() {
        Scene([this](Engine& e) {
            GameObject& anchor = e.CreateObject("Anchor");
            anchor.transform().setPosition({0, 5, -10});
            GameObject& cam = e.CreateObject("Camera");
            cam.transform().setPosition({0, 5, -10});
            cam.transform().setRotation(Quaternion::Euler(20, 0, 0));
            shake = &cam.AddComponent<CameraShake>();
            shake->parent = anchor.transform();
        });
    }
    CameraShake* shake = nullptr;
};

TEST_F(CameraShakeTest, JoltsAlternateAndTheCameraSettlesBackOnItsAnchor) {
    Build();
    const Quaternion rest = Quaternion::Euler(20, 0, 0);
    Frames(1);  // the opening settle shake: 0.8 units and 1 degree
    EXPECT_LT(Quaternion::Angle(shake->totationTemp, rest), 0.01f);
    EXPECT_GT(shake->transform().position().y, 5);
    // The opening 0.8 has been applied and its sign flipped, but it has not shrunk yet.
    EXPECT_FLOAT_EQ(shake->ShakeY, -0.8f);

    shake->setShakeR(14);
    // The first frame applies 4 and stores -4. The second applies -4 and stores 4 * 0.8 = 3.2, and
    // the rotation likewise goes from 14 to 11.2.
    shake->setShakeY(4);
    Frames(1);
    const float up = shake->transform().position().y;
    Frames(1);
    EXPECT_LT(shake->transform().position().y, up);
    EXPECT_FLOAT_EQ(shake->ShakeY, 3.2f);
    EXPECT_FLOAT_EQ(shake->rotateZ, 11.2f);

    // 240 frames shrink the jolt about 120 times by 0.8, leaving it far below the tolerances.
    Frames(240);
    EXPECT_NEAR(shake->ShakeY, 0, 1e-3f);
    ExpectNear(shake->transform().position(), {0, 5, -10}, 1e-2f);
    EXPECT_LT(Quaternion::Angle(shake->transform().rotation(), rest), 0.1f);
}

// ------------------------------------------------------------------------- the road's framing

// The view across a screen of `aspect` (width over height) from a vertical view, in degrees.
float ViewAcross(float verticalDegrees, float aspect) {
    const float half = verticalDegrees * 0.5f * Mathf::Deg2Rad;
    return 2 * std::atan(std::tan(half) * aspect) * Mathf::Rad2Deg;
}

class RoadFramingTest : public test::GameTest {
  protected:
    Camera& Build() {
        Scene([this](Engine& e) {
            GameObject& go = e.CreateObject("Main Camera");
            camera_ = &go.AddComponent<Camera>();
            camera_->fieldOfView = 60;
            auto& framing = go.AddComponent<RoadFraming>();
            framing.fieldOfView = 72;
            framing.minWidthOfView = 48;
        });
        return *camera_;
    }
    Camera* camera_ = nullptr;
};

// The scene's vertical view where the screen is wide enough for the view across; on a narrower
// screen the view widens until it spans the least across, and no more.
TEST_F(RoadFramingTest, TheViewAcrossNeverFallsUnderItsLeast) {
    Camera& cam = Build();
    struct Case {
        Vector2 screen;
        bool widened;
    };
    for (Case c : {Case{{1080, 1920}, true}, Case{{1080, 2400}, true}, Case{{1536, 2048}, false},
                   Case{{1920, 1080}, false}, Case{{540, 960}, true}}) {
        rt().ui().SetScreenSize(c.screen);
        Frames(1);
        const float across = ViewAcross(cam.fieldOfView, c.screen.x / c.screen.y);
        SCOPED_TRACE(std::to_string(c.screen.x) + " x " + std::to_string(c.screen.y));
        EXPECT_GE(cam.fieldOfView, 72 - 1e-3f);
        EXPECT_GE(across, 48 - 1e-3f);
        if (c.widened) {
            EXPECT_NEAR(across, 48, 1e-3f);
            EXPECT_GT(cam.fieldOfView, 72.5f);
        } else {
            EXPECT_NEAR(cam.fieldOfView, 72, 1e-3f);
        }
    }
    // A phone 9 x 16: the portrait view is about 76.7 degrees high.
    rt().ui().SetScreenSize({1080, 1920});
    Frames(1);
    EXPECT_NEAR(cam.fieldOfView, 76.7f, 0.05f);
}

}  // namespace
}  // namespace lf
