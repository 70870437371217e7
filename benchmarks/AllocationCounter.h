#pragma once
// Counts the program's heap allocations (operator new in all its forms) for the benchmarks'
// "allocs" and "bytes" counters. It replaces the global allocation functions, so exactly one
// source file of a program includes it.
//   allocations         ordinary new (the forms without an alignment)
//   alignedAllocations  new with std::align_val_t (a Payload's 4096-aligned bytes, for one)
//   allocatedBytes      the bytes asked for, in both
// A program that defines VRK_COUNT_LIVE_BYTES before the include also keeps liveBytes and
// peakBytes (by malloc_usable_size), for peak-growth meters; the others do not pay for it.
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>
#ifdef VRK_COUNT_LIVE_BYTES
#include <malloc.h>
#endif

// The replacements pair malloc with free; GCC cannot see that through inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace vrk_benchmarks {
inline std::atomic<std::size_t> allocations{0};
inline std::atomic<std::size_t> alignedAllocations{0};
inline std::atomic<std::size_t> allocatedBytes{0};
inline std::atomic<std::size_t> liveBytes{0};
inline std::atomic<std::size_t> peakBytes{0};

// Every allocation, whatever its form.
inline std::size_t allAllocations() { return allocations.load() + alignedAllocations.load(); }

namespace detail {
inline void* counted(void* p, std::size_t size, std::atomic<std::size_t>& counter) {
    if (p == nullptr) throw std::bad_alloc();
    counter.fetch_add(1, std::memory_order_relaxed);
    allocatedBytes.fetch_add(size, std::memory_order_relaxed);
#ifdef VRK_COUNT_LIVE_BYTES
    const std::size_t usable = malloc_usable_size(p);
    const std::size_t now = liveBytes.fetch_add(usable) + usable;
    std::size_t peak = peakBytes.load();
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {}
#endif
    return p;
}
inline void release(void* p) {
#ifdef VRK_COUNT_LIVE_BYTES
    if (p != nullptr) liveBytes.fetch_sub(malloc_usable_size(p));
#endif
    std::free(p);
}
} // namespace detail
} // namespace vrk_benchmarks

void* operator new(std::size_t size) {
    return vrk_benchmarks::detail::counted(std::malloc(size != 0 ? size : 1), size, vrk_benchmarks::allocations);
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, std::align_val_t alignment) {
    void* p = nullptr;
    const std::size_t bound = std::size_t(alignment) > sizeof(void*) ? std::size_t(alignment) : sizeof(void*);
    if (::posix_memalign(&p, bound, size != 0 ? size : 1) != 0) p = nullptr;
    return vrk_benchmarks::detail::counted(p, size, vrk_benchmarks::alignedAllocations);
}
void* operator new[](std::size_t size, std::align_val_t alignment) { return operator new(size, alignment); }
void operator delete(void* p) noexcept { vrk_benchmarks::detail::release(p); }
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }
void operator delete(void* p, std::align_val_t) noexcept { operator delete(p); }
void operator delete[](void* p, std::align_val_t) noexcept { operator delete(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { operator delete(p); }
