#pragma once
// The engine's recycling allocator. Objects, components, coroutine frames and the physics
// backend's small blocks come and go all through play; their memory goes back to free lists by
// size class and serves the next block of that class, so steady play stops reaching the heap
// once every class has seen its peak (a class grows in batches, an eighth of its size at a
// time). Blocks larger than the biggest class go to the heap.
//
// One thread only: the frame loop's (the runtime and its backends allocate nowhere else).
//
// Under AddressSanitizer a block on a free list is poisoned, so a stale pointer into it is still
// reported, and free lists hand blocks out oldest first, so freed memory waits as long as it can
// before it is reused.
//
// The functions below use the engine's shared pool. A backend whose blocks must stay its own
// (Bullet's, which the physics world reserves ahead) keeps a Pool of its own.

#include <cstddef>
#include <cstdint>

namespace lf::recycler {

class Pool {
  public:
    Pool();
    ~Pool();
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    // A block of at least `size` bytes, aligned for any standard type; free it with its size.
    void* Allocate(std::size_t size);
    void Free(void* block, std::size_t size) noexcept;
    // The same for callers that cannot tell the size when they free (allocator hooks): the size
    // is kept in front of the block.
    void* AllocateUnsized(std::size_t size);
    void FreeUnsized(void* block) noexcept;
    // Tops up every class so that at least a quarter of its blocks, and at least four, are free.
    // Called when a scene has loaded: play then starts with room for more than the load needed,
    // so a class whose peak comes later in play (a boss's parts, a busier road, a size first
    // asked for by a new kind of contact) rarely reaches the heap. The total settles once a
    // class is that much above its busiest moment.
    void KeepHeadroom();
    // Blocks taken from the heap so far (each class grows to its peak, then stays there).
    std::uint64_t heapBlocks() const { return heapBlocks_; }

  private:
    struct FreeList;
    void* FromHeap(std::size_t bytes);
    void* Grow(FreeList& list, std::size_t bytes);
    FreeList* lists_;
    std::uint64_t heapBlocks_ = 0;
};

// The shared pool: never destroyed, since blocks are freed into it until the process ends.
Pool& Shared();

inline void* Allocate(std::size_t size) {
    return Shared().Allocate(size);
}
inline void Free(void* block, std::size_t size) noexcept {
    Shared().Free(block, size);
}
inline std::uint64_t HeapBlocks() {
    return Shared().heapBlocks();
}
inline void KeepHeadroom() {
    Shared().KeepHeadroom();
}

// For containers that come and go with the things they belong to (std::vector<T, Allocator<T>>).
template <class T>
struct Allocator {
    using value_type = T;
    Allocator() = default;
    template <class U>
    Allocator(const Allocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { Free(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const Allocator<U>&) const {
        return true;
    }
};

// A base for structs made with new that should come from the recycler.
struct Recycled {
    static void* operator new(std::size_t size) { return Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { Free(p, size); }
};

// Marks memory that is kept for reuse as unusable, so that AddressSanitizer reports a stale
// pointer into it; Unpoison before it is used again. Nothing without AddressSanitizer.
void Poison(const void* memory, std::size_t bytes) noexcept;
void Unpoison(const void* memory, std::size_t bytes) noexcept;

}  // namespace lf::recycler
