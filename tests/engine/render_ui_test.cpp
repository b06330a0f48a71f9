// The UI draw list on a software target, and the letterbox maths shared with input and widgets.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/assets.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/view_fit.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_system.hpp"

using namespace engine;

namespace {

// Hand-built draw lists go into offscreen renderers, and single pixels read back are compared
// through near, each chosen to lie inside or just outside an expected edge. The view_fit and
// ui_fit tests draw nothing: they check scale, bars and the mapping in both directions as plain
// numbers. The nine-slice test joins the steps, taking a canvas scene through ui_system into a
// draw list and on to the renderer. Where a test draws several cases on one target, it clears
// between them.
constexpr rgba red{255, 0, 0, 255}, blue{0, 0, 255, 255}, black{0, 0, 0, 255}, green{0, 255, 0, 255};

// Returning an AssertionResult lets EXPECT_TRUE print the colour that was read. One step per
// channel is allowed for rounding, and alpha is not compared.
testing::AssertionResult near(rgba got, rgba want, int tol = 1) {
    auto off = [&](int a, int b) { return std::abs(a - b) > tol; };
    if (off(got.r, want.r) || off(got.g, want.g) || off(got.b, want.b))
        return testing::AssertionFailure() << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b) << ")";
    return testing::AssertionSuccess();
}

// x and y are the centre: rect(100, 50, 40, 40) covers 80 to 120 across and 30 to 70 down.
draw_item rect(float x, float y, float w, float h, color c) {
    draw_item it;
    it.x = x;
    it.y = y;
    it.w = w;
    it.h = h;
    it.tint = c;
    return it;
}

TEST(RenderUi, ItemsDrawInListOrderWithoutSorting) {
    auto r = renderer::offscreen(200, 100);
    // Both colour orders are tried, so a renderer that sorted the items by anything but their
    // place in the list would fail one pass. Pixel (65, 50) lies in the large box, which starts at
    // 60, but outside the small one, which starts at 80.
    for (bool red_last : {false, true}) {
        draw_list ui;
        ui.items.push_back(rect(100, 50, 80, 80, red_last ? color{0, 0, 1, 1} : color{1, 0, 0, 1}));
        ui.items.push_back(rect(100, 50, 40, 40, red_last ? color{1, 0, 0, 1} : color{0, 0, 1, 1}));
        r->clear();
        r->draw_ui(ui);
        const image img = r->read_pixels();
        EXPECT_TRUE(near(img.at(100, 50), red_last ? red : blue));
        EXPECT_TRUE(near(img.at(65, 50), red_last ? blue : red));
        EXPECT_TRUE(near(img.at(10, 50), black));
    }
}

TEST(RenderUi, TranslucentRectsBlendAndOpaqueOnesCover) {
    auto r = renderer::offscreen(100, 100);
    draw_list ui;
    ui.items.push_back(rect(50, 50, 100, 100, {1, 0, 0, 1}));
    // Half-transparent blue over red leaves half of each: 255 × 0.5 is 127.5, read back as 128.
    ui.items.push_back(rect(25, 50, 50, 100, {0, 0, 1, 0.5f}));
    ui.items.push_back(rect(75, 50, 50, 100, {0, 1, 0, 1}));
    r->clear();
    r->draw_ui(ui);
    const image img = r->read_pixels();
    EXPECT_TRUE(near(img.at(10, 50), rgba{128, 0, 128, 255}));
    EXPECT_TRUE(near(img.at(90, 50), green));
}

TEST(RenderUi, ClipRectangleLimitsAnItem) {
    auto r = renderer::offscreen(200, 100);
    draw_list ui;
    ui.items.push_back(rect(100, 50, 200, 100, {0, 1, 0, 1}));
    ui.items.back().clip = true;
    // Unlike the item's own x and y, the clip position is the top-left corner. It keeps 50 to 80
    // across and 20 to 60 down, so (79, 59) is still green while (81, 30) and (60, 61) are not.
    ui.items.back().clip_x = 50;
    ui.items.back().clip_y = 20;
    ui.items.back().clip_w = 30;
    ui.items.back().clip_h = 40;
    ui.items.push_back(rect(10, 10, 10, 10, {1, 0, 0, 1}));  // the next item is not clipped
    r->clear();
    r->draw_ui(ui);
    const image img = r->read_pixels();
    EXPECT_TRUE(near(img.at(60, 30), green));
    EXPECT_TRUE(near(img.at(79, 59), green));
    EXPECT_TRUE(near(img.at(49, 30), black));
    EXPECT_TRUE(near(img.at(81, 30), black));
    EXPECT_TRUE(near(img.at(60, 61), black));
    EXPECT_TRUE(near(img.at(10, 10), red));
}

