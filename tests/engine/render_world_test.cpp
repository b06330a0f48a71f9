// World drawing on a software target: draw order, letterboxing, mirroring, tint, visibility.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "engine/core/scene.hpp"
#include "engine/render/assets.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sprite_renderer.hpp"

using namespace engine;

namespace {

constexpr rgba red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255};
// Grey is the fixture's camera background as bytes: 0.2 × 255 = 51. A check that wants grey
// therefore says that nothing was drawn there; in the letterbox tests black is the bar outside the
// view.
constexpr rgba black{0, 0, 0, 255}, white{255, 255, 255, 255}, grey{51, 51, 51, 255};

// A 16 × 16 sprite of one colour: one world unit at the default 16 pixels per unit.
const sprite_asset* solid(const std::string& name, rgba c) {
    // Adding under a name already taken replaces the pixels, which ChangedPixelsReachTheScreen
    // relies on. The other tests each pick names of their own so that they cannot change one
    // another's sprites.
    assets::add_sprite(name, image(16, 16, c));
    return assets::sprite(name);
}

// Top-left quarter red, top-right quarter blue, bottom half green: every mirror and turn of it
// looks different.
const sprite_asset* marked(const std::string& name, vec2 pivot = {0.5f, 0.5f}) {
    image img(16, 16, green);
    // Row 0 is the top of the image, so rows 0 to 7 are the upper half; x below 8 is its left
    // part.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) img.at(x, y) = x < 8 ? red : blue;
    assets::add_sprite(name, img, 16, pivot);
    return assets::sprite(name);
}

// Colours match when red, green and blue each lie within tol; alpha is not compared. The default
// of 1 takes in rounding: 0.5 × 255 = 127.5 may come out as 127 or 128. A mismatch carries both
// colours into the test's message.
testing::AssertionResult near(rgba got, rgba want, int tol = 1) {
    auto off = [&](int a, int b) { return std::abs(a - b) > tol; };
    if (off(got.r, want.r) || off(got.g, want.g) || off(got.b, want.b))
        return testing::AssertionFailure()
            << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b) << ") want (" << int(want.r) << ","
            << int(want.g) << "," << int(want.b) << ")";
    return testing::AssertionSuccess();
}

// A scene with a camera at the origin and a 1280 × 720 target: 100 pixels per world unit,
// the world origin at pixel (640, 360).
struct world_fixture : testing::Test {
    scene s;
    // Points into the scene, so it goes stale once the scene is cleared; a test that clears has to
    // create a camera again and set this anew.
    camera* cam = nullptr;
    // Tests for other target shapes put a renderer of another size here before their first frame.
    std::unique_ptr<renderer> r = renderer::offscreen(1280, 720);

    world_fixture() {
        cam = &s.create("camera").add_component<camera>();
        cam->background = {0.2f, 0.2f, 0.2f, 1};
    }

    // The returned reference lets a test change pose, tint or flags later; the next frame() shows
    // the change.
    sprite_renderer& put(const sprite_asset* a, vec3 at, int order = 0) {
        auto& sr = s.create("sprite").add_component<sprite_renderer>();
        sr.set_sprite(a);
        sr.order = order;
        sr.object().set_position(at);
        return sr;
    }

    // Each call draws the scene anew, so a change made between two calls shows in the second.
    // Tests that look at stats() call this first, since the counts are those of the latest
    // drawing.
    image frame() {
        r->draw_scene(s);
        return r->read_pixels();
    }
};

// Two overlapping sprites, the first created before the second; first_on_top says whose colour
// must win where both lie.
struct order_case {
    float z_first;
    int order_first;
    float z_second;
    int order_second;
    bool first_on_top;
};

using RenderOrder = world_fixture;

TEST_F(RenderOrder, NearerZThenHigherOrderThenLaterCreatedOnTop) {
    const order_case cases[] = {
        {0, 0, 0, 0, false},  // a tie: the one created later
        {0, 0, 1, 0, true},  // the second is farther
        {1, 0, 0, 0, false},  {0, 5, 0, 0, true},  // same z: the higher order number
        {0, -5, 1, 10, true},  // z outranks order
        {-2, 0, -1, 3, true},
    };
    const auto* a = solid("order_a", red);
    const auto* b = solid("order_b", blue);
    for (const auto& c : cases) {
        // Clearing takes the camera away with the sprites of the case before, hence the new one.
        // It keeps its default background, which does no harm here: both sampled pixels lie on a
        // sprite.
        s.clear();
        cam = &s.create("camera").add_component<camera>();
        put(a, {0, 0, c.z_first}, c.order_first);
        // An offset of 0.3 units is 30 pixels: the first sprite covers x 590 to 690, the second
        // 610 to 710. Pixel 660 lies in both and shows the winner; pixel 600 lies in the first
        // alone.
        put(b, {0.3f, 0, c.z_second}, c.order_second);
        const image img = frame();
        EXPECT_TRUE(near(img.at(660, 360), c.first_on_top ? red : blue))
            << "z " << c.z_first << "/" << c.z_second << " order " << c.order_first << "/" << c.order_second;
        EXPECT_TRUE(near(img.at(600, 360), red));  // where only the first lies
    }
}

