#pragma once
// 2D physics over Box2D: bodies and colliders as components, a layer collision matrix,
// contacts delivered after each step, and ray casts that see triggers.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"

namespace engine {

class scene;
class scene_object;
class rigid_body;
class collider;

/// A solid contact as one of the two objects sees it; valid during the callback only.
struct collision {
    collider* self = nullptr;
    collider* other = nullptr;
    vec2 normal{};  // unit, pointing from the other collider towards this one
    vec2 point{};  // a contact point in world space
    vec2 relative_velocity{};  // this body's velocity minus the other's
};

/// The first collider met by a ray.
struct ray_hit {
    collider* col = nullptr;
    vec2 point{};
    vec2 normal{};
    float distance = 0;  // 0 when the origin lies inside the collider
    explicit operator bool() const { return col != nullptr; }
};

/// Layer masks: bit n stands for layer n.
using layer_mask = std::uint32_t;
constexpr layer_mask all_layers = 0xFFFFFFFFu;
constexpr int ignore_raycast_layer = 2;
constexpr layer_mask default_ray_mask = all_layers & ~(1u << ignore_raycast_layer);
constexpr layer_mask layer_bit(int layer) { return 1u << layer; }

class physics_world {
public:
    explicit physics_world(scene& s);
    ~physics_world();
    physics_world(const physics_world&) = delete;
    physics_world& operator=(const physics_world&) = delete;

    /// One step of `dt` seconds; contacts are collected, not yet delivered.
    void step(float dt);
    /// Delivers the contacts of the last step to both objects of each pair.
    void deliver_contacts();

    vec2 gravity() const;
    void set_gravity(vec2 g);

    /// Whether colliders on layers a and b touch (symmetric). All pairs touch by default.
    void set_layers_collide(int a, int b, bool collide);
    bool layers_collide(int a, int b) const;
    /// The object's layer changed: its colliders are filtered again.
    void refilter(scene_object& obj);
    /// Every layer pair off, then the listed pairs on.
    void set_matrix(const std::vector<std::pair<int, int>>& touching_pairs);

    /// Layers no ray, box test or point test ever finds (areas that only sense, such as a
    /// bomb's fuse zone), whatever mask a query gives. None by default.
    void set_ray_hidden_layers(layer_mask hidden) { ray_hidden_ = hidden; }
    layer_mask ray_hidden_layers() const { return ray_hidden_; }

    /// The first collider along the ray (triggers included; a collider containing the origin is
    /// reported at distance 0). Objects outside `mask` are ignored.
    ray_hit raycast(vec2 origin, vec2 direction, float distance, layer_mask mask = default_ray_mask) const;
    /// Every collider containing the point.
    std::vector<collider*> overlap_point(vec2 p, layer_mask mask = default_ray_mask) const;
    /// Whether any collider's bounding box overlaps the box from `lo` to `hi`: a cheap test
    /// before casting several short rays in one place, which can only hit inside their box.
    bool any_in_box(vec2 lo, vec2 hi, layer_mask mask = default_ray_mask) const;

    /// Builds Box2D's world anew from the bodies and colliders there are now, in the order they
    /// were made, keeping their poses, velocities, sleep and the pairs touching. Box2D's world
    /// carries its past in its broad phase (proxy numbers, tree shape, contact order), which
    /// steers how touching bodies resolve to the last bit; after this, what happens depends
    /// only on what is in the world, not on what was there before. Not during a step or a
    /// delivery of contacts.
    void restart();

    /// Bodies and fixtures currently in the Box2D world (for tests and benchmarks).
    int body_count() const;
    int fixture_count() const;
    /// Number of solid and trigger pairs touching after the last step.
    std::size_t touching_pairs() const;

    struct impl;
    impl& internals() { return *impl_; }
    void* native_world() const;  // b2World*, engine use only (the benchmarks' bare copy)

private:
    std::unique_ptr<impl> impl_;
    layer_mask ray_hidden_ = 0;
};

enum class body_type { dynamic, kinematic, fixed };

/// A rigid body for its object and the colliders in its subtree that have no body of their own.
class rigid_body : public component {
public:
    rigid_body();
    ~rigid_body() override;

