// Fonts and texts: Latin and Chinese both found, runs on one baseline, the text cache.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/scene.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/fonts.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/text_mesh.hpp"

using namespace engine;

namespace {

// Ink (alpha above a threshold) anywhere in columns [x0, x1) of the image.
bool ink_in_columns(const image& img, int x0, int x1) {
    // The range is clamped to the image because a glyph's ink box may reach past its edge; a range
    // left empty counts as no ink.
    for (int x = std::max(0, x0); x < std::min(img.width, x1); ++x)
        for (int y = 0; y < img.height; ++y)
            if (img.at(x, y).a > 64) return true;
    return false;
}

TEST(RenderFonts, ChainCoversLatinAndChinese) {
    font_set& fonts = font_set::shared();
    // Without a loaded font every lookup below would fail, so the test stops here and prints the
    // reason.
    ASSERT_TRUE(fonts.ok()) << fonts.error();
    for (char32_t c : std::u32string(U"AZaz09!?%游戏结束得分金币，。"))
        EXPECT_GE(fonts.font_for(c), 0) << std::hex << unsigned(c);
}

TEST(RenderFonts, EveryGlyphHasAFontAndInk) {
    for (const char* text : {"游戏结束", "GAME OVER 123", "得分 Score: 100！"}) {
        // The last argument is true in the tests that walk lay.glyphs; those that need just runs
        // and sizes leave it out.
        const text_layout lay = font_set::shared().layout(text, 32, 0, true);
        const image img = font_set::shared().render(text, 32);
        EXPECT_EQ(lay.missing, 0) << text;
        EXPECT_GT(lay.width, 0) << text;
        // The layout's glyph positions are used below as columns of the rendered image, so both
        // must have exactly the same size.
        ASSERT_EQ(img.width, lay.width) << text;
        ASSERT_EQ(img.height, lay.height) << text;
        for (const glyph_info& g : lay.glyphs) {
            EXPECT_GE(g.font, 0) << text << " U+" << std::hex << unsigned(g.code);
            // A space must still find a font, which is checked above, but it has no ink to look
            // for.
            if (g.code == U' ') continue;
            EXPECT_TRUE(g.has_box()) << text << " U+" << std::hex << unsigned(g.code);
            EXPECT_TRUE(ink_in_columns(img, g.x + g.min_x, g.x + g.max_x))
                << text << " U+" << std::hex << unsigned(g.code) << " drew nothing";
        }
    }
}

TEST(RenderFonts, MixedRunsShareOneBaseline) {
    const text_layout lay = font_set::shared().layout("得分Score", 40, 0, true);
    // One line of text gives one baseline; the check also guards the baselines[0] reads below.
    ASSERT_EQ(lay.baselines.size(), 1u);
    ASSERT_FALSE(lay.runs.empty());
    // The runs sit side by side and the ink of every glyph lies around the one baseline.
    int x = 0;
    // Each run must start where the one before it ended, and the widths must add up to the whole
    // line, so a gap or an overlap between scripts fails.
    for (const text_run& r : lay.runs) {
        EXPECT_EQ(r.x, x);
        x += r.width;
    }
    EXPECT_EQ(x, lay.width);
    for (const glyph_info& g : lay.glyphs) {
        // Glyph heights are measured upwards from the baseline while image rows count downwards,
        // hence the subtraction: with the baseline at row 30, a max_y of 25 puts the top at row 5.
        const int top = lay.baselines[0] - g.max_y, bottom = lay.baselines[0] - g.min_y;
        EXPECT_GE(top, 0) << std::hex << unsigned(g.code);
        EXPECT_LE(bottom, lay.height + 1) << std::hex << unsigned(g.code);
    }
}

TEST(RenderFonts, LinesStackAndAlign) {
    const text_layout one = font_set::shared().layout("WIDE LINE", 24);
    // The 1 aligns lines to the right. The second line is the shorter one, so the first still sets
    // the width and the second has to be pushed over to end at the same column.
    const text_layout two = font_set::shared().layout("WIDE LINE\nab", 24, 1);
    EXPECT_EQ(two.height, 2 * one.height);
    EXPECT_EQ(two.width, one.width);
    ASSERT_EQ(two.runs.size(), 2u);
    EXPECT_EQ(two.runs[1].x + two.runs[1].width, two.width) << "right-aligned second line";
}

TEST(RenderFonts, MeasureScalesWithSizeAndLength) {
    const vec2 small = measure_text("GAME OVER", 20);
    const vec2 big = measure_text("GAME OVER", 40);
    EXPECT_GT(small.x, 0);
    // Doubling the size need not double the measure exactly: ratios from 1.85 to 2.15 pass.
    EXPECT_NEAR(big.x / small.x, 2.0, 0.15);
    EXPECT_NEAR(big.y / small.y, 2.0, 0.15);
    EXPECT_GT(measure_text("GAME OVER 123", 20).x, small.x);
    EXPECT_EQ(measure_text("", 20).x, 0);
}

TEST(RenderFonts, RasterSizesAreFewButClose) {
    // The allowance is 2 % plus half a pixel, so 100 may become anything within 2.5 pixels of it.
    // Sizes above 512 are held to that ceiling: 800 is expected near 512.
    for (float px : {3.f, 12.4f, 47.6f, 100.f, 233.f, 800.f}) {
        const int r = text_raster_px(px);
        EXPECT_NEAR(float(r), std::min(px, 512.f), std::min(px, 512.f) * 0.02f + 0.5f) << px;
    }
    // Neighbouring sizes share one raster size, so a small change of scale does not ask for a new
    // one.
    EXPECT_EQ(text_raster_px(300.f), text_raster_px(301.f));
}

struct utf8_case {
    std::string bytes;
    std::u32string code_points;
};

TEST(RenderUtf8, DecodesAndReplacesMalformedBytes) {
    // The literal with \xFF is split in two because a hex escape swallows every hex digit after
    // it, and b is one. The malformed rows expect one U+FFFD for each bad byte, not one for each
    // broken sequence: the three bytes of the surrogate give three.
    const utf8_case cases[] = {
        {"A游", U"A游"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"a\xFF"
         "b",
         U"a\uFFFDb"},
        {"\xE6\xB8", U"\uFFFD\uFFFD"},  // cut short
        {"\xC0\xAF", U"\uFFFD\uFFFD"},  // overlong '/'
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decode_utf8(c.bytes), c.code_points);
        // Malformed rows cannot make the round trip: U+FFFD encodes to its own three bytes, not to
        // the bytes it replaced.
        if (c.code_points.find(U'\uFFFD') != std::u32string::npos) continue;
        std::string back;
        for (char32_t cp : c.code_points) append_utf8(back, cp);
        EXPECT_EQ(back, c.bytes);
    }
}

