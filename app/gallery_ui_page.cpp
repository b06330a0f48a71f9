// The gallery's UI page: every UI sprite at a whole-pixel scale, and live widgets to try.
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "app/gallery_pages.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/group_opacity.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_text.hpp"
#include "engine/ui/virtual_joystick.hpp"
#include "engine/render/palette.hpp"
#include "frontend/ui_kit.hpp"

namespace app::gallery {

namespace {

constexpr float left = 20;

/// Cells of one scale and width, one after another on a shared row.
struct segment {
    std::vector<item> items;
    float cell_w;
    int scale;
};

// Lays several rows end to end under one heading, each with its own scale and cell width. All get
// the same `cell_h`, so the bottom edge of the last part serves for the whole; 14 below it is
// where the next section may start. With no parts the result is `top` - 14.
float segments(page& p, const std::string& title, float top, float cell_h, const std::vector<segment>& parts) {
    p.heading(title, left, top);
    float x = left, bottom = top;
    for (const segment& s : parts) {
        bottom = p.row(s.items, {x, top - 30, s.cell_w, s.scale, 13, cell_h});
        // Two cells of 160 move the next part 320 to the right.
        x += s.cell_w * float(s.items.size());
    }
    return bottom - 14;
}

/// A UI object with an image `size` canvas units big, its bottom-left corner at `at`.
engine::scene_object& image_at(engine::scene_object& parent, const char* sprite, engine::vec2 at, engine::vec2 size) {
    // The sprite's name is also the object's name. `at` counts from the parent's bottom-left
    // corner, so under another widget it is an offset inside it: the heart at (-20, -4) sticks out
    // past the left end of its bar.
    auto& o = parent.add_child(sprite);
    o.add_component<engine::ui_rect>().place({0, 0}, at, size);
    o.add_component<engine::ui_image>(sprite);
    return o;
}

/// A child rect stretched between anchors, filling it vertically.
engine::ui_rect& anchored(engine::scene_object& parent, const char* name, const char* sprite) {
    auto& o = parent.add_child(name);
    auto& r = o.add_component<engine::ui_rect>();
    // With no size of its own (`size_delta` zero) the rect is exactly the box between its anchors.
    // Its width can then be set as a fraction of the parent through `anchor_max.x` alone: 0.7 on
    // the 256 wide bar gives 179.2.
    r.anchor_min = {0, 0};
    r.anchor_max = {1, 1};
    r.pivot = {0, 0.5f};
    r.size_delta = {0, 0};
    o.add_component<engine::ui_image>(sprite);
    return r;
}

std::string fixed(float v, const char* format) {
    // A result longer than 31 characters is cut rather than written past the buffer. `format` must
    // take exactly one floating-point value.
    char buf[32];
    std::snprintf(buf, sizeof buf, format, double(v));
    return buf;
}

// Builds the widgets first and then one ticking component that copies their values into the
// read-outs. Only the heading follows `top`; the widgets stand at fixed heights from the bottom,
// with the panels reaching 24 + 20 + 144 = 188, so the rows above must leave the heading room over
// that.
void live_widgets(page& p, float top) {
    p.heading("Live widgets: click, drag, press A/D", left, top);
    engine::scene_object& root = p.root();
    const float base = 24;  // bottom edge of the widgets' labels

    // A button with its pressed look and a click count.
    auto& btn = image_at(root, "ui_button", {left, base + 60}, {192, 64});
    auto& b = btn.add_component<engine::button>();
    b.pressed_sprite = "ui_button_pressed";
    auto& caption = btn.add_child("caption");
    caption.add_component<engine::ui_rect>().stretch();
    caption.add_component<engine::ui_text>("PRESS ME", 22, palette::white);
    auto& clicks = p.text("button: 0 clicks", {left + 96, base + 40}, 13, palette::gallery_label, 0);
    // Shared, because the listener outlives this function and a counter copied into the lambda
    // could not be changed from its const call.
    auto count = std::make_shared<int>(0);
    // Keeps a handle and not a reference: the text may be gone by the time of a click, and then
    // only the count goes on.
    b.on_click.add_persistent_listener([count, h = handle_of(&clicks)] {
        ++*count;
        if (auto* t = h.get()) t->text = "button: " + std::to_string(*count) + (*count == 1 ? " click" : " clicks");
    });

    // A slider driving a health bar built like the match's.
    const float sx = 250;
    auto& track = root.add_child("ui_slider_track");
    track.add_component<engine::ui_rect>().place({0, 0}, {sx, base + 104}, {288, 36});
    auto& sl = game::ui_kit::slider_on(track, 40);
    // Set before the trail's start value is read further down, so fill and trail begin at the same
    // 0.7.
    sl.set_value(0.7f);
    auto& slider_text = p.text("", {sx + 144, base + 88}, 13, palette::gallery_label, 0);

    auto& bar = image_at(root, "bar_back", {sx + 24, base + 22}, {256, 32});
    auto& trail = anchored(bar, "trail", "bar_trail");
    auto& fill = anchored(bar, "fill", "bar_fill");
    image_at(bar, "heart", {-20, -4}, {40, 40});
    p.text("health bar (follows the slider)", {sx + 144, base + 6}, 13, palette::gallery_label, 0);

    // A scrollbar.
    const float bx = 600;
    auto& strack = image_at(root, "ui_scroll_track", {bx, base + 20}, {20, 128});
    auto& bar_widget = strack.add_component<engine::scrollbar>();
    auto& thumb = anchored(strack, "thumb", "ui_scroll_thumb");
    // Replaces the left-hand pivot that `anchored` gives, which suits a bar growing from its left
    // end, with the centre.
    thumb.pivot = {0.5f, 0.5f};
    bar_widget.set_size(0.3f);
    bar_widget.set_handle(thumb);
    bar_widget.set_value(1);
    auto& scroll_text = p.text("", {bx + 10, base + 6}, 13, palette::gallery_label, 0);

    // A joystick on A/D (the arrows turn pages) and the pointer.
    const float jx = 690;
    auto& stick = image_at(root, "joystick_base", {jx, base + 20}, {128, 128});
    auto& kn = stick.add_child("knob");
    // Anchor and pivot are both the middle and the offset is zero, so the knob's centre rests on
    // the centre of its base.
    kn.add_component<engine::ui_rect>().place({0.5f, 0.5f}, {0, 0}, {64, 64}).pivot = {0.5f, 0.5f};
    kn.add_component<engine::ui_image>("joystick_knob");
    auto& vj = stick.add_component<engine::virtual_joystick>();
    vj.left_keys = {engine::key::a};
    vj.right_keys = {engine::key::d};
    vj.set_knob(*kn.get_component<engine::ui_rect>());
    auto& stick_text = p.text("", {jx + 64, base + 6}, 13, palette::gallery_label, 0);

    // The same panel at full and at half opacity.
    const float px = 870;
    // Both passes build the same contents at x = 870 and 1060; the opacity component on the second
    // is the difference to look at, with the captions naming it.
    for (int i = 0; i < 2; ++i) {
        const float x = px + float(i) * 190;
        auto& panel = image_at(root, "ui_panel", {x, base + 20}, {144, 144});
        if (i == 1) panel.add_component<engine::group_opacity>(0.5f);
        image_at(panel, "icon_gold", {24, 84}, {36, 36});
        auto& t = panel.add_child("text");
        t.add_component<engine::ui_rect>().place({0, 0}, {66, 84}, {70, 36});
        t.add_component<engine::ui_text>("123", 24, palette::gold).align = -1;
        auto& note = panel.add_child("note");
        note.add_component<engine::ui_rect>().place({0, 0}, {0, 30}, {144, 30});
        note.add_component<engine::ui_text>(i == 0 ? "panel" : "panel at 50%", 16, palette::white);
        p.text(i == 0 ? "opacity 1" : "group_opacity 0.5", {x + 72, base + 6}, 13, palette::gallery_label, 0);
    }

    // The trail's value has to last from one tick to the next, so it lives outside the lambda,
    // which shares ownership of it.
    auto trail_value = std::make_shared<float>(sl.value());
    // The widgets are captured as handles because the component could run after one of them is
    // destroyed; [=] copies nothing but the shared trail value.
    root.add_component<each_tick>([=, s = handle_of(&sl), sb = handle_of(&bar_widget), j = handle_of(&vj),
                                   st = handle_of(&slider_text), sc = handle_of(&scroll_text),
                                   jt = handle_of(&stick_text), f = handle_of(&fill), tr = handle_of(&trail)] {
        // One missing widget stops all the read-outs for the tick, so none of the lines below has
        // to check again.
        if (!s || !sb || !j || !st || !sc || !jt || !f || !tr) return;
        const float v = s->value();
        // The trail follows the fill down slowly and jumps up with it, as the match's bar does.
        *trail_value = v > *trail_value ? v : *trail_value + (v - *trail_value) * 0.05f;
        f->anchor_max.x = v;
        tr->anchor_max.x = *trail_value;
        st->text = "slider: " + fixed(v, "%.2f");
        sc->text = "scrollbar: " + fixed(sb->value(), "%.2f");
        // The plus in the format shows the sign for either direction: +0.50, -0.50, and +0.00 at
        // rest.
        jt->text = "joystick: " + fixed(j->horizontal(), "%+.2f");
    });
}

}  // namespace

// Three stacked rows of sprites, then the live widgets under whatever height those rows took.
void build_ui(page& p) {
    float y = content_top;
    std::vector<std::string> icons;
    for (const char* n : {"gold", "score", "pause", "play", "home", "back", "close", "info", "shop", "video", "lock",
                          "sound_on", "sound_off", "music_on", "music_off", "check"})
        icons.push_back(std::string("icon_") + n);
    // Sixteen icons in cells of 76 end at 20 + 1216 = 1236, so there is no room for a seventeenth
    // at this width.
    y = segments(p, "Icons (icon_\xe2\x80\xa6)", y, 64, {{sprites(icons, "icon_"), 76, 4}});
    // Parts differ in scale because the art differs in size; their widths add up to 1150, which
    // ends the row at 1170.
    y = segments(p, "Panels, on-screen controls, health bar", y, 112,
                 {{sprites({"ui_panel"}), 130, 2},
                  {sprites({"joystick_base"}), 130, 3},
                  {sprites({"joystick_knob"}), 120, 4},
                  {sprites({"button_jump", "button_attack", "button_skill"}), 120, 3},
                  {sprites({"bar_back", "bar_fill", "bar_trail"}), 110, 3},
                  {sprites({"heart"}), 80, 5}});
    y = segments(p, "Buttons, slider, scrollbar, highlight", y, 88,
                 {{sprites({"ui_button", "ui_button_pressed"}), 160, 3},
                  {sprites({"ui_button_small"}), 115, 3},
                  {sprites({"ui_slider_track"}), 140, 4},
                  {sprites({"ui_slider_knob"}), 110, 4},
                  {sprites({"ui_scroll_track", "ui_scroll_thumb"}), 125, 2},
                  {sprites({"ui_highlight"}), 110, 2},
                  {sprites({"pixel_white"}), 100, 6}});
    live_widgets(p, y);
}

// Two rows built like those of the UI page, with pieces shown as still art. The second is the
// tighter one: 880 + 150 + 120 + 90 = 1240 from x = 20 ends at 1260.
void build_menu_pieces(page& p) {
    float y = content_top;
    y = segments(p, "Title and gold packs", y, 200,
                 {{sprites({"title_logo"}), 680, 4}, {sprites({"pack_500", "pack_1000", "pack_3000"}), 160, 4}});
    y = segments(p, "Confirm and continue buttons, the offer bar, a hero card", y, 140,
                 {{sprites({"confirm_advert", "confirm_gold", "continue_advert", "continue_restart"}), 220, 4},
                  {sprites({"bar_offer"}), 150, 4},
                  {sprites({"role_slot"}), 120, 4},
                  {sprites({"icon_trophy"}), 90, 4}});
}

}  // namespace app::gallery
