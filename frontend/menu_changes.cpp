// The scene's start, and the changes between the start screen, the shop and the hero screen.
#include <string>

#include "engine/core/app_exit.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/ui_rect.hpp"
#include "frontend/button_controller.hpp"
#include "frontend/ui_controller.hpp"
#include "player/life_time.hpp"
#include "progress/data_controller.hpp"
#include "shell/advert.hpp"
#include "shell/managers.hpp"

namespace game {

namespace {
void send_to(const button_controller::object_ref& obj, const char* event) {
    if (auto* o = obj.get())
        if (auto* graph = o->get_component<engine::state_graph>()) graph->send(event);
}
}  // namespace

void button_controller::awake() {
    expose("game_over", [this] { game_over(); });
}

void button_controller::start() {
    if (auto* a = _advert.get()) a->ShowBannerAD();
    if (auto* o = over._gameover.get()) _gameover_fsm = engine::handle_of(o->get_component<engine::state_graph>());
    send_to(home._start, "play");
    // A match made before the first tick (the quick-play shortcut) keeps its flags.
    if (!__game) state_ = screen_state::start;
}

void button_controller::switch_music(const std::string& clip) const {
    if (AudioManager* audio = Managers::_Audio.get()) audio->Switch_background_sound(clip);
}

void button_controller::start_start() {
    play(_audio_button_down);
    if (fading()) return;
    daily.pending.reset();
    fade(home._start, 0, 1);
    fade(heroes._selectrole, 1, 1);
    fade(home._money, 1, 1);
    Select_role_flush();
    state_ = screen_state::heroes;
    if (auto* hud = match._game.get())
        if (auto* bar = hud->get_component_in_children<Life_time>()) bar->init();
}

void button_controller::start_shop() {
    play(_audio_button_down);
    if (fading()) return;
    if (auto* money = home._money.get(); money && !money->active_in_scene()) fade(home._money, 1, 0.8f);
    fade(home._start, 0, 0.8f);
    fade(shop._shop, 1, 0.8f);
    state_ = screen_state::shop;
}

void button_controller::shop_close() {
    play(_audio_button_down);
    if (fading()) return;
    fade(home._money, 0, 0.5f);
    fade(shop._shop, 0, 0.5f);
    fade(home._start, 1, 0.5f);
    state_ = screen_state::start;
}

void button_controller::Select_close() {
    play(_audio_button_down);
    if (fading()) return;
    daily.pending.reset();
    fade(home._start, 1, 0.5f);
    fade(heroes._selectrole, 0, 0.5f);
    fade(home._money, 0, 0.5f);
    state_ = screen_state::start;
}



void button_controller::start_state() { how_to.open(); }

void button_controller::state_close() { how_to.close(); }


void button_controller::Quit_yes() { engine::request_quit(); }

void button_controller::buy_1_down() { shop.press(1, true); }
void button_controller::buy_1_top() { shop.press(1, false); }
void button_controller::buy_2_down() { shop.press(2, true); }
void button_controller::buy_2_top() { shop.press(2, false); }
void button_controller::buy_3_down() { shop.press(3, true); }
void button_controller::buy_3_top() { shop.press(3, false); }
void button_controller::buy_1() { shop.buy(1); }
void button_controller::buy_2() { shop.buy(2); }
void button_controller::buy_3() { shop.buy(3); }

void button_controller::pop_up(const std::string& text) {
    if (!_not_have_pop_up || !_not_have) return;
    engine::scene& s = owner_scene();
    auto& box = s.instantiate(*_not_have_pop_up, _canvas.get());
    if (auto* r = box.get_component<engine::ui_rect>()) r->set_anchored_position(engine::vec3{0, 80, 0});
    auto& label = s.instantiate(*_not_have, &box);
    if (auto* t = label.get_component<engine::ui_text>(); t && !text.empty()) t->set_text(text);
    if (auto* r = label.get_component<engine::ui_rect>()) r->set_anchored_position(engine::vec3{0, 0, 0});
}

}  // namespace game