// Drawn texts through the renderer: placement, alignment, tint and the cache.
struct text_fixture : testing::Test {
    // Each test gets a fresh renderer, so the text counts in stats() start from zero and can be
    // compared exactly.
    std::unique_ptr<renderer> r = renderer::offscreen(640, 360);

    // x and y are an anchor, not a corner: align -1 starts the text at x, 0 centres it there and 1
    // ends it there, while y is the vertical centre in all three cases.
    draw_item text(std::string s, float px, float x, float y, int align = 0) {
        draw_item it;
        it.what = draw_item::kind::text;
        it.text = std::move(s);
        it.font_px = px;
        it.x = x;
        it.y = y;
        it.align = align;
        return it;
    }

    // Columns and rows holding lit pixels.
    struct extent {
        // These start values mean nothing lit: x1 stays -1 until a lit pixel is found, so callers
        // check x1 >= 0 before using the rest. Both ends are inclusive.
        int x0 = 1 << 30, x1 = -1, y0 = 1 << 30, y1 = -1;
    };
    static extent lit(const image& img) {
        extent e;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x)
                if (img.at(x, y).r > 100 || img.at(x, y).g > 100 || img.at(x, y).b > 100) {
                    e.x0 = std::min(e.x0, x);
                    e.x1 = std::max(e.x1, x);
                    e.y0 = std::min(e.y0, y);
                    e.y1 = std::max(e.y1, y);
                }
        return e;
    }
};

using RenderText = text_fixture;

TEST_F(RenderText, AlignmentPlacesTheInkAroundTheAnchor) {
    const vec2 size = measure_text("GAME OVER 123", 30);
    for (int align : {-1, 0, 1}) {
        draw_list ui;
        ui.items.push_back(text("GAME OVER 123", 30, 320, 180, align));
        // The target is reused for the three alignments; ink left from the last one would widen
        // the extent.
        r->clear();
        r->draw_ui(ui);
        const extent e = lit(r->read_pixels());
        ASSERT_GE(e.x1, 0) << align;
        // With a text 200 pixels wide the left edge should be at 320, 220 or 120 for align -1, 0
        // and 1.
        const float left = align < 0 ? 320 : align > 0 ? 320 - size.x : 320 - size.x / 2;
        EXPECT_GE(float(e.x0), left - 1) << align;
        EXPECT_LE(float(e.x1), left + size.x + 1) << align;
        // Staying inside the box is not enough, as a single lit pixel would do that; the ink must
        // also fill over 80 % of the width.
        EXPECT_GT(float(e.x1 - e.x0), size.x * 0.8f) << align;
        EXPECT_GE(float(e.y0), 180 - size.y / 2 - 1) << align;
        EXPECT_LE(float(e.y1), 180 + size.y / 2 + 1) << align;
        EXPECT_LT(e.y0, 180);  // vertically centred: ink above and below the anchor
        EXPECT_GT(e.y1, 180);
    }
}

