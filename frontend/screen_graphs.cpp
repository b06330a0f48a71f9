/*
 * Animates the menu's windows, title, buttons, game-over panel and record text, each through a
 * small behaviour attached to a state graph. An event sets a timer or a target, and on_update then
 * moves scale, opacity, colour or position a step at a time until the motion is done. After that
 * an idle phase, a negative timer or a reached target makes on_update return at once. Apart from
 * the record text, the behaviours also report their progress as the graph's active state.
 */
#include "frontend/screen_graphs.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.hpp"
#include "engine/time/clock.hpp"
#include "engine/ui/group_opacity.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_text.hpp"
#include "engine/render/palette.hpp"
#include "frontend/celebrations.hpp"

namespace game {
namespace {

using engine::graph_behaviour;
using engine::state_graph;

void set_scale(state_graph& g, float s) { g.object().set_local_scale({s, s, 1}); }
void set_alpha(engine::scene_object& o, float a) {
    if (auto* group = o.get_component<engine::group_opacity>()) group->alpha = a;
}
// Overshoots a little past 1 and settles there.
float ease_out_back(float k) {
    // c sets how far the curve overshoots. At k = 0 it gives 1 - 2.6 + 1.6 = 0, it peaks at about
    // 1.09 near k = 0.59, and at k = 1 it is exactly 1.
    const float c = 1.6f;
    const float x = k - 1;
    return 1 + (c + 1) * x * x * x + c * x * x;
}

struct record_flash : graph_behaviour {
    // Seconds since start_show; a negative value means the flash is not running.
    double t = -1;
    void on_event(state_graph& g, std::string_view event) override {
        if (event != "start_show") return;
        t = 0;
        celebrate_new_best(g.object());
    }
    void on_update(state_graph& g, double dt) override {
        if (t < 0) return;
        t += dt;
        auto* text = g.object().get_component<engine::ui_text>();
        // The swing starts at 0.25 and shrinks evenly to nothing at 1.5 s, so at 0.75 s it is at
        // most 0.125 either way. The max keeps a last step beyond 1.5 s from swinging again.
        const float pulse = 1 + 0.25f * float(std::sin(t * 12.0)) * float(std::max(0.0, 1.0 - t / 1.5));
        g.object().set_local_scale({pulse, pulse, 1});
        // Each 0.3 s cycle is gold for its first half and white for its second.
        if (text) text->colour = std::fmod(t, 0.3) < 0.15 ? palette::gold_blink : palette::white;
        if (t > 1.5) {
            t = -1;
            g.object().set_local_scale({1, 1, 1});
            if (text) text->colour = palette::gold_blink;
        }
    }
};

struct window : graph_behaviour {
    static constexpr double open_time = 0.18, close_time = 0.14;  // s
    enum class phase { idle, opening, closing } now = phase::idle;
    double t = 0;

    void on_event(state_graph& g, std::string_view event) override {
        if (event == "open") {
            // The object is made active and then put at the first step at once, with opacity 0 and
            // scale 0.85, so it does not appear at full size before the next update.
            g.object().set_active(true);
            now = phase::opening;
            t = 0;
            apply(g);
        } else if (event == "close" && g.object().active_self()) {
            now = phase::closing;
            t = 0;
        }
    }
    // Windows open in real time, also over a paused match (the sound settings do).
    void on_update(state_graph& g, double) override {
        if (now == phase::idle) return;
        t += engine::game_clock::tick_seconds;
        apply(g);
    }
    void apply(state_graph& g) {
        const double total = now == phase::opening ? open_time : close_time;
        const float k = float(std::min(1.0, t / total));
        const float shown = now == phase::opening ? k : 1 - k;
        // The shade stays put; the window itself grows.
        const float sc = 0.85f + 0.15f * shown;
        // Half shown gives a scale of 0.925. An object with no child named window is scaled as a
        // whole.
        if (auto* w = g.object().find_child("window")) w->set_local_scale({sc, sc, 1});
        else set_scale(g, sc);
        set_alpha(g.object(), shown);
        g.set_active_state(now == phase::opening ? "open" : "closed");
        if (k < 1) return;
        // The object goes inactive only at the end, so the fade can be seen. The phase is cleared
        // after this test because the test reads it.
        if (now == phase::closing) g.object().set_active(false);
        now = phase::idle;
    }
};

// The title lands at 0.7 s while the buttons fade in from 0.35 s to 0.85 s, so the whole opening
// takes 0.85 s.
struct start_screen : graph_behaviour {
    static constexpr double drop = 0.7, buttons_from = 0.35, buttons_time = 0.5;  // s
    double t = -1;
    engine::vec2 title_home{};
    bool home_known = false;

