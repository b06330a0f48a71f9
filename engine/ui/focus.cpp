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

// Gives one direction per tick, with up and down tested before left and right: up and right
// pressed together give {0, 1}.
direction navigation(const input_state& in) {
    auto went = [&](key k, pad_button b) { return in.key_down(k) || in.pad_down(b); };
    if (went(key::up, pad_button::dpad_up)) return {{0, 1}};
    if (went(key::down, pad_button::dpad_down)) return {{0, -1}};
    if (went(key::left, pad_button::dpad_left)) return {{-1, 0}};
    if (went(key::right, pad_button::dpad_right)) return {{1, 0}};
    return {};
}

// How far `to` lies from `from` in direction `d` (one of the four axes): the gap between the
// facing edges ahead, and the gap sideways (0 where the two overlap across the direction).
// False when `to` is not that way: its near edge must be past `from`'s far edge, give or take a
// quarter of the smaller size, so a button below and to the right is not "right".
bool distance_along(const canvas_rect& from, const canvas_rect& to, vec2 d, float& ahead, float& side) {
    const bool horizontal = d.x != 0;
    const float sign = horizontal ? d.x : d.y;
    auto lo = [&](const canvas_rect& r, bool h) { return h ? r.min.x : r.min.y; };
    auto hi = [&](const canvas_rect& r, bool h) { return h ? r.max.x : r.max.y; };
    const float from_far = sign > 0 ? hi(from, horizontal) : -lo(from, horizontal);
    const float to_near = sign > 0 ? lo(to, horizontal) : -hi(to, horizontal);
    const float to_far = sign > 0 ? hi(to, horizontal) : -lo(to, horizontal);
    const float size = std::min(hi(from, horizontal) - lo(from, horizontal), hi(to, horizontal) - lo(to, horizontal));
    if (to_near < from_far - 0.25f * size || to_far <= from_far) return false;
    ahead = std::max(0.f, to_near - from_far);
    side = std::max({0.f, lo(to, !horizontal) - hi(from, !horizontal), lo(from, !horizontal) - hi(to, !horizontal)});
    return true;
}

// The nearest widget that way by the layout alone: those in line with `from` (overlapping it
// across the direction) before the others, then the smallest gap ahead plus twice the gap
// sideways, the nearer centre on a tie.
const focus_navigator::candidate* nearest_in(const std::vector<const focus_navigator::candidate*>& in_scope,
                                             const focus_navigator::candidate& from, vec2 d) {
    const focus_navigator::candidate* best = nullptr;
    float best_score = 0, best_centre = 0;
    bool best_in_line = false;
    for (const auto* c : in_scope) {
        const pointer_widget* w = c->widget.get();
        if (!w || w == from.widget.get()) continue;
        float ahead = 0, side = 0;
        if (!distance_along(from.area, c->area, d, ahead, side)) continue;
        const bool in_line = side == 0;
        const float score = ahead + 2 * side;
        const vec2 delta = c->area.centre() - from.area.centre();
        const float centre = delta.x * delta.x + delta.y * delta.y;
        const bool better = !best || (in_line && !best_in_line) ||
            (in_line == best_in_line && (score < best_score || (score == best_score && centre < best_centre)));
        if (better) best = c, best_score = score, best_centre = centre, best_in_line = in_line;
    }
    return best;
}

// The widget the focus goes to: of those that way whose own move back the other way would come
// straight back here, the nearest; when none would, the nearest that way. So the arrows go both
// ways between two buttons (Down and then Up return), and every button is reached.
const focus_navigator::candidate* next_in(const std::vector<const focus_navigator::candidate*>& in_scope,
                                          const focus_navigator::candidate& from, vec2 d) {
    const focus_navigator::candidate* nearest = nearest_in(in_scope, from, d);
    if (!nearest) return nullptr;
    const focus_navigator::candidate* best = nullptr;
    float best_score = 0, best_centre = 0;
    bool best_in_line = false;
    for (const auto* c : in_scope) {
        const pointer_widget* w = c->widget.get();
        if (!w || w == from.widget.get()) continue;
        float ahead = 0, side = 0;
        if (!distance_along(from.area, c->area, d, ahead, side)) continue;
        const auto* back = nearest_in(in_scope, *c, {-d.x, -d.y});
        if (!back || back->widget.get() != from.widget.get()) continue;
        const bool in_line = side == 0;
        const float score = ahead + 2 * side;
        const vec2 delta = c->area.centre() - from.area.centre();
        const float centre = delta.x * delta.x + delta.y * delta.y;
        if (!best || (in_line && !best_in_line) ||
            (in_line == best_in_line && (score < best_score || (score == best_score && centre < best_centre))))
            best = c, best_score = score, best_centre = centre, best_in_line = in_line;
    }
    return best ? best : nearest;
}

}  // namespace

namespace {
std::uint64_t moves = 0;
handle<pointer_widget> last_shown;
}  // namespace

std::uint64_t focus_moves() { return moves; }
pointer_widget* shown_focus() { return last_shown.get(); }

void focus_navigator::process(const input_state& in, const std::vector<candidate>& candidates) {
    const pointer_widget* before = shown();
    process_keys_and_pointers(in, candidates);
    pointer_widget* after = shown();
    if (after && after != before) ++moves;
    last_shown = after ? focused_ : handle<pointer_widget>{};
}

void focus_navigator::process_keys_and_pointers(const input_state& in, const std::vector<candidate>& candidates) {
    for (const pointer& p : in.pointers())
        if (p.pressed) visible_ = false;

    // The topmost scope and its widgets.
    const focus_scope* top = topmost(candidates);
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
    if (!settled(top, in_scope)) return;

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
            ++moves;
        } else if (bar && nav.d.y != 0) {
            bar->set_value(bar->value() + nav.d.y * 0.1f);
            ++moves;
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

bool focus_navigator::settled(const focus_scope* top, const std::vector<const candidate*>& in_scope) {
    canvas_rect bounds = in_scope.front()->area;
    bool opaque = true;
    for (const auto* c : in_scope) {
        bounds.min = {std::min(bounds.min.x, c->area.min.x), std::min(bounds.min.y, c->area.min.y)};
        bounds.max = {std::max(bounds.max.x, c->area.max.x), std::max(bounds.max.y, c->area.max.y)};
        opaque = opaque && c->alpha >= 0.99f;
    }
    const bool same = top == settling_ && bounds.min.x == last_area_.min.x && bounds.min.y == last_area_.min.y &&
        bounds.max.x == last_area_.max.x && bounds.max.y == last_area_.max.y;
    settling_ = top;
    last_area_ = bounds;
    still_ticks_ = same && opaque ? still_ticks_ + 1 : 0;
    return still_ticks_ >= settle_ticks;
}

const focus_scope* focus_navigator::topmost(const std::vector<candidate>& candidates) {
    const focus_scope* top = nullptr;
    for (const candidate& c : candidates)
        if (c.scope && (!top || c.scope->priority >= top->priority)) top = c.scope;
    return top;
}

pointer_widget* focus_navigator::shown() const { return visible_ ? focused_.get() : nullptr; }

}  // namespace engine
