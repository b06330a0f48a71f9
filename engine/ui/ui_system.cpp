#include "engine/ui/ui_system.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/scene.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_text.hpp"
#include "engine/ui/ui_walk.hpp"
#include "engine/ui/virtual_joystick.hpp"

namespace engine {

void ui_system::set_target_size(int w, int h) {
    target_w_ = w;
    target_h_ = h;
}

void ui_system::set_pointer_space(int w, int h) {
    pointer_w_ = w;
    pointer_h_ = h;
}

vec2 ui_system::pointer_to_canvas(vec2 p) const {
    // Scales only when both sides are set, which also rules out a division by zero. A 640-wide
    // pointer space on a 1280-wide target turns x = 320 into 640.
    if (pointer_w_ > 0 && pointer_h_ > 0)
        p = {p.x * float(target_w_) / float(pointer_w_), p.y * float(target_h_) / float(pointer_h_)};
    return viewport().to_canvas(p);
}

void ui_system::prepare(scene& s) {
    canvas::collect(s, canvases_);
    for (canvas* c : canvases_) c->set_target_size(target_w_, target_h_);
}

// The hit areas in drawing order (topmost last), the buttons with their reachability and the
// joysticks, as the tree stands now.
ui_system::seen_value ui_system::read(const component& c, seen_value::kind k, const ui_frame& frame) {
    seen_value v{&c, k};
    switch (k) {
        case seen_value::kind::opacity: {
            const auto& g = static_cast<const group_opacity&>(c);
            v.alpha = g.alpha;
            v.flag_a = g.blocks_input;
            v.flag_b = g.interactable;
            break;
        }
        case seen_value::kind::rect: {
            const auto& r = static_cast<const ui_rect&>(c);
            v.v[0] = r.anchor_min;
            v.v[1] = r.anchor_max;
            v.v[2] = r.pivot;
            v.v[3] = r.anchored_position;
            v.v[4] = r.size_delta;
            break;
        }
        case seen_value::kind::widget: {
            const auto& w = static_cast<const pointer_widget&>(c);
            v.frame = frame;
            v.flag_a = w.hides_subtree();
            v.flag_b = w.hit_area(frame, v.area);
            break;
        }
        case seen_value::kind::image: v.flag_a = static_cast<const ui_image&>(c).raycast_target; break;
        case seen_value::kind::text: v.flag_a = static_cast<const ui_text&>(c).raycast_target; break;
    }
    return v;
}

bool ui_system::same(const seen_value& a, const seen_value& b) {
    if (a.alpha != b.alpha || a.flag_a != b.flag_a || a.flag_b != b.flag_b || a.flag_c != b.flag_c) return false;
    for (int i = 0; i < 5; ++i)
        if (!(a.v[i] == b.v[i])) return false;
    if (a.k != seen_value::kind::widget || !a.flag_b) return true;
    return a.area.min == b.area.min && a.area.max == b.area.max;
}

bool ui_system::still_built(scene& s) {
    if (built_scene_ != s.id() || built_epoch_ != s.ui_epoch() || built_w_ != target_w_ || built_h_ != target_h_)
        return false;
    canvas::collect(s, canvases_now_);
    if (canvases_now_ != canvases_) return false;
    for (std::size_t i = 0; i < canvases_.size(); ++i) {
        if (canvases_[i]->sort_order != seen_sort_orders_[i]) return false;
        const canvas_rect r = canvases_[i]->layout_area();
        if (!(r.min == seen_layouts_[i].min) || !(r.max == seen_layouts_[i].max)) return false;
    }
    // Nothing was destroyed since (that changes the epoch): every component recorded is there.
    for (const seen_value& v : seen_)
        if (!same(v, read(*v.c, v.k, v.frame))) return false;
    return true;
}

void ui_system::rebuild(scene& s) {
    // The first look at a scene has no past to compare with: what it shows stands.
    first_look_ = built_scene_ != s.id();
    prepare(s);
    seen_.clear();
    seen_sort_orders_.clear();
    seen_layouts_.clear();
    for (canvas* c : canvases_) {
        seen_sort_orders_.push_back(c->sort_order);
        seen_layouts_.push_back(c->layout_area());
        // Focus scopes are looked for up to the scene's root.
        for (scene_object* o = &c->object(); o; o = o->parent()) o->mark_ui_seen();
    }
    std::swap(old_hits_, hits_);
    hits_.clear();
    buttons_.clear();
    joysticks_.clear();
    focusable_.clear();
    auto add_hit = [&](const canvas_rect& area, const ui_walk::context& ctx, pointer_widget* w,
                       const canvas_rect* core = nullptr) {
        if (area.empty()) return;
        hits_.push_back({area, core ? core->intersect(area) : area, ctx.clip, ctx.clipped,
                         w ? w->self_as<pointer_widget>() : handle<pointer_widget>{}, ctx.fade_alpha, area, false});
        hit& h = hits_.back();
        // Where it stands is its area as its panel places it: a button's own press animation
        // (it shrinks a little while held) does not move it.
        if (w) {
            const vec3 own = w->object().local_scale();
            if (own.x > 0 && own.y > 0) {
                const vec2 c = area.centre(), half{area.width() * 0.5f / own.x, area.height() * 0.5f / own.y};
                h.place = {{c.x - half.x, c.y - half.y}, {c.x + half.x, c.y + half.y}};
            }
        }
        h.still = stood_still(h, hits_.size() - 1);
    };
    auto visit = [&](scene_object& obj, const ui_walk::context& ctx) {
        for (std::size_t i = 0; i < obj.component_count(); ++i) {
            component& c = obj.component_at(i);
            if (!c.enabled()) continue;
            using kind = seen_value::kind;
            if (component_cast<group_opacity>(&c)) seen_.push_back(read(c, kind::opacity, ctx.frame));
            else if (component_cast<ui_rect>(&c)) seen_.push_back(read(c, kind::rect, ctx.frame));
            else if (component_cast<pointer_widget>(&c)) seen_.push_back(read(c, kind::widget, ctx.frame));
            else if (component_cast<ui_image>(&c)) seen_.push_back(read(c, kind::image, ctx.frame));
            else if (component_cast<ui_text>(&c)) seen_.push_back(read(c, kind::text, ctx.frame));
            if (auto* b = component_cast<button>(&c)) buttons_.push_back({b->self_as<button>(), ctx.reachable, -1});
            if (auto* j = component_cast<virtual_joystick>(&c)) joysticks_.push_back(j->self_as<virtual_joystick>());
            if (!ctx.reachable) continue;
            if (auto* w = component_cast<pointer_widget>(&c)) {
                canvas_rect area;
                const canvas_rect own = ctx.frame.world();
                if (w->hit_area(ctx.frame, area)) {
                    add_hit(area, ctx, w, &own);
                    if (component_cast<button>(&c) && !area.empty())
                        buttons_.back().hit_index = std::ptrdiff_t(hits_.size() - 1);
                }
                // What can be pressed or moved takes the focus (a bar that only shows a value not).
                const auto* b = component_cast<button>(&c);
                const auto* sl = component_cast<slider>(&c);
                const auto* bar = component_cast<scrollbar>(&c);
                if (ctx.alpha > 0 &&
                    ((b && b->interactable()) || (sl && sl->interactable) || (bar && bar->interactable)))
                    focusable_.push_back({w->self_as<pointer_widget>(), ctx.frame.world(), scope_of(obj), ctx.alpha});
            } else if (auto* img = component_cast<ui_image>(&c)) {
                if (img->raycast_target)
                    add_hit(img->bleed ? bled_rect(ctx.frame.world(), screen_area()) : ctx.frame.world(), ctx,
                            ctx.handler);
            } else if (auto* txt = component_cast<ui_text>(&c)) {
                if (txt->raycast_target) add_hit(ctx.frame.world(), ctx, ctx.handler);
            }
        }
    };
    modal_shown_ = false;
    for (canvas* c : canvases_) {
        if (c->modal && c->object().active_in_scene()) {
            focusable_.clear();  // what lies under it keeps no focus
            modal_shown_ = true;
        }
        ui_walk::walk(c->object(), {}, true, ui_walk::purpose::input, visit);
    }
    dirty_ = false;
    built_scene_ = s.id();
    built_epoch_ = s.ui_epoch();
    built_w_ = target_w_;
    built_h_ = target_h_;
}

bool ui_system::stood_still(const hit& h, std::size_t hint) const {
    if (!h.widget || first_look_) return true;  // a graphic only swallows presses
    auto same = [&](const hit& o) {
        // A hair of rounding is no move.
        auto near = [](vec2 a, vec2 b) { return std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f; };
        return o.widget.get() == h.widget.get() && o.still && o.alpha == h.alpha && near(o.place.min, h.place.min) &&
            near(o.place.max, h.place.max);
    };
    if (hint < old_hits_.size() && old_hits_[hint].widget.get() == h.widget.get()) return same(old_hits_[hint]);
    for (const hit& o : old_hits_)
        if (o.widget.get() == h.widget.get()) return same(o);
    return false;
}

const focus_scope* ui_system::scope_of(const scene_object& obj) {
    // The search starts at the object itself, and a disabled scope is passed over in favour of one
    // further up.
    for (const scene_object* o = &obj; o; o = o->parent())
        if (auto* scope = o->get_component<focus_scope>(); scope && scope->enabled()) return scope;
    return nullptr;
}

// A widget that catches presses around itself (a small button's reach) takes them only where no
// other widget's own rect lies under them, and over graphics drawn below it.
const ui_system::hit* ui_system::topmost(vec2 p) const {
    const hit* reach = nullptr;
    for (auto it = hits_.rbegin(); it != hits_.rend(); ++it) {
        if (!it->area.contains(p) || (it->clipped && !it->clip.contains(p))) continue;
        if (!it->core.contains(p)) {
            if (!reach) reach = &*it;
            continue;
        }
        return reach && !it->widget ? reach : &*it;
    }
    return reach;
}

pointer_widget* ui_system::widget_under(vec2 p) const {
    const hit* h = topmost(p);
    pointer_widget* w = h ? h->widget.get() : nullptr;
    // A callback can disable a widget after the lists were built. The press is then swallowed, not
    // passed to the next area down.
    return w && w->is_active_and_enabled() ? w : nullptr;
}

void ui_system::process_input(scene& s, const input_state& in) {
    // What stood unchanged through the last tick now stands still; a rebuild below tells what
    // has moved since.
    for (hit& h : hits_) h.still = true;
    // The lists are made again only when something they were made from has changed (a widget
    // event below always makes them again).
    if (dirty_ || !still_built(s)) rebuild(s);
    auto find_capture = [&](int id) {
        return std::find_if(captures_.begin(), captures_.end(), [&](const capture& c) { return c.pointer == id; });
    };
    auto finish = [&](std::vector<capture>::iterator cap, const ui_pointer& up, bool seen) {
        const handle<pointer_widget> w = cap->widget;
        captures_.erase(cap);
        if (!w || !w->is_active_and_enabled()) return;
        if (dirty_) rebuild(s);
        const bool over = seen && widget_under(up.position) == w.get();
        dirty_ = true;
        w->pointer_up(up, over);
    };

    const std::vector<pointer>& pointers = in.pointers();
    for (std::size_t i = 0; i < pointers.size(); ++i) {
        const pointer& p = pointers[i];
        const ui_pointer up{p.id, pointer_to_canvas(p.position)};
        if (p.pressed) {
            // A press of a pointer still captured means its release was never seen: end that first.
            if (auto cap = find_capture(p.id); cap != captures_.end()) finish(cap, up, true);
            if (dirty_) rebuild(s);
            // A press reaches only a widget that stood still as it came: one growing, shrinking
            // or fading in or out takes none (the press is swallowed).
            const hit* under = topmost(up.position);
            if (pointer_widget* w = under && under->still ? widget_under(up.position) : nullptr) {
                handle<pointer_widget> target = w->self_as<pointer_widget>();
                dirty_ = true;
                if (w->pointer_down(up)) captures_.push_back({p.id, std::move(target), up.position});
            }
        } else if (auto cap = find_capture(p.id); cap != captures_.end() && p.held) {
            cap->last = up.position;
            if (pointer_widget* w = cap->widget.get(); w && w->is_active_and_enabled()) {
                dirty_ = true;
                w->pointer_drag(up);
            }
        }
        if (p.released)
            if (auto cap = find_capture(p.id); cap != captures_.end()) finish(cap, up, !p.cancelled);
    }
    // A pointer whose release was never seen (a tick without process_input) comes up where it
    // was last seen, without a click, so no button stays held.
    for (std::size_t i = 0; i < captures_.size();) {
        const int id = captures_[i].pointer;
        const bool down =
            std::any_of(pointers.begin(), pointers.end(), [&](const pointer& p) { return p.id == id && p.held; });
        if (down) {
            ++i;
            continue;
        }
        const vec2 last = captures_[i].last;
        finish(captures_.begin() + std::ptrdiff_t(i), {id, last}, false);
    }

    if (dirty_) rebuild(s);
    for (const key_button& kb : buttons_)
        if (button* b = kb.target.get(); b && b->is_active_and_enabled()) {
            const bool still = kb.hit_index < 0 ||
                (std::size_t(kb.hit_index) < hits_.size() && hits_[std::size_t(kb.hit_index)].still);
            b->process_keys(in, kb.reachable, still);
        }
    if (dirty_) rebuild(s);
    focus_.process(in, focusable_);
    const focus_scope* on_top = focus_navigator::topmost(focusable_);
    top_scope_ = on_top ? on_top->self_as<focus_scope>() : handle<focus_scope>{};
    // The wheel scrolls the list under the mouse (or the one a scrollbar there moves).
    if (in.wheel_notches() != 0) {
        if (dirty_) rebuild(s);
        if (const hit* h = topmost(pointer_to_canvas(in.wheel_position())))
            if (pointer_widget* w = h->widget.get()) {
                constexpr float notch = 120;  // canvas units: three lines of a list
                for (scene_object* o = &w->object(); o; o = o->parent())
                    if (auto* view = o->get_component<scroll_view>(); view && view->is_active_and_enabled()) {
                        view->scroll_by(in.wheel_notches() * notch);
                        dirty_ = true;
                        break;
                    }
            }
    }
    // The back key closes the topmost screen that closes on it, one level at a time.
    if (in.back_free()) {
        // A screen fading in or out takes the key and closes on nothing: it goes to no screen
        // under it either.
        const focus_scope* top = focus_navigator::topmost(focusable_);
        bool top_shown = true;
        for (const auto& c : focusable_)
            if (c.scope == top && c.alpha < 0.99f) top_shown = false;
        if (top && top->on_back && top_shown) {
            in.take_back();
            const auto close = top->on_back;  // the handler may rebuild the screens
            dirty_ = true;
            close();
        } else if ((top && top->on_back) || modal_shown_) {
            in.take_back();  // so does a modal layer (a video playing): nothing under it closes
        }
    }
    for (const handle<virtual_joystick>& h : joysticks_)
        if (virtual_joystick* j = h.get(); j && j->is_active_and_enabled()) j->refresh(in);
}

pointer_widget* ui_system::widget_at(scene& s, vec2 pixel) {
    rebuild(s);
    // The argument is already in target pixels, so the pointer space scaling of pointer_to_canvas
    // is left out.
    return widget_under(viewport().to_canvas(pixel));
}

bool ui_system::is_captured(int pointer_id) const {
    // A capture whose widget was destroyed no longer counts, though its entry stays until the
    // pointer comes up.
    return std::any_of(captures_.begin(), captures_.end(),
                       [&](const capture& c) { return c.pointer == pointer_id && c.widget; });
}

vec2 ui_system::pixel_centre(const scene_object& obj) const {
    return viewport().to_pixels(ui_frame_of(obj).world().centre());
}

}  // namespace engine
