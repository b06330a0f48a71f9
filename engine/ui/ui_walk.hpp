#pragma once
// Internal to the UI: the walk over one canvas's tree shared by pointer routing and drawing.
// Parents come before children and siblings in order, which is the drawing order.
#include "engine/core/scene_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/group_opacity.hpp"
#include "engine/ui/pointer_widget.hpp"
#include "engine/ui/ui_mask.hpp"
#include "engine/ui/ui_rect.hpp"

namespace engine::ui_walk {

/// What an object inherits from the objects above it.
struct context {
    ui_frame frame{};
    float alpha = 1;  // product of the group opacities
    float fade_alpha = 1;  // the same without the groups that only dim (their changes move nothing)
    bool reachable = true;  // pointers and bound keys can reach it
    bool clipped = false;  // under a mask; `clip` holds the overlap of the masks
    canvas_rect clip{};
    pointer_widget* handler = nullptr;  // nearest enclosing widget, which takes presses on graphics
};

enum class purpose { input, draw };

/// Visits `obj` (a canvas root when `root`) and its subtree: `visit(object, context)` once per
/// object that takes part. Drawing skips alpha-0 and hidden subtrees; input visits them as
/// unreachable, so held buttons still see their keys come up. Nested canvases are skipped.
template <class Visit>
void walk(scene_object& obj, context ctx, bool root, purpose why, Visit& visit) {
    obj.mark_ui_seen();  // switching it on later, or any change to it, is then a UI change
    if (!obj.active_self()) return;
    if (root) {
        ctx.frame = {};
        if (auto* c = obj.get_component<canvas>()) ctx.frame.local = c->layout_area();
    } else {
        if (obj.get_component<canvas>()) return;
        if (auto* r = obj.get_component<ui_rect>()) ctx.frame = ui_rect::layout(ctx.frame, *r, obj.local_scale().xy());
    }
    bool mask = false;
    pointer_widget* own_widget = nullptr;
    for (std::size_t i = 0; i < obj.component_count(); ++i) {
        component& c = obj.component_at(i);
        if (!c.enabled()) continue;
        if (auto* g = component_cast<group_opacity>(&c)) {
            if (!g->visible && why == purpose::draw) return;
            ctx.alpha *= g->alpha;
            if (!g->dims_only) ctx.fade_alpha *= g->alpha;
            ctx.reachable = ctx.reachable && g->blocks_input && g->interactable;
        } else if (auto* w = component_cast<pointer_widget>(&c)) {
            if (!own_widget) own_widget = w;
            if (w->hides_subtree()) {
                if (why == purpose::draw) return;
                ctx.reachable = false;
            }
        } else if (component_cast<ui_mask>(&c)) {
            mask = true;
        }
    }
    if (ctx.alpha <= 0) {
        if (why == purpose::draw) return;
        ctx.reachable = false;
    }
    if (own_widget) ctx.handler = own_widget;
    visit(obj, ctx);
    if (mask) {
        const canvas_rect r = ctx.frame.world();
        ctx.clip = ctx.clipped ? ctx.clip.intersect(r) : r;
        ctx.clipped = true;
    }
    for (std::size_t i = 0; i < obj.child_count(); ++i) walk(obj.child(i), ctx, false, why, visit);
}

}  // namespace engine::ui_walk
