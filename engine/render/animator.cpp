/*
 * Chooses an animation, keeps a clock for it and turns that clock into a frame. Each update first
 * settles which animation is shown, either the one given to play or the controller's choice, then
 * advances elapsed_ and hands the frame's sprite name to the sprite_renderer. All changes of
 * animation go through switch_to, which resets the clock, so a repeated choice of the same one
 * leaves its timing alone.
 */
#include "engine/render/animator.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/assets.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace engine {

void animator::set_controller(animator_controller c) {
    controller_ = std::move(c);
    if (!played_) choose();
}

void animator::set_bool(std::string_view name, bool value) {
    for (auto& [k, v] : params_)
        if (k == name) {
            v = value;
            return;
        }
    params_.emplace_back(std::string(name), value);
}

bool animator::get_bool(std::string_view name) const {
    for (auto& [k, v] : params_)
        if (k == name) return v;
    return false;
}

void animator::play(std::string_view name) {
    const animation_asset* a = assets::animation(name);
    if (!a) {
        log::warn("animator: no animation named '", name, "'");
        return;
    }
    played_ = true;
    // switch_to returns early for the name already shown; a null current_ gets past that, so the
    // clock is reset.
    current_ = nullptr;  // restart even when it is the one shown now
    switch_to(std::string(name));
    apply_frame();
}

void animator::stop() {
    played_ = false;
    choose();
    apply_frame();
}

bool animator::finished() const {
    if (!played_ || !current_ || current_->loop) return false;
    const double n = double(current_->frames.size());
    // Four frames at 8 fps finish at 0.5 s, as 0.5 * 8 reaches 4. The small addend absorbs
    // rounding in the summed frame times.
    return elapsed_ * current_->fps + 1e-6 >= n;
}

void animator::on_enable() {
    if (!played_) choose();
    apply_frame();
}

void animator::start() { apply_frame(); }

void animator::update() {
    // With no states and no default there is nothing to hand back to, so the last frame stays and
    // finished() remains true.
    if (played_ && finished() && (!controller_.states.empty() || !controller_.default_animation.empty()))
        played_ = false;
    if (!played_) {
        const animation_asset* before = current_;
        choose();
        if (current_ != before) {
            apply_frame();
            return;  // a fresh animation shows frame 0 on the tick it was chosen
        }
    }
    elapsed_ += frame_time() * double(speed);
    apply_frame();
}

void animator::choose() {
    for (const auto& s : controller_.states) {
        // A state with both lists empty matches at once, so it hides every state after it.
        const bool match = std::all_of(s.when_true.begin(), s.when_true.end(), [&](auto& p) { return get_bool(p); }) &&
            std::none_of(s.when_false.begin(), s.when_false.end(), [&](auto& p) { return get_bool(p); });
        if (match) {
            switch_to(s.animation);
            return;
        }
    }
    if (!controller_.default_animation.empty()) switch_to(controller_.default_animation);
}

void animator::switch_to(const std::string& name) {
    // The one shown already (an animation's slot keeps its address): no look-up by name, which
    // the controller's choice asks for every tick.
    if (current_ && name == current_name_) return;
    const animation_asset* a = assets::animation(name);
    if (a && a == current_) return;
    // An unknown name leaves current_ null, so the first check misses it on the next tick; this
    // one keeps the warning from repeating.
    if (!a && name == current_name_) return;
    if (!a) log::warn("animator: no animation named '", name, "'");
    current_ = a;
    current_name_ = name;
    elapsed_ = 0;
    frame_ = 0;
}

void animator::apply_frame() {
    if (!current_ || current_->frames.empty()) return;
    const int n = int(current_->frames.size());
    const double at = elapsed_ * current_->fps + 1e-6;
    // Played backwards (a negative speed) or past any sane length, still one of the frames.
    const int raw = std::isfinite(at) ? int(std::clamp(std::floor(at), -1e9, 1e9)) : 0;
    // With 4 frames, raw 5 gives 1 and raw -1 gives 3 when looping; otherwise they give 3 and 0.
    frame_ = current_->loop ? ((raw % n) + n) % n : std::clamp(raw, 0, n - 1);
    if (auto* sr = object().get_component<sprite_renderer>()) sr->set_sprite(current_->frames[std::size_t(frame_)]);
}

}  // namespace engine
