// Canvas scaling, anchored layout and what the UI puts in the draw list.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/scene.hpp"
#include "engine/input/input_state.hpp"
#include "engine/render/assets.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/group_opacity.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_mask.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_system.hpp"
#include "engine/ui/ui_text.hpp"

using namespace engine;

namespace {

// Each test gets its own scene and UI system, with one canvas under `root` on which it builds
// widgets. Layout is checked through `ui_rect::rect()` in canvas units, drawing through the items
// `draw()` returns in target pixels, and presses through `widget_at()` or `process_input()`.
struct UiLayout : ::testing::Test {
    scene s;
    ui_system ui;
    scene_object* root = nullptr;

    UiLayout() {
        // `input()` is not a member of the fixture, so a pointer left down by one test could reach
        // the next. It is let go here and again in the destructor, each time followed by a new
        // tick.
        input().release_all();
        input().begin_tick();
        root = &s.create("Canvas");
        root->add_component<canvas>();
    }
    ~UiLayout() override {
        input().release_all();
        input().begin_tick();
    }

    // Without a parent the object hangs directly under the canvas. Siblings draw in the order they
    // are created, so tests that index `out.items` depend on the order of these calls.
    scene_object& rect(const std::string& name, vec2 anchor, vec2 offset, vec2 size, scene_object* parent = nullptr) {
        scene_object& o = s.create(name, parent ? parent : root);
        o.add_component<ui_rect>().place(anchor, offset, size);
        return o;
    }
    scene_object& image(const std::string& name, vec2 anchor, vec2 offset, vec2 size, scene_object* parent = nullptr,
                        color c = {}) {
        scene_object& o = rect(name, anchor, offset, size, parent);
        o.add_component<ui_image>("", c);
        return o;
    }
    // The default target is the size of the reference area, so the scale is 1 and there are no
    // bars: pixels and canvas units differ just in y, which runs down from the top in pixels and
    // up from the bottom on the canvas.
    draw_list draw(int w = 1280, int h = 720) {
        draw_list out;
        ui.build_draw_list(s, w, h, out);
        return out;
    }
};

// `x` and `y` of a draw item are its centre, not a corner.
void expect_box(const draw_item& it, float x, float y, float w, float h) {
    EXPECT_NEAR(it.x, x, 1e-3);
    EXPECT_NEAR(it.y, y, 1e-3);
    EXPECT_NEAR(it.w, w, 1e-3);
    EXPECT_NEAR(it.h, h, 1e-3);
}

}  // namespace

TEST(CanvasViewport, LetterboxesTheReferenceAreaIntoAnyTarget) {
    struct target {
        int w, h;
        float scale, x, y;
    };
    // The smaller of the two ratios wins and the rest is split evenly. For 1000x1000 that is 1000
    // / 1280 = 0.78125, the area is 562.5 high, and (1000 - 562.5) / 2 = 218.75 is left above it.
    // For 2560x1080 it is 1.5, the area is 1920 wide, and 320 is left on each side.
    const target targets[] = {
        {1280, 720, 1, 0, 0},       {2560, 1440, 2, 0, 0}, {1000, 1000, 0.78125f, 0, 218.75f},  // bars above and below
        {2560, 1080, 1.5f, 320, 0},  // bars left and right
        {0, 720, 0, 0, 0},
    };
    for (const target& t : targets) {
        SCOPED_TRACE(std::to_string(t.w) + "x" + std::to_string(t.h));
        const canvas_viewport vp = canvas_viewport::fit(t.w, t.h);
        EXPECT_FLOAT_EQ(vp.scale, t.scale);
        EXPECT_FLOAT_EQ(vp.x, t.x);
        EXPECT_FLOAT_EQ(vp.y, t.y);
        // At scale 0 the whole canvas falls on one point, so there is no way back from pixels to
        // check.
        if (vp.scale == 0) continue;
        // Canvas y runs upwards, so the top left corner is (0, 720) and must land where the bars
        // end.
        const vec2 top_left = vp.to_pixels({0, 720});
        EXPECT_FLOAT_EQ(top_left.x, t.x);
        EXPECT_FLOAT_EQ(top_left.y, t.y);
        const vec2 back = vp.to_canvas(vp.to_pixels({300, 100}));
        EXPECT_NEAR(back.x, 300, 1e-3);
        EXPECT_NEAR(back.y, 100, 1e-3);
    }
}

