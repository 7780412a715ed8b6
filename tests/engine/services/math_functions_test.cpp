// Mathf's elementary functions: close to the exact values, C's special values, and the same
// bits wherever the tests run (the arm64 build runs them too).

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/math.h"

namespace lf {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Units in the last place between two finite floats of any signs.
std::int64_t UlpsApart(float a, float b) {
    // Turns a float's bits into an integer that rises with its value. Positive bits already do;
    // for negative ones the offset is subtracted from the minimum, so -0.0 gives 0 like +0.0, and
    // the smallest negative float gives -1. The smallest floats either side of zero are therefore
    // 2 apart.
    auto ordered = [](float f) {
        const std::int32_t i = std::bit_cast<std::int32_t>(f);
        return i < 0 ? std::int64_t{std::numeric_limits<std::int32_t>::min()} - i : std::int64_t{i};
    };
    // Two floats of opposite sign can lie almost 2^32 steps apart, which is why the difference is
    // taken in 64 bits.
    const std::int64_t d = ordered(a) - ordered(b);
    return d < 0 ? -d : d;
}

// One function under test beside its reference; the reference runs in double and is rounded to
// float once, by the caller.
struct Function {
    const char* name;
    std::function<float(float)> ours;
    std::function<double(double)> exact;  // the C library in double precision: a reference
    float lo, hi;                         // the inputs swept
};

// The ranges stay where a float result is finite: e^88 and 2^127 still fit, while e^89 and 2^128
// would not. The low ends, e^-100 and 2^-140, reach into the denormals. The logarithms start just
// above 0.
std::vector<Function> Functions() {
    return {
        {"Sin", Mathf::Sin, [](double x) { return std::sin(x); }, -100, 100},
        {"Cos", Mathf::Cos, [](double x) { return std::cos(x); }, -100, 100},
        {"Tan", Mathf::Tan, [](double x) { return std::tan(x); }, -10, 10},
        {"Asin", Mathf::Asin, [](double x) { return std::asin(x); }, -1, 1},
        {"Acos", Mathf::Acos, [](double x) { return std::acos(x); }, -1, 1},
        {"Atan", Mathf::Atan, [](double x) { return std::atan(x); }, -50, 50},
        {"Exp", Mathf::Exp, [](double x) { return std::exp(x); }, -100, 88},
        {"Exp2", Mathf::Exp2, [](double x) { return std::exp2(x); }, -140, 127},
        {"Log", Mathf::Log, [](double x) { return std::log(x); }, 1e-30f, 1e30f},
        {"Log2", Mathf::Log2, [](double x) { return std::log2(x); }, 1e-30f, 1e30f},
    };
}

// Every float between lo and hi at a stride that visits about n of them, plus the ends.
std::vector<float> Sweep(float lo, float hi, int n) {
    // Takes n + 1 points, both ends included, so n must be at least 1 or the division below has no
    // meaning.
    std::vector<float> xs;
    // Testing lo > 0 first keeps a zero or negative lo away from the division. For 1e-30 to 1e30
    // the quotient overflows to infinity, which still counts as more than 1e6.
    const bool logarithmic = lo > 0 && hi / lo > 1e6f;
    for (int i = 0; i <= n; ++i) {
        const double t = static_cast<double>(i) / n;
        // A wide positive range is stepped by equal ratios: from 1e-30 to 1e30 the midpoint is
        // about 1, where even steps would leave the small values almost unvisited. Other ranges
        // are stepped evenly, so -100 to 100 in 200000 steps moves by 0.001.
        xs.push_back(static_cast<float>(logarithmic ? lo * std::pow(double(hi) / lo, t)
                                                    : lo + (double(hi) - lo) * t));
    }
    return xs;
}

TEST(MathFunctions, StayWithinAnUlpOfTheExactValue) {
    for (const Function& f : Functions()) {
        std::int64_t worst = 0;
        float worstAt = 0;
        int exactlyRounded = 0;
        const std::vector<float> xs = Sweep(f.lo, f.hi, 200000);
        for (float x : xs) {
            const float ours = f.ours(x);
            const float reference = static_cast<float>(f.exact(x));
            const std::int64_t ulps = UlpsApart(ours, reference);
            exactlyRounded += ulps == 0;
            if (ulps > worst) worst = ulps, worstAt = x;
        }
        // Two bounds work together: no result may be more than one step off, and over 99.9% must
        // match the rounded reference. Of 200001 samples at most 200 may miss.
        EXPECT_LE(worst, 1) << f.name << " at " << worstAt;
        EXPECT_GT(exactlyRounded, 0.999 * double(xs.size())) << f.name;
    }
}

TEST(MathFunctions, ReduceHugeAnglesExactly) {
    // Far from 0 a float's angle is a whole multiple of its ulp, and the sine of it needs every
    // bit of 2/pi; the reference reduces it in double precision, which is exact here too.
    for (float x : {1e6f, 3.0e7f, 1.2345e10f, 8.8e20f, 3.4e38f, -2.5e15f, 0x1p100f}) {
        // Widening x to double changes nothing, so both sides reduce exactly the same angle.
        EXPECT_LE(UlpsApart(Mathf::Sin(x), float(std::sin(double(x)))), 1) << x;
        EXPECT_LE(UlpsApart(Mathf::Cos(x), float(std::cos(double(x)))), 1) << x;
    }
}

// The magnitudes are mixed on purpose. 1e30 over 1e-25 overflows a float and 1e-20 over 1e30
// underflows it, so a plain float quotient would lose the angle.
TEST(MathFunctions, Atan2CoversEveryQuadrant) {
    for (float y : {-3.0f, -1e-20f, 0.5f, 7.0f, 1e30f})
        for (float x : {-1e30f, -2.0f, -1e-25f, 1e-25f, 0.25f, 9.0f})
            EXPECT_LE(UlpsApart(Mathf::Atan2(y, x), float(std::atan2(double(y), double(x)))), 1)
                << y << ", " << x;
}

// Some pairs leave the normal range: 0.001 to the -20 is 1e60, which becomes infinity as a float,
// and 123.456 to the -20 is a denormal. UlpsApart puts infinity one step above the largest float.
TEST(MathFunctions, PowMatchesTheExactValue) {
    for (float x : {0.001f, 0.5f, 0.9999f, 1.5f, 2.0f, 10.0f, 123.456f})
        for (float y : {-20.0f, -2.5f, -1.0f, 0.5f, 1.0f, 1.0f / 3, 2.0f, 7.25f, 30.0f})
            EXPECT_LE(UlpsApart(Mathf::Pow(x, y), float(std::pow(double(x), double(y)))), 1)
                << x << " ^ " << y;
    // Powers that a float holds exactly must come out exactly, not just within a step.
    EXPECT_EQ(Mathf::Pow(2, 10), 1024.0f);
    // A negative base has a real power only for a whole exponent, and an odd one keeps the sign.
    EXPECT_EQ(Mathf::Pow(-2, 3), -8.0f);
    EXPECT_EQ(Mathf::Pow(-2, 2), 4.0f);
}

// Bits are compared, so that signed zeros and NaN count.
bool SameValue(float a, float b) {
    // Any NaN matches any other, whatever its sign or payload bits. This has to come before the
    // bit comparison, which would tell them apart.
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

TEST(MathFunctions, SpecialValuesAreCs) {
    const float values[] = {0.0f,  -0.0f, kInf,  -kInf, kNaN,  1.0f,   -1.0f, 2.0f,
                            -2.0f, 0.5f,  -0.5f, 3.0f,  -3.0f, 1e-40f, 1e38f};
    // Plain function pointers name the exact signature, which picks the double overload of
    // std::sin and the others; a std::function could not choose among overloads.
    struct Unary {
        const char* name;
        float (*ours)(float);
        double (*c)(double);
    };
    const Unary unary[] = {{"Sin", Mathf::Sin, std::sin},    {"Cos", Mathf::Cos, std::cos},
                           {"Tan", Mathf::Tan, std::tan},    {"Asin", Mathf::Asin, std::asin},
                           {"Acos", Mathf::Acos, std::acos}, {"Atan", Mathf::Atan, std::atan},
                           {"Exp", Mathf::Exp, std::exp},    {"Exp2", Mathf::Exp2, std::exp2},
                           {"Log", Mathf::Log, std::log},    {"Log2", Mathf::Log2, std::log2}};
    for (const Unary& f : unary)
        for (float x : values) {
            const float c = static_cast<float>(f.c(x));
            const float ours = f.ours(x);
            // Only special inputs and special results are held to the exact bits, such as Log(0) =
            // -infinity or Exp(1e38) = infinity. Ordinary results are left to the sweep above.
            if (std::isinf(c) || std::isnan(c) || c == 0 || std::isinf(x) || std::isnan(x)) {
                EXPECT_TRUE(SameValue(ours, c)) << f.name << "(" << x << ") = " << ours;
            }
        }
    for (float y : values)
        for (float x : values) {
            const float c = static_cast<float>(std::atan2(double(y), double(x)));
            EXPECT_LE(UlpsApart(Mathf::Atan2(y, x), c), 1) << "Atan2(" << y << ", " << x << ")";
            // UlpsApart counts 0 and -0 as equal, so the sign is checked separately: Atan2(-0, 1)
            // must be -0.
            EXPECT_EQ(std::signbit(Mathf::Atan2(y, x)), std::signbit(c)) << y << ", " << x;
            const float p = static_cast<float>(std::pow(double(x), double(y)));
            const float ours = Mathf::Pow(x, y);
            // A result of 1 is held to the bit too, as C gives exactly 1 for any base to the power
            // 0, even NaN, and for 1 to any power.
            if (std::isinf(p) || std::isnan(p) || p == 0 || p == 1) {
                EXPECT_TRUE(SameValue(ours, p)) << "Pow(" << x << ", " << y << ") = " << ours;
            } else {
                EXPECT_LE(UlpsApart(ours, p), 1) << "Pow(" << x << ", " << y << ")";
            }
        }
    // The sine starts at 1, so a -0 found afterwards must have been written by the call.
    float s = 1, c = 1;
    Mathf::SinCos(-0.0f, s, c);
    EXPECT_TRUE(SameValue(s, -0.0f));
    EXPECT_EQ(c, 1.0f);
}

// 64-bit FNV-1a over the bits of every result of a sweep.
std::uint64_t BitsHash(const std::function<float(float)>& f, const std::vector<float>& xs) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (float x : xs) {
        const std::uint32_t bits = std::bit_cast<std::uint32_t>(f(x));
        // Bytes are taken by shifting, lowest first, so the hash doesn't depend on the machine's
        // byte order. The order of the inputs does matter.
        for (int i = 0; i < 4; ++i) h = (h ^ ((bits >> (8 * i)) & 0xff)) * 0x100000001b3ull;
    }
    return h;
}

// The results' bits, fixed: a build whose compiler or processor rounded one step of them
// otherwise (fused multiply-adds, a wider intermediate type) would give other hashes here, as
// it would give other runs.
TEST(MathFunctions, GiveTheSameBitsOnEveryPlatform) {
    const std::vector<float> angles = Sweep(-2000, 2000, 50000);
    // Asin and Acos are defined from -1 to 1 only, so they get a sweep of their own.
    const std::vector<float> units = Sweep(-1, 1, 20000);
    const std::vector<float> positives = Sweep(1e-20f, 1e20f, 20000);
    const std::vector<float> exponents = Sweep(-80, 80, 20000);
    auto powOf = [](float x) { return Mathf::Pow(1.37f, x * 0.5f); };
    // The arguments run along a slanted line: below 0 only y is negative, from 0 to 0.75 neither
    // is, and beyond that only x is.
    auto atan2Of = [](float x) { return Mathf::Atan2(x, 0.75f - x); };
    const std::pair<std::string, std::uint64_t> got[] = {
        {"Sin", BitsHash(Mathf::Sin, angles)},    {"Cos", BitsHash(Mathf::Cos, angles)},
        {"Tan", BitsHash(Mathf::Tan, angles)},    {"Asin", BitsHash(Mathf::Asin, units)},
        {"Acos", BitsHash(Mathf::Acos, units)},   {"Atan2", BitsHash(atan2Of, angles)},
        {"Exp", BitsHash(Mathf::Exp, exponents)}, {"Exp2", BitsHash(Mathf::Exp2, exponents)},
        {"Log", BitsHash(Mathf::Log, positives)}, {"Log2", BitsHash(Mathf::Log2, positives)},
        {"Pow", BitsHash(powOf, exponents)},
    };
    // Matched with the list above by position, eleven entries each. A function added, removed or
    // moved there needs the same change here.
    const std::uint64_t expected[] = {0x8d178e5724864659, 0x92d7240be479421c, 0x7bb1c5dc46b3d535,
                                      0xe92310b1a3ee262d, 0x6055b3c8aa6bfcae, 0xaf11098a0edfec27,
                                      0xa44952d579d36516, 0xd8d5f917dd54f4ad, 0x71f421e731232417,
                                      0x1d395964a230c7eb, 0x44bff4a740653403};
    for (std::size_t i = 0; i < std::size(got); ++i)
        EXPECT_EQ(got[i].second, expected[i]) << got[i].first << std::hex << " 0x" << got[i].second;
}

}  // namespace
}  // namespace lf
