// GameTest runs on the program's own headless backends, audio included: a sound played from a
// game object plays and ends on the engine clock, with no device.

#include <gtest/gtest.h>

#include "game/support/game_test.h"
#include "platform/audio.h"
#include "platform/resources.h"

namespace lf {
namespace {

class HarnessTest : public test::GameTest {};

TEST_F(HarnessTest, ASoundPlaysAndEndsOnTheEngineClockWithoutADevice) {
    AudioClip* shot = rt().resources().Load<AudioClip>("gunshot");
    ASSERT_NE(shot, nullptr) << "the synthesised clips are registered";
    AudioSource* source = nullptr;
    Scene([&](Engine& e) {
        source = &e.CreateObject("Gun").AddComponent<AudioSource>();
        source->clip = shot;
    });
    EXPECT_FALSE(engine().audio().hasDevice());
    source->Play();
    const int frames = static_cast<int>(shot->length() * 60.0);
    Frames(frames - 1);
    EXPECT_TRUE(source->isPlaying());
    Frames(2);
    EXPECT_FALSE(source->isPlaying());
}

}  // namespace
}  // namespace lf
