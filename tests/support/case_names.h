#pragma once
// Names for the cases of a parameterised suite (INSTANTIATE_TEST_SUITE_P's last argument), the
// names CTest lists them by: "Factors/BombDamage.FiftyPlusFiftyTimesTheFirstRowsFactor/Row0p5".
// GoogleTest takes letters, digits and underscores only, and the names of a suite must differ.

#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

namespace testing_names {

// A number as it reads: "3", "0p5" for 0.5, "Minus2" for -2, "0p0167" for 1/60 (at most four
// decimals).
inline std::string Number(double value) {
    char text[48];
    std::snprintf(text, sizeof text, "%.4f", std::abs(value));
    std::string digits = text;
    while (digits.back() == '0') digits.pop_back();
    if (digits.back() == '.') digits.pop_back();
    for (char& c : digits)
        if (c == '.') c = 'p';
    return (value < 0 ? "Minus" : "") + digits;
}

// A phrase or a key as one name, its words capitalised and run together: "left half, right"
// reads "LeftHalfRight", "Car_Sprinter" "CarSprinter", and a shouted "CRASHED INTO TRAFFIC"
// "CrashedIntoTraffic".
inline std::string Words(std::string_view text) {
    bool shouted = true;
    for (char c : text) shouted = shouted && !std::islower(static_cast<unsigned char>(c));
    std::string name;
    bool wordStart = true;
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (!std::isalnum(u)) {
            wordStart = true;
            continue;
        }
        const int shown = wordStart ? std::toupper(u) : shouted ? std::tolower(u) : u;
        name += static_cast<char>(shown);
        wordStart = false;
    }
    return name;
}

}  // namespace testing_names
