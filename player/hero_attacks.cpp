/*
 * Carries out a hero's attacks and its pop-ups on the player_move it is handed, keeping no state
 * of its own. An attack either launches a shot, new or reused, or strikes a block through a short
 * ray. The flags and countdown that attack sets are worked off by cool_down, which must run each
 * frame or the hero could not attack again. Pop-ups are drawn from the hero's object pool and
 * placed just above it.
 */
#include "player/hero_attacks.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/graph/state_graph.hpp"
#include "engine/render/palette.hpp"
#include "engine/render/text_mesh.hpp"
#include "player/player_arms.hpp"
#include "player/player_move.hpp"
#include "player/playfield.hpp"
#include "player/strike.hpp"
#include "progress/object_pool.hpp"
#include "progress/popups.hpp"

namespace game {

// attack_speed is the time left, Attack_speed the full rest. With a rest of 0.2 the strike itself
// ends when 0.14 is left, about 0.06 s in, and the next attack is allowed after about 0.2 s.
// Refilling the countdown at the end gives the next attack a whole rest.
void hero_attacks::cool_down(player_move& me, float dt) {
    if (me.attack_time) {
        me.attack_speed -= dt;
        if (me.attack_speed <= me.Attack_speed * 0.7f) me.is_attack = false;
        if (me.attack_speed <= 0) {
            me.attack_time = false;
            me.attack_speed = me.Attack_speed;
        }
    }
}

void hero_attacks::attack(player_move& me) {
    if (!me.is_live || me.attack_time || me.owner_scene().clock().time_scale == 0) return;
    me.is_move = me.is_leap = false;
    // Two flags with different lengths: attack_time bars the next attack for the whole rest, while
    // is_attack ends sooner and until then keeps move from turning the hero.
    me.is_attack = me.attack_time = true;
    switch (me.Player_ID) {
        case player_ID::player1: shoot(me, me._player1_arms, me._audio_player1_attack, -0.1f); break;
        case player_ID::player2: shoot(me, me._player2_arms, me._audio_player2_attack, -0.1f); break;
        case player_ID::player3: strike_ahead(me); break;
        case player_ID::player4: shoot(me, me._player4_arms, me._audio_player4_attack, -0.18f); break;
    }
}

void hero_attacks::shoot(player_move& me, const engine::prefab* tmpl, const std::string& sound, float dy) {
    me.play(sound);
    auto* game_obj = me.owner_scene().find("Game");
    // Up to eleven shots are created, one for each firing. After that an inactive one is woken
    // instead of making another.
    if (me.Poll_object_arms.size() >= 11) {
        for (auto& h : me.Poll_object_arms)
            if (h && !h->active_self()) {
                h->set_active(true);
                me.arms = h;
                break;
            }
    } else if (tmpl) {
        auto& shot = me.owner_scene().instantiate(*tmpl, game_obj);
        if (auto* a = shot.get_component<player_arms>()) {
            a->set_data_controller(me._data_controller.get());
            a->set_object_pool(me._object_pool.get());
            a->set_player_move(&me);
        }
        me.arms = shot.self();
        me.Poll_object_arms.push_back(me.arms);
    }
    engine::scene_object* shot = me.arms.get();
    if (!shot) return;
    const engine::quat rot = me.object().rotation();
    // Exactly the identity rotation counts as facing right; anything else puts the shot on the
    // left side.
    const bool right = rot.x == 0 && rot.y == 0 && rot.z == 0 && rot.w == 1;
    const engine::vec3 p = me.object().position();
    if (game_obj && shot->parent() != game_obj) shot->set_parent(game_obj);
    shot->set_rotation(rot);
    shot->set_position({p.x + (right ? 0.56f : -0.56f), p.y + dy, p.z});
    if (auto* a = shot->get_component<player_arms>()) {
        // Set on every firing, because a reused shot still carries the speed and power of its
        // earlier flight.
        a->speed = me.ballistic_speed;
        a->power = me.arms_power;
    }
}

void hero_attacks::strike_ahead(player_move& me) {
    me.play(me._audio_player3_attack);
    const bool left = me.object().rotation().y != 0;
    const engine::vec3 p = me.object().position();
    // The ray covers 0.3001 to 0.6001 from the hero's centre on the side it faces. The character
    // layer is masked out, so a character standing there does not hide the block behind it.
    const auto hit =
        me.owner_scene().physics().raycast({p.x + (left ? -0.3001f : 0.3001f), p.y}, {left ? -1.f : 1.f, 0}, 0.3f,
                                           engine::all_layers & ~engine::layer_bit(playfield::layer::character));
    if (!hit) return;
    const int layer = hit.col->object().layer();
    if (layer != playfield::layer::blocks && layer != playfield::layer::landing_blocks) return;
    if (auto* block = hit.col->object().get_component<strikeable>()) block->strike(me.arms_power, &me);
}

engine::scene_object* hero_attacks::take_popup(player_move& me) {
    object_pool* pool = me._object_pool.get();
    if (!pool) return nullptr;
    engine::scene_object* o = pool->evaluate_pool_start();
    if (!o) return nullptr;
    o->set_active(true);
    return o;
}

void hero_attacks::score_show(player_move& me, int count) {
    engine::scene_object* o = take_popup(me);
    if (!o) return;
    if (auto* e = o->get_component<evaluate>()) e->show(count);
    const engine::vec3 p = me.object().position();
    o->set_position({p.x, p.y + 0.4f, -1});
    if (auto* g = o->get_component<engine::state_graph>()) g->send("start");
    if (auto* t = o->get_component<engine::text_mesh>()) t->color = palette::praise_red;
}

void hero_attacks::prop_show(player_move& me, const std::string& text, Prop_ID prop_ID) {
    engine::scene_object* o = take_popup(me);
    if (!o) return;
    const engine::vec3 p = me.object().position();
    o->set_position({p.x, p.y + 0.4f, -1});
    if (auto* g = o->get_component<engine::state_graph>()) g->send("start");
    auto* t = o->get_component<engine::text_mesh>();
    if (!t) return;
    switch (prop_ID) {
        case Prop_ID::blue: t->color = palette::pickup_blue; break;
        case Prop_ID::orange: t->color = palette::pickup_orange; break;
        case Prop_ID::purple: t->color = palette::pickup_purple; break;
        case Prop_ID::green: t->color = palette::pickup_green; break;
        // The hat leaves the colour the pop-up already has; its text is still set below.
        case Prop_ID::hat: break;
    }
    t->text = text;
}

}  // namespace game
