/*
 * Holds the hero's whole behaviour as a component: start resets its state and applies the roster's
 * factors, update runs the timers down and feeds the animator, and the remaining methods answer
 * input, collisions and damage. Attack, leap and Blink set flags on the hero, and update clears
 * them when their time is over. Longer effects run as sequences beside it: the gentle first fall,
 * the invulnerability flashes and the afterimages. Health may reach 0 during invulnerability, in
 * which case the death waits for the flashes to end.
 */
#include "player/player_move.hpp"

#include "player/control_scheme.hpp"
#include "player/playfield.hpp"

#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/messenger/messenger.hpp"
#include "engine/graph/state_graph.hpp"
#include "engine/render/text_mesh.hpp"
#include "player/afterimage.hpp"
#include "player/controls.hpp"
#include "player/player_arms.hpp"
#include "player/strike.hpp"
#include "progress/popups.hpp"
#include "progress/data_controller.hpp"
#include "progress/object_pool.hpp"
#include "engine/input/dev_keys.hpp"
#include "player/roster.hpp"
#include "engine/audio/sound_service.hpp"
#include "engine/render/palette.hpp"

namespace game {

namespace {
bool tag_has_cube(const engine::collider* c) { return c && c->object().tag().find("cube") != std::string::npos; }
}  // namespace

player_move::player_move() = default;

void player_move::set_data_controller(data_controller* d) { _data_controller = engine::handle_of(d); }
void player_move::set_object_pool(object_pool* p) { _object_pool = engine::handle_of(p); }

void player_move::play(const std::string& clip) {
    if (engine::sound_service* a = engine::sound()) a->Play_sound(clip);
}

// The handle is filled on the first call and looked up again while it is empty. The result may
// still be null, so callers test it.
engine::rigid_body* player_move::body() {
    if (!_rigidbody2d) _rigidbody2d = engine::handle_of(object().get_component<engine::rigid_body>());
    return _rigidbody2d.get();
}

engine::sprite_renderer* player_move::sprite() const { return object().get_component<engine::sprite_renderer>(); }

// Rotates the x axis and looks at its sign, so it works for any rotation and not just the two that
// Move sets.
bool player_move::facing_left() const { return object().rotation().rotate({1, 0, 0}).x < 0; }

void player_move::awake() {
    expose("Attack", [this] { Attack(); });
    expose("Blink", [this] { Blink(); });
}

void player_move::start() {
    GOD_bool = Even_jump = is_move = is_leap = is_attack = attack_time = is_blink = false;
    blink_time = 0.4f;
    is_live = true;
    life_time_imit = life_time = 10;
    // Must come before start_bug is started below, which remembers the body's scale and restores
    // it after half a second. A gravity_size of 0 leaves the body's own scale alone.
    if (auto* b = body(); b && gravity_size != 0) b->set_gravity_scale(gravity_size);
    _animator = engine::handle_of(object().get_component<engine::animator>());
    // The countdown starts full. Left at 0, the first attack's rest would be over in the very next
    // update.
    attack_speed = Attack_speed;
    // Shots from an earlier start are forgotten, so the count towards eleven begins again.
    Poll_object_arms.clear();
    Poll_object_arms.reserve(12);  // the most shots kept (eleven), taken before the match runs
    if (_finger_pad) {
        auto& pad = owner_scene().instantiate(*_finger_pad);
        pad.set_name("FingerpadControlsCanvas");
        finger_pad = pad.self();
        if (auto* j = pad.get_component_in_children<joystick>(true)) j->set_player_move(this);
        if (auto* l = pad.get_component_in_children<leap_button>(true)) l->set_player_move(this);
        if (auto* a = pad.get_component_in_children<attack_botton>(true)) a->set_player_move(this);
        if (auto* s = pad.get_component_in_children<skill_button>(true)) s->set_player_move(this);
    }
    // The roster is asked with the enum's value plus one.
    const hero& me = hero_of(int(Player_ID) + 1);
    // The factors multiply the stats in place, so start must run once for each set of stats: with
    // a factor of 1.2, a speed of 3 becomes 3.6, and a second run would make it 4.32.
    move_speed *= me.move_factor;
    leap_size *= me.leap_factor;
    arms_power *= me.power_factor;
    start_sequence(start_bug(), "start_bug");
}

// Lets the hero fall at a scale of 1 for its first half second, then returns to the scale found at
// the beginning. The body is fetched anew after the wait and not kept across it.
engine::sequence player_move::start_bug() {
    engine::rigid_body* b = body();
    const float remembered = b ? b->gravity_scale() : 1.f;
    if (b) b->set_gravity_scale(1);
    co_await engine::seconds(0.5);
    if (auto* again = body()) again->set_gravity_scale(remembered);
}

void player_move::update() {
    if (engine::dev_key_down(engine::key::y)) engine::log::print("移动速度:", move_speed, "攻击力", arms_power);
    if (engine::dev_key_down(engine::key::n)) send_AddBlood();
    if (engine::dev_key_down(engine::key::m)) send_RemoveBlood();
    const float dt = float(frame_time());
    // At a rest of 0.2 and frames of 0.02 s, is_attack drops after about three frames and
    // attack_time after about ten. Rounding may shift either by a frame.
    if (attack_time) {
        attack_speed -= dt;
        if (attack_speed <= Attack_speed * 0.7f) is_attack = false;
        if (attack_speed <= 0) {
            attack_time = false;
            attack_speed = Attack_speed;
        }
    }
    if (is_leap) {
        player4_leap_time -= dt;
        // Time alone ends is_leap, so a long jump outlasts the flag and a short one can land
        // before it drops.
        if (player4_leap_time < 0) {
            is_leap = false;
            player4_leap_time = 0.5f;
        }
    }
    // Comes after the attack and jump timers, so the animator sees the flags as this frame leaves
    // them.
    if (auto* a = _animator.get()) {
        a->set_bool("move", is_move);
        if (Player_ID == player_ID::player3) a->set_bool("attack", is_attack);
        if (Player_ID == player_ID::player4) a->set_bool("leap", is_leap);
    }
    if (is_blink) {
        // The frame that uses up the time still runs at blink speed; the next one ends the blink
        // and restores the saved speed.
        if (blink_time > 0) {
            blink_time -= dt;
        } else {
            is_blink = false;
            move_speed = move_speed_copy;
        }
    }
}

// --- movement ------------------------------------------------------------------------------

void player_move::Move(float x) {
    if (!is_live || owner_scene().clock().time_scale == 0) return;
    engine::rigid_body* b = body();
    engine::vec3 p = object().position();
    const float step = move_speed * float(engine::game_clock::physics_step);
    auto& physics = owner_scene().physics();
    auto blocked_by_block = [](const engine::ray_hit& h) {
        const int layer = h.col->object().layer();
        return layer == playfield::layer::blocks || layer == playfield::layer::landing_blocks;
    };
    if (x < 0) {
        is_move = true;
        // The ray starts 0.3001 from the centre and is 0.1 long. Only the two block layers stop
        // the hero; on any other hit it takes a full step.
        const auto hit = physics.raycast({p.x - 0.3001f, p.y}, {-1, 0}, 0.1f);
        if (hit) {
            if (!blocked_by_block(hit)) p.x -= step;
        } else if (x < -0.5f) {
            p.x -= step;
        } else if (x < -0.1f) {
            p.x -= step * 0.5f;
        }
        if (!is_attack) object().set_rotation(engine::quat::euler(0, 180, 0));
    } else if (x > 0) {
        // Set for any tilt above 0, so a tilt of 0.05 shows the running animation without moving
        // the hero.
        is_move = true;
        const auto hit = physics.raycast({p.x + 0.3001f, p.y}, {1, 0}, 0.1f);
        if (hit) {
            if (!blocked_by_block(hit)) p.x += step;
        } else if (x > 0.5f) {
            // Above 0.5 the step is full, from there down to 0.1 it is halved: at a speed of 3, a
            // tilt of 0.3 moves the hero as if the speed were 1.5.
            p.x += step;
        } else if (x > 0.1f) {
            p.x += step * 0.5f;
        }
        if (!is_attack) object().set_rotation(engine::quat::euler(0, 0, 0));
    }
    const auto& in = engine::input();
    // Letting go of either run key ends the running state, even when x is not yet 0 and has set it
    // just above.
    if (controls().went_up(action::run_left, in) || controls().went_up(action::run_right, in)) is_move = false;
    (void)b;
    object().set_position(p);
}

// Tries the centre first and the sides after it, so the centre's collider decides whenever there
// is one. Standing at an edge, one of the side rays, 0.2 away, still counts as ground.
engine::ray_hit player_move::ground_probe(float length) const {
    const engine::vec3 p = object().position();
    const float y0 = p.y - playfield::probe_start;
    auto& physics = owner_scene().physics();
    for (float dx : {0.f, -0.2f, 0.2f})
        if (auto hit = physics.raycast({p.x + dx, y0}, {0, -1}, length)) return hit;
    return {};
}

void player_move::leap() {
    if (!is_live || owner_scene().clock().time_scale == 0) return;
    engine::rigid_body* b = body();
    if (!b) return;
    // The probe reaches only 0.05, so a hero slightly above the ground is already treated as being
    // in the air.
    const auto hit = ground_probe(0.05f);
    if (hit) {
        play(_audio_player_leap);
        // The sound comes before this test and is heard even when the ground is no cube and the
        // jump is refused. Invulnerability lifts the condition.
        if (!GOD_bool && !tag_has_cube(hit.col)) return;
        is_move = false;
        is_leap = true;
        // Keeps the sideways speed and drops the vertical one, so that a fall does not eat up part
        // of the jump's force.
        b->set_velocity({b->velocity().x, 0});
        b->add_force({0, leap_size});
        // Set for every hero, though only player2 goes on to use it. Landing does not renew it;
        // the next jump from the ground does.
        Even_jump = true;
        return;
    }
    if (Player_ID == player_ID::player2 && Even_jump) {
        play(_audio_player_leap);
        b->set_velocity({b->velocity().x, 0});
        b->add_force({0, leap_size});
        Even_jump = false;
    }
}

void player_move::les_land_sped() {
    if (Player_ID != player_ID::player4) return;
    engine::rigid_body* b = body();
    if (!b) return;
    const engine::vec2 v = b->velocity();
    const float len = v.length();
    // The sign of the vertical part tells rising from falling. Called while still rising, it keeps
    // the normal gravity; the light fall of 0.1 comes only when called during the descent.
    if (len > 0 && v.y / len < 0) {
        b->set_gravity_scale(0.1f);
    } else if (gravity_size != 0) {
        b->set_gravity_scale(gravity_size);
    }
}

void player_move::reg_land_sped() {
    if (Player_ID != player_ID::player4) return;
    if (auto* b = body()) b->set_gravity_scale(4);
}

// Runs for as long as a contact lasts. A solid cube right above the head is turned into a trigger,
// which lets the hero pass up through it; the trigger test then leaves it alone on later calls.
void player_move::on_collision_stay(const engine::collision& c) {
    const engine::vec3 p = object().position();
    const auto hit =
        owner_scene().physics().raycast({p.x, p.y + playfield::probe_start}, {0, 1}, playfield::half_spacing);
    if (hit && c.other->object().layer() == playfield::layer::blocks && !hit.col->is_trigger() && tag_has_cube(hit.col))
        hit.col->set_trigger(true);
}

void player_move::on_collision_enter(const engine::collision& c) {
    const engine::vec3 p = object().position();
    const auto hit =
        owner_scene().physics().raycast({p.x, p.y - playfield::probe_start}, {0, -1}, playfield::half_spacing);
    // The layer is read from the collider touched, the cube tag and the solidity from the one
    // under the feet. The two need not be the same object.
    if (hit && c.other->object().layer() == playfield::layer::blocks && !hit.col->is_trigger() && tag_has_cube(hit.col))
        god_num = 1;
}

// --- health ---------------------------------------------------------------------------------

void player_move::send_RemoveBlood() { remove_blood(2); }
void player_move::send_RemoveBlood(int life) { remove_blood(life); }

// Takes health even during invulnerability, and broadcasts what is left, not what was lost. From
// 10, a loss of 2 sends 8; from 3, a loss of 5 is cut off at 0 and sends 0.
void player_move::remove_blood(int loss) {
    play(_audio_player_hrut);
    // A remainder of 1 is treated as used up, so the next loss is fatal whatever its size.
    if (life_time < 2) {
        life_time = 0;
        engine::messenger::broadcast(GameEvent::REMOVE_BLOOD, 0);
        Die();
        engine::log::line("血量到零，死亡");
        return;
    }
    life_time -= loss;
    if (life_time <= 0) {
        life_time = 0;
        // May do nothing while GOD_bool is set. The health stays at 0, and GOD_time looks for
        // exactly that value when it ends.
        Die();
        engine::log::line("血量到零，死亡");
    }
    engine::messenger::broadcast(GameEvent::REMOVE_BLOOD, life_time);
    engine::log::line("减血");
}

void player_move::send_AddBlood() {
    // Also cancels a death that is waiting for the end of invulnerability, since the health is no
    // longer 0.
    life_time = life_time_imit;
    engine::messenger::broadcast(GameEvent::ADD_BLOOD, life_time_imit);
}

void player_move::Die() {
    // Returns before anything is changed, so the same death can be asked for again later.
    if (GOD_bool) return;
    // A second death (the collider is already off, but a timer or a block may still call) changes
    // nothing more.
    if (!is_live) return;
    play(_audio_player_die);
    if (auto* col = object().get_component<engine::box_collider>()) col->set_enabled(false);
    // Must be false before on_death is called; otherwise a callback that ends up here again would
    // play the death twice.
    is_live = false;
    if (on_death) on_death();
    if (auto* pad = finger_pad.get()) pad->destroy(1);
    object().destroy(3);
}

void player_move::open_GOD() {
    GOD_bool = true;
    engine::log::line("无敌开始");
    stop_sequence("GOD_time");
    // Each step lasts half a second: 12.5 s for player3, 2 s for player4 and 8 s for the others.
    const int steps = Player_ID == player_ID::player3 ? 25 : Player_ID == player_ID::player4 ? 4 : 16;
    start_sequence(GOD_time(steps), "GOD_time");
}

void player_move::open_GOD_player3() {
    GOD_bool = true;
    engine::log::line("无敌开启3");
    // Stops an earlier short spell so that its end cannot cut off this one. The name differs from
    // the one in open_GOD, which is therefore not stopped here. Six steps make 3 s.
    stop_sequence("GOD_time_player3");
    start_sequence(GOD_time(6), "GOD_time_player3");
}

engine::sequence player_move::GOD_time(int steps) {
    for (int i = 0; i < steps; ++i) {
        if (auto* s = sprite()) s->color = i % 2 == 0 ? palette::shield_flash : palette::shield_grey;
        co_await engine::seconds(0.5);
    }
    if (auto* s = sprite()) s->color = palette::white;
    // Lowered before the call to Die, which would otherwise return at once and leave a hero with
    // no health alive.
    GOD_bool = false;
    if (life_time == 0) Die();
}

// --- attacks ------------------------------------------------------------------------------

void player_move::Attack() {
    // attack_time makes a held or repeated button harmless: calls during the rest are dropped, not
    // queued.
    if (!is_live || attack_time || owner_scene().clock().time_scale == 0) return;
    // Ends the running and jumping states for the animator only; the body keeps its velocity.
    is_move = is_leap = false;
    is_attack = attack_time = true;
    switch (Player_ID) {
        case player_ID::player1: projectile_attack(_player1_arms, _audio_player1_attack, -0.1f); break;
        case player_ID::player2: projectile_attack(_player2_arms, _audio_player2_attack, -0.1f); break;
        case player_ID::player3: player3_attack(); break;
        case player_ID::player4: projectile_attack(_player4_arms, _audio_player4_attack, -0.18f); break;
    }
}

void player_move::projectile_attack(const engine::prefab* tmpl, const std::string& sound, float dy) {
    play(sound);
    auto* game_obj = owner_scene().find("Game");
    // The first eleven firings each add a shot. From then on the list no longer grows, and the
    // first inactive shot in it is taken.
    if (Poll_object_arms.size() >= 11) {
        for (auto& h : Poll_object_arms)
            if (h && !h->active_self()) {
                h->set_active(true);
                arms = h;
                break;
            }
    } else if (tmpl) {
        auto& shot = owner_scene().instantiate(*tmpl, game_obj);
        if (auto* a = shot.get_component<player_arms>()) {
            // The links are set once, when the shot is made, and remain valid for later firings
            // because it always belongs to this hero.
            a->set_data_controller(_data_controller.get());
            a->set_object_pool(_object_pool.get());
            a->set_player_move(this);
        }
        arms = shot.self();
        Poll_object_arms.push_back(arms);
    }
    engine::scene_object* shot = arms.get();
    // Covers the case where there is no template and no earlier shot to fall back on; the sound
    // has played all the same.
    if (!shot) return;
    const engine::quat rot = object().rotation();
    // Matches the facing exactly, which works because Move sets the rotation outright and does not
    // add up small turns.
    const bool right = rot.x == 0 && rot.y == 0 && rot.z == 0 && rot.w == 1;
    const engine::vec3 p = object().position();
    if (game_obj && shot->parent() != game_obj) shot->set_parent(game_obj);
    shot->set_rotation(rot);
    // The shot appears 0.56 to the side faced and lower than the centre by dy: 0.1 for the first
    // two heroes, 0.18 for player4.
    shot->set_position({p.x + (right ? 0.56f : -0.56f), p.y + dy, p.z});
    if (auto* a = shot->get_component<player_arms>()) {
        // Copied at the moment of firing, so a power-up gained later does not change a shot
        // already under way.
        a->speed = ballistic_speed;
        a->power = arms_power;
    }
}

void player_move::player3_attack() {
    play(_audio_player3_attack);
    // A half turn about y gives a quaternion with y at 1, the unturned hero has 0.
    const bool left = object().rotation().y != 0;
    const engine::vec3 p = object().position();
    // Only the nearest hit counts. Something on another layer in front of a block therefore
    // shields it, except for characters, which the mask leaves out.
    const auto hit =
        owner_scene().physics().raycast({p.x + (left ? -0.3001f : 0.3001f), p.y}, {left ? -1.f : 1.f, 0}, 0.3f,
                                        engine::all_layers & ~engine::layer_bit(playfield::layer::character));
    if (!hit) return;
    const int layer = hit.col->object().layer();
    if (layer != playfield::layer::blocks && layer != playfield::layer::landing_blocks) return;
    if (auto* block = hit.col->object().get_component<strikeable>()) block->strike(arms_power, this);
}

// Returns the pop-up already active, so that callers can fill it in and start its graph. Null
// means there is no pool or it gave nothing, and the pop-up is simply left out.
engine::scene_object* player_move::take_popup() {
    object_pool* pool = _object_pool.get();
    if (!pool) return nullptr;
    engine::scene_object* o = pool->evaluate_pool_start();
    if (!o) return nullptr;
    o->set_active(true);
    return o;
}

void player_move::Evaluate_show(int count) {
    engine::scene_object* o = take_popup();
    if (!o) return;
    if (auto* e = o->get_component<evaluate>()) e->show(count);
    const engine::vec3 p = object().position();
    o->set_position({p.x, p.y + 0.4f, -1});
    if (auto* g = o->get_component<engine::state_graph>()) g->send("start");
    // Sets the colour outright, because a pooled pop-up may come back with the one property_show
    // gave it.
    if (auto* t = o->get_component<engine::text_mesh>()) t->color = palette::praise_red;
}

void player_move::property_show(const std::string& _text, Prop_ID prop_ID) {
    engine::scene_object* o = take_popup();
    if (!o) return;
    const engine::vec3 p = object().position();
    o->set_position({p.x, p.y + 0.4f, -1});
    if (auto* g = o->get_component<engine::state_graph>()) g->send("start");
    auto* t = o->get_component<engine::text_mesh>();
    // Without a text mesh there is nothing to colour or write, but the pop-up has already been
    // placed and started.
    if (!t) return;
    switch (prop_ID) {
        case Prop_ID::blue: t->color = palette::pickup_blue; break;
        case Prop_ID::orange: t->color = palette::pickup_orange; break;
        case Prop_ID::purple: t->color = palette::pickup_purple; break;
        case Prop_ID::green: t->color = palette::pickup_green; break;
        case Prop_ID::hat: break;
    }
    t->text = _text;
}

// --- blink ----------------------------------------------------------------------------------

void player_move::Blink() {
    // Refusing a blink during a blink protects move_speed_copy: it must hold the normal speed,
    // never the tripled one.
    if (Player_ID != player_ID::player4 || is_blink) return;
    is_blink = true;
    blink_time = 0.4f;
    move_speed_copy = move_speed;
    // A speed of 3 runs at 9 for about 0.4 s, some 3.6 units if nothing blocks the way.
    move_speed *= 3;
    start_sequence(blink_realize(), "blink_realize");
}

// Asks the pool again on each round and skips the ghost if there is none, so a missing pool costs
// the trail but not the blink itself.
engine::sequence player_move::blink_realize() {
    while (is_blink) {
        if (object_pool* pool = _object_pool.get()) {
            if (engine::scene_object* ghost = pool->idol_pool_start()) {
                ghost->set_position(object().position());
                ghost->set_rotation(object().rotation());
                // The afterimage shows the frame the character shows now.
                auto* mine = sprite();
                auto* theirs = ghost->get_component<engine::sprite_renderer>();
                if (mine && theirs) theirs->set_sprite(mine->sprite());
                if (auto* idol = ghost->get_component<player4_idol>()) idol->Color_a_lerp(1);
            }
        }
        co_await engine::seconds(0.05);
    }
}

// --- stats ----------------------------------------------------------------------------------

std::string player_move::add_gravity_leap_size() {
    std::string said;
    // The body keeps its old gravity scale until told otherwise, so a raised stat is handed on at
    // once. At the maximum nothing changes, and only the text is returned.
    if (raise_leap(said))
        if (auto* b = body()) b->set_gravity_scale(gravity_size);
    return said;
}

void player_move::player_flush(float move, float leap_force, float gravity, float attack, float ballistic,
                               float power) {
    // An argument of -1 keeps its stat. The body is updated only when a gravity was given, so
    // changing other stats leaves a scale set by a glide or dive as it is.
    if (set_stats(move, leap_force, gravity, attack, ballistic, power))
        if (auto* b = body()) b->set_gravity_scale(gravity_size);
}

}  // namespace game
