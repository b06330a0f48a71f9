/*
 * Runs a power-up from its random placement to its removal. start places it and shows a puff,
 * update counts its life down and hands over to the die coroutine, and a character's touch applies
 * one effect by prop_ID and then calls stop. Both endings destroy the object, so destroy_pending
 * guards against a second payout or puff. The state graph holds the position and speeds; Judge
 * reads them and sends back the event for the next heading.
 */
#include "blocks/prop.hpp"

#include "blocks/director_calls.hpp"
#include "player/playfield.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene_object.hpp"
#include "player/player_move.hpp"
#include "engine/audio/sound_service.hpp"

namespace game {

void Prop::awake() {
    expose("stop", [this] { stop(); });
    expose("Judge", [this] { Judge(); });
}

void Prop::start() {
    _FSM = engine::handle_of(object().get_component<engine::state_graph>());
    _sprite = engine::handle_of(object().get_component<engine::sprite_renderer>());
    self_init();
    // Comes after self_init because the puff is created at the object's current position.
    creat_smoke();
}

void Prop::self_init() {
    live = true;
    life_time = 15;
    if (auto* g = owner_scene().find("Game")) object().set_parent(g);
    // Local scale is relative to the parent, so the parent is set first.
    object().set_local_scale({0.5f, 0.5f, 0.5f});
    const int n = engine::game_random().range(-5, 5);
    const float r = engine::game_random().range(0.8f, 2.2f);
    object().set_position({float(n), r, object().position().z});
}

void Prop::creat_smoke() {
    if (!_smoke) return;
    auto& puff = owner_scene().instantiate(*_smoke, object().position(), engine::quat::identity());
    puff.set_local_scale(puff.local_scale() * 0.5f);
}

void Prop::update() {
    if (!live) return;
    life_time -= float(frame_time());
    if (life_time <= 0) {
        // Cleared so that later frames return early and the fade is started from here once.
        live = false;
        start_sequence(die(3), "die");
    }
}

void Prop::Die() { start_sequence(die(3), "die"); }

engine::sequence Prop::die(float time) {
    if (auto* s = _sprite.get()) s->color.a = 1;
    double elapsed = 0;
    while (elapsed / double(time) < 1) {
        elapsed += frame_time();
        // The sprite is looked up through its handle on each pass, as it may be gone after a
        // suspended frame. With time 3, alpha is 0.75 once 0.75 s have passed.
        if (auto* s = _sprite.get()) s->color.a = engine::clamp01(1.f - float(elapsed / double(time)));
        co_await engine::next_frame();
    }
    if (auto* s = _sprite.get()) s->color.a = 0;
    object().destroy();
}

void Prop::stop() {
    if (object().destroy_pending()) return;
    creat_smoke();
    object().destroy();
}

void Prop::Judge() {
    auto* g = _FSM.get();
    if (!g) return;
    const float x = g->get_float("x"), y = g->get_float("y");
    const float x_max = g->get_float("x_max"), x_min = g->get_float("x_min");
    const float y_max = g->get_float("y_max"), y_min = g->get_float("y_min");
    const float xs = g->get_float("_x_speed"), ys = g->get_float("_y_speed");
    // The x edges are tested before the y edges, so they win in a corner. The speed along the
    // touched edge picks the event: x at x_max with _y_speed -1 sends L_down. A speed of 0 counts
    // as negative.
    if (x >= x_max) {
        g->send(ys > 0 ? "L_top" : "L_down");
    } else if (x <= x_min) {
        g->send(ys > 0 ? "R_top" : "R_down");
    } else if (y <= y_min) {
        g->send(xs > 0 ? "R_top" : "L_top");
    } else if (y >= y_max) {
        g->send(xs > 0 ? "R_down" : "L_down");
    }
}

void Prop::play(const std::string& clip) {
    if (engine::sound_service* a = engine::sound()) a->Play_sound(clip);
}

void Prop::on_trigger_enter(engine::collider& other) {
    // live is not tested, so a prop that is already fading still gives its effect.
    if (other.object().layer() != playfield::layer::character || object().destroy_pending()) return;
    player_move* p = other.object().get_component<player_move>();
    if (!p) return;
    switch (prop_ID) {
        case Prop_ID::hat: prop_hit(*p); break;
        case Prop_ID::blue: prop_blue(*p); break;
        case Prop_ID::orange: prop_orange(*p); break;
        case Prop_ID::purple: prop_purple(*p); break;
        case Prop_ID::green: prop_green(*p); break;
    }
    stop();
}

void Prop::prop_hit(player_move&) {
    play(_audio_prop_mode);
    if (auto* g = owner_scene().find("Game"))
        if (auto* d = g->get_component<director_calls>()) d->start_mode(engine::game_random().range(2, 5));
}

void Prop::prop_blue(player_move& p) {
    play(_audio_prop_add);
    p.property_show(p.add_move_speed(0.6f), prop_ID);
}

void Prop::prop_orange(player_move& p) {
    play(_audio_prop_add);
    p.property_show(p.add_gravity_leap_size(), prop_ID);
}

void Prop::prop_purple(player_move& p) {
    play(_audio_prop_add);
    p.property_show(p.add_arms_power(0.3f), prop_ID);
}

void Prop::prop_green(player_move& p) {
    play(_audio_prop_add);
    p.open_GOD();
    p.property_show("GOD!", prop_ID);
}

}  // namespace game
