#pragma once
// Events of widgets (a button's click, a slider's new value) with two kinds of listener: the
// persistent ones the layout sets up when it builds the widget, and run-time ones that code adds
// and removes. Removing every listener removes the run-time ones only.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/recycle.hpp"
#include "engine/core/scene.hpp"

namespace engine {

template <class... Args>
class ui_event {
public:
    using listener = std::function<void(Args...)>;
    /// Names a run-time listener for remove_listener.
    using listener_id = std::uint32_t;

    /// A listener set up with the layout; it stays for the widget's life. Runs before run-time
    /// listeners, in the order added.
    void add_persistent_listener(listener fn) { persistent_.push_back(make(std::move(fn), 0)); }
    /// A run-time listener; runs after the persistent ones, in the order added. The id (never 0)
    /// removes it again.
    listener_id add_listener(listener fn) {
        runtime_.push_back(make(std::move(fn), ++last_id_));
        return last_id_;
    }
    /// Removes one run-time listener; false if no listener has that id. A listener removed while
    /// the event runs is not called later in that run.
    bool remove_listener(listener_id id) {
        for (auto& e : runtime_)
            if (e->id == id && !e->removed) {
                e->removed = true;
                compact();
                return true;
            }
        return false;
    }
    /// Removes every run-time listener; the persistent ones stay.
    void remove_all_listeners() {
        for (auto& e : runtime_) e->removed = true;
        compact();
    }

    /// Persistent listeners.
    std::size_t persistent_count() const { return persistent_.size(); }
    /// Run-time listeners still attached.
    std::size_t listener_count() const {
        std::size_t n = 0;
        for (auto& e : runtime_) n += e->removed ? 0 : 1;
        return n;
    }

    /// Calls every listener. Listeners added during the call first run on the next one. An
    /// exception leaves the call and skips the listeners after it.
    void invoke(Args... args) {
        run([&](const listener& fn) { fn(args...); });
    }
    /// As invoke, but an exception from one listener is logged with `owner`'s object name and
    /// the remaining listeners still run.
    void invoke_guarded(component& owner, const char* what, Args... args) {
        scene& s = owner.owner_scene();
        run([&](const listener& fn) { s.guarded(owner, what, [&] { fn(args...); }); });
    }

private:
    // Recycled memory: a match's buttons are made, and listened to, at each of its starts.
    struct entry {
        listener fn;
        listener_id id;
        bool removed = false;
        static void* operator new(std::size_t n) { return recycled_alloc(n); }
        static void operator delete(void* p, std::size_t n) noexcept { recycled_free(p, n); }
    };
    static std::unique_ptr<entry> make(listener fn, listener_id id) {
        return std::unique_ptr<entry>(new entry{std::move(fn), id});
    }

    template <class Call>
    void run(Call&& call) {
        struct depth_guard {
            ui_event& e;
            explicit depth_guard(ui_event& ev) : e(ev) { ++e.depth_; }
            ~depth_guard() {
                --e.depth_;
                e.compact();
            }
        } guard{*this};
        // Entries live behind pointers: a listener that adds another does not move the one running.
        const std::size_t np = persistent_.size(), nr = runtime_.size();
        for (std::size_t i = 0; i < np; ++i) call(persistent_[i]->fn);
        for (std::size_t i = 0; i < nr; ++i)
            if (!runtime_[i]->removed) call(runtime_[i]->fn);
    }
    void compact() {
        if (depth_ == 0) std::erase_if(runtime_, [](const std::unique_ptr<entry>& e) { return e->removed; });
    }

    recycled_vector<std::unique_ptr<entry>> persistent_;
    recycled_vector<std::unique_ptr<entry>> runtime_;
    listener_id last_id_ = 0;
    int depth_ = 0;
};

}  // namespace engine
