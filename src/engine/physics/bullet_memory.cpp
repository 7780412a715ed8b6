#include "engine/physics/bullet_memory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <cstdlib>

namespace lf {

namespace {
std::atomic<std::uint64_t> gBulletAllocations{0};

void* CountingAlloc(std::size_t size) {
    gBulletAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}
void PlainFree(void* p) {
    std::free(p);
}
}  // namespace

void CountBulletAllocations() {
    btAlignedAllocSetCustom(&CountingAlloc, &PlainFree);
}

std::uint64_t BulletAllocationCount() {
    return gBulletAllocations.load(std::memory_order_relaxed);
}

}  // namespace lf
