// The screens of a match: the HUD's pause button and sound switch, the pause window and the
// game-over panel with its revive offer.
#include <string>

#include "content/behaviours.hpp"
#include "content/front_end.hpp"
#include "frontend/screen_graphs.hpp"
#include "frontend/ui_kit.hpp"
#include "engine/core/component.hpp"
#include "engine/graph/state_graph.hpp"
#include "engine/ui/group_opacity.hpp"
#include "engine/ui/slider.hpp"
#include "frontend/button_controller.hpp"
#include "progress/data_controller.hpp"

namespace content::front_end_parts {

using namespace game::ui_kit;
using game::window_behaviour;
using game::start_screen_behaviour;
using game::press_behaviour;
using game::gameover_behaviour;
using game::record_flash_behaviour;
using engine::handle_of;
using game::button_controller;

namespace {

/// The line under the offer bar: what the continue button does now.
class offer_caption : public engine::component {
public:
    engine::handle<button_controller> front;
    engine::handle<engine::ui_text> text;

    // Runs on every update, so the line follows the countdown without being told of a change. With
    // ADTimer at 3 it reads "Watch a video to revive: 3"; at 0 or below it switches to the plain
    // continue line.
    void update() override {
        const button_controller* b = front.get();
        engine::ui_text* t = text.get();
        if (!b || !t) return;
        t->set_text(b->ADTimer > 0 ? "Watch a video to revive: " + std::to_string(b->ADTimer)
                                   : "Tap continue to go on");
    }
};

void build_hud_buttons(engine::scene_object& hud, button_controller& c) {
    // Both buttons hang from the top right corner. Their centres are 100 units apart and each is
    // 88 wide, which leaves a gap of 12; a larger size needs a larger step.
    icon_button(hud, "pause", "icon_pause", {1, 1}, {-60, -60}, 88, calls(c, &button_controller::button_game_pause));
    auto& sound = icon_button(hud, "sound", "icon_sound_on", {1, 1}, {-160, -60}, 88,
                              calls(c, &button_controller::button_game_voice));
    // The controller gets the picture inside the button, not the button's own image, so that it
    // can swap the two sprites named below. This relies on icon_button making a child called
    // "icon" with a ui_image on it.
    c._button_game_audioSwitch = handle_of(sound.object().find_child("icon")->get_component<engine::ui_image>());
    c._button_game_sprite_start = "icon_sound_on";
    c._button_game_sprite_close = "icon_sound_off";
}

void build_pause_window(engine::scene_object& canvas, button_controller& c) {
    auto& pause = screen(canvas, "window_return", true);
    auto& w = pause.add_child("window");
    w.add_component<engine::ui_rect>().place({0.5f, 0.5f}, {0, 0}, {600, 400});
    frame(w, "ui_panel");
    label(w, "title", "PAUSED", 56, {0.5f, 1}, {0, -44}, {500, 70}, colours::title);
    auto self = c.self_as<button_controller>();
    // Measured up from the window's bottom edge: RESUME at 166 and LEAVE at 48 are 118 apart, and
    // with a height of 96 that leaves 22 between them.
    auto& resume = push_button(w, "resume", "ui_button", "RESUME", {0.5f, 0}, {0, 166}, {340, 96},
                               calls(c, &button_controller::return_yes), 38);
    push_button(w, "leave", "ui_button", "LEAVE", {0.5f, 0}, {0, 48}, {340, 96},
                calls(c, &button_controller::return_no), 38);
    // Back does the same as RESUME, so backing out of the pause returns to the match and never
    // leaves it.
    focus_screen(pause, 10, &resume, calls(c, &button_controller::return_yes));
    pause.set_active(false);
    c._window_return = pause.self();
}

// Builds the panel in its starting state and hands out handles to the parts that change later: the
// two score texts go to the data controller, the offer bar and the continue button's image to the
// button controller.
void build_gameover(engine::scene_object& canvas, button_controller& c, game::data_controller& progress) {
    auto& over = screen(canvas, "gameover", true);
    auto& graph = over.add_component<engine::state_graph>(gameover_behaviour());
    // Sets the graph's starting value, so the panel does not begin in a state where closing is
    // allowed.
    graph.set_bool("can_close", false);
    auto& w = over.add_child("window");
    w.add_component<engine::ui_rect>().place({0.5f, 0.5f}, {0, 0}, {720, 560});
    frame(w, "ui_panel");
    label(w, "title", "GAME OVER", 60, {0.5f, 1}, {0, -70}, {640, 80}, colours::title);

    label(w, "score_label", "SCORE", 30, {0.5f, 1}, {-150, -160}, {260, 40}, colours::dim_text);
    auto& score = label(w, "score", "0", 60, {0.5f, 1}, {-150, -215}, {300, 70});
    progress._over_score_main = handle_of(&score);
    picture(w, "trophy", "icon_trophy", {0.5f, 1}, {100, -160}, {40, 40});
    label(w, "best_label", "BEST", 30, {0.5f, 1}, {180, -160}, {140, 40}, colours::dim_text);
    auto& best = label(w, "best", "", 48, {0.5f, 1}, {150, -215}, {300, 70}, colours::gold);
    // The flash sits on the best score's own object, so it animates that number and leaves the
    // rest of the window alone.
    best.object().add_component<engine::state_graph>(record_flash_behaviour());
    progress._over_score_max = handle_of(&best);

    // The revive offer: a bar that fills in five seconds, and what the button does now.
    auto& bar_obj = w.add_child("offer");
    bar_obj.add_component<engine::ui_rect>().place({0.5f, 0}, {0, 240}, {560, 40});
    bar_obj.add_component<engine::ui_image>("bar_back").raycast_target = false;
    auto& bar = bar_obj.add_component<engine::slider>();
    // The bar only displays the offer's progress; the player must not be able to drag it.
    bar.interactable = false;
    auto& fill_obj = bar_obj.add_child("fill");
    auto& fill = fill_obj.add_component<engine::ui_rect>();
    fill.anchor_min = {0, 0};
    fill.anchor_max = {1, 1};
    // With the anchors at the parent's corners, the size is the parent's less 12: 560 by 40 gives
    // a fill of 548 by 28. The left pivot and the offset of 6 then leave an even border of 6 all
    // round.
    fill.size_delta = {-12, -12};
    fill.pivot = {0, 0.5f};
    fill.anchored_position = {6, 0};
    fill_obj.add_component<engine::ui_image>("bar_offer").raycast_target = false;
    bar.set_fill(fill);
    c.m_Slider = handle_of(&bar);
    auto& caption = label(w, "caption", "", 28, {0.5f, 0}, {0, 196}, {620, 40}, colours::text);
    // Sits on the panel, not on the label, so it works only while the panel is active. The caption
    // starts empty and gets its words from the first update.
    auto& cap = over.add_component<offer_caption>();
    cap.front = c.self_as<button_controller>();
    cap.text = handle_of(&caption);

    auto self = c.self_as<button_controller>();
    // One method serves both meanings of the button, the video while the offer runs and going on
    // afterwards; the choice is made in the controller, not here.
    auto& cont = push_button(w, "continue", "continue_advert", "CONTINUE", {0.5f, 0}, {30, 84}, {360, 100},
                             calls(c, &button_controller::button_restart), 38);
    c.JiXu_Image = handle_of(cont.object().get_component<engine::ui_image>());
    cont.object().find_child("label")->get_component<engine::ui_rect>()->anchored_position.x += 30;  // past the mark
    // The button is made with "continue_advert"; this is the other look the controller can put on
    // the image stored above.
    c.JiXu_Sprite2 = "continue_restart";
    // Back goes on to the heroes once the offer has run out; while it runs it asks for no video.
    focus_screen(over, 10, &cont, [self] {
        if (auto* b = self.get(); b && b->ADTimer <= 0) b->button_restart();
    });
    over.set_active(false);
    c._gameover = over.self();
}

}  // namespace

// Adds the opacity group and buttons to a HUD that already has its bars and counters. All three
// parts end switched off, and the controller keeps handles to the two windows for showing them
// later.
void build_match_screens(engine::scene_object& canvas, engine::scene_object& hud, button_controller& c,
                         game::data_controller& progress) {
    hud.add_component<engine::group_opacity>();
    build_hud_buttons(hud, c);
    hud.set_active(false);
    build_pause_window(canvas, c);
    build_gameover(canvas, c, progress);
}

}  // namespace content::front_end_parts
