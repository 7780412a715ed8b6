#include "engine/core/recycler.h"

#include <algorithm>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define LF_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define LF_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
constexpr bool kOldestFirst = true;
#else
#define LF_POISON(p, n) ((void)(p), (void)(n))
#define LF_UNPOISON(p, n) ((void)(p), (void)(n))
constexpr bool kOldestFirst = false;
#endif

namespace lf::recycler {

namespace {

// Classes: 16-byte steps up to 512 bytes, then 64-byte steps up to 4 KiB.
constexpr std::size_t kFineStep = 16;
constexpr std::size_t kFineLimit = 512;
constexpr std::size_t kCoarseStep = 64;
constexpr std::size_t kCoarseLimit = 4096;
constexpr std::size_t kFineClasses = kFineLimit / kFineStep;
constexpr std::size_t kClasses = kFineClasses + (kCoarseLimit - kFineLimit) / kCoarseStep + 1;
constexpr std::size_t kTooBig = kClasses;

std::size_t ClassOf(std::size_t size) {
    if (size == 0) size = 1;
    if (size <= kFineLimit) return (size + kFineStep - 1) / kFineStep;
    if (size <= kCoarseLimit)
        return kFineClasses + (size - kFineLimit + kCoarseStep - 1) / kCoarseStep;
    return kTooBig;
}

std::size_t BlockBytes(std::size_t cls) {
    if (cls <= kFineClasses) return cls * kFineStep;
    return kFineLimit + (cls - kFineClasses) * kCoarseStep;
}

// Under AddressSanitizer the poisoned blocks hold nothing the leak checker would have to follow:
// the free blocks of a class are listed outside themselves.
void PushBlock(std::vector<void*>& blocks, void* block, std::size_t bytes) {
    blocks.push_back(block);
    LF_POISON(block, bytes);
}

// A block in front of the caller's, 16 bytes so the caller's stays aligned.
struct alignas(16) SizeHeader {
    std::size_t size;
};

}  // namespace

struct Pool::FreeList {
    std::vector<void*> blocks;
    std::size_t oldest = 0;  // when handing out oldest first: blocks before it are in use
    std::size_t total = 0;   // blocks of this class taken from the heap

    void* Pop(std::size_t bytes) {
        void* block = nullptr;
        if (kOldestFirst) {
            if (oldest == blocks.size()) return nullptr;
            block = blocks[oldest++];
            if (oldest == blocks.size() || oldest * 2 > blocks.size() + 64) {
                blocks.erase(blocks.begin(), blocks.begin() + static_cast<std::ptrdiff_t>(oldest));
                oldest = 0;
            }
        } else {
            if (blocks.empty()) return nullptr;
            block = blocks.back();
            blocks.pop_back();
        }
        LF_UNPOISON(block, bytes);
        return block;
    }
};

Pool::Pool() : lists_(new FreeList[kClasses]) {}

Pool::~Pool() {
    for (std::size_t cls = 1; cls < kClasses; ++cls)
        for (std::size_t i = lists_[cls].oldest; i < lists_[cls].blocks.size(); ++i) {
            LF_UNPOISON(lists_[cls].blocks[i], BlockBytes(cls));
            ::operator delete(lists_[cls].blocks[i]);
        }
    delete[] lists_;
}

void* Pool::FromHeap(std::size_t bytes) {
    ++heapBlocks_;
    return ::operator new(bytes);
}

// A class that runs dry grows by an eighth of what it has, so that a peak that creeps up over a
// long run reaches the heap now and then rather than at every new high; and its free list gets
// room for all of them at once, so that freeing never allocates.
void* Pool::Grow(FreeList& list, std::size_t bytes) {
    constexpr std::size_t kLeastBatch = 4;
    const std::size_t batch = std::max(kLeastBatch, list.total / 8);
    list.total += batch;
    list.blocks.reserve(list.total);
    for (std::size_t i = 1; i < batch; ++i) PushBlock(list.blocks, FromHeap(bytes), bytes);
    return FromHeap(bytes);
}

void Pool::KeepHeadroom() {
    constexpr std::size_t kLeastFree = 4;
    for (std::size_t cls = 1; cls < kClasses; ++cls) {
        FreeList& list = lists_[cls];
        const std::size_t free = list.blocks.size() - list.oldest;
        // free + n >= (total + n) / 4, for the fewest new blocks n; and a few in any case.
        const std::size_t quarter = free * 4 >= list.total ? 0 : (list.total - free * 4 + 2) / 3;
        const std::size_t least = free >= kLeastFree ? 0 : kLeastFree - free;
        const std::size_t n = std::max(quarter, least);
        if (n == 0) continue;
        const std::size_t bytes = BlockBytes(cls);
        list.total += n;
        list.blocks.reserve(list.total);
        for (std::size_t i = 0; i < n; ++i) PushBlock(list.blocks, FromHeap(bytes), bytes);
    }
}

void* Pool::Allocate(std::size_t size) {
    std::size_t cls = ClassOf(size);
    if (cls == kTooBig) return FromHeap(size);
    std::size_t bytes = BlockBytes(cls);
    void* block = lists_[cls].Pop(bytes);
    if (!block) block = Grow(lists_[cls], bytes);
    // Reading past the size asked for is an overflow, even inside the class's block.
    LF_POISON(static_cast<char*>(block) + size, bytes - size);
    return block;
}

void Pool::Free(void* block, std::size_t size) noexcept {
    if (!block) return;
    std::size_t cls = ClassOf(size);
    if (cls == kTooBig) {
        ::operator delete(block);
        return;
    }
    PushBlock(lists_[cls].blocks, block, BlockBytes(cls));
}

void* Pool::AllocateUnsized(std::size_t size) {
    auto* header = static_cast<SizeHeader*>(Allocate(size + sizeof(SizeHeader)));
    header->size = size;
    return header + 1;
}

void Pool::FreeUnsized(void* block) noexcept {
    if (!block) return;
    SizeHeader* header = static_cast<SizeHeader*>(block) - 1;
    Free(header, header->size + sizeof(SizeHeader));
}

Pool& Shared() {
    static auto* shared = new Pool();
    return *shared;
}

void Poison(const void* memory, std::size_t bytes) noexcept {
    LF_POISON(memory, bytes);
}
void Unpoison(const void* memory, std::size_t bytes) noexcept {
    LF_UNPOISON(memory, bytes);
}

}  // namespace lf::recycler
