#pragma once
// Heap allocations made by this process, counted by the replaced global allocator.

#include <cstdint>

namespace lf::bench {
std::uint64_t AllocationCount();
}