// Each switch is turned off alone and back on before the next, so a grey centre can be put down to
// that one switch.
TEST_F(RenderOrder, OnlyActiveObjectsWithEnabledVisibleRenderersDraw) {
    const auto* a = solid("vis", white);
    auto& parent = s.create("parent");
    auto& sr = s.create("child", &parent).add_component<sprite_renderer>();
    sr.set_sprite(a);
    EXPECT_TRUE(near(frame().at(640, 360), white));

    parent.set_active(false);
    EXPECT_TRUE(near(frame().at(640, 360), grey)) << "inactive parent";
    parent.set_active(true);
    sr.object().set_active(false);
    EXPECT_TRUE(near(frame().at(640, 360), grey)) << "inactive object";
    sr.object().set_active(true);
    sr.set_enabled(false);
    EXPECT_TRUE(near(frame().at(640, 360), grey)) << "disabled renderer";
    sr.set_enabled(true);
    sr.visible = false;
    EXPECT_TRUE(near(frame().at(640, 360), grey)) << "hidden";
    sr.visible = true;
    EXPECT_TRUE(near(frame().at(640, 360), white));
    // One sprite after many frames: the count starts again with each drawing.
    EXPECT_EQ(r->stats().world_sprites, 1u);
}

using RenderLetterbox = world_fixture;

TEST_F(RenderLetterbox, SquareTargetGetsBarsTopAndBottom) {
    r = renderer::offscreen(1000, 1000);
    put(solid("lb_centre", white), {0, 0, 0});
    // Spans y 3 to 4 while the view ends at 3.6, so without clipping row 214, just above the edge
    // at 217.5, would be white.
    put(solid("lb_top", white), {0, 3.5f, 0});  // reaches past the top of the view
    const image img = frame();
    // The view is 12.744 × 7.2 units: 78.47 px a unit, 565 px high, bars of 217.5 px.
    EXPECT_TRUE(near(img.at(500, 5), black));
    EXPECT_TRUE(near(img.at(500, 214), black)) << "the top sprite must not spill into the bar";
    EXPECT_TRUE(near(img.at(500, 221), white));
    EXPECT_TRUE(near(img.at(5, 300), grey)) << "full width";
    EXPECT_TRUE(near(img.at(500, 500), white)) << "view centred";
    EXPECT_TRUE(near(img.at(500, 779), grey));
    EXPECT_TRUE(near(img.at(500, 786), black));
    EXPECT_TRUE(near(img.at(500, 995), black));
}

TEST_F(RenderLetterbox, WideTargetGetsBarsLeftAndRight) {
    r = renderer::offscreen(2000, 500);
    put(solid("lb_wide", white), {0, 0, 0});
    const image img = frame();
    // 69.44 px a unit: the view is 885 px wide, bars of 557.5 px.
    EXPECT_TRUE(near(img.at(5, 250), black));
    // The view's edges fall at x 557.5 and 1442.5; each is sampled 2.5 pixels to either side, so a
    // shift of three pixels would fail.
    EXPECT_TRUE(near(img.at(555, 250), black));
    EXPECT_TRUE(near(img.at(560, 250), grey));
    EXPECT_TRUE(near(img.at(1000, 250), white));
    EXPECT_TRUE(near(img.at(1000, 2), grey)) << "full height";
    EXPECT_TRUE(near(img.at(1440, 250), grey));
    EXPECT_TRUE(near(img.at(1445, 250), black));
}

// A backdrop is drawn into the bars too, at the view's own scale; everything else stops at the
// view's edge.
TEST_F(RenderLetterbox, BackdropReachesIntoTheBarsAtTheViewsScale) {
    r = renderer::offscreen(2000, 500);
    // At 69.44 pixels a unit this is 2083 pixels, enough to cover the 2000 of the target from end
    // to end.
    image wide(16 * 30, 16, white);  // 30 units wide, 1 high
    assets::add_sprite("lb_backdrop", wide);
    auto& backdrop = put(assets::sprite("lb_backdrop"), {0, 0, 5});
    backdrop.beyond_view = true;
    // Six units wide around x 7, it spans 4 to 10, or pixels 1278 to 1694, and crosses the view's
    // right edge at 1442.5. Its centre row is 250 - 2 × 69.44 = 111, clear of the backdrop.
    put(solid("lb_front", green), {7, 2, 0}).object().set_local_scale({6, 1, 1});  // reaches into the right bar
    const image img = frame();
    EXPECT_TRUE(near(img.at(5, 250), white)) << "the backdrop in the left bar";
    EXPECT_TRUE(near(img.at(1995, 250), white)) << "and in the right one";
    EXPECT_TRUE(near(img.at(5, 5), black)) << "1 unit high: 69 px at the view's scale, no more";
    EXPECT_TRUE(near(img.at(1300, 111), green));
    EXPECT_TRUE(near(img.at(1600, 111), black)) << "a sprite stops at the view's edge";
}

