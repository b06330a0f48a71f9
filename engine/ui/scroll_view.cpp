/*
 * Keeps one position between 0 and 1 and turns it into the content's vertical offset. Drags and
 * scroll_by hand their new position to the linked scrollbar when there is one; its listener calls
 * back into set_position, so other listeners of the bar hear of the move as well. apply then
 * writes to the bar without notifying, which keeps the two from calling each other in a circle.
 */
#include "engine/ui/scroll_view.hpp"

#include <algorithm>

#include "engine/core/scene_object.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/ui_rect.hpp"

namespace engine {

void scroll_view::set_content(ui_rect& r) {
    content_ = r.self_as<ui_rect>();
    apply();
}

void scroll_view::set_scrollbar(scrollbar& bar) {
    bar_ = bar.self_as<scrollbar>();
    // The listener stays with the bar, so it holds a handle and looks the view up on each call
    // instead of keeping a pointer to it.
    const handle<scroll_view> self = self_as<scroll_view>();
    bar.on_value_changed.add_persistent_listener([self](float v) {
        if (auto* view = self.get()) view->set_position(v);
    });
    apply();
}

float scroll_view::travel() const {
    const ui_rect* c = content_.get();
    if (!c) return 0;
    const ui_frame view = ui_frame_of(object());
    const ui_frame content = ui_frame_of(c->object());
    // Brings the content's height into the view's own units: content 1000 tall in a view 400 tall,
    // both at the same scale, can travel 600.
    const float sy = view.scale.y != 0 ? content.scale.y / view.scale.y : 0;
    return std::max(0.f, content.local.height() * sy - view.local.height());
}

void scroll_view::set_position(float p) {
    position_ = clamp01(p);
    apply();
}

void scroll_view::apply() {
    const float t = travel();
    if (t <= 0) position_ = 1;
    // With a travel of 600, position 1 gives y = 0, 0.25 gives 450 and 0 gives 600.
    if (auto* c = content_.get()) c->anchored_position.y = (1 - position_) * t;
    if (auto* bar = bar_.get()) {
        const ui_rect* c = content_.get();
        const float content_h = c ? ui_frame_of(c->object()).world().height() : 0;
        const float view_h = ui_frame_of(object()).world().height();
        bar->set_size(content_h > 0 ? std::min(1.f, view_h / content_h) : 1.f);
        bar->set_value_without_notify(position_);
    }
}

void scroll_view::scroll_by(float units) {
    const float t = travel();
    if (t <= 0) return;
    const float next = clamp01(position_ + units / t);
    if (auto* bar = bar_.get()) bar->set_value(next);  // its listeners hear of it, this view among them
    else set_position(next);
}

bool scroll_view::pointer_down(const ui_pointer& p) {
    // -2 means no drag, as the mouse is -1 and touches count from 0. A second pointer is refused
    // while one drags.
    if (dragging_ != -2) return false;
    dragging_ = p.id;
    grab_y_ = ui_frame_of(object()).to_local(p.position).y;
    grab_position_ = position_;
    return true;
}

void scroll_view::pointer_drag(const ui_pointer& p) {
    if (p.id != dragging_) return;
    const float t = travel();
    if (t <= 0) return;
    // Dragging up reveals what lies further down: the position falls.
    const float dy = ui_frame_of(object()).to_local(p.position).y - grab_y_;
    // Measured from the grab, not from the last tick, so clamping at an end loses nothing: 150
    // units up with a travel of 600 lowers the grabbed position by 0.25.
    const float next = clamp01(grab_position_ - dy / t);
    if (auto* bar = bar_.get()) bar->set_value(next);  // its listeners hear of it, this view among them
    else set_position(next);
}

void scroll_view::pointer_up(const ui_pointer& p, bool /*over_self*/) {
    if (p.id == dragging_) dragging_ = -2;
}

}  // namespace engine
