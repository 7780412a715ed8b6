#pragma once
// Counting Bullet's own heap allocations (Bullet allocates through its own hooks, not through
// operator new), for benchmarks that check that a steady step allocates nothing.

#include <cstdint>

namespace lf {

// Routes Bullet's allocations through a counter from now on. Safe at any time: the counter
// allocates and frees with malloc and free, as Bullet's default does.
void CountBulletAllocations();
std::uint64_t BulletAllocationCount();

}  // namespace lf
