// The vibration service: the requests it keeps for tests and tools, what reaches the motor,
// and a switched-off service that neither keeps nor buzzes. The virtual axis a thumb leaves
// resting, under the gamepad's right stick.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/haptics.h"
#include "platform/input.h"

namespace lf {
namespace {

struct Motor final : HapticDevice {
    std::vector<HapticPulse> felt;
    void Rumble(const HapticPulse& pulse) override { felt.push_back(pulse); }
};

TEST(Haptics, KeepsTheLastRequestsOldestFirstAndHandsEachToTheMotor) {
    Haptics h;
    EXPECT_TRUE(h.enabled()) << "on until the player's setting says otherwise";
    EXPECT_EQ(h.lastName(), "");
    Motor motor;
    h.SetDevice(&motor);
    static const std::string kNames[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j",
                                         "k", "l", "m", "n", "o", "p", "q", "r", "s", "t"};
    for (const std::string& n : kNames) h.Vibrate({n, 0.5f, 0.1f});
    EXPECT_EQ(h.requestCount(), 20u);
    ASSERT_EQ(h.keptCount(), Haptics::kKept);
    EXPECT_EQ(h.Kept(0).name, "e");  // the 16 newest of 20
    EXPECT_EQ(h.Kept(15).name, "t");
    EXPECT_EQ(h.lastName(), "t");
    EXPECT_EQ(motor.felt.size(), 20u);
}

TEST(Haptics, ClampsWhatItPassesOnAndDropsAllWhenSwitchedOff) {
    Haptics h;
    Motor motor;
    h.SetDevice(&motor);
    h.Vibrate({"too much", 3.0f, 9.0f});
    h.Vibrate({"too little", -1.0f, -1.0f});
    ASSERT_EQ(motor.felt.size(), 2u);
    EXPECT_FLOAT_EQ(motor.felt[0].strength, 1);
    EXPECT_FLOAT_EQ(motor.felt[0].seconds, Haptics::kLongest);
    EXPECT_FLOAT_EQ(motor.felt[1].strength, 0);
    EXPECT_FLOAT_EQ(motor.felt[1].seconds, 0);
    h.setEnabled(false);
    h.Vibrate({"off", 0.5f, 0.1f});
    EXPECT_EQ(h.requestCount(), 2u);
    EXPECT_EQ(motor.felt.size(), 2u);
    h.SetDevice(nullptr);
    h.setEnabled(true);
    h.Vibrate({"no motor", 0.5f, 0.1f});  // kept all the same
    EXPECT_EQ(h.lastName(), "no motor");
}

TEST(VirtualAxis, ARestingAimStaysUnderTheRightStickUntilItMoves) {
    Input in;
    in.SetVirtualAxis("Horizontal", 0.4f, true);
    in.RestVirtualAxis("Horizontal", 0.4f);
    EXPECT_FLOAT_EQ(in.VirtualAxis("Horizontal"), 0.4f);
    in.SetRightStick(-0.7f, 0);
    EXPECT_FLOAT_EQ(in.VirtualAxis("Horizontal"), -0.7f) << "the pad takes over while off centre";
    in.SetRightStick(0, 0);
    EXPECT_FLOAT_EQ(in.VirtualAxis("Horizontal"), 0.4f);
    in.SetVirtualAxis("Horizontal", 0, false);  // a stick let go: back to the middle
    EXPECT_FLOAT_EQ(in.VirtualAxis("Horizontal"), 0);
    in.RestVirtualAxis("Horizontal", 7);
    EXPECT_FLOAT_EQ(in.VirtualAxis("Horizontal"), 1);
}

}  // namespace
}  // namespace lf
