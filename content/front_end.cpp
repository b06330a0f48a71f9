/*
 * Assembles the objects that run the screens. The host bridge comes first, because the controller
 * takes handles to its parts, then the canvas the screens hang under, then the object that holds
 * the controller and its fades. Links run both ways: the controller keeps handles to the bridge's
 * services, and the bridge's two callbacks reach back to the controller. Only when clip names,
 * templates and services are set does build make the screens.
 */
#include "content/front_end.hpp"

#include <string>

#include "content/templates.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/group_opacity.hpp"
#include "engine/render/palette.hpp"
#include "frontend/button_controller.hpp"
#include "frontend/ui_controller.hpp"
#include "frontend/ui_kit.hpp"
#include "player/roster.hpp"
#include "progress/data_controller.hpp"
#include "shell/advert.hpp"

namespace content {

using namespace game::ui_kit;
using engine::handle_of;
using game::button_controller;

namespace front_end_parts {

const engine::prefab& popup_box() {
    // Made at the first call and kept for the rest of the run, so the pointer the controller takes
    // to it stays valid.
    static const engine::prefab p{"not_have_pop_up", [](engine::scene_object& o) {
                                      o.add_component<engine::ui_rect>().place({0.5f, 0.5f}, {0, 80}, {620, 96});
                                      frame(o, "ui_panel").raycast_target = false;
                                      o.add_component<engine::group_opacity>();
                                      o.add_component<game::Not_have>();
                                  }};
    return p;
}

const engine::prefab& popup_text() {
    static const engine::prefab p{"not_have", [](engine::scene_object& o) {
                                      o.add_component<engine::ui_rect>().place({0.5f, 0.5f}, {0, 0}, {600, 80});
                                      o.add_component<engine::ui_text>("Not enough gold!", 36, palette::gold);
                                  }};
    return p;
}

}  // namespace front_end_parts

game::button_controller& build_front_end(engine::scene& s, game::data_controller& progress, engine::scene_object& hud) {
    auto& bridge = s.create(game::host_callback_object);
    auto& admob = bridge.add_component<game::AndroidAdmobAPI>();
    auto& advert = bridge.add_component<game::Advert>();
    advert.androidAdmobAPI = handle_of(&admob);
    auto& api = bridge.add_component<game::MyAPI>();
    api.m_AndroidAPI = handle_of(&admob);

    auto& canvas = s.create("Canvas");
    // The HUD's canvas has sort order 10, so the screens lie over the match panel.
    canvas.add_component<engine::canvas>().sort_order = 30;

    auto& owner = s.create("game_controller");
    auto& fades = owner.add_component<game::UI_controller>();
    auto& c = owner.add_component<button_controller>();
    auto front = c.self_as<button_controller>();
    // Captures a handle instead of a reference: the callback may come when the controller is gone,
    // and then does nothing.
    api.unlock_role = [front](const std::string& key) {
        if (auto* b = front.get()) b->SetRole(key);
    };
    api.revive_role = [front] {
        if (auto* b = front.get()) b->Revive_role_start();
    };
    c._audio_button_down = "button_down";
    c._audio_button = "button";
    c._audio_button_error = "button_error";
    c._audio_game_background = "music_match";
    c._audio_game_background1 = "music_menu";
    c._UI_controller = handle_of(&fades);
    c._data_controller = handle_of(&progress);
    c._canvas = canvas.self();
    c._advert = handle_of(&advert);
    c.m_MyAPI = handle_of(&api);
    c._not_have_pop_up = &front_end_parts::popup_box();
    c._not_have = &front_end_parts::popup_text();
    c._Game = &templates::match();
    // Filled in roster order, so an index here is a place in the roster, counted from 0, not a
    // role number.
    for (const game::hero& h : game::roster) c._players.push_back(&templates::character(h.role));
    c.sound.volume_copy = 1;

    c.build(canvas, hud, progress);
    return c;
}

}  // namespace content
