#pragma once
// Bullet's memory. Bullet allocates through its own hooks, not through operator new: the physics
// backend points them at a recycler pool of its own, so bodies, shapes, collision objects,
// broad-phase proxies and tree nodes made and dropped during play reuse freed blocks instead of
// the heap.

#include <cstdint>

namespace lf {

// Points Bullet's allocator at the recycler. Idempotent; it runs before main, and the physics
// world calls it too so that no Bullet block can come from anywhere else.
void UseRecyclerForBullet();

// Tops up Bullet's pool so that a quarter of each size in use is free (see recycler::Pool).
void KeepBulletHeadroom();

// Bullet's allocations that had to take a new block from the heap, since the start.
std::uint64_t BulletAllocationCount();

}  // namespace lf
