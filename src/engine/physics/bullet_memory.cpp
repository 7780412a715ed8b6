#include "engine/physics/bullet_memory.h"

#include <LinearMath/btAlignedAllocator.h>

#include "engine/core/recycler.h"

namespace lf {

namespace {
bool gInstalled = false;

// Bullet's own pool, so that what the physics world reserves ahead stays Bullet's. Never
// destroyed: Bullet frees into it until the process ends.
recycler::Pool& BulletPool() {
    static auto* pool = new recycler::Pool();
    return *pool;
}

void* Allocate(std::size_t size) {
    return BulletPool().AllocateUnsized(size);
}
void Free(void* block) {
    BulletPool().FreeUnsized(block);
}

// Before any Bullet object exists: a block from Bullet's default allocator must never reach
// the recycler's free.
const bool kInstalledAtStart = (UseRecyclerForBullet(), true);
}  // namespace

void UseRecyclerForBullet() {
    if (gInstalled) return;
    gInstalled = true;
    btAlignedAllocSetCustom(&Allocate, &Free);
}

void KeepBulletHeadroom() {
    BulletPool().KeepHeadroom();
}

std::uint64_t BulletAllocationCount() {
    (void)kInstalledAtStart;
    return BulletPool().heapBlocks();
}

}  // namespace lf
