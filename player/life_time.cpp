/*
 * Shows health as the horizontal scale of two bars, driven by the health messages that init
 * subscribes to. A loss snaps _Green to the new fraction and lets _Red slide down to it, while a
 * gain slides both up to full. Both handlers stop the running sequences first, so an older
 * animation can't keep writing to a bar.
 */
#include "player/life_time.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/messenger/messenger.hpp"
#include "player/player_move.hpp"

namespace game {

float Life_time::x_scale(const engine::handle<engine::ui_rect>& r) { return r ? r->object().local_scale().x : 0.f; }

void Life_time::set_x_scale(const engine::handle<engine::ui_rect>& r, float x) {
    if (!r) return;
    const engine::vec3 s = r->object().local_scale();
    r->object().set_local_scale({x, s.y, s.z});
}

void Life_time::init() {
    if (_Green) _Green->object().set_local_scale({1, 1, 1});
    if (_Red) _Red->object().set_local_scale({1, 1, 1});
    // The bar outlives the matches and is armed again for each one: it listens once.
    engine::messenger::remove_all_listeners(this);
    engine::messenger::add_listener(
        GameEvent::ADD_BLOOD, [this](int v) { AddBlood(v); }, this, "ADD_BLOOD");
    engine::messenger::add_listener(
        GameEvent::REMOVE_BLOOD, [this](int v) { RemoveBlood(v); }, this, "REMOVE_BLOOD");
}

// The listeners capture this, so they must be gone before the component is.
void Life_time::on_destroy() { engine::messenger::remove_all_listeners(this); }

void Life_time::AddBlood(int life_time) {
    engine::log::print(life_time);
    stop_all_sequences();
    start_sequence(SizeDelta_x_lerp(0.6f, _Green, x_scale(_Green), 1), "SizeDelta_x_lerp");
    start_sequence(SizeDelta_x_lerp(0.5f, _Red, x_scale(_Green), 1), "SizeDelta_x_lerp");
}

void Life_time::RemoveBlood(int life_time) {
    stop_all_sequences();
    // Ten is full health, the limit player_move::start sets, so 8 gives a scale of 0.8.
    set_x_scale(_Green, float(life_time) / 10);
    start_sequence(SizeDelta_x_lerp(1, _Red, x_scale(_Red), x_scale(_Green)), "SizeDelta_x_lerp");
}

engine::sequence Life_time::SizeDelta_x_lerp(float time, engine::handle<engine::ui_rect> rect, float main,
                                             float target) {
    double t = 0;
    while (t / double(time) < 1) {
        t += frame_time();
        // The fraction is capped at 1 so a long last frame can't overshoot: with time 1, t
        // stepping from 0.98 to 1.03 still gives target.
        set_x_scale(rect, main + (target - main) * float(std::min(t / double(time), 1.0)));
        co_await engine::next_frame();
    }
    set_x_scale(rect, x_scale(_Green));
}

}  // namespace game