TEST_F(RenderLetterbox, CameraPositionMovesTheView) {
    cam->object().set_position({2, 1, -10});
    put(solid("lb_moved", white), {2, 1, 0});
    EXPECT_TRUE(near(frame().at(640, 360), white));
    // Reads the same frame again without drawing. Had the view not moved, the sprite would stand
    // at (840, 260) and the centre would be grey.
    EXPECT_TRUE(near(r->read_pixels().at(640 - 200, 360), grey));
}

struct pose_case {
    const char* what;
    quat rotation;
    vec3 scale;
    bool flip_x;
    rgba top_left, top_right, bottom_left, bottom_right;  // screen quarters of the sprite
};

using RenderSprite = world_fixture;

TEST_F(RenderSprite, RotationsMirrorsAndFlips) {
    const pose_case cases[] = {
        {"plain", quat::identity(), {2, 2, 1}, false, red, blue, green, green},
        {"y 180 mirrors", quat::euler(0, 180, 0), {2, 2, 1}, false, blue, red, green, green},
        {"flip_x", quat::identity(), {2, 2, 1}, true, blue, red, green, green},
        {"negative x scale", quat::identity(), {-2, 2, 1}, false, blue, red, green, green},
        {"y 180 and flip_x cancel", quat::euler(0, 180, 0), {2, 2, 1}, true, red, blue, green, green},
        {"z 180 turns", quat::about_z(180), {2, 2, 1}, false, green, green, blue, red},
        {"x 180 flips vertically", quat::euler(180, 0, 0), {2, 2, 1}, false, green, green, red, blue},
    };
    auto& sr = put(marked("pose"), {0, 0, 0});
    for (const auto& c : cases) {
        // One sprite serves all the cases, so rotation, scale and flip are set each time; one left
        // out would leak into the next case.
        sr.object().set_rotation(c.rotation);
        sr.object().set_local_scale(c.scale);
        sr.flip_x = c.flip_x;
        const image img = frame();  // the sprite spans pixels 540..740 × 260..460
        // The four samples are the middles of the quarters, 50 pixels from any edge, so only the
        // arrangement of colours matters.
        EXPECT_TRUE(near(img.at(590, 310), c.top_left)) << c.what;
        EXPECT_TRUE(near(img.at(690, 310), c.top_right)) << c.what;
        EXPECT_TRUE(near(img.at(590, 410), c.bottom_left)) << c.what;
        EXPECT_TRUE(near(img.at(690, 410), c.bottom_right)) << c.what;
    }
}

TEST_F(RenderSprite, QuarterTurnIsCounterClockwise) {
    auto& sr = put(marked("quarter"), {0, 0, 0});
    sr.object().set_local_scale({2, 2, 1});
    // About z, a quarter turn takes (x, y) to (-y, x): the top-left (-1, 1) goes to (-1, -1), the
    // top-right (1, 1) to (-1, 1).
    sr.object().set_rotation(quat::about_z(90));
    const image img = frame();
    // The red top-left quarter turns to the bottom-left, the green bottom half to the right.
    EXPECT_TRUE(near(img.at(590, 410), red));
    EXPECT_TRUE(near(img.at(590, 310), blue));
    EXPECT_TRUE(near(img.at(690, 360), green));
}

TEST_F(RenderSprite, PivotStaysOnTheObjectWhenMirrored) {
    // Bottom-left pivot on the origin: the sprite covers 640..740 × 260..360, its lower half green.
    auto& sr = put(marked("pivot_corner", {0, 0}), {0, 0, 0});
    image img = frame();
    EXPECT_TRUE(near(img.at(690, 340), green));
    EXPECT_TRUE(near(img.at(590, 340), grey));
    sr.object().set_rotation(quat::euler(0, 180, 0));
    img = frame();
    EXPECT_TRUE(near(img.at(590, 340), green)) << "mirrored about the pivot: up and left";
    EXPECT_TRUE(near(img.at(690, 340), grey));
    // Unmirrored, the red quarter covers x 640 to 690; reflected about 640 it covers 590 to 640,
    // and 620 lies in it.
    EXPECT_TRUE(near(img.at(620, 280), red)) << "red top-left quarter now on the right of it";
}

