/*
 * Steps a plain Box2D world, filled either with a grid of boxes or with the bodies of a live
 * physics_world or another reference_world. The copying constructors fill the layer matrix and
 * then run copy_bodies. The impl is also its world's contact filter: it finds the layer number in
 * each fixture's user data and looks the pair up in the matrix. step steers the grid's mover, if
 * there is one, before it advances the world.
 */
#include "engine/physics/reference_world.hpp"

#include <box2d/box2d.h>

#include "engine/core/scene_object.hpp"
#include "engine/physics/world.hpp"

namespace engine {

struct reference_world::impl : b2ContactFilter {
    b2World world{b2Vec2(0, -9.81f)};
    // Owned by world and set by the grid constructor alone. In a copy it stays null, so step does
    // not steer the copied body.
    b2Body* mover = nullptr;
    float direction = 1;
    // Which layers touch, as the live world's matrix says; a copied fixture keeps its layer in
    // its user data. The grid's fixtures all sit on layer 0, which touches everything.
    std::array<std::uint32_t, 32> matrix{};

    // The world keeps this pointer as its filter, so an impl must stay at one address;
    // reference_world holds it through a unique_ptr.
    impl() {
        matrix.fill(0xFFFFFFFFu);
        world.SetContactFilter(this);
    }

    // Bit lb of row la decides: if matrix[2] is 0b1011, layer 2 touches layers 0, 1 and 3 but not
    // itself. Masking with 31 keeps the index and the shift within 32 rows and bits.
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        const auto la = fa->GetUserData().pointer & 31u;
        const auto lb = fb->GetUserData().pointer & 31u;
        return (matrix[la] >> lb) & 1u;
    }

    /// Every body of `from` into this world, fixtures and masses as they are.
    void copy_bodies(b2World& from, const physics_world* live) {
        world.SetGravity(from.GetGravity());
        for (b2Body* b = from.GetBodyList(); b; b = b->GetNext()) {
            b2BodyDef d;
            d.type = b->GetType();
            d.position = b->GetPosition();
            d.angle = b->GetAngle();
            d.linearVelocity = b->GetLinearVelocity();
            d.angularVelocity = b->GetAngularVelocity();
            d.linearDamping = b->GetLinearDamping();
            d.angularDamping = b->GetAngularDamping();
            d.allowSleep = b->IsSleepingAllowed();
            d.awake = b->IsAwake();
            d.fixedRotation = b->IsFixedRotation();
            d.bullet = b->IsBullet();
            d.enabled = b->IsEnabled();
            d.gravityScale = b->GetGravityScale();
            b2Body* copy = world.CreateBody(&d);
            for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
                b2FixtureDef fd;
                fd.shape = f->GetShape();  // CreateFixture clones it
                fd.friction = f->GetFriction();
                fd.restitution = f->GetRestitution();
                fd.restitutionThreshold = f->GetRestitutionThreshold();
                fd.density = f->GetDensity();
                fd.isSensor = f->IsSensor();
                fd.filter = f->GetFilterData();
                // A live fixture's user data points to its collider, so the layer is looked up
                // there. In a reference world the user data already is the layer.
                fd.userData.pointer = live ? layer_of(f) : f->GetUserData().pointer;
                copy->CreateFixture(&fd);
            }
            // CreateFixture recomputes the mass from the densities, but the source may carry a
            // mass set by hand, as rigid_body::apply_mass does. The source's values therefore go
            // in after the last fixture.
            if (d.type == b2_dynamicBody) {
                b2MassData md;
                b->GetMassData(&md);
                copy->SetMassData(&md);
            }
            copy->SetAwake(d.awake);
        }
    }

    static std::uintptr_t layer_of(b2Fixture* f) {
        const auto* c = reinterpret_cast<const collider*>(f->GetUserData().pointer);
        return c ? std::uintptr_t(c->object().layer()) : 0;
    }
};

reference_world::reference_world(int columns, int rows) : impl_(std::make_unique<impl>()) {
    b2World& world = impl_->world;
    // A b2BodyDef is static unless told otherwise. With its centre at -0.5 and a half height of
    // 0.5, the floor's top lies at y = 0.
    b2BodyDef fd;
    fd.position.Set(0, -0.5f);
    b2PolygonShape floor_shape;
    floor_shape.SetAsBox(15, 0.5f);
    world.CreateBody(&fd)->CreateFixture(&floor_shape, 0);
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r) {
            b2BodyDef d;
            d.type = b2_dynamicBody;
            // The boxes are 1 wide, so neighbouring columns have a gap of 0.07. Column 2, row 3
            // sits at x = 2 * 1.07 - 5 = -2.86 and y = 3.5, exactly on the box at 2.5.
            d.position.Set(float(c) * 1.07f - 5.f, 0.5f + float(r));
            world.CreateBody(&d)->CreateFixture(&box, 1);
        }
    b2BodyDef md;
    md.type = b2_dynamicBody;
    // Its lower edge is at rows + 2 - 0.55, which is 1.45 above the top of the stacks, so it
    // passes over them without contact.
    md.position.Set(-8, float(rows) + 2);
    md.gravityScale = 0;
    md.allowSleep = false;
    impl_->mover = world.CreateBody(&md);
    b2PolygonShape ms;
    ms.SetAsBox(0.3f, 0.55f);
    impl_->mover->CreateFixture(&ms, 1);
    // This is 20 simulated seconds. The mover has no velocity yet and no gravity, so it waits at x
    // = -8.
    for (int i = 0; i < 1200; ++i) world.Step(1.f / 60, 8, 3);
}

reference_world::reference_world(physics_world& live) : impl_(std::make_unique<impl>()) {
    // The matrix starts with all bits set, so only the pairs that do not collide need clearing.
    // Going through both orders of a pair clears both of its rows.
    for (int a = 0; a < 32; ++a)
        for (int b = 0; b < 32; ++b)
            if (!live.layers_collide(a, b)) impl_->matrix[std::size_t(a)] &= ~(1u << b);
    impl_->copy_bodies(*static_cast<b2World*>(live.native_world()), &live);
}

reference_world::reference_world(const reference_world& other) : impl_(std::make_unique<impl>()) {
    impl_->matrix = other.impl_->matrix;
    impl_->copy_bodies(other.impl_->world, nullptr);
}

reference_world::~reference_world() = default;

void reference_world::step() {
    // It turns once past 8 or -8 and keeps its direction in between. At 4 units a second, a
    // crossing of 16 units takes about 4 s, or 240 steps. Setting the velocity before each step
    // undoes any slowing by a collision.
    if (b2Body* m = impl_->mover) {
        if (m->GetPosition().x > 8) impl_->direction = -1;
        if (m->GetPosition().x < -8) impl_->direction = 1;
        m->SetLinearVelocity({impl_->direction * 4, 0});
    }
    impl_->world.Step(1.f / 60, 8, 3);
}

void reference_world::prepare_contacts() { impl_->world.Step(0, 8, 3); }

int reference_world::contact_count() const { return impl_->world.GetContactCount(); }

int reference_world::body_count() const { return impl_->world.GetBodyCount(); }

}  // namespace engine
