#pragma once
// Counts the program's heap allocations (operator new in all its ordinary forms) for the
// benchmarks' "allocs" counters. It replaces the global allocation functions, so exactly one
// source file of a program includes it.
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

// The replacements pair malloc with free; GCC cannot see that through inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace vrk_benchmarks {
inline std::atomic<std::size_t> allocations{0};
} // namespace vrk_benchmarks

void* operator new(std::size_t size) {
    vrk_benchmarks::allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size != 0 ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }
