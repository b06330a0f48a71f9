#pragma once
// Gold coins sprayed by a broken gold block, and their pick-up areas.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/world.hpp"

namespace game {

class data_controller;

class Gold : public engine::component {
public:
    std::string _money;  // pick-up sound
    const engine::prefab* _smoke = nullptr;
    const engine::prefab* _Gold_trigger = nullptr;
    engine::handle<data_controller> _data_controller;
    engine::handle<engine::rigid_body> _rigidbody;
    engine::handle<engine::scene_object> _trigger;
    float god_time = 0.4f;

    void set_data_controller(data_controller* d);
    /// Removes the coin with a puff, and its pick-up area.
    void Die();
    /// The pick-up: 2 gold once the delay is over.
    void add_money();

    void awake() override;
    void start() override;
    void update() override;
};

/// The pick-up area: follows its coin and collects it when the character is inside.
class gold_trigger : public engine::component {
public:
    engine::handle<engine::scene_object> _gold_transform;
    void set_gold_transform(engine::scene_object* coin);

    void update() override;
    void on_trigger_stay(engine::collider& other) override;
};

}  // namespace game
