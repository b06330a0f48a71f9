#include "engine/ui/focus.hpp"

#include <algorithm>
#include <cmath>

#include "engine/ui/button.hpp"
#include "engine/ui/slider.hpp"

namespace engine {

namespace {

struct direction {
    vec2 d;
    bool any() const { return d.x != 0 || d.y != 0; }
};

direction navigation(const input_state& in) {
    auto went = [&](key k, pad_button b) { return in.key_down(k) || in.pad_down(b); };
    if (went(key::up, pad_button::dpad_up)) return {{0, 1}};
    if (went(key::down, pad_button::dpad_down)) return {{0, -1}};
    if (went(key::left, pad_button::dpad_left)) return {{-1, 0}};
    if (went(key::right, pad_button::dpad_right)) return {{1, 0}};
    return {};
}

// The nearest widget ahead in that direction, sideways distance counting double.
const focus_navigator::candidate* next_in(const std::vector<const focus_navigator::candidate*>& in_scope,
                                          const focus_navigator::candidate& from, vec2 d) {
    const vec2 at = from.area.centre();
    const focus_navigator::candidate* best = nullptr;
    float best_score = 0;
    for (const auto* c : in_scope) {
        if (c->widget.get() == from.widget.get()) continue;
        const vec2 delta = c->area.centre() - at;
        const float ahead = delta.x * d.x + delta.y * d.y;
        if (ahead <= 1) continue;
        const float side = std::abs(delta.x * d.y - delta.y * d.x);
        const float score = ahead + 2 * side;
        if (!best || score < best_score) best = c, best_score = score;
    }
    return best;
}

}  // namespace

void focus_navigator::process(const input_state& in, const std::vector<candidate>& candidates) {
    for (const pointer& p : in.pointers())
        if (p.pressed) visible_ = false;

    // The topmost scope and its widgets.
    const focus_scope* top = nullptr;
    for (const candidate& c : candidates)
        if (c.scope && (!top || c.scope->priority >= top->priority)) top = c.scope;
    std::vector<const candidate*>& in_scope = in_scope_;
    in_scope.clear();
    for (const candidate& c : candidates)
        if (top && c.scope == top && c.widget) in_scope.push_back(&c);
    auto find = [&](const pointer_widget* w) -> const candidate* {
        for (const auto* c : in_scope)
            if (c->widget.get() == w) return c;
        return nullptr;
    };
    const candidate* current = find(focused_.get());
    if (!current) {
        focused_ = {};
        visible_ = false;
    }
    if (in_scope.empty()) return;

    const direction nav = navigation(in);
    const bool press_key = in.key_down(key::enter) || in.key_down(key::space) || in.pad_down(pad_button::a);
    if (!visible_ && (nav.any() || press_key)) {
        const candidate* first = top->first ? find(top->first.get()) : nullptr;
        focused_ = (first ? first : in_scope.front())->widget;
        visible_ = true;
        return;
    }
    if (!visible_ || !current) return;

    pointer_widget* w = focused_.get();
    if (nav.any()) {
        auto* sl = dynamic_cast<slider*>(w);
        auto* bar = dynamic_cast<scrollbar*>(w);
        if (sl && nav.d.x != 0) {
            sl->set_value(sl->value() + nav.d.x * 0.1f * (sl->max_value() - sl->min_value()));
        } else if (bar && nav.d.y != 0) {
            bar->set_value(bar->value() + nav.d.y * 0.1f);
        } else if (const candidate* next = next_in(in_scope, *current, nav.d)) {
            focused_ = next->widget;
        }
        return;
    }
    if (auto* b = dynamic_cast<button*>(w)) {
        if (in.key_down(key::enter)) b->press_as(in, key::enter);
        else if (in.key_down(key::space)) b->press_as(in, key::space);
        else if (in.pad_down(pad_button::a)) b->press_as(in, pad_button::a);
    }
}

pointer_widget* focus_navigator::shown() const { return visible_ ? focused_.get() : nullptr; }

}  // namespace engine
