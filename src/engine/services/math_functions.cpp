// The elementary functions of platform/math.h (Mathf::Sin and the rest), our own, so that a
// seeded run gives the same bits on every platform the game builds for. Each C library rounds
// its sine its own way (glibc on desktops, musl in the browser, bionic on phones), and one unit
// in the last place of a wheel's angle is enough for two runs to part within seconds.
//
// Every result is worked out in double precision from +, -, *, / and sqrt alone, which IEEE 754
// rounds the same way on every processor (the build turns off fused multiply-add contraction,
// which would round differently wherever the processor has it), and rounded to float once at
// the end: within an ulp of the exact value, and nearly always the correctly rounded float.
// Special values (infinities, NaN, signed zeros) follow C's <math.h>, as Bullet and the other
// libraries that call these through sinf and friends expect (physics/bullet_maths.cpp).

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "platform/math.h"

namespace lf {

namespace {

constexpr double kPi = 0x1.921fb54442d18p+1;
constexpr double kHalfPi = 0x1.921fb54442d18p+0;
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
// pi/2 in three parts; the first two have 33 significant bits, so k times either is exact for
// every k below 2^20.
constexpr double kHalfPi1 = 0x1.921fb54400000p+0;
constexpr double kHalfPi2 = 0x1.0b4611a600000p-34;
constexpr double kHalfPi3 = 0x1.3198a2e037073p-69;
// ln 2 in two parts; the first has 42 significant bits, so k times it is exact for |k| < 2^11.
constexpr double kLn2 = 0x1.62e42fefa39efp-1;
constexpr double kLn2Hi = 0x1.62e42fefa3800p-1;
constexpr double kLn2Lo = 0x1.ef35793c76730p-45;
constexpr double kInvLn2 = 0x1.71547652b82fep+0;
constexpr double kSqrt2 = 0x1.6a09e667f3bcdp+0;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

bool IsNaN(float x) {
    return x != x;
}
bool IsInf(float x) {
    return x == Mathf::Infinity || x == -Mathf::Infinity;
}
bool SignBit(float x) {
    return (std::bit_cast<std::uint32_t>(x) >> 31) != 0;
}
float CopySign(float magnitude, bool negative) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(magnitude) & 0x7fffffffu;
    return std::bit_cast<float>(bits | (negative ? 0x80000000u : 0u));
}

// A double as the float it rounds to, infinite past the largest float (where a plain
// conversion is undefined).
float ToFloat(double d) {
    constexpr double kRoundsToInfinity = 0x1.ffffffp127;  // the largest float plus half an ulp
    if (d >= kRoundsToInfinity) return Mathf::Infinity;
    if (d <= -kRoundsToInfinity) return -Mathf::Infinity;
    return static_cast<float>(d);
}

// Rounds to the nearest integer, halves away from zero; |v| below 2^62.
std::int64_t Nearest(double v) {
    return static_cast<std::int64_t>(v < 0 ? v - 0.5 : v + 0.5);
}

// 2^k as a double, for k in the normal range.
double Pow2(int k) {
    return std::bit_cast<double>(static_cast<std::uint64_t>(k + 1023) << 52);
}

// ---- sine and cosine

// c[0] + x c[1] + x^2 c[2] + ..., by Horner's rule.
template <std::size_t N>
double Polynomial(double x, const double (&c)[N]) {
    double p = c[N - 1];
    for (std::size_t i = N - 1; i-- > 0;) p = c[i] + x * p;
    return p;
}

// Taylor series on |r| <= pi/4 (a little over, after rounding): the last terms kept are below
// 1e-19 there. The coefficients are (-1)^n / (2n+1)! and (-1)^n / (2n)!, from the third term on.
constexpr double kSinTerms[] = {
    -0x1.5555555555555p-3,  0x1.1111111111111p-7,   -0x1.a01a01a01a01ap-13,
    0x1.71de3a556c734p-19,  -0x1.ae64567f544e4p-26, 0x1.6124613a86d09p-33,
    -0x1.ae7f3e733b81fp-41, 0x1.952c77030ad4ap-49,  -0x1.2f49b46814157p-57};
constexpr double kCosTerms[] = {
    0x1.5555555555555p-5,  -0x1.6c16c16c16c17p-10, 0x1.a01a01a01a01ap-16, -0x1.27e4fb7789f5cp-22,
    0x1.1eed8eff8d898p-29, -0x1.93974a8c07c9dp-37, 0x1.ae7f3e733b81fp-45, -0x1.6827863b97d97p-53};

double SinKernel(double r) {
    const double r2 = r * r;
    return r + r * r2 * Polynomial(r2, kSinTerms);
}

double CosKernel(double r) {
    const double r2 = r * r;
    return 1.0 - 0.5 * r2 + r2 * r2 * Polynomial(r2, kCosTerms);
}

// The bits of 2/pi after the binary point, 32 at a time (enough for the largest float).
constexpr std::uint32_t kTwoOverPiBits[] = {0xA2F9836E, 0x4E441529, 0xFC2757D1, 0xF534DDC0,
                                            0xDB629599, 0x3C439041, 0xFE5163AB, 0xDEBBC561,
                                            0xB7246E3A, 0x424DD2E0, 0x06492EEA, 0x09D1921C};

std::uint64_t TwoOverPiWord(int i) {
    constexpr int n = sizeof kTwoOverPiBits / sizeof kTwoOverPiBits[0];
    return i >= 0 && i < n ? kTwoOverPiBits[i] : 0;
}

// Bits pos .. pos+31 of 2/pi, the first bit after the binary point being bit 1 (bits before
// it, pos < 1, are 0).
std::uint64_t TwoOverPiBitsAt(int pos) {
    const int first = pos - 1;
    const int word = first >= 0 ? first / 32 : -((-first + 31) / 32);
    const int shift = first - word * 32;
    const std::uint64_t two = (TwoOverPiWord(word) << 32) | TwoOverPiWord(word + 1);
    return (two << shift) >> 32;
}

struct Reduced {
    double r;  // x minus quadrant times pi/2, in [-pi/4, pi/4] (a hair more after rounding)
    unsigned quadrant;  // modulo 4
};

// x = quadrant * pi/2 + r. Below 2^20 by Cody and Waite's three-part pi/2; above it from the
// bits of 2/pi (Payne and Hanek), exactly enough for the float's 24 bits at any exponent.
Reduced Reduce(float x) {
    const double d = x;
    if (d > -0x1p20 && d < 0x1p20) {
        const std::int64_t k = Nearest(d * kTwoOverPi);
        const double kd = static_cast<double>(k);
        const double r = ((d - kd * kHalfPi1) - kd * kHalfPi2) - kd * kHalfPi3;
        return {r, static_cast<unsigned>(k & 3)};
    }
    // x = m * 2^e with m an integer of 24 bits. The bits of 2/pi worth 4 or more times x are
    // whole multiples of 4 quadrants and are skipped; 96 bits from there on give the quadrant
    // and 62 bits of its fraction.
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(x);
    const std::uint64_t m = (bits & 0x7fffffu) | 0x800000u;
    const int e = static_cast<int>((bits >> 23) & 0xffu) - 127 - 23;
    const int from = e - 1;
    const std::uint64_t w0 = TwoOverPiBitsAt(from), w1 = TwoOverPiBitsAt(from + 32),
                        w2 = TwoOverPiBitsAt(from + 64);
    // Bits 32 to 95 of m times the 96-bit window; the product's bit 94 is worth one quadrant.
    const std::uint64_t v = ((m * w0) << 32) + m * w1 + ((m * w2) >> 32);
    std::uint64_t quadrant = v >> 62;
    std::int64_t fraction = static_cast<std::int64_t>(v & ((std::uint64_t{1} << 62) - 1));
    if (fraction >= (std::int64_t{1} << 61)) {  // nearer the next quadrant
        fraction -= std::int64_t{1} << 62;
        ++quadrant;
    }
    double r = static_cast<double>(fraction) * (kHalfPi * 0x1p-62);
    if (SignBit(x)) {
        r = -r;
        quadrant = 0u - quadrant;
    }
    return {r, static_cast<unsigned>(quadrant & 3)};
}

double SinOf(const Reduced& a) {
    switch (a.quadrant) {
        case 0:
            return SinKernel(a.r);
        case 1:
            return CosKernel(a.r);
        case 2:
            return -SinKernel(a.r);
        default:
            return -CosKernel(a.r);
    }
}

double CosOf(const Reduced& a) {
    switch (a.quadrant) {
        case 0:
            return CosKernel(a.r);
        case 1:
            return -SinKernel(a.r);
        case 2:
            return -CosKernel(a.r);
        default:
            return SinKernel(a.r);
    }
}

// ---- arc tangent

// atan(t) for 0 <= t <= 1: two halvings of the angle (atan t = 2 atan(t / (1 + sqrt(1 + t^2))))
// bring t below tan(pi/16) = 0.199, where the series' terms past t^23 are below 1e-18.
double AtanUnit(double t) {
    for (int i = 0; i < 2; ++i) t = t / (1.0 + std::sqrt(1.0 + t * t));
    const double t2 = t * t;
    double sum = 0;
    for (int n = 23; n >= 3; n -= 2) sum = (n % 4 == 1 ? 1.0 : -1.0) / n + t2 * sum;
    return 4.0 * (t + t * t2 * sum);
}

// atan2 of two non-negative finite values, not both 0: the angle in [0, pi/2].
double AtanOfRatio(double y, double x) {
    return y <= x ? AtanUnit(y / x) : kHalfPi - AtanUnit(x / y);
}

// ---- exponential and logarithm

// e^r for |r| <= ln2/2 (and a little more): the Taylor terms past r^13 are below 1e-17. The
// coefficients are 1/n!, from n = 2 on.
constexpr double kExpTerms[] = {
    0x1.0000000000000p-1,  0x1.5555555555555p-3,  0x1.5555555555555p-5,  0x1.1111111111111p-7,
    0x1.6c16c16c16c17p-10, 0x1.a01a01a01a01ap-13, 0x1.a01a01a01a01ap-16, 0x1.71de3a556c734p-19,
    0x1.27e4fb7789f5cp-22, 0x1.ae64567f544e4p-26, 0x1.1eed8eff8d898p-29, 0x1.6124613a86d09p-33};

double ExpKernel(double r) {
    return 1.0 + r + r * r * Polynomial(r, kExpTerms);
}

// e^x for any double x: past the ends of the float range it is infinite or 0 as a float.
double ExpD(double x) {
    if (x > 100.0) return 0x1p200;  // infinite as a float
    if (x < -110.0) return 0.0;
    const std::int64_t k = Nearest(x * kInvLn2);
    const double kd = static_cast<double>(k);
    const double r = (x - kd * kLn2Hi) - kd * kLn2Lo;
    return ExpKernel(r) * Pow2(static_cast<int>(k));
}

// ln x for a positive, finite, normal double: x = m * 2^e with m in [sqrt(1/2), sqrt(2)), and
// ln m = 2 atanh(s) with s = (m - 1) / (m + 1), |s| <= 0.172, whose series' terms past s^21 are
// below 1e-17. Writes e too, for log2.
double LogMantissa(double x, int& e) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
    e = static_cast<int>((bits >> 52) & 0x7ff) - 1023;
    double m = std::bit_cast<double>((bits & 0x000fffffffffffffull) | 0x3ff0000000000000ull);
    if (m > kSqrt2) {
        m *= 0.5;
        ++e;
    }
    const double s = (m - 1.0) / (m + 1.0);
    const double s2 = s * s;
    double sum = 0;
    for (int n = 21; n >= 3; n -= 2) sum = 1.0 / n + s2 * sum;
    return 2.0 * (s + s * s2 * sum);
}