TEST_F(UiLayout, TopRightAnchoredItemKeepsItsOffsetFromTheCornerOnAnyTarget) {
    // The offset runs from the anchored corner of the parent to the same corner of the item: right
    // edge 1280 - 20 = 1260, top edge 720 - 30 = 690.
    image("pause", {1, 1}, {-20, -30}, {100, 50});
    const canvas_rect r = root->child(0).get_component<ui_rect>()->rect();
    EXPECT_FLOAT_EQ(r.max.x, 1260);
    EXPECT_FLOAT_EQ(r.max.y, 690);
    EXPECT_FLOAT_EQ(r.width(), 100);
    const int sizes[][2] = {{1280, 720}, {2560, 1440}, {1000, 1000}, {2560, 1080}, {800, 600}};
    for (auto& sz : sizes) {
        SCOPED_TRACE(std::to_string(sz[0]) + "x" + std::to_string(sz[1]));
        const canvas_viewport vp = canvas_viewport::fit(sz[0], sz[1]);
        // Edges of the reference area in pixels, bars left out. At 2560x1080 `right` is 320 + 1280
        // * 1.5 = 2240, and the item must end 20 * 1.5 = 30 short of it.
        const float right = vp.x + 1280 * vp.scale, top = vp.y;
        const draw_list out = draw(sz[0], sz[1]);
        ASSERT_EQ(out.items.size(), 1u);
        const draw_item& it = out.items[0];
        EXPECT_NEAR(right - (it.x + it.w * 0.5f), 20 * vp.scale, 1e-3);
        EXPECT_NEAR((it.y - it.h * 0.5f) - top, 30 * vp.scale, 1e-3);
        EXPECT_NEAR(it.w, 100 * vp.scale, 1e-3);
        EXPECT_FLOAT_EQ(root->get_component<canvas>()->scale(), vp.scale);
    }
}

// A canvas that fills the screen lays out over the bars too, less the safe insets: an item at
// a corner keeps its offset from the screen's corner, and a press in the bar reaches it.
TEST_F(UiLayout, FillingCanvasAnchorsToTheScreensSafeEdgesAndTakesPressesInTheBars) {
    root->get_component<canvas>()->fill_screen = true;
    auto& press_me = image("left", {0, 0}, {10, 10}, {100, 100}).add_component<button>();
    image("right", {1, 0}, {-10, 10}, {100, 100});
    struct target {
        int w, h;
        canvas::insets safe;
    };
    for (const target& t : {target{1280, 720, {}}, target{2560, 1080, {}}, target{2532, 1170, {132, 0, 132, 63}},
                            target{1024, 768, {}}}) {
        SCOPED_TRACE(std::to_string(t.w) + "x" + std::to_string(t.h));
        canvas::set_safe_insets(t.safe);
        // `widget_at` below is not told the target size, so the draw at this size has to come
        // before it.
        const draw_list out = draw(t.w, t.h);
        ASSERT_EQ(out.items.size(), 2u);
        const float k = canvas_viewport::fit(t.w, t.h).scale;
        const draw_item &l = out.items[0], &r = out.items[1];
        // Insets count in target pixels and are added as they are, while the offset of 10 is in
        // canvas units and scales. At 2560x1080 the left edge is at 0 + 10 * 1.5 = 15 and the
        // item's centre at 90, well inside the 320 wide bar.
        EXPECT_NEAR(l.x - l.w * 0.5f, t.safe.left + 10 * k, 1e-2);
        EXPECT_NEAR(float(t.h) - (l.y + l.h * 0.5f), t.safe.bottom + 10 * k, 1e-2);
        EXPECT_NEAR(float(t.w) - (r.x + r.w * 0.5f), t.safe.right + 10 * k, 1e-2);
        // A press at the middle of the left item reaches it, in the bar where there is one.
        EXPECT_EQ(ui.widget_at(s, {l.x, l.y}), &press_me);
    }
    // The insets are set on the class, not on one canvas, so they would outlive this test if they
    // were not cleared.
    canvas::set_safe_insets({});
    root->get_component<canvas>()->fill_screen = false;
    const draw_list out = draw(2560, 1080);
    EXPECT_NEAR(out.items[0].x - out.items[0].w * 0.5f, 320 + 15, 1e-2) << "the reference area, as before";
}

