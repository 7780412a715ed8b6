#pragma once
// The weighted random chooser: each entry's weight is its share of one draw.

#include <initializer_list>
#include <span>

namespace lf {

class Random;

class RandomLoot {
  public:
    struct RandomData {
        int ID = 0;
        float chance = 0;  // the entry's weight
    };
    struct MinMax {
        float m1 = 0;
        float m2 = 0;
    };

    RandomLoot() = delete;

    // The ID of the entry whose interval on the running total holds one uniform draw; a draw
    // on a boundary picks the earlier entry, a weight of 0 is never picked, and an empty list
    // (or all weights 0) gives -1.
    static int RandomNumber(Random& random, std::span<const RandomData> loots);
    static int RandomNumber(Random& random, std::initializer_list<RandomData> loots) {
        return RandomNumber(random, std::span<const RandomData>(loots.begin(), loots.size()));
    }
};

}  // namespace lf
