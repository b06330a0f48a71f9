// Screens of other shapes than 16:9: what stands for the whole screen reaches its edges.
#include <string>

#include "director/screen_fit.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_text.hpp"
#include "frontend/ui_kit.hpp"
#include "front_end_fixture.hpp"

namespace {

struct shape {
    const char* name;
    int w, h;
};
constexpr shape shapes[] = {{"4:3", 1024, 768}, {"21:9", 1680, 720}};

int brightness(engine::rgba p) { return int(p.r) + int(p.g) + int(p.b); }

class ScreenShapes : public testing_game::FrontEnd {
protected:
    void TearDown() override {
        game::set_screen_size(1280, 720);
        FrontEnd::TearDown();
    }
    void resize(const shape& sh) {
        game::set_screen_size(sh.w, sh.h);
        ui.set_target_size(sh.w, sh.h);
        r = engine::renderer::offscreen(sh.w, sh.h);
        ticks(2);  // the backdrop follows the new size
    }
    engine::image picture() {
        engine::draw_list items;
        ui.build_draw_list(s, r->width(), r->height(), items);
        r->draw_scene(s, items);
        return r->read_pixels();
    }
    std::unique_ptr<engine::renderer> r;
};

// The shade behind a window darkens the bars beside or above the 16:9 area as much as the area.
TEST_F(ScreenShapes, TheShadeBehindAWindowReachesTheEdges) {
    for (const shape& sh : shapes) {
        SCOPED_TRACE(sh.name);
        s.clear();
        open();
        resize(sh);
        ASSERT_TRUE(settle());
        const engine::image before = picture();
        ASSERT_TRUE(tap("start/buttons/info"));  // HOW TO
        ASSERT_TRUE(settle());
        seconds(1);  // the window's opening
        const engine::image after = picture();
        for (auto [x, y] : {std::pair{2, 2}, {sh.w - 3, sh.h / 2}, {sh.w / 2, sh.h - 3}, {2, sh.h / 2}}) {
            SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
            EXPECT_LE(brightness(after.at(x, y)) * 10,
                      brightness(before.at(x, y)) * 3 + 300);  // the shade's own colour: 30
        }
    }
}

// In a match: the HUD's band runs along the whole top, the lava floor to both sides, and the
// rock under it down to the bottom.
TEST_F(ScreenShapes, TheHudBandAndTheFloorReachTheEdges) {
    for (const shape& sh : shapes) {
        SCOPED_TRACE(sh.name);
        s.clear();
        start_match();
        resize(sh);
        seconds(1);
        const engine::image with_band = picture();
        auto* band = widget("HUD/band")->get_component<engine::ui_image>();
        band->set_enabled(false);
        const engine::image without = picture();
        band->set_enabled(true);
        for (int x : {2, sh.w / 2, sh.w - 3}) {
            SCOPED_TRACE(x);
            EXPECT_LT(brightness(with_band.at(x, 1)) * 10, brightness(without.at(x, 1)) * 7 + 10);
        }
        // Lava shows in each edge's column, low on the screen; under a taller screen's view the
        // bottom row is the rock's red, not the camera's blue-black.
        for (int x : {1, sh.w - 2}) {
            SCOPED_TRACE(x);
            bool lava = false;
            for (int y = sh.h * 3 / 4; y < sh.h; ++y) {
                const engine::rgba p = with_band.at(x, y);
                lava = lava || (p.r > 150 && p.r > 2 * p.b);
            }
            EXPECT_TRUE(lava);
            if (sh.h * 16 <= sh.w * 9) continue;  // the view reaches the bottom: its floor is there
            const engine::rgba bottom = with_band.at(x, sh.h - 1);
            EXPECT_GT(bottom.r, bottom.b);
        }
    }
}

// A phone's bar beside the playfield too narrow for the jump button: it moves into the bar at a
// thumb's size, clear of the end of the bottom row; at 16:9, with no bar, it stays where it was.
TEST_F(ScreenShapes, TheJumpButtonKeepsTheBottomRowsEndInSight) {
    constexpr float row_top = 160, field_right = 1278.5f;  // canvas units
    for (const shape& sh : {shape{"740 x 360", 740, 360}, shape{"16:9", 1280, 720}}) {
        SCOPED_TRACE(sh.name);
        s.clear();
        start_match();
        resize(sh);
        auto* leap = s.find("FingerpadControlsCanvas")->find_child("leap");
        ASSERT_NE(leap, nullptr);
        const engine::canvas_rect jump = engine::ui_frame_of(*leap).world();
        if (sh.w == 1280) {
            EXPECT_NEAR(jump.centre().x, 1200, 0.5f);
            EXPECT_NEAR(jump.width(), 150, 0.5f);
        } else {
            EXPECT_TRUE(jump.min.x >= field_right || jump.min.y >= row_top) << jump.min.x << ", " << jump.min.y;
            EXPECT_GE(jump.width(), game::ui_kit::thumb_reach - 0.5f);
        }
    }
}

}  // namespace

// On a phone 360 CSS px tall a canvas unit is half a CSS px: every text of every screen (built
// whether shown or not) is at least 24 units high, 12 CSS px, and every button catches presses
// over at least 88 units, a thumb's 44 CSS px.
TEST_F(ScreenShapes, EveryTextAndButtonOfTheScreensIsBigEnoughForAPhone) {
    start_match();
    seconds(1);
    int texts = 0, buttons = 0;
    for (auto* o : s.all_objects()) {
        if (auto* t = o->get_component<engine::ui_text>()) {
            ++texts;
            EXPECT_GE(t->font_px, 24.f) << o->name() << ": \"" << t->text << "\"";
        }
        if (auto* b = o->get_component<engine::button>()) {
            ++buttons;
            engine::canvas_rect reach;
            engine::ui_frame frame = engine::ui_frame_of(*o);
            frame.scale = {1, 1};  // as built, not as a window grows in
            b->hit_area(frame, reach);
            const engine::canvas_rect own = frame.world();
            if (own.empty()) continue;
            EXPECT_GE(reach.width(), 88.f) << o->name();
            EXPECT_GE(reach.height(), 88.f) << o->name();
        }
    }
    EXPECT_GT(texts, 50);
    EXPECT_GT(buttons, 30);
}