TEST_F(UiLayout, StretchedAnchorsFollowTheParentAndScaleShrinksTheSubtreeAboutThePivot) {
    scene_object& panel = rect("panel", {0.5f, 0.5f}, {0, 0}, {400, 200});
    scene_object& inner = s.create("inner", &panel);
    // Ten units in from each side of the panel, which spans 440 to 840 by 260 to 460: that gives
    // 450 to 830 by 270 to 450.
    inner.add_component<ui_rect>().stretch(10);
    // Anchored to the top left of `inner`, (450, 450), so its own top left is (455, 445) and its
    // minimum y is 425.
    scene_object& corner = rect("corner", {0, 1}, {5, -5}, {20, 20}, &inner);

    auto r = inner.get_component<ui_rect>()->rect();
    EXPECT_EQ(r.min, (vec2{450, 270}));
    EXPECT_EQ(r.max, (vec2{830, 450}));
    EXPECT_EQ(corner.get_component<ui_rect>()->rect().min, (vec2{455, 425}));

    panel.set_local_scale({0.5f, 0.5f, 1});  // about the panel's centre (640, 360)
    r = corner.get_component<ui_rect>()->rect();
    // Each distance from the pivot halves, two levels down as well: 640 - 185 * 0.5 = 547.5, and
    // for the top edge 360 + 85 * 0.5 = 402.5.
    EXPECT_FLOAT_EQ(r.min.x, 640 + (455 - 640) * 0.5f);
    EXPECT_FLOAT_EQ(r.max.y, 360 + (445 - 360) * 0.5f);
    EXPECT_FLOAT_EQ(r.width(), 10);

    // The panel is still at half scale, but `inner` shares its centre, so the move shows in full:
    // 360 + 80 = 440.
    panel.get_component<ui_rect>()->set_anchored_position(vec3{0, 80, 0});
    EXPECT_FLOAT_EQ(inner.get_component<ui_rect>()->rect().centre().y, 440);
}

TEST_F(UiLayout, PanelAtScaleZeroDrawsNothingAndCatchesNothing) {
    scene_object& panel = image("gameover", {0.5f, 0.5f}, {}, {600, 400});
    scene_object& b = image("continue", {0.5f, 0.5f}, {}, {100, 50}, &panel);
    b.add_component<button>();
    // The scale is set on the panel alone; the button inside must vanish and stop taking presses
    // through its parent.
    panel.set_local_scale({0, 0, 0});
    EXPECT_TRUE(draw().items.empty());
    EXPECT_EQ(ui.widget_at(s, {640, 360}), nullptr);
    panel.set_local_scale({1, 1, 1});
    EXPECT_EQ(draw().items.size(), 2u);
    EXPECT_EQ(ui.widget_at(s, {640, 360}), b.get_component<button>());
}

