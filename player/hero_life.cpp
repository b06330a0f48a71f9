/*
 * Works out the hero's losses, refills, death and invulnerability on the player_move it is given,
 * and broadcasts the health that remains. Invulnerability does not stop a loss, it only holds back
 * the death: health can reach 0 while GOD_bool is set, and god_time then carries the death out
 * when the spell ends.
 */
#include "player/hero_life.hpp"

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/messenger/messenger.hpp"
#include "engine/render/palette.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "player/player_move.hpp"

namespace game {

void hero_life::lose(player_move& me, int loss) {
    me.play(me._audio_player_hrut);
    // With less than 2 left, any call is fatal whatever the loss, so a hero at 1 dies even from a
    // loss of 0.
    if (me.life_time < 2) {
        me.life_time = 0;
        engine::messenger::broadcast(GameEvent::REMOVE_BLOOD, 0);
        die(me);
        engine::log::line("血量到零，死亡");
        return;
    }
    me.life_time -= loss;
    if (me.life_time <= 0) {
        me.life_time = 0;
        die(me);
        engine::log::line("血量到零，死亡");
    }
    engine::messenger::broadcast(GameEvent::REMOVE_BLOOD, me.life_time);
    engine::log::line("减血");
}

void hero_life::refill(player_move& me) {
    me.life_time = me.life_time_imit;
    engine::messenger::broadcast(GameEvent::ADD_BLOOD, me.life_time_imit);
}

void hero_life::die(player_move& me) {
    if (me.GOD_bool) return;
    // A second death (the collider is already off, but a timer or a block may still call) changes
    // nothing more.
    if (!me.is_live) return;
    me.play(me._audio_player_die);
    if (auto* col = me.object().get_component<engine::box_collider>()) col->set_enabled(false);
    // Cleared before on_death runs, so a callback that leads back here finds the hero dead and
    // stops.
    me.is_live = false;
    if (me.on_death) me.on_death();
    if (auto* pad = me.finger_pad.get()) pad->destroy(1);
    me.object().destroy(3);
}

void hero_life::invulnerable(player_move& me) {
    me.GOD_bool = true;
    engine::log::line("无敌开始");
    // An earlier run must be stopped first, or its end would clear GOD_bool in the middle of the
    // new spell.
    me.stop_sequence("GOD_time");
    const int steps = me.Player_ID == player_ID::player3 ? 25 : me.Player_ID == player_ID::player4 ? 4 : 16;
    me.start_sequence(god_time(me, steps), "GOD_time");
}

void hero_life::invulnerable_briefly(player_move& me) {
    me.GOD_bool = true;
    engine::log::line("无敌开启3");
    me.stop_sequence("GOD_time_player3");
    me.start_sequence(god_time(me, 6), "GOD_time_player3");
}

engine::sequence hero_life::god_time(player_move& me, int steps) {
    for (int i = 0; i < steps; ++i) {
        if (auto* s = me.sprite()) s->color = i % 2 == 0 ? palette::shield_flash : palette::shield_grey;
        co_await engine::seconds(0.5);
    }
    if (auto* s = me.sprite()) s->color = palette::white;
    // The flag has to fall before the call below, since a death is refused while it is set.
    me.GOD_bool = false;
    if (me.life_time == 0) me.Die();
}

}  // namespace game
