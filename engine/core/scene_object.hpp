#pragma once
// Scene objects: named, tagged, layered nodes of the scene tree with a transform and components.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"

namespace engine {

class scene;

class scene_object : public recycled {
public:
    scene_object(const scene_object&) = delete;
    scene_object& operator=(const scene_object&) = delete;
    ~scene_object();

    const std::string& name() const { return name_; }
    void set_name(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string t);
    bool compare_tag(std::string_view t) const { return tag_ == t; }
    /// Physics layer 0..31.
    int layer() const { return layer_; }
    void set_layer(int layer);

    bool active_self() const { return active_; }
    /// It and every ancestor are active.
    bool active_in_scene() const { return in_scene_; }
    /// Activation runs `awake` (first time) and `on_enable`; deactivation runs `on_disable`,
    /// stops the timed sequences of its components and takes its colliders out of physics.
    void set_active(bool on);

    scene& owner_scene() const { return *scene_; }
    scene_object* parent() const { return parent_; }
    std::size_t child_count() const { return children_.size(); }
    scene_object& child(std::size_t i) const { return *children_[i]; }
    /// The direct child of that name, or a path "a/b" of names; nullptr if none.
    scene_object* find_child(std::string_view path) const;
    /// Moves this object under `new_parent` (nullptr: the scene root), keeping its world pose
    /// when `keep_world` is true.
    void set_parent(scene_object* new_parent, bool keep_world = true);
    /// Creates an empty child (active, identity transform).
    scene_object& add_child(std::string name);

    // Transform. World values are derived through the parents.
    vec3 local_position() const { return local_position_; }
    void set_local_position(vec3 p);
    quat local_rotation() const { return local_rotation_; }
    void set_local_rotation(quat q);
    vec3 local_scale() const { return local_scale_; }
    void set_local_scale(vec3 s);
    vec3 position() const;
    void set_position(vec3 p);
    quat rotation() const;
    void set_rotation(quat q);
    /// The product of the scales down from the root.
    vec3 lossy_scale() const;
    /// A point given in this object's space, in world space.
    vec3 transform_point(vec3 local) const;
    /// Sets the transform without telling watchers (the physics sync of body poses).
    void set_pose_silently(vec3 world_position, quat world_rotation);

    /// Adds a component. While the object is being built from a template, its hooks wait for
    /// the end of the build; otherwise `awake` and `on_enable` run inside this call.
    template <class T, class... Args>
    T& add_component(Args&&... args) {
        static_assert(std::is_base_of_v<component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        c->type_id_ = detail::component_type<T>();
        // A class that keeps the base's empty update is left out of the per-tick walk.
        c->has_update_ = !std::is_same_v<decltype(&T::update), void (component::*)()>;
        // Likewise, contacts are handed only to classes with a contact hook of their own.
        c->hears_contacts_ = !std::is_same_v<decltype(&T::on_trigger_enter), void (component::*)(collider&)> ||
            !std::is_same_v<decltype(&T::on_trigger_stay), void (component::*)(collider&)> ||
            !std::is_same_v<decltype(&T::on_collision_enter), void (component::*)(const collision&)> ||
            !std::is_same_v<decltype(&T::on_collision_stay), void (component::*)(const collision&)>;
        T& ref = *c;
        // A component of the UI's own kinds may change what the UI lays out wherever it goes.
        attach(
            std::move(c), requires { T::shapes_ui; });
        return ref;
    }
    template <class T>
    T* get_component() const {
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = component_cast<T>(c.get())) return t;
        return nullptr;
    }
    /// This object first, then its descendants depth-first; inactive ones only if asked.
    template <class T>
    T* get_component_in_children(bool include_inactive = false) const {
        if (!include_inactive && !active_in_scene()) return nullptr;
        if (auto* t = get_component<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->get_component_in_children<T>(include_inactive)) return t;
        return nullptr;
    }
    template <class T>
    void get_components_in_children(std::vector<T*>& out, bool include_inactive = false) const {
        if (!include_inactive && !active_in_scene()) return;
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = component_cast<T>(c.get())) out.push_back(t);
        for (auto& ch : children_) ch->get_components_in_children<T>(out, include_inactive);
    }
    std::size_t component_count() const { return components_.size(); }
    component& component_at(std::size_t i) const { return *components_[i]; }

    /// Destroys the object at the end of this tick, or `delay` seconds of scaled time later.
    void destroy(double delay = 0);
    /// Destruction has been asked for (the object still exists until the end of the tick).
    bool destroy_pending() const { return destroy_pending_; }

    handle<scene_object> self() const { return {const_cast<scene_object*>(this), life_}; }

    /// The UI has walked this object: its changes (children, activity, components, their
    /// enabling, scale) may change the UI's layout, so they tell the scene (see ui_epoch).
    bool ui_seen() const { return ui_seen_; }
    void mark_ui_seen() { ui_seen_ = true; }

private:
    friend class scene;
    friend class component;
    scene_object(scene& s, std::string name);
    void attach(std::unique_ptr<component> c, bool shapes_ui);
    void ui_changed();
    void notify_transform_changed();
    void collect_subtree(std::vector<scene_object*>& out);
    /// Works `in_scene_` out again for this object and its descendants.
    void refresh_in_scene();

    scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_ = true;
    bool in_scene_ = true;  // active_ and every ancestor's: kept up to date as they change
    bool building_ = false;
    bool destroy_pending_ = false;
    bool ui_seen_ = false;
    scene_object* parent_ = nullptr;
    recycled_vector<std::unique_ptr<scene_object>> children_;
    recycled_vector<std::unique_ptr<component>> components_;
    vec3 local_position_{};
    quat local_rotation_{};
    vec3 local_scale_{1, 1, 1};
    std::shared_ptr<lifetime> life_ = std::allocate_shared<lifetime>(recycling_allocator<lifetime>{});
};

}  // namespace engine
