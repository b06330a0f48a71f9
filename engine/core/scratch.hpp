#pragma once
// Vectors lent to a call and kept for the next one, so that work done every tick (bringing a
// tree up, taking one down) needs no heap once the first ticks have sized them. A call nested
// inside another (a hook that builds an object while a tree is being brought up) gets a vector of
// its own.
#include <utility>
#include <vector>

namespace engine {

template <class T>
class scratch_pool {
public:
    /// One vector, empty, for as long as this lives; back to the pool afterwards.
    class lease {
    public:
        explicit lease(scratch_pool& pool) : pool_(pool), v_(pool.take()) {}
        ~lease() { pool_.give(std::move(v_)); }
        lease(const lease&) = delete;
        lease& operator=(const lease&) = delete;
        std::vector<T>& operator*() { return v_; }
        std::vector<T>* operator->() { return &v_; }

    private:
        scratch_pool& pool_;
        std::vector<T> v_;
    };

private:
    std::vector<T> take() {
        if (free_.empty()) return {};
        std::vector<T> v = std::move(free_.back());
        free_.pop_back();
        return v;
    }
    void give(std::vector<T> v) {
        v.clear();
        free_.push_back(std::move(v));
    }
    std::vector<std::vector<T>> free_;
};

}  // namespace engine
