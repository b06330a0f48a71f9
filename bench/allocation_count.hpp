#pragma once
// Counts the heap allocations of the thread that makes them (the main thread's, apart from the
// settings writer's and the sound makers'). Include it in one benchmark source: it replaces the
// global operator new and delete of that program.
#include <cstdlib>
#include <new>

namespace bench {
inline thread_local long allocations = 0;
}  // namespace bench

void* operator new(std::size_t n) {
    ++bench::allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
