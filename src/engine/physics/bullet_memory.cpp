#include "engine/physics/bullet_memory.h"

#include <LinearMath/btAlignedAllocator.h>

#include "engine/core/recycler.h"

namespace lf {

namespace {
std::uint64_t gHeapAllocations = 0;
bool gInstalled = false;

void* Allocate(std::size_t size) {
    std::uint64_t before = recycler::HeapBlocks();
    void* block = recycler::AllocateUnsized(size);
    gHeapAllocations += recycler::HeapBlocks() - before;
    return block;
}

void Free(void* block) { recycler::FreeUnsized(block); }

// Before any Bullet object exists: a block from Bullet's default allocator must never reach
// the recycler's free.
const bool kInstalledAtStart = (UseRecyclerForBullet(), true);
}  // namespace

void UseRecyclerForBullet() {
    if (gInstalled) return;
    gInstalled = true;
    btAlignedAllocSetCustom(&Allocate, &Free);
}

std::uint64_t BulletAllocationCount() {
    (void)kInstalledAtStart;
    return gHeapAllocations;
}

}  // namespace lf
