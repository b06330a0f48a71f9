#pragma once
// Components: behaviour attached to scene objects, called by the scene at fixed moments.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/handle.hpp"

namespace engine {

class scene;
class scene_object;
class collider;
struct collision;
class sequence;

/// Base of every component. Hooks run on the main thread; an exception thrown from a hook is
/// caught by the scene, logged with the object's name, and the tick goes on.
class component {
public:
    component() = default;
    virtual ~component();
    component(const component&) = delete;
    component& operator=(const component&) = delete;

    scene_object& object() const { return *object_; }
    scene& owner_scene() const;

    /// A disabled component gets no `update` and no contacts but still takes method calls.
    bool enabled() const { return enabled_; }
    void set_enabled(bool on);
    /// Enabled and its object active in the scene.
    bool is_active_and_enabled() const;

    /// Called once, when the object is first active in the scene (at creation for most).
    virtual void awake() {}
    /// Each time the component becomes active and enabled.
    virtual void on_enable() {}
    /// Once, before the first `update`, on the tick after the creating code finished.
    virtual void start() {}
    /// Every tick while active and enabled.
    virtual void update() {}
    virtual void on_disable() {}
    virtual void on_destroy() {}
    /// Contacts, delivered after each physics step to both objects of a pair.
    virtual void on_trigger_enter(collider& /*other*/) {}
    virtual void on_trigger_stay(collider& /*other*/) {}
    virtual void on_collision_enter(const collision& /*c*/) {}
    virtual void on_collision_stay(const collision& /*c*/) {}
    /// The transform of the object (or an ancestor) was written. Only called when
    /// `watch_transform(true)` was set.
    virtual void on_transform_changed() {}

    /// Game time this tick in seconds, already scaled (0 while paused).
    double frame_time() const;
    /// Scaled game time since the scene began, in seconds.
    double game_time() const;

    /// Starts a timed sequence owned by this component; its first step runs inside this call.
    void start_sequence(sequence seq, std::string name = {});
    /// Stops every sequence of this component started under `name`.
    void stop_sequence(std::string_view name);
    void stop_all_sequences();
    bool is_sequence_running(std::string_view name) const;

    /// Calls the method exposed as `method` after `first_delay` s, then every `rate` s (scaled).
    void invoke_repeating(std::string method, double first_delay, double rate);
    /// Calls the method exposed as `method` once after `delay` s.
    void invoke(std::string method, double delay);
    void cancel_invoke(std::string_view method);
    void cancel_all_invokes();
    bool is_invoking(std::string_view method) const;

    /// Methods callable by name (repeating timers, host messages, editor bindings).
    using method_fn = std::function<void(const std::string* arg)>;
    void expose(std::string name, std::function<void()> fn);
    void expose(std::string name, std::function<void(const std::string&)> fn);
    /// Calls an exposed method; false if this component has none of that name.
    bool call_method(std::string_view name, const std::string* arg = nullptr);
    bool has_method(std::string_view name) const;

    handle<component> self() const { return {const_cast<component*>(this), life_}; }
    template <class T>
    handle<T> self_as() const { return {static_cast<T*>(const_cast<component*>(this)), life_}; }

protected:
    void watch_transform(bool on) { watch_transform_ = on; }

private:
    friend class scene;
    friend class scene_object;
    scene_object* object_ = nullptr;
    std::shared_ptr<lifetime> life_ = std::make_shared<lifetime>();
    std::unordered_map<std::string, method_fn> methods_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enable_called_ = false;  // on_enable delivered and not yet balanced by on_disable
    bool watch_transform_ = false;
    bool destroyed_ = false;
    std::size_t registry_index_ = 0;
};

template <class T>
handle<T> handle_of(T* c) {
    return c ? c->template self_as<T>() : handle<T>{};
}

}  // namespace engine