TEST_F(UiLayout, DrawsParentsBeforeChildrenSiblingsInOrderAndHigherCanvasesLast) {
    // Each image is told apart by its red channel: the index into `names`.
    const std::vector<std::string> names{"a", "a1", "a2", "b", "hidden", "low"};
    // The name must be in `names`: any other gets the index one past the end, which the lookup
    // below would then read. Small whole numbers survive the trip through a float exactly.
    auto tagged = [&](const std::string& name, scene_object* parent) -> scene_object& {
        const float id = float(std::find(names.begin(), names.end(), name) - names.begin());
        return image(name, {0.5f, 0.5f}, {}, {10, 10}, parent, {id, 0, 0, 1});
    };
    root->get_component<canvas>()->sort_order = 1;
    scene_object& a = tagged("a", nullptr);
    tagged("a1", &a);
    tagged("a2", &a);
    tagged("b", nullptr);
    tagged("hidden", nullptr).set_active(false);
    rect("label", {0.5f, 0.5f}, {}, {10, 10}).add_component<ui_text>("Score 0");
    scene_object& low = s.create("Low canvas");  // created later, sorted below
    low.add_component<canvas>();
    tagged("low", &low);

    std::vector<std::string> drawn;
    for (const draw_item& it : draw().items)
        drawn.push_back(it.what == draw_item::kind::text ? it.text : names[std::size_t(it.tint.r)]);
    // Depth first within a canvas: both children of `a` come before its sibling `b`. The inactive
    // image is left out, and the canvas with sort order 1 comes after the other although it was
    // created first.
    EXPECT_EQ(drawn, (std::vector<std::string>{"low", "a", "a1", "a2", "b", "Score 0"}));
}

TEST_F(UiLayout, PanelOpacityMultipliesDownToEveryChild) {
    scene_object& outer = rect("outer", {0.5f, 0.5f}, {}, {400, 400});
    outer.add_component<group_opacity>(0.5f);
    scene_object& inner = image("inner", {0.5f, 0.5f}, {}, {200, 200}, &outer, {1, 0.5f, 0.25f, 0.8f});
    inner.add_component<group_opacity>(0.5f);
    scene_object& label = rect("label", {0.5f, 0.5f}, {}, {100, 40}, &inner);
    label.add_component<ui_text>("Lack of gold COINS");

    draw_list out = draw();
    ASSERT_EQ(out.items.size(), 2u);
    // A group also fades the image on its own object: 0.8 * 0.5 * 0.5 = 0.2. Only alpha is
    // multiplied, the colour stays.
    EXPECT_FLOAT_EQ(out.items[0].tint.a, 0.8f * 0.25f);
    EXPECT_FLOAT_EQ(out.items[0].tint.g, 0.5f);
    EXPECT_FLOAT_EQ(out.items[1].tint.a, 0.25f);

    // A disabled group counts as opaque, which leaves the label with the outer 0.5 alone.
    inner.get_component<group_opacity>()->set_enabled(false);
    EXPECT_FLOAT_EQ(draw().items[1].tint.a, 0.5f);
    outer.get_component<group_opacity>()->alpha = 0;
    // At zero opacity items are dropped from the list, not added with alpha 0.
    EXPECT_TRUE(draw().items.empty());
}

TEST_F(UiLayout, HeldButtonShowsItsPressedLook) {
    // The `engine::` is needed: inside the fixture, plain `image` names its helper method.
    assets::add_sprite("ui_test_up", engine::image(4, 4, {255, 255, 255, 255}));
    assets::add_sprite("ui_test_down", engine::image(4, 4, {9, 9, 9, 255}));
    scene_object& o = rect("jump", {0.5f, 0.5f}, {}, {100, 100});
    o.add_component<ui_image>("ui_test_up");
    auto& b = o.add_component<button>();
    // One tick of input at the button's centre. The pointer event has to follow `begin_tick` and
    // precede `process_input`, which passes it to the button; the next draw shows the result.
    auto press = [&](bool on) {
        input().begin_tick();
        on ? input().pointer_down(0, {640, 360}) : input().pointer_up(0, {640, 360});
        ui.process_input(s);
    };

    press(true);
    // With no pressed sprite the held look is a darker tint. Once one is set, further down, the
    // sprite is swapped instead and the tint stays at 1.
    EXPECT_FLOAT_EQ(draw().items[0].tint.r, 0.78f);
    press(false);
    EXPECT_FLOAT_EQ(draw().items[0].tint.r, 1.f);

    b.pressed_sprite = "ui_test_down";
    press(true);
    EXPECT_EQ(draw().items[0].sprite, assets::sprite("ui_test_down"));
    EXPECT_FLOAT_EQ(draw().items[0].tint.r, 1.f);
    press(false);
    EXPECT_EQ(draw().items[0].sprite, assets::sprite("ui_test_up"));

    b.set_interactable(false);
    EXPECT_FLOAT_EQ(draw().items[0].tint.a, 0.5f);
}

