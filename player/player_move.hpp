#pragma once
// The character: stats, running and jumping, health, invulnerability and death.
#include <functional>
#include <string>
#include <vector>

#include "player/hero_state.hpp"
#include "player/hero_stats.hpp"
#include "player/prop_id.hpp"
#include "engine/core/component.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/world.hpp"
#include "engine/render/animator.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace game {

// Forward declarations are enough here because the header uses these two classes just through
// pointers and handles. A source file that calls into them must include their own headers.
class data_controller;
class object_pool;

// The values start at 0, whereas a match_entry in the records accepts roles 1 to 4, so the two
// numberings cannot be mixed without an offset.
enum class player_ID { player1 = 0, player2 = 1, player3 = 2, player4 = 3 };

namespace GameEvent {
// Being inline, the constant is one and the same object in every source file that includes this
// header.
inline constexpr const char* ADD_BLOOD = "ADD_BLOOD";
inline constexpr const char* REMOVE_BLOOD = "REMOVE_BLOOD";
}  // namespace GameEvent

/// The hero: the operations the rest of the game calls on it, on the parts that hold what it is
/// made with, its stats, its health, its shots and where its movement and arms stand
/// (player/hero_stats.hpp, player/hero_state.hpp). The work is done by its movement
/// (hero_motion), its health (hero_life), its controls (hero_wiring) and its arms (hero_attacks).
class player_move : public engine::component,
                    public hero_template,
                    public hero_stats,
                    public hero_health,
                    public hero_quiver,
                    protected hero_pace,
                    protected hero_swing {
public:
    player_move();

    player_ID Player_ID = player_ID::player1;

    engine::handle<engine::scene_object> finger_pad;
    engine::handle<data_controller> _data_controller;
    engine::handle<object_pool> _object_pool;

    engine::handle<engine::rigid_body> _rigidbody2d;
    engine::handle<engine::animator> _animator;

    void set_data_controller(data_controller* d);
    void set_object_pool(object_pool* p);

    // Movement.
    void Move(float x);
    // Clears the flag and nothing else: neither the speed fields nor the body are touched here.
    void move_over() { is_move = false; }
    void leap();
    void les_land_sped();
    void reg_land_sped();

    // Health.
    void send_RemoveBlood();
    void send_RemoveBlood(int life);
    void send_AddBlood();
    void Die();
    void open_GOD();
    void open_GOD_player3();

    // Attacks and pop-ups.
    void Attack();
    void player3_skill() {}
    void Evaluate_show(int count);
    void property_show(const std::string& _text, Prop_ID prop_ID);

    // player4's skill.
    void Blink();
    bool blinking() const { return is_blink; }

    // Stats (the part hero_stats raises them; these also set the body's fall).
    std::string add_gravity_leap_size();
    void player_flush(float move, float leap, float gravity, float attack, float ballistic, float power);
    /// Base × count × (count / 10).
    float Sorce(float Base, float count) const { return Base * count * (count / 10); }

    bool moving() const { return is_move; }
    bool leaping() const { return is_leap; }
    bool attacking() const { return is_attack; }
    bool even_jump() const { return Even_jump; }
    /// Facing left (turned 180° about y).
    bool facing_left() const;

    void awake() override;
    void start() override;
    void update() override;
    void on_collision_enter(const engine::collision& c) override;
    void on_collision_stay(const engine::collision& c) override;

private:
    friend class hero_motion;
    friend class hero_life;
    friend class hero_wiring;
    friend class hero_attacks;

    void play(const std::string& clip);
    engine::sprite_renderer* sprite() const;
    engine::rigid_body* body();
};

}  // namespace game
