#include "frontend/ui_controller.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/group_opacity.hpp"
#include "frontend/timed_steps.hpp"

namespace game {

namespace {
void set_alpha(const engine::handle<engine::scene_object>& obj, float a) {
    if (auto* o = obj.get())
        if (auto* g = o->get_component<engine::group_opacity>()) g->alpha = a;
}
// Elapsed time is counted in double and compared with a margin far below a tick, so that a fade
// of n ticks (its time given as a float) ends after n steps however the sums round.
constexpr double margin = 1e-5;
}  // namespace

namespace {
// Holds the fade counter up for as long as the fade's frame lives: a fade ended early (its
// panel hidden, or a new fade of the same panel) lets go of it as one that ran to its end.
struct counted {
    engine::handle<UI_controller> keeper;
    explicit counted(engine::handle<UI_controller> k) : keeper(std::move(k)) {
        if (auto* u = keeper.get()) ++u->is_play_animator;
    }
    ~counted() {
        if (auto* u = keeper.get()) --u->is_play_animator;
    }
    counted(const counted&) = delete;
    counted& operator=(const counted&) = delete;
};
}  // namespace

engine::sequence run_fade(engine::component* owner, engine::handle<engine::scene_object> obj, int direction, float time,
                          fade_end end, engine::handle<UI_controller> counter) {
    const counted held(std::move(counter));
    if (direction == 1)
        if (auto* o = obj.get()) o->set_active(true);
    const float from = direction == 1 ? 0.f : 1.f, to = 1.f - from;
    set_alpha(obj, from);
    const double total = time;
    double elapsed = 0;
    while (elapsed + margin < total) {
        elapsed += owner->frame_time();
        const double k = elapsed + margin >= total ? 1.0 : elapsed / total;
        set_alpha(obj, float(from + (to - from) * k));
        co_await engine::next_frame();
    }
    if (direction == 0) {
        if (end == fade_end::deactivate) {
            if (auto* o = obj.get()) o->set_active(false);
        } else if (end == fade_end::destroy_given) {
            if (auto* o = obj.get()) o->destroy();
        } else {
            owner->object().destroy();
        }
    }
}

void UI_controller::Color_a(engine::scene_object* obj, int direction, float time) { color_a(obj, direction, time); }

void UI_controller::color_a(engine::scene_object* obj, int direction, float time) {
    if (direction != 0 && direction != 1) {
        engine::log::line("参数错误");
        return;
    }
    if (!obj) return;
    timed_steps& steps = steps_of(*obj);
    // A panel shown and not fading needs no fade in, and one hidden no fade out.
    if (!steps.is_sequence_running(fade_step) && obj->active_self() == (direction == 1)) return;
    // The fade belongs to its panel: it ends with the panel, and a new fade of it replaces it.
    if (direction == 1) obj->set_active(true);
    if (!obj->active_in_scene()) {
        if (direction == 0) obj->set_active(false);
        return;
    }
    steps.run(run_fade(&steps, obj->self(), direction, time, fade_end::deactivate, self_as<UI_controller>()),
              fade_step);
}

void UI_controller::Color_a_destroy(engine::scene_object* obj, int direction, float time) {
    color_a_destroy(obj, direction, time);
}

void UI_controller::color_a_destroy(engine::scene_object* obj, int direction, float time) {
    if (direction != 0 && direction != 1) {
        engine::log::line("参数错误");
        return;
    }
    start_sequence(run_fade(this, obj ? obj->self() : engine::handle<engine::scene_object>{}, direction, time,
                            fade_end::destroy_given, {}),
                   "color_a_destroy");
}

void Not_have::start() { start_sequence(life(), "life"); }

engine::sequence Not_have::life() {
    co_await engine::seconds(0.5);
    // This is Not_have's own version, whose end action destroys the owner; here that is also the
    // faded object.
    color_a_destroy(&object(), 0, 0.5f);
}

void Not_have::Color_a_destroy(engine::scene_object* obj, int direction, float time) {
    color_a_destroy(obj, direction, time);
}

void Not_have::color_a_destroy(engine::scene_object* obj, int direction, float time) {
    if (direction != 0 && direction != 1) {
        engine::log::line("参数错误");
        return;
    }
    start_sequence(run_fade(this, obj ? obj->self() : engine::handle<engine::scene_object>{}, direction, time,
                            fade_end::destroy_owner, {}),
                   "color_a_destroy");
}

}  // namespace game