TEST_F(UiLayout, ImagesAndTextsPlaceThemselvesInTheirRect) {
    assets::add_sprite("ui_test_wide", engine::image(8, 2));
    scene_object& wide = rect("wide", {0, 0}, {100, 100}, {200, 200});
    wide.get_component<ui_rect>()->pivot = {0, 0};
    // An 8 × 2 sprite is four times as wide as high, so in a 200 × 200 rect it fits as 200 × 50
    // about the centre (200, 200).
    wide.add_component<ui_image>("ui_test_wide").preserve_aspect = true;
    scene_object& missing = rect("missing", {0.5f, 0.5f}, {}, {10, 10});
    missing.add_component<ui_image>("no such sprite");
    struct case_ {
        int align;
        float x;
    };
    for (case_ c : {case_{-1, 600}, case_{0, 700}, case_{1, 800}}) {
        scene_object& t = rect("text", {0, 0}, {600, 100}, {200, 50});
        t.get_component<ui_rect>()->pivot = {0, 0};
        auto& txt = t.add_component<ui_text>("Best 1689", 30.f);
        txt.align = c.align;
    }

    const draw_list out = draw(2560, 1440);
    // One image and three texts: the unknown sprite adds no item, so the texts start at index 1.
    ASSERT_EQ(out.items.size(), 4u);
    EXPECT_EQ(out.items[0].what, draw_item::kind::sprite);
    expect_box(out.items[0], 400, 1440 - 400, 400, 100);  // 200 × 50 fitted, centred, ×2
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const draw_item& t = out.items[1 + i];
        EXPECT_EQ(t.what, draw_item::kind::text);
        EXPECT_EQ(t.align, int(i) - 1);
        // Alignment picks the point of the rect the text hangs from: left edge 600, middle 700 or
        // right edge 800, doubled by the scale. Vertically it is the middle, 100 + 50 / 2 = 125 up
        // from the bottom.
        EXPECT_FLOAT_EQ(t.x, (600 + 100 * float(i)) * 2);
        EXPECT_FLOAT_EQ(t.y, 1440 - 125 * 2);
        EXPECT_FLOAT_EQ(t.font_px, 60);
    }
}

TEST_F(UiLayout, MaskClipsDrawingAndPointersOfItsChildren) {
    scene_object& view = image("viewport", {0.5f, 0.5f}, {}, {200, 100});
    view.get_component<ui_image>()->raycast_target = false;
    view.add_component<ui_mask>();
    scene_object& row = image("row", {0.5f, 0.5f}, {0, 80}, {200, 100}, &view);  // half inside
    row.add_component<button>();

    const draw_list out = draw();
    ASSERT_EQ(out.items.size(), 2u);
    // The mask clips what is below it, not the image on its own object.
    EXPECT_FALSE(out.items[0].clip);
    EXPECT_TRUE(out.items[1].clip);
    // The clip box is given by its top left corner, unlike an item's position: 640 - 100 = 540 and
    // 360 - 50 = 310.
    EXPECT_FLOAT_EQ(out.items[1].clip_x, 540);
    EXPECT_FLOAT_EQ(out.items[1].clip_y, 310);
    EXPECT_FLOAT_EQ(out.items[1].clip_w, 200);
    EXPECT_FLOAT_EQ(out.items[1].clip_h, 100);
    // In pixels the row spans y 230 to 330 and the mask 310 to 410, so presses reach the row from
    // 310 to 330; this one is on its lower edge, which still counts.
    EXPECT_EQ(ui.widget_at(s, {640, 330}), row.get_component<button>());
    EXPECT_EQ(ui.widget_at(s, {640, 290}), nullptr);  // on the row, outside the mask
}
