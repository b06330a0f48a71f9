/*
 * Runs a scene's physics on a Box2D world and keeps scene objects and Box2D bodies in agreement. A
 * tick calls step, which advances the world, copies poses of awake moving bodies to their objects
 * and records touching pairs; deliver_contacts then turns those records into component callbacks.
 * rigid_body and collider keep their own settings, so bodies and fixtures can be destroyed and
 * built again from them. A collider joins the nearest usable rigid_body on its object or its
 * parents, or else gets a static body of its own. Box2D's user data points back at the components,
 * so a fixture or body must go before its component does.
 */
#include "engine/physics/world.hpp"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_set>

#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/scratch.hpp"

namespace engine {

namespace {
// Engine angles are in degrees and Box2D's in radians: 90 degrees times this is about 1.571.
constexpr float rad_per_deg = 3.14159265358979323846f / 180.f;

collider* collider_of(b2Fixture* f) { return reinterpret_cast<collider*>(f->GetUserData().pointer); }
b2Vec2 to_b2(vec2 v) { return {v.x, v.y}; }
vec2 from_b2(b2Vec2 v) { return {v.x, v.y}; }

// A touching pair by collider serials, smaller first, so fixtures 7 and 3 give {3, 7} whichever
// Box2D lists as A.
struct pair_key {
    std::uint64_t a, b;
    bool operator==(const pair_key&) const = default;
    bool operator<(const pair_key& o) const { return a != o.a ? a < o.a : b < o.b; }
};
}  // namespace

struct physics_world::impl : b2ContactFilter {
    scene& owner;
    b2World world{b2Vec2(0, -9.81f)};
    // One row per layer, one bit per other layer. The setters keep it symmetric: bit 5 of row 2
    // equals bit 2 of row 5, so ShouldCollide need read only one of them.
    std::array<std::uint32_t, 32> matrix{};
    // Given to a collider each time its fixture is built and not reused, so a rebuilt collider
    // forms new pairs.
    std::uint64_t next_serial = 1;

    // Colliders are held by handle because one may be destroyed between the step and its delivery.
    struct event {
        bool trigger;
        bool began;
        handle<collider> a, b;
        vec2 normal;  // from a towards b
        vec2 point;
    };
    std::vector<event> events;  // of the last step
    std::vector<event> delivering;  // being handed out (delivery may start no new step)
    // Pairs touching after the last step, sorted; kept as vectors so a steady step allocates nothing.
    std::vector<pair_key> touching, touching_next;

    explicit impl(scene& s) : owner(s) {
        matrix.fill(all_layers);
        world.SetContactFilter(this);
        world.SetAutoClearForces(true);
    }

    // Replaces Box2D's own category and mask bits with the layer matrix. Layers must lie in 0..31
    // for the index and the shift to hold.
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        const collider* a = collider_of(fa);
        const collider* b = collider_of(fb);
        if (!a || !b) return false;
        const int la = a->object().layer();
        const int lb = b->object().layer();
        return (matrix[std::size_t(la)] >> lb) & 1u;
    }

    // Turns the world's contacts into events by comparing them with the pairs of the step before:
    // a pair already in touching gives a stay, a new one an enter. Pairs that parted simply drop
    // out, with no event.
    void collect() {
        events.clear();
        touching_next.clear();
        for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) {
            // Box2D also lists pairs whose bounding boxes overlap while their shapes do not meet.
            if (!c->IsTouching() || !c->IsEnabled()) continue;
            b2Fixture* fa = c->GetFixtureA();
            b2Fixture* fb = c->GetFixtureB();
            collider* a = collider_of(fa);
            collider* b = collider_of(fb);
            if (!a || !b) continue;
            pair_key key{std::min(a->serial(), b->serial()), std::max(a->serial(), b->serial())};
            touching_next.push_back(key);
            event e;
            e.trigger = fa->IsSensor() || fb->IsSensor();
            e.began = !std::binary_search(touching.begin(), touching.end(), key);
            e.a = handle_of(a);
            e.b = handle_of(b);
            e.normal = {};
            e.point = {};
            // Box2D computes no manifold for sensors, so trigger events keep a zero normal and
            // point.
            if (!e.trigger) {
                b2WorldManifold wm;
                c->GetWorldManifold(&wm);
                e.normal = from_b2(wm.normal);
                if (c->GetManifold()->pointCount > 0) e.point = from_b2(wm.points[0]);
            }
            events.push_back(e);
        }
        // The binary search of the next step needs this order. The swap comes after the loop,
        // which still reads the old pairs, and keeps both buffers' capacity.
        std::sort(touching_next.begin(), touching_next.end());
        touching.swap(touching_next);
    }

    void restart();
};