    body_type type() const { return type_; }
    void set_type(body_type t);
    float gravity_scale() const { return gravity_scale_; }
    void set_gravity_scale(float g);
    /// kg; the same whatever the collider sizes (default 5/6).
    float mass() const { return mass_; }
    void set_mass(float m);
    bool fixed_rotation() const { return fixed_rotation_; }
    void set_fixed_rotation(bool on);
    float linear_drag() const { return linear_drag_; }
    void set_linear_drag(float d);
    /// A body that never sleeps reports its persisting contacts every step.
    void set_sleeping_allowed(bool on);
    /// Continuous collision for fast bodies.
    void set_bullet(bool on);

    vec2 velocity() const;
    void set_velocity(vec2 v);
    float angular_velocity() const;  // degrees per second
    void set_angular_velocity(float deg_per_s);
    /// A force applied over the next step (continuous mode): Δv = F·dt/m.
    void add_force(vec2 f);
    /// An instant change of momentum: Δv = J/m.
    void add_impulse(vec2 j);
    bool is_awake() const;

    void on_enable() override;
    void on_disable() override;
    void on_transform_changed() override;

    void* native() const { return body_; }  // b2Body*, engine use only
    void sync_from_body();  // engine use: pose of the body into the transform
    void apply_mass();  // engine use: after fixture changes

private:
    friend struct physics_world::impl;
    void make_body();
    void* body_ = nullptr;
    body_type type_ = body_type::dynamic;
    float gravity_scale_ = 1;
    float mass_ = 5.f / 6.f;
    bool fixed_rotation_ = false;
    float linear_drag_ = 0;
    bool sleeping_allowed_ = true;
    bool bullet_ = false;
    vec2 pending_velocity_{};
};

/// Base of the collider shapes. A collider belongs to the body on its own object or the
/// nearest ancestor; without one it is static. Sizes follow the object's scale.
class collider : public component {
public:
    collider();
    ~collider() override;

    bool is_trigger() const { return trigger_; }
    /// Switching starts the contacts afresh: every overlap begins again as the new kind.
    void set_trigger(bool on);
    vec2 offset() const { return offset_; }
    void set_offset(vec2 o);
    float friction() const { return friction_; }
    void set_friction(float f);
    float bounciness() const { return bounciness_; }
    void set_bounciness(float b);
    /// The body this collider moves with (nullptr when static or disabled).
    rigid_body* attached_body() const { return owner_body_.get(); }
    /// World-space bounds of the collider right now.
    bool bounds(vec2& min, vec2& max) const;

    void on_enable() override;
    void on_disable() override;
    void on_transform_changed() override;

    /// Rebuilds the fixture on the right body (engine use).
    void rebuild();
    void* native() const { return fixture_; }
    std::uint64_t serial() const { return serial_; }

    /// The shape before scaling: a box of `size` or a circle of `radius`.
    struct shape_desc {
        bool circle = false;
        vec2 size{1, 1};
        float radius = 0.5f;
    };
    virtual shape_desc shape() const = 0;

protected:
    friend struct physics_world::impl;
    friend class rigid_body;
    void destroy_fixture();

private:
    void* fixture_ = nullptr;
    void* static_body_ = nullptr;  // own static body when no rigid body is above
    handle<rigid_body> owner_body_;
    bool trigger_ = false;
    vec2 offset_{};
    float friction_ = 0.4f;
    float bounciness_ = 0;
    std::uint64_t serial_ = 0;
    vec3 built_scale_{};
    vec3 built_local_{};
};

class box_collider : public collider {
public:
    vec2 size() const { return size_; }
    void set_size(vec2 s);

    shape_desc shape() const override { return {false, size_, 0}; }

private:
    vec2 size_{1, 1};
};

class circle_collider : public collider {
public:
    float radius() const { return radius_; }
    void set_radius(float r);

    shape_desc shape() const override { return {true, {}, radius_}; }

private:
    float radius_ = 0.5f;
};

}  // namespace engine
