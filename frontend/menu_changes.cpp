// The scene's start, and the changes between the screens: one table of which panels fade, and
// the screen state after each change.
#include <array>
#include <string>

#include "engine/core/app_exit.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/ui_rect.hpp"
#include "frontend/button_controller.hpp"
#include "frontend/ui_controller.hpp"
#include "frontend/ui_kit.hpp"
#include "player/life_time.hpp"
#include "progress/data_controller.hpp"
#include "shell/advert.hpp"
#include "shell/managers.hpp"

namespace game {

namespace {

using state = button_controller::screen_state;

/// The panels a change fades.
enum class panel { start, shop, heroes, money, hud };
struct fade_of {
    panel what;
    int direction;  // 1 in, 0 out
    float seconds;
};
/// A change of screen: from where (a match state stands for a match at any of its stages), to
/// where, what fades, and the state after it.
struct screen_change {
    state from, to;
    std::array<fade_of, 3> fades;
    int fade_count;
};

constexpr screen_change changes[] = {
    // PLAY, SHOP and their way back.
    {state::start, state::heroes, {{{panel::start, 0, 1}, {panel::heroes, 1, 1}, {panel::money, 1, 1}}}, 3},
    {state::heroes, state::start, {{{panel::start, 1, 0.5f}, {panel::heroes, 0, 0.5f}, {panel::money, 0, 0.5f}}}, 3},
    {state::start, state::shop, {{{panel::money, 1, 0.8f}, {panel::start, 0, 0.8f}, {panel::shop, 1, 0.8f}}}, 3},
    {state::shop, state::start, {{{panel::money, 0, 0.5f}, {panel::shop, 0, 0.5f}, {panel::start, 1, 0.5f}}}, 3},
    // START, and WATCH BEST RUN from the start screen.
    {state::heroes, state::playing, {{{panel::hud, 1, 1}, {panel::heroes, 0, 1}, {panel::money, 0, 1}}}, 3},
    {state::start, state::playing, {{{panel::start, 0, 1}, {panel::money, 0, 1}, {panel::hud, 1, 1}}}, 3},
    // The end of a restart (LEAVE, CONTINUE), half a second after the match was left.
    {state::restarting, state::heroes, {{{panel::heroes, 1, 1}, {panel::money, 1, 1}}}, 2},
    // A replay left or ended, from any stage of its match (a restart from it included).
    {state::playing, state::start, {{{panel::start, 1, 0.5f}}}, 1},
};

bool in_match(state s) {
    return s == state::playing || s == state::paused || s == state::dying || s == state::offer ||
        s == state::restarting;
}
bool leaves(state row_from, state now) { return row_from == now || (row_from == state::playing && in_match(now)); }

}  // namespace

void button_controller::awake() {
    expose("game_over", [this] { game_over(); });
}

void button_controller::start() {
    if (auto* a = _advert.get()) a->ShowBannerAD();
    if (auto* o = over._gameover.get()) _gameover_fsm = engine::handle_of(o->get_component<engine::state_graph>());
    ui_kit::send_to(home._start, "play");
    // A match made before the first tick (the quick-play shortcut) keeps its flags.
    if (!__game) state_ = screen_state::start;
}

void button_controller::switch_music(const std::string& clip) const {
    if (AudioManager* audio = Managers::_Audio.get()) audio->Switch_background_sound(clip);
}

bool button_controller::change_screen(screen_state to) {
    const screen_change* row = nullptr;
    for (const screen_change& c : changes)
        if (c.to == to && leaves(c.from, state_)) row = &c;
    if (!row) return false;
    auto panel_of = [this](panel p) -> const object_ref& {
        switch (p) {
            case panel::start: return home._start;
            case panel::shop: return shop._shop;
            case panel::heroes: return heroes._selectrole;
            case panel::money: return home._money;
            case panel::hud: break;
        }
        return match._game;
    };
    for (int i = 0; i < row->fade_count; ++i) {
        const fade_of& f = row->fades[std::size_t(i)];
        fade(panel_of(f.what), f.direction, f.seconds);
    }
    state_ = to;
    return true;
}

// The start screen, the shop and the hero screen: a click, then the change unless a fade runs.
void button_controller::start_start() {
    if (!menu_change(screen_state::heroes)) return;
    daily.pending.reset();  // PLAY leads to an ordinary match (DAILY sets its day after this)
    if (auto* hud = match._game.get())
        if (auto* bar = hud->get_component_in_children<Life_time>()) bar->init();
}
void button_controller::start_shop() { menu_change(screen_state::shop); }
void button_controller::shop_close() { menu_change(screen_state::start); }
void button_controller::Select_close() {
    if (menu_change(screen_state::start)) daily.pending.reset();
}

bool button_controller::menu_change(screen_state to) {
    play(_audio_button_down);
    return !fading() && change_screen(to);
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
