/*
 * Forwards input from the on-screen controls to the character. The joystick polls its axis in
 * update, while the buttons wire their events in awake and act through virtual handlers. The
 * character is held as a handle and looked up at each use, so calls to it are skipped while there
 * is none, and set_player_move may come later.
 */
#include "player/controls.hpp"
#include "player/playfield.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/physics/world.hpp"
#include "player/player_move.hpp"

namespace game {

void joystick::set_player_move(player_move* p) { _player_move = engine::handle_of(p); }

void joystick::start() {
    _FPCjoystick = engine::handle_of(object().get_component<engine::virtual_joystick>());
    if (auto* j = _FPCjoystick.get()) j->set_visible(true);
    _my_image = engine::handle_of(object().get_component<engine::ui_image>());
}

void joystick::update() {
    auto* j = _FPCjoystick.get();
    player_move* p = _player_move.get();
    if (j && p) {
        const float x = j->horizontal();
        // Exactly 0 ends the run; any other value, however small, goes to Move.
        if (x == 0) {
            p->move_over();
        } else {
            p->Move(x);
        }
    }
    if (auto* img = _image.get())
        if (auto* mine = _my_image.get()) img->set_active(!mine->enabled());
}

void button_adapter::set_player_move(player_move* p) { _player_move = engine::handle_of(p); }

void button_adapter::awake() {
    auto* b = object().get_component<engine::button>();
    if (!b) return;
    b->on_click.add_persistent_listener([this] { onclick(); });
    b->on_press.add_persistent_listener([this] { onclick_press(); });
    b->on_release.add_persistent_listener([this] { onclick_up(); });
}

void leap_button::onclick() {
    if (player_move* p = _player_move.get()) p->leap();
}

void leap_button::onclick_press() {
    player_move* p = _player_move.get();
    if (!p) return;
    // Paired with reg_land_sped, which onclick_up calls on release.
    p->les_land_sped();
    auto* anim = p->_animator.get();
    if (anim) anim->set_bool("fly", true);
    auto* body = p->object().get_component<engine::rigid_body>();
    const engine::vec2 v = body ? body->velocity() : engine::vec2{};
    const float len = v.length();
    // The length test avoids dividing by zero. A velocity of (3, 0) counts as grounded without a
    // probe; with (0, -4) the rays decide.
    if (len > 0 && v.y / len != 0) {
        const engine::vec3 pos = p->object().position();
        auto& physics = owner_scene().physics();
        bool ground = false;
        // Side rays find ground when the centre is past a block's edge. If all three miss, fly
        // stays on.
        for (float dx : {0.f, -0.2f, 0.2f})
            if (physics.raycast({pos.x + dx, pos.y - playfield::probe_start}, {0, -1}, playfield::half_spacing)) {
                ground = true;
                break;
            }
        if (!ground) return;
    }
    if (anim) anim->set_bool("fly", false);
}

void leap_button::onclick_up() {
    player_move* p = _player_move.get();
    if (!p) return;
    if (auto* anim = p->_animator.get()) anim->set_bool("fly", false);
    p->reg_land_sped();
}

void attack_botton::onclick() {
    if (player_move* p = _player_move.get()) p->Attack();
}

void skill_button::start() { Button_display(); }

void skill_button::Button_display() {
    const player_move* p = _player_move.get();
    // Without a character the button is hidden too. set_player_move does not refresh this, so call
    // it again after a change.
    object().set_active(p && p->Player_ID == player_ID::player4);
}

void skill_button::onclick() {
    player_move* p = _player_move.get();
    if (p && p->Player_ID == player_ID::player4) p->Blink();
}

}  // namespace game
