// ui_system::build_draw_list: images and texts of every canvas as draw items in target pixels.
#include <algorithm>
#include <cmath>

#include "engine/core/scene.hpp"
#include "engine/render/assets.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_system.hpp"
#include "engine/ui/ui_text.hpp"
#include "engine/ui/ui_walk.hpp"

namespace engine {

namespace {

struct pixel_box {
    float x, y, w, h;  // top-left corner and size, target pixels
};

// Canvas y points up while target pixels count down from the top, so the top-left corner is made
// of min.x and max.y.
pixel_box to_pixels(const canvas_viewport& vp, const canvas_rect& r) {
    const vec2 top_left = vp.to_pixels({r.min.x, r.max.y});
    return {top_left.x, top_left.y, r.width() * vp.scale, r.height() * vp.scale};
}

color times(color a, color b, float alpha) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a * alpha}; }

// Fills the placement shared by every kind; false when the item would show nothing.
bool place(draw_item& item, const canvas_viewport& vp, const canvas_rect& r, const ui_walk::context& ctx) {
    if (ctx.clipped) {
        // A clip with no area hides the item entirely, so the caller drops it.
        if (ctx.clip.empty()) return false;
        const pixel_box c = to_pixels(vp, ctx.clip);
        item.clip = true;
        item.clip_x = c.x;
        item.clip_y = c.y;
        item.clip_w = c.w;
        item.clip_h = c.h;
    }
    const pixel_box b = to_pixels(vp, r);
    // Items are positioned by their centre, pixel_box by its top-left corner.
    item.x = b.x + b.w * 0.5f;
    item.y = b.y + b.h * 0.5f;
    item.w = b.w;
    item.h = b.h;
    item.flip_x = ctx.frame.scale.x < 0;
    item.flip_y = ctx.frame.scale.y < 0;
    return true;
}

// Nine parts: corners as they are, edges stretched along, the middle both ways.
void emit_sliced(const draw_item& whole, const ui_image& img, float px_x, float px_y, draw_list& out) {
    const int sw = whole.sprite->pixels.width, sh = whole.sprite->pixels.height;
    // The border is limited so that at least one source pixel is left for the middle: a sprite 16
    // wide with slice 10 gets min(10, 7) = 7, leaving 2. A sprite one or two pixels wide or high
    // ends up at 0 and is stretched whole.
    const int b = std::min({img.slice, (sw - 1) / 2, (sh - 1) / 2});
    if (b <= 0) {
        out.items.push_back(whole);
        return;
    }
    // Borders take at most half the item, so opposite corners never overlap. With b = 3,
    // slice_scale 4 and px_x 0.5 the border is 6 pixels; in an item 8 wide it shrinks to 4, and
    // the middle column, now of width 0, is skipped below.
    const float bx = std::min(float(b) * img.slice_scale * px_x, whole.w * 0.5f);
    const float by = std::min(float(b) * img.slice_scale * px_y, whole.h * 0.5f);
    const float x0 = whole.x - whole.w * 0.5f, y0 = whole.y - whole.h * 0.5f;
    const float dx[] = {x0, x0 + bx, x0 + whole.w - bx, x0 + whole.w};
    const float dy[] = {y0, y0 + by, y0 + whole.h - by, y0 + whole.h};
    const int sx[] = {0, b, sw - b, sw};
    const int sy[] = {0, b, sh - b, sh};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            // Starts from the whole item to keep its tint, clip and flips; only the placement and
            // the source rectangle differ.
            draw_item part = whole;
            part.w = dx[col + 1] - dx[col];
            part.h = dy[row + 1] - dy[row];
            if (part.w <= 0 || part.h <= 0) continue;
            part.x = dx[col] + part.w * 0.5f;
            part.y = dy[row] + part.h * 0.5f;
            part.src_x = sx[col];
            part.src_y = sy[row];
            part.src_w = sx[col + 1] - sx[col];
            part.src_h = sy[row + 1] - sy[row];
            out.items.push_back(std::move(part));
        }
}

void emit(const ui_image& img, const canvas_viewport& vp, const canvas_rect& screen, const ui_walk::context& ctx,
          draw_list& out) {
    canvas_rect r = ctx.frame.world();
    if (r.empty()) return;
    // Widened before the aspect fit, so a bled image that keeps its aspect is fitted into the
    // larger rect.
    if (img.bleed) r = bled_rect(r, screen);
    const sprite_asset* sprite = img.current_sprite();
    // A null sprite with a name set is one not registered yet; with no name the image goes on as a
    // solid rectangle.
    if (!sprite && !img.sprite_name().empty()) return;
    // The check for empty pixels also keeps the aspect from dividing by a zero height.
    if (sprite && img.preserve_aspect && !sprite->pixels.empty()) {
        const float aspect = float(sprite->pixels.width) / float(sprite->pixels.height);
        const vec2 c = r.centre();
        vec2 half{r.width() * 0.5f, r.height() * 0.5f};
        // Shrinks whichever side is too long. A square sprite in a 200 by 100 rect has half sizes
        // 100 and 50, so half.x drops to 50 and the picture is 100 by 100 around the same centre.
        if (half.x > half.y * aspect) half.x = half.y * aspect;
        else half.y = half.x / aspect;
        r = {c - half, c + half};
    }
    draw_item item;
    if (!place(item, vp, r, ctx)) return;
    item.what = sprite ? draw_item::kind::sprite : draw_item::kind::rect;
    item.sprite = sprite;
    item.tint = times(img.colour, img.state_tint(), ctx.alpha);
    if (sprite && img.slice > 0) {
        // The frame's scale is included so that borders grow and shrink with a scaled panel; its
        // sign is dropped because mirroring is carried by the flip flags.
        emit_sliced(item, img, vp.scale * std::abs(ctx.frame.scale.x), vp.scale * std::abs(ctx.frame.scale.y), out);
        return;
    }
    out.items.push_back(std::move(item));
}

