/*
 * Turns graph events into motion: a shaking camera, a mode banner, rising pop-ups and a drifting
 * prop. Each behaviour arms itself in on_event and does its timed work in on_update, keeping its
 * clock in its own fields. Amplitudes, speeds and bounds pass through the graph's named variables,
 * which other parts of the graph can read or set. The factories at the end hand each behaviour out
 * as a graph_behaviour, so the concrete types stay private here.
 */
#include "content/behaviours.hpp"

#include <cmath>
#include <string>

#include "content/feel/mode_lines.hpp"
#include "director/mode_clue.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/ui/ui_text.hpp"

namespace content {
namespace {

using engine::graph_behaviour;
using engine::state_graph;
using engine::vec3;

struct camera_shake : graph_behaviour {
    double left = 0;
    double total = 0;
    vec3 home{};
    bool shaking = false;

    void on_start(state_graph& g) override { home = g.object().local_position(); }
    void on_event(state_graph& g, std::string_view event) override {
        if (event != "shake") return;
        // A shake that arrives during another keeps the old home; taking the position now would
        // bake the current random offset into the resting place.
        if (!shaking) home = g.object().local_position();
        // The floor of 0.15 s also keeps total above zero, as it divides the amplitude below.
        total = std::max(0.15, double(g.get_float("shake_time")));
        left = total;
        shaking = true;
    }
    void on_update(state_graph& g, double dt) override {
        if (!shaking || dt <= 0) return;
        left -= dt;
        if (left <= 0) {
            shaking = false;
            g.set_vector("shake", {});
            g.set_float("shake_time", 0);
            g.object().set_local_position(home);
            return;
        }
        // Only the x component sets the strength, capped at 0.5, and it falls linearly with the
        // time left. With x = 0.4 and half the time gone, amp is 0.4 * 0.35 * 0.5 = 0.07 units.
        const float amp = std::min(0.5f, g.get_vector("shake").x) * 0.35f * float(left / total);
        auto& fx = engine::effect_random();
        // Offsets are taken from home, not from the last position, so they never add up to a
        // drift.
        g.object().set_local_position(home + vec3{fx.range(-amp, amp), fx.range(-amp, amp), 0});
    }
};

std::string banner_title(std::string_view sprite) {
    if (sprite == "banner_Normal") return "NORMAL";
    if (sprite == "banner_Destroy") return "DESTROY!";
    if (sprite == "banner_Make") return "GOLD RUSH";
    if (sprite == "banner_tierce") return "ONE COLOUR";
    if (sprite == "banner_Big_Bang") return "BIG BANG!";
    if (sprite == "banner_crazy") return "CRAZY!";
    if (sprite == "banner_sure") return "GET READY";
    if (sprite == "banner_row") return "ROWS!";
    return "";
}

struct banner : graph_behaviour {
    double t = -1;  // seconds since "start"; negative: hidden
    bool with_line = false;  // this show tells what the mode changes
    // Seconds of each phase in turn; a whole show lasts 0.35 + 1.6 + 0.5 = 2.45 s.
    static constexpr double drop = 0.35, hold = 1.6, fade = 0.5;

    // Derives the whole look from t alone, so it can run at any moment; outside the three phases
    // alpha and scale stay 0, which hides the banner.
    void apply(state_graph& g) {
        auto* sprite = g.object().get_component<engine::sprite_renderer>();
        engine::text_mesh* title = nullptr;
        if (auto* child = g.object().find_child("title")) title = child->get_component<engine::text_mesh>();
        engine::text_mesh* line = nullptr;
        if (auto* child = g.object().find_child("title/line")) line = child->get_component<engine::text_mesh>();
        float alpha = 0, scale = 0;
        if (t >= 0 && t < drop) {
            const float k = float(t / drop);
            // Scale is 1 at k = 0, 1.125 at k = 0.5 and 1 again at k = 1, so the hold phase takes
            // over without a jump.
            scale = 1.25f - 0.25f * std::cos(k * 3.14159f) * (1 - k) - 0.25f * k;  // overshoot, settle
            alpha = k;
        } else if (t >= drop && t < drop + hold) {
            scale = 1, alpha = 1;
        } else if (t >= drop + hold && t < drop + hold + fade) {
            const float k = float((t - drop - hold) / fade);
            scale = 1 + 0.15f * k;
            alpha = 1 - k;
        }
        if (sprite) {
            sprite->visible = alpha > 0;
            sprite->color.a = alpha;
            if (title) {
                title->text = banner_title(sprite->sprite_name());
                title->color.a = alpha;
                title->visible = alpha > 0;
            }
            if (line) {
                line->text = feel::mode_line(sprite->sprite_name());
                line->color.a = alpha * feel::line_opacity_over(g.object().owner_scene(), line->object());
                line->visible = with_line && alpha > 0;
                // The strip behind the line copies its alpha and visibility, so the two appear and
                // vanish together.
                if (auto* back = line->object().find_child("backing"))
                    if (auto* strip = back->get_component<engine::sprite_renderer>()) {
                        strip->color.a = line->color.a;
                        strip->visible = line->visible;
                    }
            }
        }
        g.object().set_local_scale({scale, scale, 1});
    }
    void on_start(state_graph& g) override { apply(g); }
    void on_event(state_graph& g, std::string_view event) override {
        if (event != "start") return;
        t = 0;
        // Asked once per show and remembered, because apply runs again every tick.
        if (auto* sprite = g.object().get_component<engine::sprite_renderer>())
            with_line = feel::take_mode_line(sprite->sprite_name());
        apply(g);
    }
    void on_update(state_graph& g, double dt) override {
        if (t < 0) return;
        t += dt;
        // Apply still runs once after this reset and writes the hidden look; later ticks return
        // early.
        if (t > drop + hold + fade) t = -1;
        apply(g);
    }
};

struct popup_rise : graph_behaviour {
    float rise_time, fade_time, rise;
    double t = -1;
    popup_rise(float r, float f, float d) : rise_time(r), fade_time(f), rise(d) {}

