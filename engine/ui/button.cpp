/*
 * Runs each press as a hold owned by one pointer, key or pad button. Pointer calls, bound keys and
 * press_as all start it through begin_hold and finish it through end_hold, which update the holder
 * and the image before firing events. Key and pad holds are polled, so process_keys has to keep
 * running for them to end.
 */
#include "engine/ui/button.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.hpp"
#include "engine/ui/ui_image.hpp"

namespace engine {

void button::set_interactable(bool on) {
    if (interactable_ == on) return;
    interactable_ = on;
    refresh_look();
}

void button::set_target_image(ui_image& img) {
    target_ = img.self_as<ui_image>();
    refresh_look();
}

void button::clear_bindings() {
    keys_.clear();
    pads_.clear();
}

ui_image* button::target() const {
    if (auto* t = target_.get()) return t;
    return object().get_component<ui_image>();
}

// Not interactable wins over held, so a button switched off in mid-press shows the disabled tint
// at once.
void button::refresh_look() {
    ui_image* img = target();
    if (!img) return;
    if (!interactable_) img->set_state_look(disabled_tint);
    else if (held())
        pressed_sprite.empty() ? img->set_state_look(pressed_tint) : img->set_state_look({}, pressed_sprite);
    else img->set_state_look({});
}

void button::begin_hold(holder h) {
    holder_ = h;
    refresh_look();
    on_press.invoke_guarded(*this, "button press");
}

void button::end_hold(bool click) {
    holder_ = {};
    refresh_look();
    on_release.invoke_guarded(*this, "button release");
    // Tested only after on_release has run, since its handlers can switch the button off and so
    // cancel the click.
    if (click && interactable_ && is_active_and_enabled()) on_click.invoke_guarded(*this, "button click");
}

bool button::pointer_down(const ui_pointer& p) {
    if (!interactable_ || held()) return false;
    begin_hold({holder::kind::pointer, p.id});
    return true;
}

void button::pointer_up(const ui_pointer& p, bool over_self) {
    // The kind is compared too, because a key code may equal a pointer id.
    if (holder_.what != holder::kind::pointer || holder_.code != p.id) return;
    end_hold(over_self);
}

void button::release_if_up(const input_state& in, bool reachable) {
    if (holder_.what == holder::kind::key) {
        const key k = key(holder_.code);
        // A key found up without an up edge this tick, or let go by a forced release, ends the
        // hold with on_release but no click.
        if (!in.key_held(k)) end_hold(in.key_up(k) && !in.releases_forced() && reachable);
    } else if (holder_.what == holder::kind::pad) {
        const pad_button b = pad_button(holder_.code);
        if (!in.pad_held(b)) end_hold(in.pad_up(b) && !in.releases_forced() && reachable);
    }
}

void button::process_keys(const input_state& in, bool reachable, bool settled) {
    // Comes before the checks below so that a key held from before can still come up on an
    // unreachable or moving button.
    release_if_up(in, reachable);
    if (held() || !reachable || !settled || !interactable_) return;
    holder h{};
    for (key k : keys_)
        if (h.what == holder::kind::none && in.key_down(k)) h = {holder::kind::key, int(k)};
    for (pad_button b : pads_)
        if (h.what == holder::kind::none && in.pad_down(b)) h = {holder::kind::pad, int(b)};
    if (h.what == holder::kind::none) return;
    begin_hold(h);
    release_if_up(in, reachable);  // went down and up within one tick: a tap
}

void button::press_as(const input_state& in, key k) {
    if (held() || !interactable_) return;
    begin_hold({holder::kind::key, int(k)});
    release_if_up(in, true);
}

void button::press_as(const input_state& in, pad_button b) {
    if (held() || !interactable_) return;
    begin_hold({holder::kind::pad, int(b)});
    release_if_up(in, true);
}

void button::on_disable() {
    holder_ = {};
    refresh_look();
}

bool button::hit_area(const ui_frame& own, canvas_rect& out) const {
    out = own.world();
    if (out.empty()) return true;
    const vec2 c = out.centre();
    // With a width of 40, min_hit.x of 100 and a scale of 0.5, the larger of 40 and 50 gives
    // half_w 25.
    const float half_w = std::max(out.width(), min_hit.x * std::abs(own.scale.x)) * 0.5f;
    const float half_h = std::max(out.height(), min_hit.y * std::abs(own.scale.y)) * 0.5f;
    out = {{c.x - half_w, c.y - half_h}, {c.x + half_w, c.y + half_h}};
    return true;
}

}  // namespace engine