// Replaces the Box2D world with a fresh one holding the same bodies and colliders, created in a
// repeatable order. Velocities, sleep and touching pairs are carried over, so lasting contacts do
// not start again as enters. It must not run while the world is stepping.
void physics_world::impl::restart() {
    struct body_state {
        rigid_body* rb;
        b2Vec2 velocity;
        float spin;
        bool awake;
    };
    // Bodies in the order they were made (Box2D lists the newest first), colliders by serial.
    std::vector<body_state> bodies;
    std::vector<collider*> cols;
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
        if (auto* rb = reinterpret_cast<rigid_body*>(b->GetUserData().pointer))
            bodies.push_back({rb, b->GetLinearVelocity(), b->GetAngularVelocity(), b->IsAwake()});
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
            if (collider* c = collider_of(f)) cols.push_back(c);
    }
    std::reverse(bodies.begin(), bodies.end());
    std::sort(cols.begin(), cols.end(), [](const collider* a, const collider* b) { return a->serial() < b->serial(); });
    // The pairs touching now, by collider, to be told by their new serials.
    std::vector<std::pair<collider*, collider*>> pairs;
    // Serials change in the rebuild below, so each pair is first resolved to its colliders by
    // searching the list sorted above.
    for (const pair_key& k : touching) {
        auto find = [&](std::uint64_t serial) {
            auto it = std::lower_bound(cols.begin(), cols.end(), serial,
                                       [](const collider* c, std::uint64_t v) { return c->serial() < v; });
            return it != cols.end() && (*it)->serial() == serial ? *it : nullptr;
        };
        collider* a = find(k.a);
        collider* b = find(k.b);
        if (a && b) pairs.emplace_back(a, b);
    }

    const b2Vec2 g = world.GetGravity();
    // Destroying the world frees its bodies and fixtures. The components must forget them first,
    // or rebuild would try to destroy freed fixtures.
    for (body_state& s : bodies) s.rb->body_ = nullptr;
    for (collider* c : cols) {
        c->fixture_ = nullptr;
        c->static_body_ = nullptr;
        c->owner_body_.reset();
    }
    // Rebuilt in the same storage, so the world's address stays the same. Gravity was read
    // beforehand; the filter and force clearing must be set again.
    std::destroy_at(&world);
    std::construct_at(&world, g);
    world.SetContactFilter(this);
    world.SetAutoClearForces(true);

    // Bodies come before colliders, because a collider looks for an existing body when it is
    // rebuilt.
    for (body_state& s : bodies) {
        s.rb->pending_velocity_ = from_b2(s.velocity);
        s.rb->make_body();
    }
    for (collider* c : cols) c->rebuild();
    // Adding fixtures wakes bodies and resets their mass, so this runs after the colliders. Sleep
    // is restored last, since setting a velocity other than zero wakes the body.
    for (body_state& s : bodies) {
        b2Body* b = static_cast<b2Body*>(s.rb->native());
        s.rb->apply_mass();
        b->SetLinearVelocity(s.velocity);
        b->SetAngularVelocity(s.spin);
        b->SetAwake(s.awake);
    }
    touching.clear();
    for (auto [a, b] : pairs)
        touching.push_back({std::min(a->serial(), b->serial()), std::max(a->serial(), b->serial())});
    std::sort(touching.begin(), touching.end());
}

physics_world::physics_world(scene& s) : impl_(std::make_unique<impl>(s)) {}
physics_world::~physics_world() = default;

// Advances the world with 8 velocity and 3 position iterations. No component callback runs in
// here; contacts are only recorded, to be handed out by deliver_contacts.
void physics_world::step(float dt) {
    auto& w = impl_->world;
    // The contacts handed out are those Box2D's step found and solved: touching as the step
    // began (the positions it moved from). A second pass over them after the step would find
    // them again at the new positions, at about a tenth of the tick's cost.
    w.Step(dt, 8, 3);
    for (b2Body* b = w.GetBodyList(); b; b = b->GetNext()) {
        if (b->GetType() == b2_staticBody || !b->IsAwake()) continue;
        if (auto* rb = reinterpret_cast<rigid_body*>(b->GetUserData().pointer)) rb->sync_from_body();
    }
    impl_->collect();
}

