#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <stdexcept>
#include <string>

#include "engine/services/random.h"

namespace lf {
namespace {

TEST(XoshiroRandom, IntRangeStaysInsideAndReachesEveryValue) {
    XoshiroRandom rng(42);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = rng.Range(-3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 4);  // the upper bound is never returned
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 7u);
}

TEST(XoshiroRandom, EmptyAndSingleIntRanges) {
    XoshiroRandom rng(1);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(rng.Range(5, 5), 5);
        EXPECT_EQ(rng.Range(5, 2), 5);
        EXPECT_EQ(rng.Range(7, 8), 7);
    }
    // The widest range does not overflow.
    for (int i = 0; i < 100; ++i) {
        int v = rng.Range(INT_MIN, INT_MAX);
        EXPECT_LT(v, INT_MAX);
    }
}

TEST(XoshiroRandom, IntRangeIsUnbiased) {
    // With a span of 3, a modulo of 64 bits would be off by far less than this test can see;
    // the check guards against gross mistakes such as an off-by-one end or a skewed value.
    XoshiroRandom rng(7);
    int counts[3] = {};
    const int n = 30000;
    for (int i = 0; i < n; ++i) ++counts[rng.Range(0, 3)];
    for (int c : counts) EXPECT_NEAR(c, n / 3, n / 3 * 0.05);
}

TEST(XoshiroRandom, FloatRangeReachesBothEnds) {
    // The ends are single steps among 2^24 + 1, too rare to wait for; the step mapping is
    // what decides that they come out exactly.
    const float lo = -2.5f, hi = 7.1f;
    EXPECT_EQ(XoshiroRandom::FloatAtStep(0, lo, hi), lo);
    EXPECT_EQ(XoshiroRandom::FloatAtStep(XoshiroRandom::kFloatSteps, lo, hi), hi);
    EXPECT_EQ(XoshiroRandom::FloatAtStep(XoshiroRandom::kFloatSteps / 2, 0.0f, 1.0f), 0.5f);
    for (std::uint64_t step : {1ULL, 12345ULL, (1ULL << 24) - 1}) {
        float v = XoshiroRandom::FloatAtStep(step, lo, hi);
        EXPECT_GT(v, lo);
        EXPECT_LE(v, hi);
    }
    XoshiroRandom rng(3);
    double sum = 0;
    for (int i = 0; i < 10000; ++i) {
        float v = rng.Range(lo, hi);
        ASSERT_GE(v, lo);
        ASSERT_LE(v, hi);
        sum += rng.Value();
    }
    EXPECT_NEAR(sum / 10000, 0.5, 0.02);
    EXPECT_EQ(rng.Range(3.0f, 3.0f), 3.0f);
    float swapped = rng.Range(5.0f, 1.0f);
    EXPECT_GE(swapped, 1.0f);
    EXPECT_LE(swapped, 5.0f);
}

TEST(XoshiroRandom, SameSeedSameSequence) {
    XoshiroRandom a(123), b(123), c(124);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        int x = a.Range(0, 1000);
        EXPECT_EQ(x, b.Range(0, 1000));
        differs |= x != c.Range(0, 1000);
        EXPECT_EQ(a.Value(), b.Value());
        c.Value();
    }
    EXPECT_TRUE(differs);
    a.Seed(123);
    XoshiroRandom fresh(123);
    EXPECT_EQ(a.NextBits(), fresh.NextBits());
}

TEST(XoshiroRandom, SequenceMatchesTheReferenceAlgorithm) {
    // Values of xoshiro256** seeded through splitmix64, worked out with an independent model
    // of the two algorithms; a change here would change every seeded run.
    XoshiroRandom rng(0);
    EXPECT_EQ(rng.NextBits(), 0x99ec5f36cb75f2b4ULL);
    EXPECT_EQ(rng.NextBits(), 0xbf6e1f784956452aULL);
    EXPECT_EQ(rng.NextBits(), 0x1a5f849d4933e6e0ULL);
    XoshiroRandom pinned(2024);
    EXPECT_EQ(pinned.Range(0, 1000), 55);
    EXPECT_EQ(pinned.Range(0, 1000), 782);
    EXPECT_EQ(pinned.Range(0, 1000), 72);
    EXPECT_EQ(pinned.Range(0, 1000), 159);
    EXPECT_EQ(pinned.Value(), 12979700.0f / 16777216.0f);
}

TEST(ScriptedRandom, HandsOutScriptedValuesThenFallsBack) {
    ScriptedRandom rng(9);
    rng.PushInts({2, 0});
    rng.PushFloats({0.25f, 1.0f});
    EXPECT_EQ(rng.Range(0, 3), 2);
    EXPECT_EQ(rng.Range(0, 1), 0);
    EXPECT_EQ(rng.Range(-5.0f, 5.0f), 0.25f);
    EXPECT_EQ(rng.Value(), 1.0f);
    EXPECT_EQ(rng.pendingInts(), 0u);
    XoshiroRandom same(9);
    EXPECT_EQ(rng.Range(0, 100), same.Range(0, 100));
    EXPECT_EQ(rng.Range(0.0f, 2.0f), same.Range(0.0f, 2.0f));
}

TEST(ScriptedRandom, OutOfRangeValuesFailClearly) {
    ScriptedRandom rng;
    rng.PushInt(3);
    try {
        rng.Range(0, 3);
        FAIL() << "expected a failure";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("scripted int 3 is outside Range(0, 3)"),
                  std::string::npos)
            << e.what();
    }
    std::vector<std::string> failures;
    rng.SetFailureHandler([&](const std::string& m) { failures.push_back(m); });
    rng.PushInts({-1, 4});
    rng.PushFloat(1.5f);
    EXPECT_EQ(rng.Range(0, 3), 0);  // clamped once the handler has been told
    EXPECT_EQ(rng.Range(4, 4), 4);
    EXPECT_EQ(rng.Value(), 1.0f);
    EXPECT_EQ(failures.size(), 2u);
}

}  // namespace
}  // namespace lf
