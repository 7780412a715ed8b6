// The animation controller's bool parameters and poses, and named clips.

#include <gtest/gtest.h>

#include "platform/animation.h"
#include "render_fixture.h"

namespace lf {
namespace {

using test::RenderTest;

// The id comes back as a signed int, so a 32-bit hash above 2147483647 shows as a negative number:
// 3021313648 reads as -1273653648.
TEST(AnimatorHash, IsStableAndTellsNamesApart) {
    // FNV-1a of the bytes: the same number on every run and platform.
    EXPECT_EQ(Animator::StringToHash("shoot"), -1273653648);
    EXPECT_EQ(Animator::StringToHash("shoot"), Animator::StringToHash(std::string("shoot")));
    // Case counts, so a parameter name has to be spelled the same wherever it is hashed or set.
    EXPECT_NE(Animator::StringToHash("shoot"), Animator::StringToHash("Shoot"));
    EXPECT_NE(Animator::StringToHash(""), Animator::StringToHash("shoot"));
}

TEST_F(RenderTest, AnimatorBoolsByNameAndById) {
    Animator& a = Make("Rifleman").AddComponent<Animator>();
    // Setting goes by name and reading by id, then the other way round, to show that both reach
    // the same parameter.
    const int shoot = Animator::StringToHash("shoot");
    EXPECT_FALSE(a.GetBool("shoot"));  // unknown parameters read false
    a.SetBool("shoot", true);
    EXPECT_TRUE(a.GetBool(shoot));
    a.SetBool(shoot, false);
    EXPECT_FALSE(a.GetBool("shoot"));
    a.SetBool("run", true);
    EXPECT_TRUE(a.GetBool("run"));
    EXPECT_FALSE(a.GetBool("shoot"));
    EXPECT_EQ(a.parameterCount(), 2);
    // Adding a name that SetBool has already created must not make a second entry: the count stays
    // at two, for "shoot" and "run".
    a.AddParameter("shoot");
    EXPECT_EQ(a.parameterCount(), 2);
}

TEST_F(RenderTest, PoseMovesTheChildWhileItsBoolIsOnAndReturnsAfter) {
    GameObject& man = Make("Rifleman");
    GameObject& gun = rt().CreateObject("Gun", &man.transform());
    gun.transform().setLocalPosition({0, 1, 0});
    Animator& a = man.AddComponent<Animator>();
    // The offset is added to the child's rest position, not put in its place: {0, 1, 0} plus {0,
    // 0, -0.2} gives {0, 1, -0.2} at full weight.
    a.AddPose({"shoot", "Gun", {0, 0, -0.2f}, {-10, 0, 0}, 0.1f, 0});
    a.AddPose({"shoot", "Missing/Child", {1, 1, 1}, {}, 0.1f, 0});  // ignored, never a crash
    Frames(2);
    ExpectNear(gun.transform().localPosition(), {0, 1, 0});

    a.SetBool("shoot", true);
    // Three frames must fall inside the 0.1 blend and thirteen must outlast it, so these counts
    // depend on the fixture's frame length.
    Frames(3);
    EXPECT_GT(a.poseWeight(0), 0.0f);
    EXPECT_LT(a.poseWeight(0), 1.0f);
    Frames(10);
    EXPECT_FLOAT_EQ(a.poseWeight(0), 1.0f);
    ExpectNear(gun.transform().localPosition(), {0, 1, -0.2f});
    // Angle has no sign, so the pose's turn of -10 degrees about x reads as 10.
    EXPECT_NEAR(Quaternion::Angle(gun.transform().localRotation(), Quaternion::identity()), 10.0f,
                0.05f);

    a.SetBool("shoot", false);
    Frames(10);
    EXPECT_FLOAT_EQ(a.poseWeight(0), 0.0f);
    ExpectNear(gun.transform().localPosition(), {0, 1, 0});

    // The posed child may go first (a shot-off gun); the animator carries on without it.
    Destroy(gun);
    Frames();
    a.SetBool("shoot", true);
    Frames(5);
    // The weight follows the bool alone, so it rises even with no child left to move.
    EXPECT_GT(a.poseWeight(0), 0.0f);
}

TEST_F(RenderTest, PopInScalesFromNothingPastFullSizeAndSettles) {
    GameObject& hint = Make("Hint");
    Animation& anim = hint.AddComponent<Animation>();
    anim.AddClip(Animation::PopIn(0.5f));
    EXPECT_FALSE(anim.Play("Nope"));
    Frames();
    ASSERT_TRUE(anim.Play("PopIn"));
    EXPECT_TRUE(anim.IsPlaying("PopIn"));
    // No frame has run since Play, so Play itself must apply the clip's first scale; otherwise the
    // object would show at full size for a moment.
    EXPECT_FLOAT_EQ(hint.transform().localScale().x, 0.0f);
    float peak = 0;
    // The forty frames must outlast the 0.5 clip. The overshoot lies between frames that are not
    // checked one by one, so the loop keeps the largest scale, and the tolerance allows for a
    // frame that misses the exact top.
    for (int i = 0; i < 40; ++i) {
        Frames();
        peak = std::max(peak, hint.transform().localScale().x);
    }
    EXPECT_NEAR(peak, 1.1f, 0.02f);
    EXPECT_FALSE(anim.isPlaying());
    ExpectNear(hint.transform().localScale(), {1, 1, 1});
}

TEST_F(RenderTest, ClipsRunOnRealOrGameTime) {
    GameObject& a = Make("Interface");
    GameObject& b = Make("World");
    Animation& real = a.AddComponent<Animation>();
    real.AddClip(Animation::PopIn(0.3f));
    Animation& game = b.AddComponent<Animation>();
    // PopIn runs on real time unless told otherwise, which is why only this copy has the flag
    // changed.
    Animation::Clip clip = Animation::PopIn(0.3f);
    clip.useRealTime = false;
    game.AddClip(clip);
    Frames();
    rt().time().setTimeScale(0);  // paused: interface clips go on, world clips wait
    real.Play();
    game.Play();
    Frames(30);
    EXPECT_FALSE(real.isPlaying());
    EXPECT_TRUE(game.isPlaying());
    // Playing but still at scale zero: the clip has started, and none of its time has passed.
    EXPECT_FLOAT_EQ(b.transform().localScale().x, 0.0f);
}

}  // namespace
}  // namespace lf