void physics_world::deliver_contacts() {
    // An object destroyed during delivery still exists to the end of the tick: the rest of this
    // step's contacts reach it (an explosion that ends itself on the character still breaks the
    // blocks it touched in the same step). A disabled collider or object hears nothing more.
    auto deliverable = [](collider* c) { return c && c->is_active_and_enabled(); };
    auto& s = impl_->owner;
    // Delivery may add or remove colliders: hand out this step's events from a buffer of their own.
    impl_->delivering.swap(impl_->events);
    for (const auto& e : impl_->delivering) {
        // Each contact is told twice, once to each object with the other as its partner. The
        // stored normal runs from a to b and is flipped for a, so both sides get one pointing at
        // themselves: a box resting on a floor receives (0, 1) and the floor (0, -1).
        for (int side = 0; side < 2; ++side) {
            collider* self = side == 0 ? e.a.get() : e.b.get();
            collider* other = side == 0 ? e.b.get() : e.a.get();
            if (!deliverable(self) || !deliverable(other)) continue;
            scene_object& obj = self->object();
            collision c;
            if (!e.trigger) {
                c.self = self;
                c.other = other;
                c.normal = side == 0 ? -e.normal : e.normal;
                c.point = e.point;
                rigid_body* mine = self->attached_body();
                rigid_body* theirs = other->attached_body();
                // Uses the velocities at delivery, after the solver has acted; a collider without
                // a body counts as still. With 3 against -1 along x the result is 4.
                c.relative_velocity = (mine ? mine->velocity() : vec2{}) - (theirs ? theirs->velocity() : vec2{});
            }
            // Every component of the object hears this contact, also when one of them destroys
            // or disables something on the way.
            for (std::size_t i = 0; i < obj.component_count(); ++i) {
                if (!e.a.get() || !e.b.get()) break;  // a collider removed outright
                component& target = obj.component_at(i);
                if (!target.hears_contacts() || !target.is_active_and_enabled()) continue;
                if (e.trigger) {
                    s.guarded(target, e.began ? "on_trigger_enter" : "on_trigger_stay", [&] {
                        if (e.began) target.on_trigger_enter(*other);
                        else target.on_trigger_stay(*other);
                    });
                } else {
                    s.guarded(target, e.began ? "on_collision_enter" : "on_collision_stay", [&] {
                        if (e.began) target.on_collision_enter(c);
                        else target.on_collision_stay(c);
                    });
                }
            }
        }
    }
}

vec2 physics_world::gravity() const { return from_b2(impl_->world.GetGravity()); }
void physics_world::set_gravity(vec2 g) { impl_->world.SetGravity(to_b2(g)); }

void physics_world::set_layers_collide(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    // Writes one direction; it is called for both orders to keep the matrix symmetric.
    auto set = [&](int x, int y) {
        if (collide) impl_->matrix[std::size_t(x)] |= (1u << y);
        else impl_->matrix[std::size_t(x)] &= ~(1u << y);
    };
    set(a, b);
    set(b, a);
    // Box2D remembers which contacts it has let through. Refiltering makes it ask ShouldCollide
    // again for pairs that already exist.
    for (b2Body* body = impl_->world.GetBodyList(); body; body = body->GetNext())
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
}

bool physics_world::layers_collide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (impl_->matrix[std::size_t(a)] >> b) & 1u;
}

void physics_world::set_matrix(const std::vector<std::pair<int, int>>& pairs) {
    // Starts from no collisions at all, so a pair of layers left out of the list passes through,
    // unlike the initial matrix where all layers collide.
    impl_->matrix.fill(0);
    for (auto [a, b] : pairs) {
        if (a < 0 || a > 31 || b < 0 || b > 31) continue;
        impl_->matrix[std::size_t(a)] |= 1u << b;
        impl_->matrix[std::size_t(b)] |= 1u << a;
    }
    for (b2Body* body = impl_->world.GetBodyList(); body; body = body->GetNext())
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
}

