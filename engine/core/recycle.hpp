#pragma once
// Memory for the things a match makes and unmakes all the time (scene objects, components, their
// lifetimes, timed sequences): a block given back is kept for the next thing of about the same
// size, so that once a match has warmed up, making a block, a coin or a spark and unmaking it
// again costs no trip to the heap. Each thread keeps its own blocks. Under AddressSanitizer every
// block goes back to the heap at once, so a use after free is still caught.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// At least `n` bytes, aligned as operator new aligns them.
void* recycled_alloc(std::size_t n);
/// A block from `recycled_alloc(n)`, with the same `n`.
void recycled_free(void* p, std::size_t n) noexcept;

/// For a class whose objects come and go every tick: `new` and `delete` of it (and of the
/// classes derived from it, with a virtual destructor) recycle their memory.
struct recycled {
    static void* operator new(std::size_t n) { return recycled_alloc(n); }
    static void operator delete(void* p, std::size_t n) noexcept { recycled_free(p, n); }
};

/// An allocator over the same blocks, for `std::allocate_shared`.
template <class T>
struct recycling_allocator {
    using value_type = T;
    recycling_allocator() = default;
    template <class U>
    recycling_allocator(const recycling_allocator<U>&) {}
    // T is often a pointer (a list of blocks), and its size is what is allocated.
    // NOLINTBEGIN(bugprone-sizeof-expression)
    T* allocate(std::size_t count) { return static_cast<T*>(recycled_alloc(count * sizeof(T))); }
    void deallocate(T* p, std::size_t count) noexcept { recycled_free(p, count * sizeof(T)); }
    // NOLINTEND(bugprone-sizeof-expression)
    template <class U>
    bool operator==(const recycling_allocator<U>&) const {
        return true;
    }
};

/// A vector whose storage is recycled the same way (the children and components of an object).
template <class T>
using recycled_vector = std::vector<T, recycling_allocator<T>>;

/// Text whose storage is recycled (the names of the sequences and timers started in play).
using recycled_string = std::basic_string<char, std::char_traits<char>, recycling_allocator<char>>;

}  // namespace engine
