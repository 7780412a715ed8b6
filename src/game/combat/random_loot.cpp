#include "game/combat/random_loot.h"

#include "platform/random.h"

namespace lf {

// Two walks over the list and no storage of the intervals: each entry's interval is the running
// total before and after it.
int RandomLoot::RandomNumber(Random& random, std::span<const RandomData> loots) {
    float total = 0;
    for (const RandomData& loot : loots) total += loot.chance;
    const float r = random.Range(0.0f, total);
    MinMax span;
    for (const RandomData& loot : loots) {
        span.m1 = span.m2;
        span.m2 = span.m1 + loot.chance;
        if (span.m1 <= r && r <= span.m2 && span.m1 != span.m2) return loot.ID;
    }
    return -1;
}

}  // namespace lf