double LogD(double x) {
    int e = 0;
    const double lnM = LogMantissa(x, e);
    return e * kLn2Hi + (lnM + e * kLn2Lo);
}

// The cases every logarithm shares; true when `out` holds the answer.
bool LogSpecial(float x, float& out) {
    if (IsNaN(x) || x < 0) {
        out = kNaN;
        return true;
    }
    if (x == 0) {
        out = -Mathf::Infinity;
        return true;
    }
    if (x == Mathf::Infinity) {
        out = x;
        return true;
    }
    return false;
}

bool IsInteger(float y) {
    if (IsInf(y) || IsNaN(y)) return false;
    const float a = y < 0 ? -y : y;
    if (a >= 0x1p23f) return true;  // no fraction bits left
    return static_cast<float>(static_cast<std::int32_t>(a)) == a;
}

bool IsOddInteger(float y) {
    if (!IsInteger(y)) return false;
    const float a = y < 0 ? -y : y;
    if (a >= 0x1p24f) return false;  // every float from here on is even
    return (static_cast<std::int32_t>(a) & 1) != 0;
}

}  // namespace

float Mathf::Sin(float x) {
    if (IsNaN(x) || IsInf(x)) return kNaN;
    if (x == 0) return x;  // keeps the zero's sign
    return static_cast<float>(SinOf(Reduce(x)));
}