    static engine::ui_rect* title_rect(state_graph& g) {
        auto* o = g.object().find_child("title");
        return o ? o->get_component<engine::ui_rect>() : nullptr;
    }
    // The title's place as laid out, taken before any drop moves it.
    void know_home(state_graph& g) {
        // The place is read once. A second play during a drop would otherwise take the raised
        // title's position as its home and leave it too high.
        if (home_known) return;
        if (auto* r = title_rect(g)) title_home = r->anchored_position;
        home_known = true;
    }
    void on_start(state_graph& g) override { know_home(g); }
    void on_event(state_graph& g, std::string_view event) override {
        if (event != "play") return;
        know_home(g);
        t = 0;
        apply(g);
    }
    void on_update(state_graph& g, double dt) override {
        if (t < 0) return;
        t += dt;
        apply(g);
    }
    void apply(state_graph& g) {
        const float k = float(std::min(1.0, t / drop));
        // A drop that bounces twice on the way to rest.
        const float fall = 1 - k;
        // The sine is zero at k = 0.4 and 0.8, where the title touches the falling curve. The
        // squared fall brings the bounce to 0 at k = 1. At k = 0.5 the title stands 32.5 plus
        // about 10.6 above home.
        const float bounce = std::abs(std::sin(k * 3.14159f * 2.5f)) * fall * fall;
        if (auto* r = title_rect(g))
            r->anchored_position = title_home + engine::vec2{0, 260 * fall * fall * fall + 60 * bounce};
        if (auto* b = g.object().find_child("buttons"))
            set_alpha(*b, float(std::clamp((t - buttons_from) / buttons_time, 0.0, 1.0)));
        // Waits for the longer of the two motions. The timer is cleared before the state is chosen
        // below, so the last step already reports shown.
        if (t >= std::max(drop, buttons_from + buttons_time)) {
            if (auto* r = title_rect(g)) r->anchored_position = title_home;
            t = -1;
        }
        g.set_active_state(t < 0 ? "shown" : "opening");
    }
};

struct press : graph_behaviour {
    // target is the scale asked for by the last event and scale the one now displayed; while they
    // are equal there is nothing to do.
    float target = 1, scale = 1;
    void on_event(state_graph& g, std::string_view event) override {
        if (event == "down") target = 0.9f;
        else if (event == "up") target = 1;
        else return;
        g.set_active_state(event == "down" ? "down" : "up");
    }
    void on_update(state_graph& g, double dt) override {
        if (scale == target) return;
        // Covers a share of the remaining gap: with dt = 0.01 a press from 1 towards 0.9 first
        // reaches 0.97. The cap of 1 makes a long step land on the target and not beyond it.
        scale += (target - scale) * float(std::min(1.0, dt * 30));
        // Each step may leave a smaller gap, so the last 0.002 is jumped; this lets the equality
        // test above end the motion.
        if (std::abs(scale - target) < 0.002f) scale = target;
        set_scale(g, scale);
    }
};

struct gameover_panel : graph_behaviour {
    static constexpr double grow = 0.45, shrink = 0.3;  // s
    enum class phase { idle, growing, shrinking } now = phase::idle;
    double t = 0;

    void on_start(state_graph& g) override {
        // A value set before the start is kept; false is only the default.
        if (!g.has_bool("can_close")) g.set_bool("can_close", false);
    }
    void on_event(state_graph& g, std::string_view event) override {
        if (event == "gameover_anima") {
            now = phase::growing;
            // Each offer opens with the revive look on its continue button.
            if (auto* cont = g.object().find_child("window/continue"))
                if (auto* img = cont->get_component<engine::ui_image>()) img->set_sprite("continue_advert");
        } else if (event == "game_anima") now = phase::shrinking;
        else return;
        t = 0;
        g.set_active_state(now == phase::growing ? "opening" : "closing");
    }
    void on_update(state_graph& g, double dt) override {
        if (now == phase::idle) return;
        t += dt;
        const float k = float(std::min(1.0, t / (now == phase::growing ? grow : shrink)));
        // Growing passes 1 slightly and settles back. Shrinking starts slowly, still at 0.75 when
        // half its time has gone, and ends at 0.
        set_scale(g, now == phase::growing ? ease_out_back(k) : 1 - k * k);
        if (k < 1) return;
        if (now == phase::growing) {
            // Turns true only once the panel has fully grown. Nothing in this behaviour turns it
            // back to false, not even the shrinking.
            g.set_bool("can_close", true);
            g.set_active_state("shown");
        } else {
            g.set_active_state("closed");
        }
        now = phase::idle;
    }
};

}  // namespace

// Behaviours hold their own timers and phases, so every call makes a new one for a single graph.
std::unique_ptr<engine::graph_behaviour> window_behaviour() { return std::make_unique<window>(); }
std::unique_ptr<engine::graph_behaviour> start_screen_behaviour() { return std::make_unique<start_screen>(); }
std::unique_ptr<engine::graph_behaviour> press_behaviour() { return std::make_unique<press>(); }
std::unique_ptr<engine::graph_behaviour> gameover_behaviour() { return std::make_unique<gameover_panel>(); }
std::unique_ptr<engine::graph_behaviour> record_flash_behaviour() { return std::make_unique<record_flash>(); }

}  // namespace game