    void on_event(state_graph& g, std::string_view event) override {
        if (event != "start") return;
        // "start" also arrives at the end of the fade; only a visible pop-up rises.
        if (t >= 0 || !g.object().active_in_scene()) return;
        t = 0;
        g.set_active_state("rising");
    }
    void on_update(state_graph& g, double dt) override {
        if (t < 0) return;
        const double before = t;
        t += dt;
        // Counts only the part of this tick that lies within the rise. With rise_time 0.5 and t
        // going from 0.4 to 0.6, step is 0.1, so the steps sum to exactly one full rise at any
        // tick length. A rise_time of 0 gives step 0 and skips the division.
        const double step = std::min(t, double(rise_time)) - std::min(before, double(rise_time));
        if (step > 0) g.object().set_position(g.object().position() + vec3{0, float(step / rise_time) * rise, 0});
        if (t >= rise_time) {
            // Back to idle, so the next "start" can raise the pop-up again.
            t = -1;
            g.set_active_state("fading");
            const std::string fade = std::to_string(fade_time);
            g.call_on_object("show_over", &fade);
        }
    }
};

struct prop_drift : graph_behaviour {
    float sx, sy;
    prop_drift(float x_speed, float y_speed) : sx(x_speed), sy(y_speed) {}

    void on_start(state_graph& g) override {
        const vec3 p = g.object().position();
        // A box over the playfield, above the rows a pile usually reaches.
        g.set_float("x_min", -5.6f);
        g.set_float("x_max", 5.6f);
        g.set_float("y_min", 0.4f);
        g.set_float("y_max", 2.8f);
        g.set_float("x", p.x);
        g.set_float("y", p.y);
        const bool right = engine::effect_random().range(0, 2) == 1;
        const bool up = engine::effect_random().range(0, 2) == 1;
        g.set_float("_x_speed", right ? sx : -sx);
        g.set_float("_y_speed", up ? sy : -sy);
    }
    void on_event(state_graph& g, std::string_view event) override {
        // The first letter picks the horizontal direction and the ending the vertical one: "L_top"
        // gives (-sx, +sy). Other events leave speed and state alone.
        const bool right = event == "R_top" || event == "R_down";
        const bool up = event == "L_top" || event == "R_top";
        if (!right && event != "L_top" && event != "L_down") return;
        g.set_float("_x_speed", right ? sx : -sx);
        g.set_float("_y_speed", up ? sy : -sy);
        g.set_active_state(std::string(event));
    }
    void on_update(state_graph& g, double dt) override {
        const vec3 p = g.object().position();
        // The prop may have been placed anew since the last tick: follow where it is.
        const vec3 next = p + vec3{g.get_float("_x_speed") * float(dt), g.get_float("_y_speed") * float(dt), 0};
        g.object().set_position(next);
        g.set_float("x", next.x);
        g.set_float("y", next.y);
        // Called after x and y are stored, so the prop judges its new place. Nothing is clamped
        // here; the drift turns when a direction event comes back.
        g.call_on_object("Judge");
    }
};

}  // namespace

std::unique_ptr<graph_behaviour> camera_shake_behaviour() { return std::make_unique<camera_shake>(); }
std::unique_ptr<graph_behaviour> banner_behaviour() { return std::make_unique<banner>(); }
std::unique_ptr<graph_behaviour> popup_rise_behaviour(float rise_time, float fade_time, float rise) {
    return std::make_unique<popup_rise>(rise_time, fade_time, rise);
}
// Both speeds are magnitudes whose sign the drift chooses itself; a negative one would swap the
// directions.
std::unique_ptr<graph_behaviour> prop_drift_behaviour(float speed_x, float speed_y) {
    return std::make_unique<prop_drift>(speed_x, speed_y);
}

}  // namespace content
