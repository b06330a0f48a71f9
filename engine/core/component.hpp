#pragma once
// Components: behaviour attached to scene objects, called by the scene at fixed moments.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/recycle.hpp"

namespace engine {

class scene;
class scene_object;
class collider;
struct collision;
class sequence;

/// Base of every component. Hooks run on the main thread; an exception thrown from a hook is
/// caught by the scene, logged with the object's name, and the tick goes on.
class component : public recycled {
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
    void start_sequence(sequence seq, std::string_view name = {});
    /// Stops every sequence of this component started under `name`.
    void stop_sequence(std::string_view name);
    void stop_all_sequences();
    bool is_sequence_running(std::string_view name) const;

    /// Calls the method exposed as `method` after `first_delay` s, then every `rate` s (scaled).
    void invoke_repeating(std::string_view method, double first_delay, double rate);
    /// Calls the method exposed as `method` once after `delay` s.
    void invoke(std::string_view method, double delay);
    void cancel_invoke(std::string_view method);
    void cancel_all_invokes();
    bool is_invoking(std::string_view method) const;

    /// Methods callable by name (repeating timers, host messages, editor bindings).
    void expose(std::string_view name, std::function<void()> fn);
    void expose(std::string_view name, std::function<void(const std::string&)> fn);
    /// Calls an exposed method; false if this component has none of that name.
    bool call_method(std::string_view name, const std::string* arg = nullptr);
    bool has_method(std::string_view name) const;
    /// Exposes a method that the host activity may also call (its callbacks); the host reaches
    /// no other exposed method.
    void expose_to_host(std::string name, std::function<void()> fn);
    void expose_to_host(std::string name, std::function<void(const std::string&)> fn);
    bool has_host_method(std::string_view name) const;

    /// The class has a contact hook of its own (the others are not handed contacts).
    bool hears_contacts() const { return hears_contacts_; }

    handle<component> self() const { return {const_cast<component*>(this), life_}; }
    template <class T>
    handle<T> self_as() const {
        return {static_cast<T*>(const_cast<component*>(this)), life_};
    }

protected:
    void watch_transform(bool on) { watch_transform_ = on; }

private:
    friend class scene;
    friend class scene_object;
    scene_object* object_ = nullptr;
    std::shared_ptr<lifetime> life_ = std::allocate_shared<lifetime>(recycling_allocator<lifetime>{});
    /// Looked up by name without making a string of it (timers call methods every few ticks).
    struct name_hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view n) const { return std::hash<std::string_view>{}(n); }
    };
    // A method takes no argument (`plain`) or one string (`with_arg`). The table's memory is
    // recycled: coins and props expose their methods each time one is made.
    struct method_fn {
        std::function<void()> plain;
        std::function<void(const std::string&)> with_arg;
        bool takes_arg = false;
    };
    using method_name = std::basic_string<char, std::char_traits<char>, recycling_allocator<char>>;
    using method_table = std::unordered_map<method_name, method_fn, name_hash, std::equal_to<>,
                                            recycling_allocator<std::pair<const method_name, method_fn>>>;
    method_table methods_;
    std::vector<std::string> host_methods_;  // the names of methods_ the host may call
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enable_called_ = false;  // on_enable delivered and not yet balanced by on_disable
    bool watch_transform_ = false;
    bool destroyed_ = false;
    bool has_update_ = true;  // the class has an update of its own (set by add_component)
    bool hears_contacts_ = true;  // the class has a contact hook of its own (likewise)
    std::size_t registry_index_ = 0;  // place in the scene's list of components to update
    std::uint64_t serial_ = 0;  // creation order in the scene: starts run in this order
    int live_sequences_ = 0;  // sequences of this component running and not stopped
    int live_timers_ = 0;  // timers of this component not cancelled
    int type_id_ = -1;  // the concrete class, numbered by add_component (-1: not known)

    template <class T>
    friend T* component_cast(component* c);
};

namespace detail {
/// A new number for a concrete component class.
int new_component_type();
template <class T>
int component_type() {
    static const int id = new_component_type();
    return id;
}
/// For the target class T: whether each concrete class (by its number) is a T, once it has been
/// asked (0: not asked yet, 1: it is, 2: it is not).
template <class T>
std::vector<unsigned char>& cast_answers() {
    static std::vector<unsigned char> answers;
    return answers;
}
}  // namespace detail

/// `dynamic_cast<T*>(c)` for components, with the answer for each concrete class remembered:
/// component look-ups run every tick, and a type check walking the class tree (comparing the
/// type names on the way) is the costly part of them. The scene is single-threaded.
template <class T>
T* component_cast(component* c) {
    using target = std::remove_const_t<T>;
    if constexpr (std::is_same_v<target, component>) {
        return c;
    } else if constexpr (!std::is_base_of_v<component, target>) {
        return dynamic_cast<T*>(c);  // an interface beside the component class
    } else {
        if (!c) return nullptr;
        if (c->type_id_ < 0) return dynamic_cast<T*>(c);
        auto& answers = detail::cast_answers<target>();
        const auto id = std::size_t(c->type_id_);
        if (id >= answers.size()) answers.resize(id + 1, 0);
        unsigned char& a = answers[id];
        if (a == 0) a = dynamic_cast<T*>(c) ? 1 : 2;
        return a == 1 ? static_cast<T*>(c) : nullptr;
    }
}
template <class T>
const T* component_cast(const component* c) {
    return component_cast<const T>(const_cast<component*>(c));
}

template <class T>
handle<T> handle_of(T* c) {
    return c ? c->template self_as<T>() : handle<T>{};
}

}  // namespace engine
