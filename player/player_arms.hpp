#pragma once
// A fired projectile, and the short spark it leaves.
#include "engine/core/component.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/world.hpp"

namespace game {

class data_controller;
class object_pool;
class player_move;

enum class arms_mode { Ballistic = 0, Throw = 1 };

class player_arms : public engine::component {
public:
    const engine::prefab* _spark = nullptr;
    engine::handle<object_pool> _object_pool;
    engine::handle<data_controller> _data_controller;
    engine::handle<player_move> _player_move;
    float speed = 20;
    float power = 1;
    arms_mode Arms_mode = arms_mode::Ballistic;

    void set_data_controller(data_controller* d);
    void set_object_pool(object_pool* p);
    void set_player_move(player_move* p);
    /// Ends the shot with a spark; the projectile goes back to its character's pool.
    void Die();

    void awake() override;
    void update() override;
    void on_trigger_enter(engine::collider& other) override;
};

/// The hit effect: removes itself 0.2 s after it starts dying.
class spark : public engine::component {
public:
    void Die() { start_sequence(die(), "die"); }
    void not_die() { start_sequence(die(), "die"); }

private:
    engine::sequence die();
};

}  // namespace game
