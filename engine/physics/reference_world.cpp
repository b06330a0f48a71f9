#include "engine/physics/reference_world.hpp"

#include <box2d/box2d.h>

namespace engine {

struct reference_world::impl {
    b2World world{b2Vec2(0, -9.81f)};
    b2Body* mover = nullptr;
    float direction = 1;
};

reference_world::reference_world(int columns, int rows) : impl_(std::make_unique<impl>()) {
    b2World& world = impl_->world;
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
            d.position.Set(float(c) * 1.07f - 5.f, 0.5f + float(r));
            world.CreateBody(&d)->CreateFixture(&box, 1);
        }
    b2BodyDef md;
    md.type = b2_dynamicBody;
    md.position.Set(-8, float(rows) + 2);
    md.gravityScale = 0;
    md.allowSleep = false;
    impl_->mover = world.CreateBody(&md);
    b2PolygonShape ms;
    ms.SetAsBox(0.3f, 0.55f);
    impl_->mover->CreateFixture(&ms, 1);
    for (int i = 0; i < 1200; ++i) world.Step(1.f / 60, 8, 3);
}

reference_world::~reference_world() = default;

void reference_world::step() {
    b2Body* m = impl_->mover;
    if (m->GetPosition().x > 8) impl_->direction = -1;
    if (m->GetPosition().x < -8) impl_->direction = 1;
    m->SetLinearVelocity({impl_->direction * 4, 0});
    impl_->world.Step(1.f / 60, 8, 3);
}

int reference_world::contact_count() const { return impl_->world.GetContactCount(); }

}  // namespace engine
