// The settings for how the game reads and moves: the text size, the colour palette of the aim
// lines, and reduce motion, each stored under its own key and acting at once.
#include <gtest/gtest.h>

#include "content/names.h"
#include "content_test.h"
#include "game/combat/aim_line_look.h"
#include "game/core/palettes.h"
#include "game/core/saved_keys.h"
#include "game/menus/button_scale.h"
#include "game/menus/settings.h"
#include "game/menus/view_settings.h"
#include "game/vehicle/camera_shake.h"
#include "platform/animation.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "support/ui_finger.h"

namespace lf::test {
namespace {

// Changes the text size, palette and reduce motion settings and checks how the running game
// follows. Start brings up the garage scene, opens the settings window and hands back its settings
// component; the first test goes through it from control to stored key to live value, then from
// stored keys back to live values. The other tests leave the window out, set the graphics object
// directly and look at aim lines, a bandit marker, or a camera, a button and a clip. Each test
// registers tuning data with UseParams before it starts a scene or spawns anything.
class ViewSettingsTest : public ContentTest {
  protected:
    ViewSettingsTest() { UseParams(MakeParams(3)); }
    // Three frames bring the scene up before the window is looked for, and two more follow once it
    // is active. The search has no early exit, so among several components the last one wins.
    ViewSettings& Start() {
        EXPECT_TRUE(rt().StartScene(std::string(content::kGarageScene)));
        Frames(3);
        if (GameObject* window = test::FindPath(rt(), "Canvas/Settings Window"))
            window->SetActive(true);
        Frames(2);
        ViewSettings* v = nullptr;
        for (GameObject* o : rt().objects())
            if (auto* c = o->GetComponent<ViewSettings>()) v = c;
        EXPECT_NE(v, nullptr);
        return *v;
    }
};

TEST_F(ViewSettingsTest, EachChoiceIsStoredUnderItsKeyAndActsAtOnce) {
    ViewSettings& v = Start();
    ASSERT_TRUE(v.textSizeDrop && v.paletteDrop && v.reduceMotion);
    // A choice is stored as its position in the list, so each list needs exactly as many options
    // as the table behind it.
    EXPECT_EQ(v.textSizeDrop->options.size(), ViewSettings::kTextScales.size());
    EXPECT_EQ(v.paletteDrop->options.size(), static_cast<std::size_t>(kPaletteCount));
    EXPECT_TRUE(v.textSizeDrop->optionsArePhrases);

    v.textSizeDrop->setValue(2);
    EXPECT_EQ(prefs.GetInt(SavedKeys::TextSize, -1), 2);
    EXPECT_FLOAT_EQ(rt().ui().textScale(), 1.5f);
    v.paletteDrop->setValue(3);
    EXPECT_EQ(prefs.GetInt(SavedKeys::Palette, -1), 3);
    EXPECT_EQ(rt().graphics().palette(), 3);
    v.reduceMotion->setIsOn(true);
    EXPECT_EQ(prefs.GetInt(SavedKeys::ReduceMotion, -1), 1);
    EXPECT_TRUE(rt().graphics().reduceMotion());

    // A start reads them back; a stored value out of range reads as the nearest.
    rt().ui().SetTextScale(1);
    // With the live values moved away from the stored choices, the checks below can pass only if
    // ApplyStoredSettings reads the prefs.
    rt().graphics().setPalette(0);
    rt().graphics().setReduceMotion(false);
    ApplyStoredSettings(engine());
    EXPECT_FLOAT_EQ(rt().ui().textScale(), 1.5f);
    EXPECT_EQ(rt().graphics().palette(), 3);
    EXPECT_TRUE(rt().graphics().reduceMotion());
    // 40 is past the last text size and reads as the last one, whose scale of 1.5 is also what
    // choice 2 gave; -3 reads as palette 0.
    prefs.SetInt(SavedKeys::TextSize, 40);
    prefs.SetInt(SavedKeys::Palette, -3);
    ApplyStoredSettings(engine());
    EXPECT_FLOAT_EQ(rt().ui().textScale(), 1.5f);
    EXPECT_EQ(rt().graphics().palette(), 0);
}

TEST_F(ContentTest, AimLinesTakeThePalettesColoursAndTheBanditsAreDashedInEveryOne) {
    UseParams(MakeParams(3));
    GameObject& bandit = Spawn(content::kBandit);
    std::vector<AimLineLook*> looks;
    bandit.GetComponentsInChildren<AimLineLook>(looks, true);
    ASSERT_EQ(looks.size(), 1u);
    LineRenderer& line = *looks[0]->line;
    Frames(1);
    for (int palette = 0; palette < kPaletteCount; ++palette) {
        rt().graphics().setPalette(palette);
        Frames(1);  // the look follows on the next frame, paused or not
        const Color want = PaletteOf(palette).banditLine;
        // Only red, green and blue are compared, so the line's alpha may differ from the
        // palette's.
        EXPECT_FLOAT_EQ(line.startColor.r, want.r) << palette;
        EXPECT_FLOAT_EQ(line.startColor.g, want.g) << palette;
        EXPECT_FLOAT_EQ(line.startColor.b, want.b) << palette;
        EXPECT_GT(line.dashLength, 0) << "dashed whatever the colours";
        EXPECT_GT(line.dashGap, 0);
    }
    // The player's line is solid in every palette.
    GameObject& car = Spawn(content::kPlayerCars[0], {0, 0, 50});
    std::vector<AimLineLook*> mine;
    car.GetComponentsInChildren<AimLineLook>(mine, true);
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_EQ(mine[0]->role, AimLineLook::Role::Player);
    EXPECT_EQ(mine[0]->line->dashLength, 0);
    // The loop above left the last palette set, and the test runs no frame of its own after the
    // spawn, so the new car must already wear that palette.
    EXPECT_FLOAT_EQ(mine[0]->line->startColor.b, PaletteOf(kPaletteCount - 1).playerLine.b);
}

TEST_F(ContentTest, TheBanditMarkerTakesThePalettesColourAndKeepsItsShape) {
    UseParams(MakeParams(3));
    ASSERT_TRUE(rt().StartScene(std::string(content::kLevelScene)));
    Frames(2);
    GameObject* marker = test::FindPath(rt(), "Canvas/Enemy Markers/Bandit Marker");
    ASSERT_NE(marker, nullptr);
    Image& face = *marker->transform().Find("Face")->gameObject().GetComponent<Image>();
    for (int palette = 0; palette < kPaletteCount; ++palette) {
        // A marker shows with its bandit, in the palette of that moment.
        rt().graphics().setPalette(palette);
        // No frame runs between the switch and the checks: the marker has to take its colour while
        // it is being activated.
        marker->SetActive(false);
        marker->SetActive(true);
        EXPECT_EQ(face.color, PaletteOf(palette).banditMarker) << palette;
        EXPECT_EQ(face.shape, ImageShape::ArrowDown);
    }
}

TEST_F(ContentTest, ReduceMotionStillsTheCameraTheButtonsAndThePopIns) {
    UseParams(MakeParams(3));
    CameraShake* shake = nullptr;
    ButtonScale* pulse = nullptr;
    Animation* pop = nullptr;
    Scene([&](Engine& e) {
        GameObject& anchor = e.CreateObject("Anchor");
        GameObject& cam = e.CreateObject("Camera");
        shake = &cam.AddComponent<CameraShake>();
        shake->parent = anchor.transform();
        GameObject& canvas = e.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        GameObject& button = e.CreateObject("Button", &canvas.transform());
        button.AddComponent<RectTransform>();
        pulse = &button.AddComponent<ButtonScale>();
        pulse->speedScale = 0.5f;
        GameObject& panel = e.CreateObject("Panel", &canvas.transform());
        panel.AddComponent<RectTransform>();
        pop = &panel.AddComponent<Animation>();
        pop->AddClip(Animation::PopIn());
    });
    rt().graphics().setReduceMotion(true);
    shake->setShakeY(2);
    shake->setShakeR(5);
    Frames(1);
    EXPECT_EQ(shake->transform().position(), (Vector3{0, 0, 0}));
    // The shake is used up, not held back, so it cannot break out later when motion is allowed
    // again.
    EXPECT_EQ(shake->ShakeY, 0);
    Frames(30);
    EXPECT_EQ(pulse->transform().localScale(), (Vector3{1, 1, 1}));
    // No frame runs between Play and the checks, so Play itself must set the clip's end pose and
    // finish.
    pop->Play();
    EXPECT_EQ(pop->transform().localScale(), (Vector3{1, 1, 1}));  // at its end at once
    EXPECT_FALSE(pop->IsPlaying("PopIn"));

    // The same objects must move now, which proves that the stillness above came from the setting
    // and not from an idle setup.
    rt().graphics().setReduceMotion(false);
    shake->setShakeY(2);
    Frames(1);
    EXPECT_NE(shake->transform().position().y, 0);
    Frames(10);
    EXPECT_NE(pulse->transform().localScale().x, 1);
    pop->Play();
    EXPECT_TRUE(pop->IsPlaying("PopIn"));
}

}  // namespace
}  // namespace lf::test
