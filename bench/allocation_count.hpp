#pragma once
// Counts the heap allocations of the thread that makes them: every malloc, calloc, realloc and
// aligned allocation, so C libraries (SDL, FreeType, the C library's own formatting) are counted
// as well as `operator new`, which comes through malloc. The counter is per thread: the main
// thread's is read, apart from the settings writer's and the sound makers'.
//
// Include it in one source of a program (a benchmark, a test program of its own): it replaces
// the C library's allocation functions for that program, forwarding to the C library's own.
// Under the sanitizers (which replace them themselves) it counts nothing: `bench::counting`
// says so.
#include <malloc.h>

#include <cstddef>
#include <cstdlib>

namespace bench {
/// This thread's allocations so far. Initial-exec: reading it never allocates.
inline thread_local long allocations __attribute__((tls_model("initial-exec"))) = 0;
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool counting = false;
#else
inline constexpr bool counting = true;
#endif
/// While true, every allocation of this thread calls `traced_allocation` (a place for a
/// debugger's breakpoint: `break bench_traced_allocation`, then `bt`).
inline thread_local bool tracing __attribute__((tls_model("initial-exec"))) = false;
}  // namespace bench

extern "C" __attribute__((noinline)) inline void bench_traced_allocation() { asm volatile(""); }

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);

void* malloc(std::size_t n) noexcept {
    ++bench::allocations;
    if (bench::tracing) bench_traced_allocation();
    return __libc_malloc(n);
}
void* calloc(std::size_t n, std::size_t size) noexcept {
    ++bench::allocations;
    return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t n) noexcept {
    ++bench::allocations;
    return __libc_realloc(p, n);
}
void free(void* p) noexcept { __libc_free(p); }
void* memalign(std::size_t alignment, std::size_t n) noexcept {
    ++bench::allocations;
    return __libc_memalign(alignment, n);
}
void* aligned_alloc(std::size_t alignment, std::size_t n) noexcept {
    ++bench::allocations;
    return __libc_memalign(alignment, n);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t n) noexcept {
    ++bench::allocations;
    void* p = __libc_memalign(alignment, n);
    if (!p) return 12;  // ENOMEM
    *out = p;
    return 0;
}
}
#endif
