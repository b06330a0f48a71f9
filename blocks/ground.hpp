#pragma once
// The two deadly things to touch: iron blocks and the floor.
#include "engine/core/component.hpp"
#include "engine/physics/world.hpp"

namespace game {

/// On an iron block: kills the character it touches (player3's first touch saves it instead).
class iron_Trigger : public engine::component {
public:
    void on_trigger_enter(engine::collider& other) override;
    void on_collision_stay(const engine::collision& c) override;
};

/// On the sensor around an iron block: the sensor senses only while the block is solid. A block
/// still falling as a trigger touches with its own collider, so its touch breaks it and kills in
/// the same step, as before.
class iron_sensor : public engine::component {
public:
    void start() override { follow(); }
    void update() override { follow(); }

private:
    void follow();
};

/// On the floor: throws the character up and kills it (player3's first touch saves it instead).
class plane_trigger : public engine::component {
public:
    void on_collision_enter(const engine::collision& c) override;
    void on_collision_stay(const engine::collision& c) override;
};

}  // namespace game
