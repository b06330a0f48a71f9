#include "frontend/game_over_screen.hpp"

#include <cstdio>
#include <optional>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/graph/state_graph.hpp"
#include "engine/input/input_state.hpp"
#include "engine/render/palette.hpp"
#include "frontend/button_controller.hpp"
#include "frontend/celebrations.hpp"
#include "frontend/screen_graphs.hpp"
#include "frontend/ui_kit.hpp"
#include "progress/data_controller.hpp"
#include "shell/advert.hpp"

namespace game {

using namespace ui_kit;
using engine::handle_of;

namespace {

constexpr double offer_seconds = 5;  // the revive offer, and the bar that shows it

/// The line under the offer bar: what the continue button does now.
class offer_caption : public engine::component {
public:
    engine::handle<button_controller> front;
    engine::handle<engine::ui_text> text;

    void update() override {
        const button_controller* b = front.get();
        engine::ui_text* t = text.get();
        if (!b || !t) return;
        // Written again only when what it shows changes: the count, or (once it has run out) a
        // finger's tap or a press.
        const int showing = b->ADTimer > 0 ? b->ADTimer : engine::input().touch_seen() ? -1 : -2;
        if (shown_ && *shown_ == showing) return;
        shown_ = showing;
        // Into the text's own room: a count going down makes no new string.
        if (showing > 0) {
            char line[48];
            std::snprintf(line, sizeof line, "Watch a video to revive: %d", showing);
            t->text.assign(line);
        } else {
            t->text.assign(showing == -1 ? "Tap CONTINUE to go on" : "Press CONTINUE to go on");
        }
    }

private:
    std::optional<int> shown_;  // what the text shows: the count, or -1 tap, -2 press
};

}  // namespace

void game_over_screen::build(engine::scene_object& canvas, data_controller& progress) {
    auto& over = screen(canvas, "gameover", true);
    auto& graph = over.add_component<engine::state_graph>(gameover_behaviour());
    graph.set_bool("can_close", false);
    auto& w = over.add_child("window");
    w.add_component<engine::ui_rect>().place({0.5f, 0.5f}, {0, 0}, {720, 560});
    frame(w, "ui_panel");
    label(w, "title", "GAME OVER", 60, {0.5f, 1}, {0, -70}, {640, 80}, palette::title);

    label(w, "score_label", "SCORE", 30, {0.5f, 1}, {-150, -160}, {260, 40}, palette::dim_text);
    auto& score = label(w, "score", "0", 60, {0.5f, 1}, {-150, -215}, {300, 70});
    progress._over_score_main = handle_of(&score);
    picture(w, "trophy", "icon_trophy", {0.5f, 1}, {100, -160}, {40, 40});
    label(w, "best_label", "BEST", 30, {0.5f, 1}, {180, -160}, {140, 40}, palette::dim_text);
    auto& best = label(w, "best", "", 48, {0.5f, 1}, {150, -215}, {300, 70}, palette::gold);
    best.object().add_component<engine::state_graph>(record_flash_behaviour());
    progress._over_score_max = handle_of(&best);
    add_new_best_ribbon(w);

    // The revive offer: a bar that fills in five seconds, and what the button does now.
    auto& bar_obj = w.add_child("offer");
    bar_obj.add_component<engine::ui_rect>().place({0.5f, 0}, {0, 240}, {560, 40});
    bar_obj.add_component<engine::ui_image>("bar_back").raycast_target = false;
    auto& bar = bar_obj.add_component<engine::slider>();
    bar.interactable = false;
    auto& fill_obj = bar_obj.add_child("fill");
    auto& fill = fill_obj.add_component<engine::ui_rect>();
    fill.anchor_min = {0, 0};
    fill.anchor_max = {1, 1};
    fill.size_delta = {-12, -12};
    fill.pivot = {0, 0.5f};
    fill.anchored_position = {6, 0};
    fill_obj.add_component<engine::ui_image>("bar_offer").raycast_target = false;
    bar.set_fill(fill);
    m_Slider = handle_of(&bar);
    auto& caption = label(w, "caption", "", 28, {0.5f, 0}, {0, 196}, {620, 40}, palette::text);
    auto& cap = over.add_component<offer_caption>();
    cap.front = c_.self_as<button_controller>();
    cap.text = handle_of(&caption);
    caption.text.reserve(48);  // the longest line it writes

    auto& cont = push_button(w, "continue", "continue_advert", "CONTINUE", {0.5f, 0}, {30, 84}, {360, 100},
                             calls(c_, &button_controller::button_restart), 38);
    JiXu_Image = handle_of(cont.object().get_component<engine::ui_image>());
    if (auto* img = JiXu_Image.get()) {
        // Its name's room made for the longer look now, not when the offer runs out.
        const std::string look = img->sprite_name();
        img->set_sprite(JiXu_Sprite2);
        img->set_sprite(look);
    }
    cont.object().find_child("label")->get_component<engine::ui_rect>()->anchored_position.x += 30;  // past the mark
    // Back goes on to the heroes once the offer has run out; while it runs it asks for no video.
    auto front = c_.self_as<button_controller>();
    focus_screen(over, 10, &cont, [front] {
        if (auto* b = front.get(); b && b->ADTimer <= 0) b->button_restart();
    });
    over.set_active(false);
    _gameover = over.self();
}

void game_over_screen::open(timed_steps& match) {
    auto* panel = _gameover.get();
    if (!panel || panel->active_in_scene()) return;
    c_.ADTimer = 5;
    c_.totalTime = 5;
    if (auto* bar = m_Slider.get()) bar->set_value(0);
    c_.isStart = true;
    match.run(CountDown(), "CountDown");
    panel->set_active(true);
    panel->set_local_scale({0, 0, 0});
    if (auto* g = c_._gameover_fsm.get()) g->send("gameover_anima");
}

engine::sequence game_over_screen::CountDown() {
    while (c_.totalTime > 0) {
        co_await engine::seconds(1);
        --c_.totalTime;
        c_.ADTimer = c_.totalTime;
        if (c_.ADTimer <= 0)
            if (auto* img = JiXu_Image.get()) img->set_sprite(JiXu_Sprite2);
        engine::log::print(c_.ADTimer);
    }
}

void game_over_screen::close() {
    auto* g = c_._gameover_fsm.get();
    if (!g || !g->get_bool("can_close")) return;
    g->send("game_anima");
    // The panel's own step: it ends if the panel is hidden first.
    if (auto* panel = _gameover.get(); panel && panel->active_in_scene())
        steps_of(*panel).run(gameover_active_false(), "gameover_active_false");
    g->set_bool("can_close", false);
}

engine::sequence game_over_screen::gameover_active_false() {
    co_await engine::seconds(0.6);
    if (auto* panel = _gameover.get()) panel->set_active(false);
}

bool game_over_screen::fill_bar() {
    engine::slider* bar = m_Slider.get();
    if (!bar) return true;
    if (bar->value() >= 1) return false;
    // Summed in float, 300 steps of 1/300 fall a hair short of 1: a full bar is full.
    const float next = bar->value() + float(c_.frame_time() / offer_seconds);
    bar->set_value(next >= 1 - 1e-5f ? 1.f : next);
    return true;
}

void game_over_screen::go_on() {
    c_.play(c_._audio_button_down);
    if (c_.ADTimer > 0) {
        if (auto* api = c_.m_MyAPI.get()) api->GetReviveRole();
        return;
    }
    c_.restart();
}

}  // namespace game
