#include "content/front_end.hpp"

#include <string>

#include "frontend/screen_graphs.hpp"
#include "content/templates.hpp"
#include "frontend/ui_kit.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/graph/state_graph.hpp"
#include "engine/store/settings_store.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/group_opacity.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/ui_mask.hpp"
#include "frontend/button_controller.hpp"
#include "frontend/ui_controller.hpp"
#include "progress/data_controller.hpp"
#include "shell/advert.hpp"
#include "shell/managers.hpp"
#include "shell/quit.hpp"

namespace content {

using namespace game::ui_kit;
using game::window_behaviour;
using game::start_screen_behaviour;
using game::press_behaviour;
using game::gameover_behaviour;
using game::record_flash_behaviour;
using game::calls;
using game::button_controller;

namespace {

using engine::handle_of;

// A window of a screen: a panel of its own size in the middle, which the window graph grows.
engine::scene_object& window_panel(engine::scene_object& screen_obj, engine::vec2 size, const std::string& title) {
    auto& w = screen_obj.add_child("window");
    w.add_component<engine::ui_rect>().place({0.5f, 0.5f}, {0, 0}, size);
    frame(w, "ui_panel");
    if (!title.empty()) label(w, "title", title, 44, {0.5f, 1}, {0, -50}, {size.x - 40, 60}, colours::title);
    return w;
}

engine::scene_object& graph_window(engine::scene_object& canvas, const std::string& name, engine::vec2 size,
                                   const std::string& title) {
    auto& s = screen(canvas, name, true);
    s.add_component<engine::state_graph>(window_behaviour());
    window_panel(s, size, title);
    s.set_active(false);
    return s;
}

void build_start(engine::scene_object& canvas, button_controller& c) {
    auto& start = screen(canvas, "start", false);
    start.add_component<engine::state_graph>(start_screen_behaviour());
    auto& title = picture(start, "title", "title_logo", {0.5f, 1}, {0, -40}, {640, 176});
    title.preserve_aspect = true;
    auto& buttons = start.add_child("buttons");
    buttons.add_component<engine::ui_rect>().stretch();
    buttons.add_component<engine::group_opacity>();
    auto& play = push_button(buttons, "play", "ui_button", "PLAY", {0.5f, 0.5f}, {0, -40}, {380, 120},
                             calls(c, &button_controller::start_start), 52);
    push_button(buttons, "shop", "ui_button", "SHOP", {0.5f, 0.5f}, {-220, -190}, {200, 84},
                calls(c, &button_controller::start_shop));
    push_button(buttons, "info", "ui_button", "HOW TO", {0.5f, 0.5f}, {0, -190}, {200, 84},
                calls(c, &button_controller::start_state));
    push_button(buttons, "quit", "ui_button", "QUIT", {0.5f, 0.5f}, {220, -190}, {200, 84},
                calls(c, &button_controller::start_Quit));
    auto& sound = icon_button(buttons, "sound", "icon_sound_on", {0, 1}, {64, -64}, 88,
                              calls(c, &button_controller::start_video));
    c._button_audioSwitch = handle_of(sound.object().find_child("icon")->get_component<engine::ui_image>());
    c._button_audioSwitch_sprite_start = "icon_sound_on";
    c._button_audioSwitch_sprite_close = "icon_sound_off";
    focus_screen(start, 0, &play);
    // A second game on the same save folder shows the progress and saves nothing: it says so.
    auto& in_use = label(start, "in_use", "This save folder is in use by another game: nothing is saved", 26,
                         {0.5f, 0}, {0, 96}, {1100, 40}, engine::color{1, 0.62f, 0.4f, 1});
    in_use.object().set_active(engine::settings().in_use_elsewhere());
    c._start = start.self();
}

void build_money(engine::scene_object& canvas, button_controller& c, game::data_controller& progress) {
    auto& money = screen(canvas, "money", false);
    auto& box = money.add_child("box");
    box.add_component<engine::ui_rect>().place({1, 1}, {-24, -24}, {260, 76});
    frame(box, "ui_panel").raycast_target = false;
    picture(box, "coin", "icon_gold", {0, 0.5f}, {20, 0}, {48, 48});
    auto& amount = label(box, "amount", "0", 40, {1, 0.5f}, {-24, 2}, {170, 60}, colours::gold, 1);
    progress._money_text = handle_of(&amount);
    money.set_active(false);
    c._money = money.self();
}

void build_quit_window(engine::scene_object& canvas, button_controller& c) {
    auto& q = graph_window(canvas, "window_Quit", {620, 330}, "LEAVE THE GAME?");
    auto& w = *q.find_child("window");
    auto self = c.self_as<button_controller>();
    push_button(w, "yes", "ui_button", "YES", {0.5f, 0}, {-140, 80}, {220, 84}, calls(c, &button_controller::Quit_yes));
    auto& no =
        push_button(w, "no", "ui_button", "NO", {0.5f, 0}, {140, 80}, {220, 84}, calls(c, &button_controller::Quit_no));
    focus_screen(q, 20, &no, calls(c, &button_controller::Quit_no));
    c._window_Quit = q.self();
}

void build_video_panel(engine::scene_object& canvas, button_controller& c) {
    auto& v = graph_window(canvas, "video", {640, 340}, "BONUS VIDEO");
    auto& w = *v.find_child("window");
    label(w, "text", "Watch a short video for a bonus.", 30, {0.5f, 0.5f}, {0, 0}, {560, 60});
    auto self = c.self_as<button_controller>();
    auto& close =
        icon_button(w, "close", "icon_close", {1, 1}, {-20, -20}, 84, calls(c, &button_controller::video_close));
    focus_screen(v, 20, &close, calls(c, &button_controller::video_close));
    c._video = v.self();
}

// Keeps the exit hint (and its back-key handling) to the menus: it is off while the match's HUD
// shows.
class menus_only : public engine::component {
public:
    engine::handle<engine::scene_object> target, hud;
    void update() override {
        auto* t = target.get();
        const auto* h = hud.get();
        if (t && h && t->active_self() == h->active_in_scene()) t->set_active(!h->active_in_scene());
    }
};

void build_quit_hint(engine::scene_object& canvas, engine::scene_object& hud) {
    auto& text = label(canvas, "quit_hint", "", 34, {0.5f, 0}, {0, 40}, {1000, 56}, engine::color{1, 1, 1, 0.95f});
    auto& quit = text.object().add_component<game::Quit>();
    quit.Show = handle_of(&text);
    auto& keeper = canvas.add_component<menus_only>();
    keeper.target = text.object().self();
    keeper.hud = hud.self();
}

}  // namespace

namespace front_end_parts {


void build_menus(engine::scene_object& canvas, button_controller& c) {
    build_start(canvas, c);
    c.shop.build(canvas);
}

void build_windows(engine::scene_object& canvas, button_controller& c) {
    build_quit_window(canvas, c);
    build_video_panel(canvas, c);
}

const engine::prefab& popup_box() {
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
                                      o.add_component<engine::ui_text>("Not enough gold!", 36, colours::gold);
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
    canvas.add_component<engine::canvas>().sort_order = 30;

    auto& owner = s.create("game_controller");
    auto& fades = owner.add_component<game::UI_controller>();
    auto& c = owner.add_component<button_controller>();
    auto front = c.self_as<button_controller>();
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
    for (int role = 1; role <= 4; ++role) c._players.push_back(&templates::character(role));
    c.volume_copy = 1;

    c.match._game = hud.self();
    // Drawn bottom to top: the start screen and the gold panel under the windows over them.
    front_end_parts::build_menus(canvas, c);
    c.heroes.build(canvas);
    build_money(canvas, c, progress);  // over the shop and the role screen
    c.match.build(canvas, hud);
    c.over.build(canvas, progress);
    front_end_parts::build_windows(canvas, c);  // over everything else
    c.how_to.build(canvas, hud);
    c.sound.build(canvas);
    c.sound.add_openers(*c._start->find_child("buttons"), *c.match._window_return->find_child("window"));
    c.bindings.build(canvas, *c.sound._settings->object().find_child("window"));  // over the settings
    build_quit_hint(canvas, hud);
    return c;
}

}  // namespace content