void emit(const ui_text& txt, const canvas_viewport& vp, const ui_walk::context& ctx, draw_list& out) {
    const canvas_rect r = ctx.frame.world();
    if (txt.text.empty() || txt.font_px <= 0 || r.empty()) return;
    draw_item item;
    if (!place(item, vp, r, ctx)) return;
    item.what = draw_item::kind::text;
    item.text = txt.text;
    item.align = txt.align < 0 ? -1 : (txt.align > 0 ? 1 : 0);
    // For text, x is the point the alignment refers to and not always the centre: a box centred at
    // 300 and 200 wide gives 200 for left, 400 for right and 300 for centred text.
    item.x = item.align < 0 ? item.x - item.w * 0.5f : (item.align > 0 ? item.x + item.w * 0.5f : item.x);
    // Glyphs follow the scale of scaled panels too (a pop-up growing from 0).
    item.font_px = txt.font_px * vp.scale * std::abs(ctx.frame.scale.y);
    item.tint = times(txt.colour, {}, ctx.alpha);
    out.items.push_back(std::move(item));
}

// The keyboard focus: four corner brackets just outside the widget's rect, in a colour of their
// own, so it reads apart from a selection's frame and leaves the sides (and text beside them) free.
void emit_focus_frame(const canvas_rect& r, const canvas_viewport& vp, draw_list& out) {
    constexpr float gap = 4, thick = 5;  // canvas units
    // The outer edge of the brackets, 9 units beyond the widget on each side. A 100 by 40 widget
    // gives 118 by 58, so the arms are 28 long across and 17.4 up; the 30% limit keeps arms of a
    // small widget from meeting.
    const canvas_rect o{{r.min.x - gap - thick, r.min.y - gap - thick}, {r.max.x + gap + thick, r.max.y + gap + thick}};
    const float arm_x = std::min(28.f, o.width() * 0.3f), arm_y = std::min(28.f, o.height() * 0.3f);
    // Each corner is one horizontal and one vertical bar sharing the corner square; max.y is the
    // top edge here.
    const canvas_rect sides[] = {
        {{o.min.x, o.max.y - thick}, {o.min.x + arm_x, o.max.y}},
        {{o.min.x, o.max.y - arm_y}, {o.min.x + thick, o.max.y}},
        {{o.max.x - arm_x, o.max.y - thick}, o.max},
        {{o.max.x - thick, o.max.y - arm_y}, o.max},
        {o.min, {o.min.x + arm_x, o.min.y + thick}},
        {o.min, {o.min.x + thick, o.min.y + arm_y}},
        {{o.max.x - arm_x, o.min.y}, {o.max.x, o.min.y + thick}},
        {{o.max.x - thick, o.min.y}, {o.max.x, o.min.y + arm_y}},
    };
    for (const canvas_rect& side : sides) {
        const vec2 a = vp.to_pixels(side.min), b = vp.to_pixels(side.max);
        draw_item item;
        item.what = draw_item::kind::rect;
        item.x = (a.x + b.x) * 0.5f;
        item.y = (a.y + b.y) * 0.5f;
        // The y flip puts side.min below side.max in pixels, so b.y - a.y is negative and needs
        // its sign removed.
        item.w = std::abs(b.x - a.x);
        item.h = std::abs(b.y - a.y);
        item.tint = focus_frame_colour;
        out.items.push_back(std::move(item));
    }
}

}  // namespace

// Appends to `out` without clearing it, canvas by canvas in the order of canvases_. The target
// size is set before the viewport and screen area are read, so that both fit this target.
void ui_system::build_draw_list(scene& s, int target_w, int target_h, draw_list& out) {
    set_target_size(target_w, target_h);
    prepare(s);
    const canvas_viewport vp = viewport();
    const canvas_rect screen = screen_area();
    auto visit = [&](scene_object& obj, const ui_walk::context& ctx) {
        // An object holding both images and texts emits them in component order.
        for (std::size_t i = 0; i < obj.component_count(); ++i) {
            component& c = obj.component_at(i);
            if (!c.enabled()) continue;
            if (auto* img = component_cast<ui_image>(&c)) emit(*img, vp, screen, ctx, out);
            else if (auto* txt = component_cast<ui_text>(&c)) emit(*txt, vp, ctx, out);
        }
    };
    // The focus frame is drawn with its widget's canvas: whatever is drawn over that covers it.
    const pointer_widget* w = focused();
    // A focused widget that is disabled or inactive gets no frame.
    if (w && !w->is_active_and_enabled()) w = nullptr;
    const canvas* of_focus = nullptr;
    // The search starts at the widget's own object and stops at the nearest canvas, so with nested
    // canvases the inner one carries the frame.
    for (const scene_object* o = w ? &w->object() : nullptr; o && !of_focus; o = o->parent())
        of_focus = o->get_component<canvas>();
    for (canvas* c : canvases_) {
        ui_walk::walk(c->object(), {}, true, ui_walk::purpose::draw, visit);
        // Added after the canvas's own items and before those of the next canvas. of_focus stays
        // null without a focused widget, so w is valid whenever this matches.
        if (c == of_focus) emit_focus_frame(ui_frame_of(w->object()).world(), vp, out);
    }
}

}  // namespace engine