float Mathf::Cos(float x) {
    if (IsNaN(x) || IsInf(x)) return kNaN;
    return static_cast<float>(CosOf(Reduce(x)));
}

void Mathf::SinCos(float x, float& s, float& c) {
    if (IsNaN(x) || IsInf(x)) {
        s = c = kNaN;
        return;
    }
    if (x == 0) {
        s = x;
        c = 1;
        return;
    }
    const Reduced a = Reduce(x);
    s = static_cast<float>(SinOf(a));
    c = static_cast<float>(CosOf(a));
}

float Mathf::Tan(float x) {
    if (IsNaN(x) || IsInf(x)) return kNaN;
    if (x == 0) return x;
    const Reduced a = Reduce(x);
    const double s = SinKernel(a.r), c = CosKernel(a.r);
    return static_cast<float>((a.quadrant & 1) ? -c / s : s / c);
}

float Mathf::Atan2(float y, float x) {
    if (IsNaN(x) || IsNaN(y)) return kNaN;
    const bool yNegative = SignBit(y), xNegative = SignBit(x);
    double angle;  // in [0, pi], for a non-negative y
    if (y == 0) {
        angle = xNegative ? kPi : 0.0;
    } else if (IsInf(y)) {
        angle = !IsInf(x) ? kHalfPi : (xNegative ? 3 * kPi / 4 : kPi / 4);
    } else if (IsInf(x)) {
        angle = xNegative ? kPi : 0.0;
    } else if (x == 0) {
        angle = kHalfPi;
    } else {
        const double a = AtanOfRatio(yNegative ? -double(y) : y, xNegative ? -double(x) : x);
        angle = xNegative ? kPi - a : a;
    }
    return CopySign(static_cast<float>(angle), yNegative);
}

