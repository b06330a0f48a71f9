/*
 * Connects a hero to its outside controls: methods callable by name, the touch pad's parts and the
 * developer's keys. These all end in calls on the same player_move, which is captured by reference
 * and so must outlive the exposed methods.
 */
#include "player/hero_wiring.hpp"

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/input/dev_keys.hpp"
#include "player/controls.hpp"
#include "player/player_move.hpp"

namespace game {

void hero_wiring::expose_methods(player_move& me) {
    me.expose("Attack", [&me] { me.Attack(); });
    me.expose("Blink", [&me] { me.Blink(); });
}

void hero_wiring::make_pad(player_move& me) {
    if (!me._finger_pad) return;
    auto& pad = me.owner_scene().instantiate(*me._finger_pad);
    pad.set_name("FingerpadControlsCanvas");
    // The hero keeps the pad's handle so that its death can remove the pad too.
    me.finger_pad = pad.self();
    // Each control is looked up separately, so a pad may lack one of them.
    if (auto* j = pad.get_component_in_children<joystick>(true)) j->set_player_move(&me);
    if (auto* l = pad.get_component_in_children<leap_button>(true)) l->set_player_move(&me);
    if (auto* a = pad.get_component_in_children<attack_botton>(true)) a->set_player_move(&me);
    if (auto* s = pad.get_component_in_children<skill_button>(true)) s->set_player_move(&me);
}

void hero_wiring::dev_keys(player_move& me) {
    if (engine::dev_key_down(engine::key::y)) engine::log::print("移动速度:", me.move_speed, "攻击力", me.arms_power);
    if (engine::dev_key_down(engine::key::n)) me.send_AddBlood();
    // Called without a number, this takes 2 from the health.
    if (engine::dev_key_down(engine::key::m)) me.send_RemoveBlood();
}

}  // namespace game