namespace {
// Bit n of the mask stands for layer n: a mask of 5 accepts layers 0 and 2. Fixtures without a
// collider and disabled colliders are left out.
bool in_mask(const collider* c, layer_mask mask) {
    return c && ((mask >> c->object().layer()) & 1u) && c->is_active_and_enabled();
}

struct closest_ray : b2RayCastCallback {
    layer_mask mask;
    b2Fixture* best = nullptr;
    b2Vec2 point{}, normal{};
    float fraction = 1;
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float frac) override {
        if (!in_mask(collider_of(f), mask)) return -1;  // ignore and go on
        // Box2D reports fixtures in no set order, so the nearest is kept. Testing best as well
        // accepts a hit at the very end of the ray, where frac is 1 and not below the initial
        // fraction.
        if (frac < fraction || !best) {
            best = f;
            point = p;
            normal = n;
            fraction = frac;
        }
        return frac;  // clip to the closest so far
    }
};

/// The colliders containing a point: every one into `all`, or only the first when `all` is null.
struct point_query : b2QueryCallback {
    layer_mask mask;
    b2Vec2 p;
    std::vector<b2Fixture*>* all = nullptr;
    b2Fixture* first = nullptr;
    bool ReportFixture(b2Fixture* f) override {
        // The tree reports fixtures by bounding box; TestPoint then checks the true shape.
        // Returning true goes on with the query.
        if (!in_mask(collider_of(f), mask) || !f->TestPoint(p)) return true;
        if (!first) first = f;
        if (all) all->push_back(f);
        return all != nullptr;
    }
};

// Looks for one collider whose bounding box overlaps the area. Since boxes are compared, a circle
// or a turned box can count when only a corner of its bounds reaches in.
struct box_query : b2QueryCallback {
    layer_mask mask;
    b2AABB box;
    bool any = false;
    bool ReportFixture(b2Fixture* f) override {
        // The tree holds enlarged boxes: compare the fixture's own.
        any = b2TestOverlap(f->GetAABB(0), box) && in_mask(collider_of(f), mask);
        return !any;
    }
};

// A tree query takes a box, so the point becomes one 0.002 wide; the exact test follows in
// point_query.
b2AABB tiny_box(b2Vec2 p) {
    b2AABB box;
    box.lowerBound = p - b2Vec2(0.001f, 0.001f);
    box.upperBound = p + b2Vec2(0.001f, 0.001f);
    return box;
}
}  // namespace

// Finds the nearest collider along a ray, with distance in world units whatever the length of
// direction. From (1, 1) along (0, 2) for 5 the ray ends at (1, 6), and a hit at fraction 0.4 is
// reported at distance 2. Bad input gives an empty hit.
ray_hit physics_world::raycast(vec2 origin, vec2 direction, float distance, layer_mask mask) const {
    // Layers in ray_hidden_ are left out even when the caller's mask names them.
    mask &= ~ray_hidden_;
    ray_hit hit;
    const float len = direction.length();
    // Written as negated comparisons so that NaN, for which each comparison is false, is refused
    // too.
    if (!(len > 0) || !std::isfinite(len) || !(distance >= 0) || !std::isfinite(distance)) return hit;
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y)) return hit;  // Box2D asserts on these
    // A collider containing the origin is the first hit, at distance 0.
    point_query q;
    q.mask = mask;
    q.p = to_b2(origin);
    impl_->world.QueryAABB(&q, tiny_box(q.p));
    // With all left null the query stops at its first match; among several colliders over the
    // origin, tree order decides. The normal stays zero, as no surface was crossed.
    if (q.first) {
        hit.col = collider_of(q.first);
        hit.point = origin;
        hit.distance = 0;
        return hit;
    }
    // A ray of length 0 still gets the containment test above, so it works as a point probe.
    if (distance <= 0) return hit;
    const vec2 dir = direction * (1.f / len);
    const vec2 end = origin + dir * distance;
    if ((end - origin).length() <= 1e-6f) return hit;  // Box2D aborts on rays of no length
    closest_ray r;
    r.mask = mask;
    impl_->world.RayCast(&r, to_b2(origin), to_b2(end));
    if (r.best) {
        hit.col = collider_of(r.best);
        hit.point = from_b2(r.point);
        hit.normal = from_b2(r.normal);
        hit.distance = r.fraction * distance;
    }
    return hit;
}

