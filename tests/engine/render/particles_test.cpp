// Particle effects: play, stop, emission on and off, bursts and continuous emission. Whether an
// effect plays is game state (headless too); the particles themselves are spawned by the
// renderer's simulator, which the tests step by hand the way the renderer does.

#include <gtest/gtest.h>

#include "engine/render/particle_simulator.h"
#include "render_fixture.h"

namespace lf {
namespace {

using test::RenderTest;

class ParticleTest : public RenderTest {
  protected:
    ParticleSystem& Effect(ParticlePreset preset, bool playOnAwake = true) {
        GameObject& go = rt().CreateObject("Effect");
        go.SetActive(false);
        auto& ps = go.AddComponent<ParticleSystem>(preset);
        ps.playOnAwake = playOnAwake;
        go.SetActive(true);
        return ps;
    }
    // A frame, then what the renderer would spawn and move in it.
    int FrameAndSpawn(ParticleSystem& ps) {
        Frames();
        int before = ps.particleCount();
        ParticleSimulator::Step(ps, 0.0f);
        return ps.particleCount() - before;
    }
};

TEST_F(ParticleTest, OneShotBurstPlaysOnceThenStops) {
    ParticleSystem& sparks = Effect(ParticlePreset::Sparks);
    EXPECT_TRUE(sparks.isPlaying());
    EXPECT_EQ(FrameAndSpawn(sparks), 24);
    EXPECT_EQ(FrameAndSpawn(sparks), 0);  // a burst, not a stream
    // Duration 0.4 s plus the longest life, 0.5 s: playing at 0.8 s, over by 0.95 s.
    Frames(46);
    EXPECT_TRUE(sparks.isPlaying());
    EXPECT_FALSE(sparks.isEmitting());
    Frames(10);
    EXPECT_FALSE(sparks.isPlaying());

    sparks.Play();  // plays again from the start, burst included
    EXPECT_TRUE(sparks.isPlaying());
    EXPECT_EQ(FrameAndSpawn(sparks), 24);
}

TEST_F(ParticleTest, ContinuousEmissionFollowsTheRateAndTheEmissionSwitch) {
    ParticleSystem& smoke = Effect(ParticlePreset::Smoke);
    smoke.maxParticles = 1000;
    int spawned = 0;
    for (int i = 0; i < 60; ++i) spawned += FrameAndSpawn(smoke);
    EXPECT_NEAR(spawned, 14, 1);  // 14 per second

    smoke.emission().setEnabled(false);
    EXPECT_TRUE(smoke.isPlaying());
    EXPECT_FALSE(smoke.isEmitting());
    spawned = 0;
    for (int i = 0; i < 60; ++i) spawned += FrameAndSpawn(smoke);
    EXPECT_EQ(spawned, 0);

    smoke.emission().setEnabled(true);
    spawned = 0;
    for (int i = 0; i < 30; ++i) spawned += FrameAndSpawn(smoke);
    EXPECT_NEAR(spawned, 7, 1);
}

TEST_F(ParticleTest, StopEndsEmissionAndClearRemovesParticles) {
    ParticleSystem& smoke = Effect(ParticlePreset::Smoke);
    for (int i = 0; i < 30; ++i) FrameAndSpawn(smoke);
    ASSERT_GT(smoke.particleCount(), 0);
    smoke.Stop();
    EXPECT_FALSE(smoke.isPlaying());
    EXPECT_EQ(FrameAndSpawn(smoke), 0);
    EXPECT_GT(smoke.particleCount(), 0);  // live ones fade out on their own
    smoke.Stop(true);
    EXPECT_EQ(smoke.particleCount(), 0);
}

TEST_F(ParticleTest, EmitWorksWhileStoppedAndRespectsTheCap) {
    ParticleSystem& ps = Effect(ParticlePreset::Explosion, false);
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_EQ(FrameAndSpawn(ps), 0);
    ps.Emit(5);
    EXPECT_EQ(FrameAndSpawn(ps), 5);
    ps.Emit(1000);
    FrameAndSpawn(ps);
    EXPECT_EQ(ps.particleCount(), ps.maxParticles);
}

TEST_F(ParticleTest, GameTimeFreezesAnEffectAndRealTimeDoesNot) {
    ParticleSystem& frozen = Effect(ParticlePreset::MuzzleFlash);
    ParticleSystem& ui = Effect(ParticlePreset::MuzzleFlash);
    ui.useRealTime = true;
    rt().time().setTimeScale(0);
    Frames(30);
    EXPECT_TRUE(frozen.isPlaying());
    EXPECT_FALSE(ui.isPlaying());
}

TEST_F(ParticleTest, ReactivatingAPooledEffectPlaysItAgain) {
    ParticleSystem& sparks = Effect(ParticlePreset::Sparks);
    Frames(90);
    ASSERT_FALSE(sparks.isPlaying());
    sparks.gameObject().SetActive(false);
    sparks.gameObject().SetActive(true);
    EXPECT_TRUE(sparks.isPlaying());
}

TEST_F(ParticleTest, ParticlesAgeMoveAndDie) {
    ParticleSystem& sparks = Effect(ParticlePreset::Sparks);
    Frames();
    ParticleSimulator::Step(sparks, 0.0f);
    ASSERT_EQ(sparks.particleCount(), 24);
    Vector3 start = ParticleSimulator::particles(sparks)[0].position;
    ParticleSimulator::Step(sparks, 0.1f);
    EXPECT_GT(Vector3::Distance(ParticleSimulator::particles(sparks)[0].position, start), 0.1f);
    const Particle& p = ParticleSimulator::particles(sparks)[0];
    EXPECT_LT(ParticleSimulator::ColorOf(sparks, p).a, sparks.startColor.a);
    ParticleSimulator::Step(sparks, 1.0f);  // past every particle's life
    EXPECT_EQ(sparks.particleCount(), 0);
}

}  // namespace
}  // namespace lf
