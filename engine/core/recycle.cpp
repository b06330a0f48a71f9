#include "engine/core/recycle.hpp"

#include <new>
#include <utility>

namespace engine {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool recycling = false;
#else
constexpr bool recycling = true;
#endif

constexpr std::size_t grain = 16;  // bytes; operator new's alignment
constexpr std::size_t classes = 64;  // sizes up to 1 KiB are kept; larger ones go to the heap

struct free_block {
    free_block* next;
};

/// One thread's blocks, by size class. Freed with the thread; a block given back after that
/// (a static scene torn down at exit) goes straight to the heap.
struct block_lists {
    free_block* heads[classes] = {};
    ~block_lists() {
        for (auto*& head : heads)
            while (head) ::operator delete(std::exchange(head, head->next));
        gone = true;
    }
    static thread_local bool gone;
};
thread_local bool block_lists::gone = false;
thread_local block_lists lists;

std::size_t class_of(std::size_t n) { return (n + grain - 1) / grain; }

}  // namespace

void* recycled_alloc(std::size_t n) {
    const std::size_t c = class_of(n ? n : 1);
    if (!recycling || c >= classes || block_lists::gone) return ::operator new(c* grain);
    if (free_block* b = lists.heads[c]) {
        lists.heads[c] = b->next;
        return b;
    }
    return ::operator new(c* grain);
}

void recycled_free(void* p, std::size_t n) noexcept {
    if (!p) return;
    const std::size_t c = class_of(n ? n : 1);
    if (!recycling || c >= classes || block_lists::gone) {
        ::operator delete(p);
        return;
    }
    auto* b = static_cast<free_block*>(p);
    b->next = lists.heads[c];
    lists.heads[c] = b;
}

}  // namespace engine