std::vector<collider*> physics_world::overlap_point(vec2 p, layer_mask mask) const {
    mask &= ~ray_hidden_;
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return {};
    point_query q;
    q.mask = mask;
    q.p = to_b2(p);
    std::vector<b2Fixture*> found;
    q.all = &found;
    impl_->world.QueryAABB(&q, tiny_box(q.p));
    std::vector<collider*> out;
    for (auto* f : found) out.push_back(collider_of(f));
    return out;
}

bool physics_world::any_in_box(vec2 lo, vec2 hi, layer_mask mask) const {
    mask &= ~ray_hidden_;
    // An infinity or NaN in one of the four values makes their sum non-finite, so one test covers
    // them all.
    if (!(lo.x <= hi.x) || !(lo.y <= hi.y) || !std::isfinite(lo.x + lo.y + hi.x + hi.y)) return false;
    box_query q;
    q.mask = mask;
    q.box.lowerBound = to_b2(lo);
    q.box.upperBound = to_b2(hi);
    impl_->world.QueryAABB(&q, q.box);
    return q.any;
}

void physics_world::restart() { impl_->restart(); }

void* physics_world::native_world() const { return &impl_->world; }

int physics_world::body_count() const { return impl_->world.GetBodyCount(); }

int physics_world::fixture_count() const {
    int n = 0;
    for (const b2Body* b = impl_->world.GetBodyList(); b; b = b->GetNext())
        for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) ++n;
    return n;
}

std::size_t physics_world::touching_pairs() const { return impl_->touching.size(); }

// Makes Box2D ask the filter again about this object's fixtures, as it must after a layer change.
// Child objects are not visited.
void physics_world::refilter(scene_object& obj) {
    for (std::size_t i = 0; i < obj.component_count(); ++i)
        if (auto* c = component_cast<collider>(&obj.component_at(i)))
            if (c->native()) static_cast<b2Fixture*>(c->native())->Refilter();
}

// ---------------------------------------------------------------------------------------------
// rigid_body

namespace {
b2World& world_of(const component& c) { return c.owner_scene().physics().internals().world; }
b2Body* as_body(void* p) { return static_cast<b2Body*>(p); }
b2Fixture* as_fixture(void* p) { return static_cast<b2Fixture*>(p); }

b2BodyType to_b2(body_type t) {
    switch (t) {
        case body_type::dynamic: return b2_dynamicBody;
        case body_type::kinematic: return b2_kinematicBody;
        case body_type::fixed: return b2_staticBody;
    }
    return b2_dynamicBody;
}

// Each rebuilt collider searches for its body again, so those below obj move onto a new body or
// leave one that has gone. The list is gathered before the first rebuild.
void rebuild_colliders_under(scene_object& obj) {
    thread_local scratch_pool<collider*> lists;
    scratch_pool<collider*>::lease cols(lists);
    obj.get_components_in_children<collider>(*cols, false);
    for (auto* c : *cols)
        if (c->is_active_and_enabled()) c->rebuild();
}
}  // namespace

rigid_body::rigid_body() { watch_transform(true); }

// The scene disables components before destroying them, so the body is gone already.
rigid_body::~rigid_body() = default;

// The order matters: colliders can attach only once the body exists, and the mass is set after
// their fixtures are in place.
void rigid_body::on_enable() {
    if (body_) return;
    make_body();
    rebuild_colliders_under(object());
    apply_mass();
}

// Creates the body from the object's pose and the stored settings, without fixtures or final mass;
// callers add those afterwards.
void rigid_body::make_body() {
    b2BodyDef def;
    def.type = to_b2(type_);
    const vec3 p = object().position();
    def.position.Set(p.x, p.y);
    def.angle = object().rotation().to_euler().z * rad_per_deg;
    def.gravityScale = gravity_scale_;
    def.fixedRotation = fixed_rotation_;
    def.linearDamping = linear_drag_;
    def.allowSleep = sleeping_allowed_;
    def.bullet = bullet_;
    def.linearVelocity = to_b2(pending_velocity_);
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
    body_ = world_of(*this).CreateBody(&def);
}

void rigid_body::on_disable() {
    if (!body_) return;
    b2Body* b = as_body(body_);
    // Saved so that velocity() still answers while disabled and make_body can start the next body
    // with it.
    pending_velocity_ = from_b2(b->GetLinearVelocity());
    // Fixtures go with the body; let their colliders know.
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
        if (collider* c = collider_of(f)) c->fixture_ = nullptr;
    world_of(*this).DestroyBody(b);
    // Cleared before the colliders rebuild, or their search would find this body and attach to it.
    body_ = nullptr;
    // Colliders still in play fall back to being static.
    if (object().active_in_scene() && !object().destroy_pending()) rebuild_colliders_under(object());
}