TEST(RenderUi, SpriteItemsTurnClockwiseAndFlip) {
    image img(2, 1, red);
    img.at(1, 0) = blue;  // red left, blue right
    assets::add_sprite("ui_arrow", img);
    auto r = renderer::offscreen(200, 200);
    struct turn_case {
        float angle;
        bool flip_x;
        int red_x, red_y;  // where the red half ends up
    };
    // The sprite covers 50 to 150 both ways, so unturned its red half is around x 70. A clockwise
    // quarter turn carries the left side to the top, (100, 70), and the opposite turn carries it
    // to the bottom, (100, 130).
    const turn_case cases[] = {{0, false, 70, 100}, {0, true, 130, 100}, {90, false, 100, 70}, {-90, false, 100, 130}};
    for (const auto& c : cases) {
        draw_list ui;
        draw_item it;
        it.what = draw_item::kind::sprite;
        it.sprite = assets::sprite("ui_arrow");
        it.x = 100;
        it.y = 100;
        // The 2 × 1 image is stretched to this size; its own pixel size plays no part here.
        it.w = 100;
        it.h = 100;
        it.angle_deg = c.angle;
        it.flip_x = c.flip_x;
        ui.items.push_back(it);
        r->clear();
        r->draw_ui(ui);
        EXPECT_TRUE(near(r->read_pixels().at(c.red_x, c.red_y), red)) << c.angle << " " << c.flip_x;
    }
}

struct fit_case {
    int w, h;
    float scale, x, y;  // pixels per unit and viewport corner
};

TEST(RenderViewFit, LetterboxesTheViewIntoAnyTarget) {
    // The scale is the smaller of height / 7.2 and width / 12.744. For 1000 × 1000 the width
    // decides: 1000 / 12.744 = 78.468, the view is 565 pixels high, and half of the remaining 435
    // is the 217.48 bar.
    const fit_case cases[] = {
        {1280, 720, 100, 2.8f, 0},  // 12.744 × 7.2 units: a sliver of bar each side
        {1000, 1000, 78.468f, 0, 217.48f},  // bars top and bottom
        {2000, 500, 69.444f, 557.5f, 0},  // bars left and right
        {2560, 1440, 200, 5.6f, 0},  // a high-DPI window
    };
    for (const auto& c : cases) {
        const view_fit f = view_fit::compute(c.w, c.h, {0, 0}, 3.6f, 1.77f);
        EXPECT_NEAR(f.scale, c.scale, 0.01f) << c.w << "x" << c.h;
        EXPECT_NEAR(f.viewport_x, c.x, 0.05f) << c.w << "x" << c.h;
        EXPECT_NEAR(f.viewport_y, c.y, 0.05f) << c.w << "x" << c.h;
        // Twice the corner plus the viewport must fill the target, which means the two bars are
        // equally wide.
        EXPECT_NEAR(f.viewport_x * 2 + f.viewport_w, float(c.w), 0.01f);
        EXPECT_NEAR(f.viewport_y * 2 + f.viewport_h, float(c.h), 0.01f);
    }
    // A target without width, as a window may briefly have, gives an empty viewport.
    EXPECT_EQ(view_fit::compute(0, 100, {0, 0}, 3.6f, 1.77f).viewport_w, 0);
}