TEST_F(RenderSprite, TintMultipliesColourAndAlphaBlends) {
    // Over black a half-transparent sprite leaves just its own colour times alpha: 200 × 0.5 = 100
    // and 255 × 0.5 = 127.5.
    cam->background = {0, 0, 0, 1};
    auto& w = put(solid("tint_white", white), {-2, 0, 0});
    auto& c = put(solid("tint_cyan", rgba{0, 200, 255, 255}), {2, 0, 0});
    w.color = {1, 0.5f, 0, 1};
    c.color = {1, 1, 1, 0.5f};
    image img = frame();
    EXPECT_TRUE(near(img.at(440, 360), rgba{255, 128, 0, 255}));
    EXPECT_TRUE(near(img.at(840, 360), rgba{0, 100, 128, 255}));

    w.color = {1, 1, 1, 0};
    EXPECT_TRUE(near(frame().at(440, 360), black)) << "alpha 0 draws nothing";
}

TEST_F(RenderSprite, PixelArtScalesWithoutSmoothing) {
    image checker(2, 2, red);
    checker.at(1, 0) = blue;
    checker.at(0, 1) = blue;
    assets::add_sprite("checker", checker, 1);  // 2 × 2 world units: 200 × 200 pixels
    put(assets::sprite("checker"), {0, 0, 0});
    const image img = frame();
    // Two pixels from the middle is where smoothing would mix red and blue first, 90 is near the
    // outer edge. The comparison is exact, so even a slight blend fails.
    for (int d : {2, 10, 90}) {
        EXPECT_EQ(img.at(640 - d, 360 - d), red) << d;
        EXPECT_EQ(img.at(640 + d, 360 - d), blue) << d;
        EXPECT_EQ(img.at(640 - d, 360 + d), blue) << d;
    }
}

TEST_F(RenderSprite, NeighbouringTilesLeaveNoSeamAtFractionalScale) {
    r = renderer::offscreen(1000, 1000);  // 78.47 pixels a unit
    const auto* a = solid("tile", white);
    // Centres at -3.5 to 3.5 make the tiles meet at whole units, which fall between pixels at this
    // scale: the edge at x 1 lies at 578.47.
    for (int i = -4; i < 4; ++i) put(a, {float(i) + 0.5f, 0, 0});
    const image img = frame();
    int first = -1, last = -1;
    // Finds the outermost white columns first; the loop at the end then demands white in every
    // column between them. A gap inside the strip cannot shorten it unnoticed.
    for (int x = 0; x < img.width; ++x)
        if (near(img.at(x, 500), white)) {
            if (first < 0) first = x;
            last = x;
        }
    ASSERT_GE(first, 0);
    EXPECT_NEAR(last - first + 1, 8 * 78.47, 2);
    for (int x = first; x <= last; ++x) ASSERT_TRUE(near(img.at(x, 500), white)) << "seam at x " << x;
}

TEST_F(RenderSprite, ChangedPixelsReachTheScreen) {
    put(solid("changing", red), {0, 0, 0});
    EXPECT_TRUE(near(frame().at(640, 360), red));
    // The sprite in the scene still holds the pointer from the first call, so the new colour has
    // to arrive through the asset itself.
    solid("changing", green);  // same asset, new version
    EXPECT_TRUE(near(frame().at(640, 360), green));
    // The texture of the old version must not stay beside the new one.
    EXPECT_EQ(r->stats().sprite_textures, 1u);
}

TEST_F(RenderSprite, SpritesOutsideTheViewAreNotDrawn) {
    const auto* a = solid("far_away", white);
    put(a, {0, 0, 0});
    // The view reaches about 6.4 units to each side and 3.6 up and down, so x 20 and y -9 are well
    // outside it.
    put(a, {20, 0, 0});
    put(a, {0, -9, 0});
    frame();
    EXPECT_EQ(r->stats().world_sprites, 1u);
}

TEST(RenderScreenshot, SavesWhatWasDrawn) {
    auto r = renderer::offscreen(64, 32);
    // No scene is drawn: the cleared colour alone must reach both the PNG and read_pixels().
    r->clear({0, 1, 0, 1});
    // A name of this process's own: suites run side by side share the temporary folder.
    const std::string path = testing::TempDir() + "render_shot_" + std::to_string(::getpid()) + ".png";
    ASSERT_TRUE(r->save_png(path));
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    unsigned char sig[8] = {};
    EXPECT_EQ(std::fread(sig, 1, 8, f), 8u);
    std::fclose(f);
    // A PNG starts with eight fixed bytes, the second to fourth of which spell its name.
    EXPECT_EQ(sig[1], 'P');
    const image img = r->read_pixels();
    ASSERT_EQ(img.width, 64);
    EXPECT_EQ(img.at(10, 10), green);
}

}  // namespace