// Moves the body to where the object was placed and keeps its velocity. Waking it lets gravity and
// contacts act at the new place.
void rigid_body::on_transform_changed() {
    if (!body_) return;
    b2Body* b = as_body(body_);
    const vec3 p = object().position();
    b->SetTransform({p.x, p.y}, object().rotation().to_euler().z * rad_per_deg);
    b->SetAwake(true);
}

void rigid_body::sync_from_body() {
    if (!body_) return;
    b2Body* b = as_body(body_);
    const vec3 old = object().position();
    const b2Vec2 p = b->GetPosition();
    quat rot = object().rotation();
    // Box2D knows only the turn about z, so the x and y angles are taken from the object and put
    // back, as is its depth. With fixed rotation the object's rotation is left untouched.
    if (!fixed_rotation_) {
        const vec3 e = rot.to_euler();
        rot = quat::euler(e.x, e.y, b->GetAngle() / rad_per_deg);
    }
    object().set_pose_silently({p.x, p.y, old.z}, rot);
}

// Makes the body weigh mass_ whatever its fixtures' area. They have density 1, so a centred 2 by 1
// box has mass 2 and inertia 0.833; for a mass_ of 6 both are tripled, giving inertia 2.5. Call it
// after each change that makes Box2D recompute mass.
void rigid_body::apply_mass() {
    if (!body_) return;
    b2Body* b = as_body(body_);
    if (b->GetType() != b2_dynamicBody) return;
    // Starts from the fixtures' own values, so repeated calls do not scale the inertia again and
    // again.
    b->ResetMassData();
    b2MassData md;
    b->GetMassData(&md);
    // Box2D turns a mass of zero or less into 1, so a tiny positive one is used instead.
    const float m = mass_ > 0 ? mass_ : 1e-3f;
    if (md.mass > 0) {
        md.I = md.I * (m / md.mass);
    } else {
        // With no mass from fixtures there is nothing to scale: the centre goes to the body's
        // origin and the inertia is a tenth of the mass.
        md.center.SetZero();
        md.I = m * 0.1f;
    }
    md.mass = m;
    b->SetMassData(&md);
}

void rigid_body::set_type(body_type t) {
    type_ = t;
    if (body_) {
        // SetType recomputes the mass from density, so the chosen mass has to be applied again.
        as_body(body_)->SetType(to_b2(t));
        apply_mass();
    }
}

void rigid_body::set_gravity_scale(float g) {
    gravity_scale_ = g;
    if (body_) as_body(body_)->SetGravityScale(g);
}

void rigid_body::set_mass(float m) {
    mass_ = m;
    apply_mass();
}

void rigid_body::set_fixed_rotation(bool on) {
    fixed_rotation_ = on;
    if (body_) {
        // Box2D resets the mass data here as well, hence the second call.
        as_body(body_)->SetFixedRotation(on);
        apply_mass();
    }
}

void rigid_body::set_linear_drag(float d) {
    linear_drag_ = d;
    if (body_) as_body(body_)->SetLinearDamping(d);
}

void rigid_body::set_sleeping_allowed(bool on) {
    sleeping_allowed_ = on;
    if (body_) as_body(body_)->SetSleepingAllowed(on);
}

void rigid_body::set_bullet(bool on) {
    bullet_ = on;
    if (body_) as_body(body_)->SetBullet(on);
}

vec2 rigid_body::velocity() const { return body_ ? from_b2(as_body(body_)->GetLinearVelocity()) : pending_velocity_; }

void rigid_body::set_velocity(vec2 v) {
    if (!body_) {
        pending_velocity_ = v;
        return;
    }
    as_body(body_)->SetLinearVelocity(to_b2(v));
    // A velocity of zero leaves a sleeping body asleep.
    if (v.x != 0 || v.y != 0) as_body(body_)->SetAwake(true);
}

float rigid_body::angular_velocity() const { return body_ ? as_body(body_)->GetAngularVelocity() / rad_per_deg : 0; }

