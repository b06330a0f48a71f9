// The window under SDL's dummy video driver (the suite's environment): it opens, draws into
// its own renderer and toggles desktop fullscreen.
#include <gtest/gtest.h>

#include "engine/render/renderer.hpp"
#include "engine/render/window.hpp"

using namespace engine;

// A window is opened, drawn into through its own renderer and read back pixel by pixel, then a
// second one is switched to fullscreen and back to check that the renderer's size follows the
// window's.
TEST(RenderWindow, OpensDrawsAndReadsBack) {
    window w;
    renderer& r = w.get_renderer();
    EXPECT_EQ(w.width(), 1280);
    EXPECT_EQ(w.height(), 720);
    EXPECT_EQ(r.width(), 1280);
    EXPECT_EQ(r.height(), 720);
    EXPECT_FALSE(w.close_requested());
    EXPECT_FALSE(w.minimised());

    draw_list ui;
    draw_item it;
    it.x = 640;
    it.y = 360;
    it.w = 100;
    it.h = 100;
    it.tint = {0, 0, 1, 1};
    ui.items.push_back(it);
    r.clear();
    r.draw_ui(ui);
    const image img = r.read_pixels();
    ASSERT_EQ(img.width, 1280);
    EXPECT_EQ(img.at(640, 360), (rgba{0, 0, 255, 255}));
    EXPECT_EQ(img.at(10, 10), (rgba{0, 0, 0, 255}));
    w.present();
}

TEST(RenderWindow, FullscreenTogglesAndDrawingFollowsTheNewSize) {
    window w({.title = "fullscreen", .width = 640, .height = 360});
    EXPECT_FALSE(w.fullscreen());
    w.toggle_fullscreen();
    EXPECT_TRUE(w.fullscreen());
    // The fullscreen size comes from the display, so the test asks just that it is not smaller
    // than the window was.
    EXPECT_GE(w.width(), 640);
    // The window's width is in window units and the renderer's in pixels; pixel_scale converts
    // between them, and they differ on high-DPI displays.
    EXPECT_EQ(w.get_renderer().width(), int(float(w.width()) * w.pixel_scale().x));
    EXPECT_EQ(w.get_renderer().read_pixels().width, w.get_renderer().width());
    w.toggle_fullscreen();
    EXPECT_FALSE(w.fullscreen());
}
