// The garage's studio: the turntable turns in real time, and the camera frames the car in the part
// of the screen that the interface leaves free.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/menus/studio_camera.h"
#include "game/menus/turntable.h"
#include "game/support/game_test.h"
#include "platform/render.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace lf {
namespace {

class TurntableTest : public test::GameTest {};

// Real time, not game time: a window over the garage freezes the game, and the car still turns.
TEST_F(TurntableTest, TurnsAboutYByRealTime) {
    Turntable* table = nullptr;
    Scene([&](Engine& e) { table = &e.CreateObject("Turntable").AddComponent<Turntable>(); });
    struct Case {
        float timeScale;
        float degreesPerSecond;
        int frames;
        float degrees;  // the turn after them
    };
    for (Case c :
         {Case{1, 24, 60, 24}, Case{0, 24, 30, 12}, Case{2, 24, 30, 12}, Case{0, -90, 60, -90}}) {
        table->transform().setRotation(Quaternion::identity());
        table->degreesPerSecond = c.degreesPerSecond;
        rt().time().setTimeScale(c.timeScale);
        Frames(c.frames);
        const Vector3 f = table->transform().forward();
        EXPECT_NEAR(std::atan2(f.x, f.z) * Mathf::Rad2Deg, c.degrees, 0.05f) << c.timeScale;
        EXPECT_NEAR(f.y, 0, 1e-5f);
    }
}

// A canvas of the screen's size with the free part at anchors `from` to `to`, and the camera.
class StudioCameraTest : public test::GameTest {
  protected:
    void Build(Vector2 screen, Vector2 from, Vector2 to, bool onCanvas = true) {
        rt().ui().SetScreenSize(screen);
        Scene([=, this](Engine& e) {
            GameObject& canvas = e.CreateObject("Canvas");
            canvas.AddComponent<RectTransform>();
            canvas.AddComponent<Canvas>().referenceResolution = screen;
            GameObject& free = e.CreateObject("Free", onCanvas ? &canvas.transform() : nullptr);
            auto& rect = free.AddComponent<RectTransform>();
            rect.anchorMin = from;
            rect.anchorMax = to;
            rect.sizeDelta = {0, 0};
            GameObject& go = e.CreateObject("Main Camera");
            camera_ = &go.AddComponent<Camera>();
            camera_->fieldOfView = 60;
            auto& studio = go.AddComponent<StudioCamera>();
            studio.freeArea = rect;
            free_ = &rect;
        });
        Frames(2);
    }
    // The view across a span of `pixels` of the screen's height `screenHeight`, in degrees.
    float ViewOver(float pixels, float screenHeight) const {
        const float perPixel =
            std::tan(camera_->fieldOfView * 0.5f * Mathf::Deg2Rad) / (screenHeight * 0.5f);
        return 2 * std::atan(perPixel * pixels * 0.5f) * Mathf::Rad2Deg;
    }

    Camera* camera_ = nullptr;
    RectTransform* free_ = nullptr;
};

// A tall free part (a phone held upright) is filled across by the car's 28 degrees and shows
// more above and below; a low wide band (a tablet on its side) holds the car's 17 degrees
// up and down and shows more either side. Either way the view's axis runs through the middle
// of the free part: a lens shift of 1 is half the screen's height up.
TEST_F(StudioCameraTest, TheCarFillsTheFreePartOneWayAndTheAxisRunsThroughItsMiddle) {
    struct Case {
        Vector2 screen;
        Vector2 from, to;  // the free part, as anchors (0 at the bottom)
        bool acrossTight;
        float shift;
    };
    const Case cases[] = {
        {{1080, 1920}, {0, 0.5f}, {1, 1}, true, 0.5f},      // the upper half
        {{1080, 1920}, {0, 0.25f}, {1, 0.75f}, true, 0},    // the middle
        {{2048, 1536}, {0, 0}, {1, 0.25f}, false, -0.75f},  // a low band
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.x) + " x " + std::to_string(c.screen.y));
        Build(c.screen, c.from, c.to);
        ASSERT_TRUE(free_->laidOut());
        const Rect part = free_->pixelRect();
        const float across = ViewOver(part.width, c.screen.y);
        const float up = ViewOver(part.height, c.screen.y);
        EXPECT_GE(across, 28 - 1e-2f);
        EXPECT_GE(up, 17 - 1e-2f);
        EXPECT_NEAR(c.acrossTight ? across : up, c.acrossTight ? 28 : 17, 1e-2f);
        EXPECT_NEAR(camera_->lensShift.y, c.shift, 1e-4f);
        EXPECT_FLOAT_EQ(camera_->lensShift.x, 0);
    }
}

// Until the free part has been laid out (it is under no canvas yet) the camera keeps its view.
TEST_F(StudioCameraTest, AFreePartNotLaidOutLeavesTheView) {
    Build({1080, 1920}, {0, 0.5f}, {1, 1}, false);
    EXPECT_FALSE(free_->laidOut());
    EXPECT_FLOAT_EQ(camera_->fieldOfView, 60);
    EXPECT_FLOAT_EQ(camera_->lensShift.y, 0);
}

}  // namespace
}  // namespace lf
