/*
 * Difference is the way in: Simulate turns each sRGB colour into what the viewer sees, ToLab takes
 * that to Lab, and Ciede2000 reduces the pair to one number, 0 for equal colours. Simulate and
 * ToLab both undo the sRGB curve with ToLinear, since their matrices need linear light. The
 * functions keep no state, so they can be called in any order.
 */
#pragma once
// How a colour looks to a player with colour blindness, and how far apart two colours look:
// the Machado, Oliveira and Fernandes (2009) model at full severity for protanopia,
// deuteranopia and tritanopia (its matrices act on linear RGB), and the CIEDE2000 difference
// (Sharma, Wu and Dalal, 2005) of CIE Lab colours under D65.

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/math.h"

namespace lf::test {

enum class Vision { Normal, Protanopia, Deuteranopia, Tritanopia };
// Kept by hand beside the enum: a new Vision needs an entry and a larger size here, a case in
// NameOf and a matrix in Simulate.
inline constexpr std::array<Vision, 4> kVisions{Vision::Normal, Vision::Protanopia,
                                                Vision::Deuteranopia, Vision::Tritanopia};
inline const char* NameOf(Vision v) {
    switch (v) {
        case Vision::Normal:
            return "normal vision";
        case Vision::Protanopia:
            return "protanopia";
        case Vision::Deuteranopia:
            return "deuteranopia";
        case Vision::Tritanopia:
            return "tritanopia";
    }
    return "?";
}

struct Rgb {
    double r = 0, g = 0, b = 0;  // sRGB, 0 to 1
};
struct Lab {
    double L = 0, a = 0, b = 0;
};

inline double ToLinear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
// The clamp matters after Simulate's matrices, which can leave the range: pure green under
// protanopia gives a linear red of 1.052583 and a blue of -0.048116, which become 1 and 0.
inline double ToSrgb(double c) {
    c = std::clamp(c, 0.0, 1.0);
    return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}

// The colour as the deficiency shows it (sRGB in, sRGB out).
inline Rgb Simulate(Rgb c, Vision v) {
    using M = std::array<std::array<double, 3>, 3>;
    // Each row of the three matrices sums to 1 within rounding, so greys, white and black stay as
    // they are.
    static constexpr M kProtan{{{0.152286, 1.052583, -0.204868},
                                {0.114503, 0.786281, 0.099216},
                                {-0.003882, -0.048116, 1.051998}}};
    static constexpr M kDeutan{{{0.367322, 0.860646, -0.227968},
                                {0.280085, 0.672501, 0.047413},
                                {-0.011820, 0.042940, 0.968881}}};
    static constexpr M kTritan{{{1.255528, -0.076749, -0.178779},
                                {-0.078411, 0.930809, 0.147602},
                                {0.004733, 0.691367, 0.303900}}};
    // Returned before the round trip, so normal vision adds no rounding or clamping.
    if (v == Vision::Normal) return c;
    const M& m = v == Vision::Protanopia ? kProtan : v == Vision::Deuteranopia ? kDeutan : kTritan;
    const double in[3] = {ToLinear(c.r), ToLinear(c.g), ToLinear(c.b)};
    double out[3];
    for (int i = 0; i < 3; ++i) out[i] = m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2];
    return {ToSrgb(out[0]), ToSrgb(out[1]), ToSrgb(out[2])};
}

inline Lab ToLab(Rgb c) {
    const double r = ToLinear(c.r), g = ToLinear(c.g), b = ToLinear(c.b);
    // The divisors are the row sums, the white point: white gives x, y and z of about 1, hence L
    // 100 with a and b near 0.
    const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
    const double y = (0.2126729 * r + 0.7151522 * g + 0.0721750 * b) / 1.0;
    const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
    auto f = [](double t) {
        return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0;
    };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

inline double Ciede2000(Lab p, Lab q) {
    constexpr double kPi = 3.14159265358979323846;
    auto deg = [](double r) { return r * 180.0 / kPi; };
    auto rad = [](double d) { return d * kPi / 180.0; };
    const double c1 = std::hypot(p.a, p.b), c2 = std::hypot(q.a, q.b);
    const double cBar = (c1 + c2) / 2;
    // Near 0.5 for greyish pairs and near 0 for vivid ones, so a is stretched by up to half where
    // chroma is low.
    const double g =
        0.5 * (1 - std::sqrt(std::pow(cBar, 7) / (std::pow(cBar, 7) + std::pow(25.0, 7))));
    const double a1 = (1 + g) * p.a, a2 = (1 + g) * q.a;
    const double c1p = std::hypot(a1, p.b), c2p = std::hypot(a2, q.b);
    auto hue = [&](double b, double a) {
        if (a == 0 && b == 0) return 0.0;
        double h = deg(std::atan2(b, a));
        return h < 0 ? h + 360 : h;
    };
    const double h1 = hue(p.b, a1), h2 = hue(q.b, a2);
    const double dL = q.L - p.L, dC = c2p - c1p;
    // Takes the short way round the circle: hues 350 and 10 give -340, then 20. It stays 0 when
    // either colour is grey, as grey has no hue.
    double dh = 0;
    if (c1p * c2p != 0) {
        dh = h2 - h1;
        if (dh > 180)
            dh -= 360;
        else if (dh < -180)
            dh += 360;
    }
    const double dH = 2 * std::sqrt(c1p * c2p) * std::sin(rad(dh / 2));
    const double lBar = (p.L + q.L) / 2, cBarP = (c1p + c2p) / 2;
    // With a grey, whose hue is 0, the sum is already the other colour's hue, so it is not halved.
    // Otherwise the mean lies on the shorter arc: 350 and 10 give 0, not 180.
    double hBar = h1 + h2;
    if (c1p * c2p != 0) {
        if (std::fabs(h1 - h2) <= 180)
            hBar = (h1 + h2) / 2;
        else
            hBar = h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
    }
    const double t = 1 - 0.17 * std::cos(rad(hBar - 30)) + 0.24 * std::cos(rad(2 * hBar)) +
                     0.32 * std::cos(rad(3 * hBar + 6)) - 0.20 * std::cos(rad(4 * hBar - 63));
    const double dTheta = 30 * std::exp(-std::pow((hBar - 275) / 25, 2));
    const double rc = 2 * std::sqrt(std::pow(cBarP, 7) / (std::pow(cBarP, 7) + std::pow(25.0, 7)));
    // Smallest, 1, at a mean lightness of 50 and about 1.75 at 100, so an equal step in L counts
    // for less near black or white.
    const double sl = 1 + 0.015 * std::pow(lBar - 50, 2) / std::sqrt(20 + std::pow(lBar - 50, 2));
    const double sc = 1 + 0.045 * cBarP;
    const double sh = 1 + 0.015 * cBarP * t;
    const double rt = -std::sin(rad(2 * dTheta)) * rc;
    return std::sqrt(std::pow(dL / sl, 2) + std::pow(dC / sc, 2) + std::pow(dH / sh, 2) +
                     rt * (dC / sc) * (dH / sh));
}

// How far apart two on-screen colours look with the given vision.
inline double Difference(Rgb x, Rgb y, Vision v) {
    return Ciede2000(ToLab(Simulate(x, v)), ToLab(Simulate(y, v)));
}

}  // namespace lf::test