float Mathf::Atan(float x) {
    return Atan2(x, 1.0f);
}

float Mathf::Asin(float x) {
    if (IsNaN(x) || x < -1 || x > 1) return kNaN;
    const double d = x;
    const double a = AtanOfRatio(d < 0 ? -d : d, std::sqrt((1.0 - d) * (1.0 + d)));
    return CopySign(static_cast<float>(a), SignBit(x));
}

float Mathf::Acos(float x) {
    if (IsNaN(x) || x < -1 || x > 1) return kNaN;
    const double d = x;
    const double a = AtanOfRatio(std::sqrt((1.0 - d) * (1.0 + d)), d < 0 ? -d : d);
    return static_cast<float>(d < 0 ? kPi - a : a);
}

float Mathf::Exp(float x) {
    if (IsNaN(x)) return x;
    return ToFloat(ExpD(x));
}

float Mathf::Exp2(float x) {
    if (IsNaN(x)) return x;
    if (x > 200.0f) return Mathf::Infinity;
    if (x < -200.0f) return 0.0f;
    const std::int64_t k = Nearest(x);
    const double f = static_cast<double>(x) - static_cast<double>(k);  // exact
    return ToFloat(ExpKernel(f * kLn2) * Pow2(static_cast<int>(k)));
}

float Mathf::Log(float x) {
    float special;
    if (LogSpecial(x, special)) return special;
    return static_cast<float>(LogD(x));
}

float Mathf::Log2(float x) {
    float special;
    if (LogSpecial(x, special)) return special;
    int e = 0;
    const double lnM = LogMantissa(x, e);
    return static_cast<float>(e + lnM * kInvLn2);
}

float Mathf::Pow(float x, float y) {
    if (y == 0 || x == 1.0f) return 1.0f;
    if (IsNaN(x) || IsNaN(y)) return kNaN;
    const float ax = x < 0 ? -x : x;
    if (IsInf(y)) {
        if (ax == 1.0f) return 1.0f;
        return (ax < 1.0f) == (y < 0) ? Mathf::Infinity : 0.0f;
    }
    const bool odd = IsOddInteger(y);
    const bool negative = SignBit(x) && odd;
    if (x == 0 || IsInf(x)) {
        // Zero and infinity swap places with the sign of y.
        const bool huge = (x == 0) == (y < 0);
        return CopySign(huge ? Mathf::Infinity : 0.0f, negative);
    }
    if (x < 0 && !IsInteger(y)) return kNaN;
    const double magnitude = ExpD(static_cast<double>(y) * LogD(ax));
    return CopySign(ToFloat(magnitude), negative);
}

}  // namespace lf