void rigid_body::set_angular_velocity(float d) {
    if (body_) as_body(body_)->SetAngularVelocity(d * rad_per_deg);
}

void rigid_body::add_force(vec2 f) {
    if (body_) as_body(body_)->ApplyForceToCenter(to_b2(f), true);
}

// Changes the velocity at once: 6 on a mass of 2 adds 3. A force from add_force instead acts over
// the next step and is then cleared.
void rigid_body::add_impulse(vec2 j) {
    if (body_) as_body(body_)->ApplyLinearImpulseToCenter(to_b2(j), true);
}

bool rigid_body::is_awake() const { return body_ && as_body(body_)->IsAwake(); }

// ---------------------------------------------------------------------------------------------
// collider

collider::collider() { watch_transform(true); }
collider::~collider() = default;

void collider::on_enable() { rebuild(); }

void collider::on_disable() { destroy_fixture(); }

// Removes the fixture and, if there is one, the collider's own static body. It may be called when
// neither exists, as rebuild does.
void collider::destroy_fixture() {
    b2World& w = world_of(*this);
    rigid_body* owner = owner_body_.get();
    if (fixture_) {
        b2Fixture* f = as_fixture(fixture_);
        f->GetBody()->DestroyFixture(f);
        fixture_ = nullptr;
        // Removing a fixture makes Box2D recompute the body's mass from those left, so mass_ is
        // applied again.
        if (owner) owner->apply_mass();
    }
    if (static_body_) {
        w.DestroyBody(as_body(static_body_));
        static_body_ = nullptr;
    }
    owner_body_.reset();
}

// Builds the fixture anew from the present settings, scale and pose. The old one goes first, so an
// inactive collider ends up with none.
void collider::rebuild() {
    destroy_fixture();
    if (!is_active_and_enabled()) return;
    b2World& w = world_of(*this);

    rigid_body* rb = nullptr;
    for (scene_object* o = &object(); o && !rb; o = o->parent()) {
        auto* found = o->get_component<rigid_body>();
        // A body component that is enabled but has no Box2D body yet is passed over; its on_enable
        // rebuilds the colliders below it.
        if (found && found->is_active_and_enabled() && found->native()) rb = found;
    }
    b2Body* body = nullptr;
    vec2 centre{};
    float angle = 0;
    const vec3 scale = object().lossy_scale();
    const vec2 scaled_offset{offset_.x * scale.x, offset_.y * scale.y};
    if (rb) {
        body = as_body(rb->native());
        // This collider's pose relative to the body.
        const vec3 here = object().transform_point({offset_.x, offset_.y, 0});
        const vec3 base = rb->object().position();
        const quat inv = rb->object().rotation().inverse();
        // Turns the world offset into the body's frame. For a body at (10, 0) turned by 90 degrees
        // and a collider at (10, 2), the offset (0, 2) becomes (2, 0).
        const vec3 rel = inv.rotate(here - base);
        centre = {rel.x, rel.y};
        angle = (inv * object().rotation()).to_euler().z * rad_per_deg;
        owner_body_ = handle_of(rb);
    } else {
        b2BodyDef def;
        def.type = b2_staticBody;
        const vec3 p = object().position();
        def.position.Set(p.x, p.y);
        def.angle = object().rotation().to_euler().z * rad_per_deg;
        body = w.CreateBody(&def);
        static_body_ = body;
        // The static body already has the object's position and angle, so only the scaled offset
        // remains.
        centre = scaled_offset;
    }

    const shape_desc d = shape();
    b2PolygonShape box;
    b2CircleShape circle;
    b2FixtureDef fd;
    // Mirrored objects have negative scale, and Box2D needs shapes with some extent; hence the
    // absolute value and the lower limit.
    const float sx = std::max(std::abs(scale.x), 1e-4f);
    const float sy = std::max(std::abs(scale.y), 1e-4f);
    if (d.circle) {
        // A circle cannot be stretched, so the larger axis counts: radius 0.5 at scale (2, 3)
        // becomes 1.5.
        circle.m_radius = std::max(d.radius * std::max(sx, sy), 1e-3f);
        circle.m_p = to_b2(centre);
        fd.shape = &circle;
    } else {
        // SetAsBox takes half sizes: a width of 2 at scale 3 gives 3.
        const float hx = std::max(d.size.x * sx * 0.5f, 1e-3f);
        const float hy = std::max(d.size.y * sy * 0.5f, 1e-3f);
        box.SetAsBox(hx, hy, to_b2(centre), angle);
        fd.shape = &box;
    }
    fd.isSensor = trigger_;
    fd.friction = friction_;
    fd.restitution = bounciness_;
    // Any positive density would do for the mass, as apply_mass rescales the total; equal
    // densities make fixtures weigh in by area.
    fd.density = 1;
    fd.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
    // CreateFixture copies the shape, so the local box and circle may go out of scope.
    fixture_ = body->CreateFixture(&fd);
    // With a new serial the collider's pairs are unknown to collect, so contacts it still has are
    // reported as enters again.
    serial_ = owner_scene().physics().internals().next_serial++;
    // Box2D leaves the contact between a new fixture and a sleeping body untouched until that
    // body wakes: wake whatever lies under it, so a fresh area (an explosion) sees resting blocks.
    {
        struct waker : b2QueryCallback {
            bool ReportFixture(b2Fixture* f) override {
                f->GetBody()->SetAwake(true);
                return true;
            }
        } w_cb;
        b2AABB area;
        as_fixture(fixture_)->GetShape()->ComputeAABB(&area, body->GetTransform(), 0);
        w.QueryAABB(&w_cb, area);
    }
    // Remembered so that on_transform_changed can tell whether the fixture still fits the object.
    built_scale_ = scale;
    built_local_ = object().local_position();
    // Creating the fixture made Box2D recompute the body's mass from density.
    if (rb) rb->apply_mass();
    body->SetAwake(true);
}

