#include "engine/core/recycler.h"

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
    if (size <= kCoarseLimit) return kFineClasses + (size - kFineLimit + kCoarseStep - 1) / kCoarseStep;
    return kTooBig;
}

std::size_t BlockBytes(std::size_t cls) {
    if (cls <= kFineClasses) return cls * kFineStep;
    return kFineLimit + (cls - kFineClasses) * kCoarseStep;
}

// The free blocks of a class are listed outside themselves, so that poisoned memory holds
// nothing the leak checker would have to follow.
struct FreeList {
    std::vector<void*> blocks;
    std::size_t oldest = 0;  // when handing out oldest first: blocks before it are in use
};

// Never destroyed: blocks are freed into it until the very end of the process.
FreeList* Lists() {
    static auto* lists = new FreeList[kClasses];
    return lists;
}

std::uint64_t gHeapBlocks = 0;

void Push(FreeList& list, void* block, std::size_t bytes) {
    list.blocks.push_back(block);
    LF_POISON(block, bytes);
}

void* Pop(FreeList& list, std::size_t bytes) {
    void* block = nullptr;
    if (kOldestFirst) {
        if (list.oldest == list.blocks.size()) return nullptr;
        block = list.blocks[list.oldest++];
        if (list.oldest == list.blocks.size() || list.oldest * 2 > list.blocks.size() + 64) {
            list.blocks.erase(list.blocks.begin(),
                              list.blocks.begin() + static_cast<std::ptrdiff_t>(list.oldest));
            list.oldest = 0;
        }
    } else {
        if (list.blocks.empty()) return nullptr;
        block = list.blocks.back();
        list.blocks.pop_back();
    }
    LF_UNPOISON(block, bytes);
    return block;
}

void* FromHeap(std::size_t bytes) {
    ++gHeapBlocks;
    return ::operator new(bytes);
}

// A block in front of the caller's, 16 bytes so the caller's stays aligned.
struct alignas(16) SizeHeader {
    std::size_t size;
};

}  // namespace

void* Allocate(std::size_t size) {
    std::size_t cls = ClassOf(size);
    if (cls == kTooBig) return FromHeap(size);
    std::size_t bytes = BlockBytes(cls);
    void* block = Pop(Lists()[cls], bytes);
    if (!block) block = FromHeap(bytes);
    // Reading past the size asked for is an overflow, even inside the class's block.
    LF_POISON(static_cast<char*>(block) + size, bytes - size);
    return block;
}

void Free(void* block, std::size_t size) noexcept {
    if (!block) return;
    std::size_t cls = ClassOf(size);
    if (cls == kTooBig) {
        ::operator delete(block);
        return;
    }
    Push(Lists()[cls], block, BlockBytes(cls));
}

void* AllocateUnsized(std::size_t size) {
    auto* header = static_cast<SizeHeader*>(Allocate(size + sizeof(SizeHeader)));
    header->size = size;
    return header + 1;
}

void FreeUnsized(void* block) noexcept {
    if (!block) return;
    SizeHeader* header = static_cast<SizeHeader*>(block) - 1;
    Free(header, header->size + sizeof(SizeHeader));
}

std::uint64_t HeapBlocks() { return gHeapBlocks; }

void Poison(const void* memory, std::size_t bytes) noexcept { LF_POISON(memory, bytes); }
void Unpoison(const void* memory, std::size_t bytes) noexcept { LF_UNPOISON(memory, bytes); }

}  // namespace lf::recycler
