/*
 * Lays out the start screen, the gold panel, the windows over them and the exit hint, and passes
 * open and close events to those windows. The buttons call entry points of the button_controller
 * rather than methods here. What the builders make is kept in handles, so each builder has to run
 * before the methods that use its object have an effect. The gold figure and the hint's text are
 * handed to other components, and a small component on the canvas checks at every update whether
 * the hint may show.
 */
#include "frontend/start_screen.hpp"

#include <string>

#include "engine/core/app_exit.hpp"
#include "engine/core/platform.hpp"
#include "engine/graph/state_graph.hpp"
#include "engine/store/settings_store.hpp"
#include "engine/ui/group_opacity.hpp"
#include "engine/render/palette.hpp"
#include "frontend/button_controller.hpp"
#include "frontend/screen_graphs.hpp"
#include "frontend/ui_kit.hpp"
#include "frontend/web_page_menus.hpp"
#include "progress/data_controller.hpp"
#include "shell/quit.hpp"

namespace game {

using namespace ui_kit;
using engine::handle_of;

namespace {

// Keeps the exit hint (and its back-key handling) to the bare start screen: it is off while
// another screen shows or fades in or out, and while a match is on.
class start_only : public engine::component {
public:
    engine::handle<engine::scene_object> target;
    engine::handle<button_controller> front;
    void update() override {
        auto* t = target.get();
        const auto* f = front.get();
        // With either one gone the hint is left as it is.
        if (!t || !f) return;
        const bool bare = f->state() == button_controller::screen_state::start && !f->fading();
        if (t->active_self() != bare) t->set_active(bare);
    }
};

}  // namespace

void start_screen::build_start(engine::scene_object& canvas) {
    button_controller& c = c_;
    auto& start = screen(canvas, "start", false);
    // This graph moves the child "title" and fades the child "buttons", so both names below must
    // stay as they are.
    start.add_component<engine::state_graph>(start_screen_behaviour());
    auto& title = picture(start, "title", "title_logo", {0.5f, 1}, {0, -40}, {640, 176});
    title.preserve_aspect = true;
    auto& buttons = start.add_child("buttons");
    buttons.add_component<engine::ui_rect>().stretch();
    // The graph's fade of the buttons works on this opacity, which covers the whole row at once.
    buttons.add_component<engine::group_opacity>();
    auto& play = push_button(buttons, "play", "ui_button", "PLAY", {0.5f, 0.5f}, {0, -40}, {380, 120},
                             calls(c, &button_controller::start_start), 52);
    // The three lower buttons are 200 wide with their middles 220 apart, which leaves gaps of 20:
    // SHOP ends at -120 and HOW TO begins at -100.
    auto& shop = push_button(buttons, "shop", "ui_button", "SHOP", {0.5f, 0.5f}, {-220, -190}, {200, 88},
                             calls(c, &button_controller::start_shop));
    auto& info = push_button(buttons, "info", "ui_button", "HOW TO", {0.5f, 0.5f}, {0, -190}, {200, 88},
                             calls(c, &button_controller::start_state));
    auto& quit = push_button(buttons, "quit", "ui_button", "QUIT", {0.5f, 0.5f}, {220, -190}, {200, 88},
                             calls(c, &button_controller::start_Quit));
    // This is no template, so the call must compile on every platform, though only the web page
    // runs it.
    if constexpr (engine::is_web_page) web_page_start_row(shop, info, quit);
    auto& sound = icon_button(buttons, "sound", _button_audioSwitch_sprite_start, {0, 1}, {64, -64}, 88,
                              calls(c, &button_controller::start_video));
    // The handle is to the inner "icon" picture and not to the button's own image, so a change of
    // sprite swaps the symbol and keeps the button's background.
    _button_audioSwitch = handle_of(sound.object().find_child("icon")->get_component<engine::ui_image>());
    focus_screen(start, 0, &play);  // its back key is the exit hint's
    // A second game on the same save folder shows the progress and saves nothing: it says so.
    auto& in_use = label(start, "in_use", "This save folder is in use by another game: nothing is saved", 26, {0.5f, 0},
                         {0, 96}, {1100, 40}, palette::warning);
    // (A web page says it over every screen, in the page's own words: another tab.)
    in_use.object().set_active(engine::settings().in_use_elsewhere() && !engine::is_web_page);
    _start = start.self();
}

// Made without a shade, so the screen it is shown with is not darkened. The "0" stands until
// `progress` writes an amount through the handle it is given here.
void start_screen::build_money(engine::scene_object& canvas, data_controller& progress) {
    auto& money = screen(canvas, "money", false);
    auto& box = money.add_child("box");
    box.add_component<engine::ui_rect>().place({1, 1}, {-24, -24}, {260, 76});
    frame(box, "ui_panel").raycast_target = false;
    picture(box, "coin", "icon_gold", {0, 0.5f}, {20, 0}, {48, 48});
    auto& amount = label(box, "amount", "0", 40, {1, 0.5f}, {-24, 2}, {170, 60}, palette::gold, 1);
    progress._money_text = handle_of(&amount);
    money.set_active(false);
    _money = money.self();
}

void start_screen::build_windows(engine::scene_object& canvas) {
    button_controller& c = c_;
    auto& q = graph_window(canvas, "window_Quit", {620, 330}, "LEAVE THE GAME?");
    // `graph_window` returns the full-size screen, which holds the graph and is what the handle
    // keeps; the contents belong in its child "window", the part that is framed.
    auto& w = *q.find_child("window");
    push_button(w, "yes", "ui_button", "YES", {0.5f, 0}, {-140, 80}, {220, 88}, calls(c, &button_controller::Quit_yes));
    auto& no =
        push_button(w, "no", "ui_button", "NO", {0.5f, 0}, {140, 80}, {220, 88}, calls(c, &button_controller::Quit_no));
    // NO takes the first focus and the back key answers NO as well, so leaving needs a deliberate
    // move to YES.
    focus_screen(q, 20, &no, calls(c, &button_controller::Quit_no));
    _window_Quit = q.self();

    // A further panel that nothing opens yet.
    auto& v = graph_window(canvas, "video", {640, 340}, "BONUS VIDEO");
    auto& vw = *v.find_child("window");
    label(vw, "text", "Watch a short video for a bonus.", 30, {0.5f, 0.5f}, {0, 0}, {560, 60});
    auto& close =
        icon_button(vw, "close", "icon_close", {1, 1}, {-20, -20}, 84, calls(c, &button_controller::video_close));
    focus_screen(v, 20, &close, calls(c, &button_controller::video_close));
    _video = v.self();
}

void start_screen::build_quit_hint(engine::scene_object& canvas) {
    auto& text = label(canvas, "quit_hint", "", 34, {0.5f, 0}, {0, 40}, {1000, 56}, palette::hint);
    auto& quit = text.object().add_component<Quit>();
    quit.Show = handle_of(&text);
    // The keeper sits on the canvas and not on the hint: it has to go on updating while the hint
    // is inactive, or nothing would switch the hint on again.
    auto& keeper = canvas.add_component<start_only>();
    keeper.target = text.object().self();
    keeper.front = c_.self_as<button_controller>();
}

// Only an event is sent; the graph activates the window and grows it in. Before `build_windows`
// the handle is empty, and just the sound plays.
void start_screen::open_quit() {
    c_.play(c_._audio_button_down);
    ui_kit::send_to(_window_Quit, "open");
}

// The window must not be deactivated here: its graph does that itself after shrinking and fading
// it out.
void start_screen::close_quit() {
    c_.play(c_._audio_button_down);
    ui_kit::send_to(_window_Quit, "close");
}

void start_screen::close_video() {
    c_.play(c_._audio_button_down);
    ui_kit::send_to(_video, "close");
}

}  // namespace game
