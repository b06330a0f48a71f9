#pragma once
// A block of the match: eases in, falls, lands with a shake and a puff, freezes, then stacks.
#include <string>
#include <string_view>

#include "blocks/cube_id.hpp"
#include "engine/core/component.hpp"
#include "engine/core/scene.hpp"
#include "engine/graph/state_graph.hpp"
#include "engine/physics/world.hpp"
#include "player/strike.hpp"

namespace game {

class data_controller;
class object_pool;
class player_move;

/// What a block is made with, set on its template: its sounds, the effects its death and its
/// landing make, its cracked looks and its kind.
struct cube_template {
    std::string _audio_cube_down;  // landing
    std::string _audio_cube_rip;  // crack
    std::string _audio_cube_over;  // break of coloured and iron blocks
    std::string _audio_gold_die;  // break of a gold block
    const engine::prefab* _smoke = nullptr;
    const engine::prefab* _blast = nullptr;
    const engine::prefab* _blast_effect = nullptr;
    const engine::prefab* _Gold = nullptr;
    std::string_view _blue_pohuai, _red_pohuai, _yellow_pohuai, _green_pohuai;  // cracked looks (sprite names)
    Cube_ID cube_ID = Cube_ID::green;
};

/// How a block falls and how long it lasts under strikes, handed over by the spawner.
struct cube_fall {
    bool is_normal = true;
    float life_time = 5;
    float life_time_shangxian = 5;
    float gravity_main = 0.1f;
    float gravity = 3;
};

/// A block: the operations the rest of the game calls on it and the state they work on, on the
/// parts it is made with (cube_template) and falls by (cube_fall). The work is done by its fall
/// and landing (cube_landing) and its damage and breaking (cube_breaking).
class cube : public engine::component, public strikeable, public cube_template, public cube_fall {
public:
    // Handed over by the spawner.
    engine::handle<engine::state_graph> _FSM;
    engine::handle<data_controller> _data_controller;
    engine::handle<object_pool> _object_pool;

    int Gold_number = 5;
    bool is_tween = false;

    void set_data_controller(data_controller* d);
    void set_object_pool(object_pool* p);
    /// Each argument other than exactly -1 replaces its field.
    void cube_flush(float Gravity_main, float Gravity, float Lifetime, float Lifetime_shangxian);
    void Init();
    /// Called on every block when the match stops: the block stays as it is.
    void Stop() {}

    /// A hit of the character's on this block: the chain it belongs to takes it.
    bool strike(float power, player_move* by) override;
    void attacked();
    void gaiBianXingTai();
    void Die();
    void score_show(float Score);

    /// The column this block keeps to.
    float column_x() const { return x; }
    bool dead() const { return dead_; }
    engine::box_collider* collider() const { return _collider.get(); }
    engine::rigid_body* body() const { return _rigidbody.get(); }

    void start() override;
    void update() override;
    void on_trigger_enter(engine::collider& other) override;
    void on_trigger_stay(engine::collider& other) override;

private:
    friend class cube_landing;
    friend class cube_breaking;

    static void play(const std::string& clip);

    engine::handle<engine::box_collider> _collider;
    engine::handle<engine::rigid_body> _rigidbody;
    bool tween_time = false;
    float time = 0;
    float x = 0;
    bool a_display_bool = false;
    bool dead_ = false;
};

}  // namespace game