// Chooses the cheapest answer to a move. A static collider of unchanged scale has its body
// shifted, keeping its fixture and serial; a changed scale, or a new place within a parent's body,
// needs a rebuild. Otherwise the body carries the fixture along.
void collider::on_transform_changed() {
    if (!fixture_) return;
    const vec3 scale = object().lossy_scale();
    if (static_body_ && scale == built_scale_) {
        b2Body* b = as_body(static_body_);
        const vec3 p = object().position();
        const float angle = object().rotation().to_euler().z * rad_per_deg;
        // Written back unchanged (a pick-up area following a coin at rest): nothing moves.
        if (b->GetPosition() == b2Vec2(p.x, p.y) && b->GetAngle() == angle) return;
        b->SetTransform({p.x, p.y}, angle);
        // Sleeping bodies touching a moved static collider must notice it.
        for (b2ContactEdge* e = b->GetContactList(); e; e = e->next) e->other->SetAwake(true);
        return;
    }
    rigid_body* rb = owner_body_.get();
    const bool moved_within_body = rb && &rb->object() != &object() && object().local_position() != built_local_;
    if (scale != built_scale_ || moved_within_body) rebuild();
}

void collider::set_trigger(bool on) {
    // Setting the same value again must not rebuild, since that would restart the contacts.
    if (trigger_ == on) return;
    trigger_ = on;
    if (fixture_) rebuild();  // a fresh fixture: its contacts begin anew
}

void collider::set_offset(vec2 o) {
    offset_ = o;
    if (fixture_) rebuild();
}

void collider::set_friction(float f) {
    friction_ = f;
    // Changed in place, so contacts carry on without a new enter. Box2D keeps the old friction in
    // contacts that already exist.
    if (fixture_) as_fixture(fixture_)->SetFriction(f);
}

void collider::set_bounciness(float b) {
    bounciness_ = b;
    if (fixture_) as_fixture(fixture_)->SetRestitution(b);
}

// Computed from the shape at the body's present pose, not taken from the tree's enlarged boxes.
// Without a fixture, min and max are left as they were.
bool collider::bounds(vec2& min, vec2& max) const {
    if (!fixture_) return false;
    b2Fixture* f = as_fixture(fixture_);
    b2AABB box;
    f->GetShape()->ComputeAABB(&box, f->GetBody()->GetTransform(), 0);
    min = from_b2(box.lowerBound);
    max = from_b2(box.upperBound);
    return true;
}

void box_collider::set_size(vec2 s) {
    size_ = s;
    // The size is part of the built shape, so a live fixture must be replaced; without one the new
    // size waits for the next enable.
    if (native()) rebuild();
}

void circle_collider::set_radius(float r) {
    radius_ = r;
    if (native()) rebuild();
}

}  // namespace engine