TEST(RenderViewFit, WorldAndPixelsMapBothWays) {
    const view_fit f = view_fit::compute(1000, 1000, {3, -1}, 3.6f, 1.77f);
    const vec2 centre = f.world_to_pixel({3, -1});
    EXPECT_NEAR(centre.x, 500, 1e-3);
    EXPECT_NEAR(centre.y, 500, 1e-3);
    const vec2 up = f.world_to_pixel({3, 0});
    EXPECT_NEAR(up.y, 500 - f.scale, 1e-3) << "world y up is pixel y down";
    // The last point is 9 units right of the centre, beyond the half width of 6.37: the mapping is
    // not clamped to the view, so points outside it survive the round trip too.
    for (vec2 p : {vec2{0, 0}, vec2{-6.3f, 3.5f}, vec2{12, -7}}) {
        const vec2 back = f.pixel_to_world(f.world_to_pixel(p));
        EXPECT_NEAR(back.x, p.x, 1e-4);
        EXPECT_NEAR(back.y, p.y, 1e-4);
    }
    // The viewport starts at row 217.5, so row 300 is inside it and row 100 is not.
    EXPECT_TRUE(f.in_viewport({500, 300}));
    EXPECT_FALSE(f.in_viewport({500, 100})) << "on the top bar";
}

TEST(RenderUiFit, ReferenceCanvasKeepsItsShape) {
    const ui_fit a = ui_fit::compute(1280, 720);
    EXPECT_FLOAT_EQ(a.scale, 1);
    EXPECT_FLOAT_EQ(a.x, 0);
    // The width decides: the scale is 0.78125, the canvas is 562.5 pixels high, and the rest is
    // shared above and below.
    const ui_fit b = ui_fit::compute(1000, 1000);
    EXPECT_NEAR(b.scale, 1000.f / 1280.f, 1e-5);
    EXPECT_NEAR(b.y, (1000 - 562.5f) / 2, 1e-3);
    const vec2 corner = b.to_target({1280, 720});
    EXPECT_NEAR(corner.x, 1000, 1e-3);
    EXPECT_NEAR(corner.y, b.y + b.h, 1e-3);
    const vec2 back = b.to_reference(b.to_target({320, 100}));
    EXPECT_NEAR(back.x, 320, 1e-3);
    EXPECT_NEAR(back.y, 100, 1e-3);
    // Here the height limits the scale to 1, which leaves (3000 - 1280) / 2 = 860 on each side.
    const ui_fit wide = ui_fit::compute(3000, 720);
    EXPECT_FLOAT_EQ(wide.scale, 1);
    EXPECT_FLOAT_EQ(wide.x, 860);
}

}  // namespace

namespace {

// A frame stretched in nine slices keeps its border as thick as the slice asks, whatever the size.
TEST(RenderUi, NineSlicedFrameKeepsItsBorderThickness) {
    image frame_art(6, 6, red);
    // Just the inner 4 × 4 pixels become blue, leaving a red border one pixel thick.
    for (int y = 1; y < 5; ++y)
        for (int x = 1; x < 5; ++x) frame_art.at(x, y) = blue;
    assets::add_sprite("test_frame", frame_art);
    for (bool sliced : {false, true}) {
        SCOPED_TRACE(sliced ? "sliced" : "stretched");
        scene s;
        auto& root = s.create("canvas");
        root.add_component<canvas>();
        auto& panel = root.add_child("panel");
        panel.add_component<ui_rect>().place({0, 1}, {0, 0}, {600, 300});  // the top-left corner
        auto& img = panel.add_component<ui_image>("test_frame");
        // A slice of 1 marks one image pixel on each side as border, and slice_scale draws it four
        // pixels thick. A slice of 0 stretches the whole image as a single item.
        img.slice = sliced ? 1 : 0;
        img.slice_scale = 4;
        ui_system ui;
        draw_list items;
        // The size matches the offscreen target below, and at 1280 × 720 the UI scale is 1, so the
        // panel's 600 × 300 units are also pixels.
        ui.build_draw_list(s, 1280, 720, items);
        EXPECT_EQ(items.items.size(), sliced ? 9u : 1u);
        auto r = renderer::offscreen(1280, 720);
        r->clear();
        r->draw_ui(items);
        const image px = r->read_pixels();
        EXPECT_TRUE(near(px.at(2, 150), red));
        EXPECT_TRUE(near(px.at(300, 2), red));
        EXPECT_TRUE(near(px.at(300, 150), blue));
        // Stretched, the one-pixel border is 100 pixels wide; sliced, four.
        EXPECT_TRUE(near(px.at(6, 150), sliced ? blue : red));
        // The panel ends at x 600, so its sliced right border covers 596 to 600: 597 is red both
        // ways, while 590 tells the two apart.
        EXPECT_TRUE(near(px.at(597, 150), red));
        EXPECT_TRUE(near(px.at(590, 150), sliced ? blue : red));
    }
}

}  // namespace
