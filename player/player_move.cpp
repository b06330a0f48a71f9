#include "player/player_move.hpp"

#include "engine/audio/sound_service.hpp"
#include "engine/core/scene_object.hpp"
#include "player/hero_attacks.hpp"
#include "player/hero_life.hpp"
#include "player/hero_motion.hpp"
#include "player/hero_wiring.hpp"
#include "player/roster.hpp"
#include "progress/data_controller.hpp"
#include "progress/object_pool.hpp"

namespace game {

player_move::player_move() = default;

void player_move::set_data_controller(data_controller* d) { _data_controller = engine::handle_of(d); }
void player_move::set_object_pool(object_pool* p) { _object_pool = engine::handle_of(p); }

void player_move::play(const std::string& clip) {
    if (engine::sound_service* a = engine::sound()) a->Play_sound(clip);
}

engine::rigid_body* player_move::body() {
    if (!_rigidbody2d) _rigidbody2d = engine::handle_of(object().get_component<engine::rigid_body>());
    return _rigidbody2d.get();
}

engine::sprite_renderer* player_move::sprite() const { return object().get_component<engine::sprite_renderer>(); }

bool player_move::facing_left() const { return object().rotation().rotate({1, 0, 0}).x < 0; }

void player_move::awake() { hero_wiring::expose_methods(*this); }

void player_move::start() {
    GOD_bool = Even_jump = is_move = is_leap = is_attack = attack_time = is_blink = false;
    blink_time = 0.4f;
    is_live = true;
    life_time_imit = life_time = 10;
    if (auto* b = body(); b && gravity_size != 0) b->set_gravity_scale(gravity_size);
    _animator = engine::handle_of(object().get_component<engine::animator>());
    attack_speed = Attack_speed;
    Poll_object_arms.clear();
    Poll_object_arms.reserve(12);  // the most shots kept (eleven), taken before the match runs
    hero_wiring::make_pad(*this);
    const hero& me = hero_of(int(Player_ID) + 1);
    move_speed *= me.move_factor;
    leap_size *= me.leap_factor;
    arms_power *= me.power_factor;
    start_sequence(hero_motion::settle(*this), "start_bug");
}

void player_move::update() {
    hero_wiring::dev_keys(*this);
    const float dt = float(frame_time());
    hero_attacks::cool_down(*this, dt);
    hero_motion::tick_leap(*this, dt);
    hero_motion::show(*this);
    hero_motion::tick_blink(*this, dt);
}

void player_move::on_collision_stay(const engine::collision& c) { hero_motion::head_touch(*this, c); }
void player_move::on_collision_enter(const engine::collision& c) { hero_motion::feet_touch(*this, c); }

// --- movement ------------------------------------------------------------------------------

void player_move::Move(float x) { hero_motion::move(*this, x); }
void player_move::leap() { hero_motion::leap(*this); }
void player_move::les_land_sped() { hero_motion::glide(*this); }
void player_move::reg_land_sped() { hero_motion::dive(*this); }
void player_move::Blink() { hero_motion::blink(*this); }
std::string player_move::add_gravity_leap_size() { return hero_motion::raise_leap(*this); }
void player_move::player_flush(float move, float leap_force, float gravity, float attack, float ballistic,
                               float power) {
    hero_motion::set_stats(*this, move, leap_force, gravity, attack, ballistic, power);
}

// --- health ---------------------------------------------------------------------------------

void player_move::send_RemoveBlood() { hero_life::lose(*this, 2); }
void player_move::send_RemoveBlood(int life) { hero_life::lose(*this, life); }
void player_move::send_AddBlood() { hero_life::refill(*this); }
void player_move::Die() { hero_life::die(*this); }
void player_move::open_GOD() { hero_life::invulnerable(*this); }
void player_move::open_GOD_player3() { hero_life::invulnerable_briefly(*this); }

// --- attacks --------------------------------------------------------------------------------

void player_move::Attack() { hero_attacks::attack(*this); }
void player_move::Evaluate_show(int count) { hero_attacks::score_show(*this, count); }
void player_move::property_show(const std::string& _text, Prop_ID prop_ID) {
    hero_attacks::prop_show(*this, _text, prop_ID);
}

}  // namespace game
