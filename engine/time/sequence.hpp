#pragma once
// Timed sequences: C++20 coroutines owned by a component and resumed by the scene each tick.
//
//   sequence fade(float time) {
//       double t = 0;
//       while (t < time) { t += frame_time(); ...; co_await next_frame(); }
//   }
//   start_sequence(fade(1.f), "fade");
//
// Write `co_await` as a statement of its own (g++ 12 miscompiles it inside && and ||), and take
// coroutine parameters by value.
#include <coroutine>
#include <exception>
#include <utility>

#include "engine/core/recycle.hpp"

namespace engine {

class sequence {
public:
    enum class wait_kind { none, next_frame, seconds };

    struct promise_type {
        wait_kind wait = wait_kind::none;
        double wait_seconds = 0;
        std::exception_ptr error;

        sequence get_return_object() { return sequence{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
        // Frames of the sequences started every tick (a spark's, a block's fall) reuse memory.
        static void* operator new(std::size_t n) { return recycled_alloc(n); }
        static void operator delete(void* p, std::size_t n) noexcept { recycled_free(p, n); }
    };
    using handle_type = std::coroutine_handle<promise_type>;

    sequence() = default;
    explicit sequence(handle_type h) : h_(h) {}
    sequence(sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    sequence& operator=(sequence&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    sequence(const sequence&) = delete;
    sequence& operator=(const sequence&) = delete;
    ~sequence() { reset(); }

    bool valid() const { return bool(h_); }
    bool done() const { return !h_ || h_.done(); }
    handle_type raw() const { return h_; }
    void reset() {
        if (h_) h_.destroy();
        h_ = {};
    }

private:
    handle_type h_{};
};

struct next_frame_awaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(sequence::handle_type h) const noexcept { h.promise().wait = sequence::wait_kind::next_frame; }
    void await_resume() const noexcept {}
};

struct seconds_awaiter {
    double duration;
    bool await_ready() const noexcept { return false; }
    void await_suspend(sequence::handle_type h) const noexcept {
        h.promise().wait = sequence::wait_kind::seconds;
        h.promise().wait_seconds = duration;
    }
    void await_resume() const noexcept {}
};

/// Resumes on the next tick (also while paused).
inline next_frame_awaiter next_frame() { return {}; }
/// Resumes once `t` seconds of scaled game time have passed (never while the time scale is 0).
inline seconds_awaiter seconds(double t) { return {t}; }

}  // namespace engine