TEST_F(RenderText, TintColoursTheWhiteGlyphs) {
    draw_list ui;
    ui.items.push_back(text("游戏结束", 60, 320, 180));
    ui.items.back().tint = {1, 0, 0, 1};
    r->clear();
    r->draw_ui(ui);
    const image img = r->read_pixels();
    int lit_red = 0, other = 0;
    // Multiplying white by pure red leaves green and blue at 0, even on soft edges over black. The
    // count of red pixels keeps an empty picture from passing.
    for (const rgba& p : img.pixels) {
        if (p.r > 200) ++lit_red;
        if (p.g > 10 || p.b > 10) ++other;
    }
    EXPECT_GT(lit_red, 200);
    EXPECT_EQ(other, 0);
}

TEST_F(RenderText, SameTextEveryFrameIsRenderedOnce) {
    scene s;
    s.create("camera").add_component<camera>();
    auto& label = s.create("label").add_component<text_mesh>("+100", 0.5f);
    draw_list ui;
    ui.items.push_back(text("得分 Score", 24, 100, 20));
    for (int frame = 0; frame < 60; ++frame) r->draw_scene(s, ui);
    // text_renders adds up over all 60 frames, yet stays at one for the label and one for the UI
    // text; world_texts stays at 1, so it does not add up that way.
    EXPECT_EQ(r->stats().text_renders, 2u);
    EXPECT_EQ(r->stats().text_cache_entries, 2u);
    EXPECT_EQ(r->stats().world_texts, 1u);

    label.text = "+200";
    r->draw_scene(s, ui);
    // The changed label costs one more render, while the unchanged UI text still comes from the
    // cache.
    EXPECT_EQ(r->stats().text_renders, 3u);
}

TEST_F(RenderText, CacheKeepsTheRecentlyDrawnWithinItsLimit) {
    r->set_text_cache_limit(4);
    auto draw = [&](const std::string& s) {
        draw_list ui;
        ui.items.push_back(text(s, 20, 100, 100));
        r->draw_ui(ui);
    };
    // The first round renders "kept" and n0, and each of the other nine renders just its new name:
    // 2 + 9 = 11. Drawing "kept" every round keeps it among the four latest, so the cache ends
    // with it and n7, n8 and n9.
    for (int i = 0; i < 10; ++i) {
        draw("kept");
        std::string name = std::to_string(i);
        name.insert(name.begin(), 'n');
        draw(name);
    }
    EXPECT_EQ(r->stats().text_cache_entries, 4u);
    const auto renders = r->stats().text_renders;
    EXPECT_EQ(renders, 11u) << "'kept' stays cached while it is drawn";
    draw("n0");
    EXPECT_EQ(r->stats().text_renders, renders + 1) << "an evicted text is drawn again";
}

TEST_F(RenderText, WorldTextFollowsTheCameraScale) {
    scene s;
    auto& cam = s.create("camera").add_component<camera>();
    // The view is twice ortho_size high, so 360 pixels over 7.2 units give 50 pixels a unit.
    cam.ortho_size = 3.6f;
    auto& label = s.create("label").add_component<text_mesh>("HI", 1.0f);
    label.object().set_position({-1, 0, 0});
    r->draw_scene(s);
    const extent small = lit(r->read_pixels());
    cam.ortho_size = 1.8f;  // twice the pixels per unit
    r->draw_scene(s);
    const extent big = lit(r->read_pixels());
    ASSERT_GE(small.x1, 0);
    ASSERT_GE(big.x1, 0);
    EXPECT_NEAR(float(big.x1 - big.x0) / float(small.x1 - small.x0), 2.0f, 0.2f);
    // Anchored at x = -1: 50 px left of centre at 50 px a unit, then 100 px.
    EXPECT_NEAR(float(small.x0 + small.x1) / 2, 270, 3);
    EXPECT_NEAR(float(big.x0 + big.x1) / 2, 220, 3);
}

}  // namespace
