/*
 * Builds the gallery's pages in scenes of their own and checks that they ask for no missing art,
 * show every sprite and animation between them, draw distinct pictures, keep a clean layout and
 * turn by key or button. A helper builds and ticks a page, another gathers its live components,
 * and the layout test first reduces the page to labelled boxes in canvas units. The log, the UI
 * and the input outlive a single page, so tests clear the log or release the keys between pages.
 * Page indices count from 0, while the titles on screen count from 1.
 */
#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/gallery.hpp"
#include "engine/render/animator.hpp"
#include "engine/render/assets.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/fonts.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_system.hpp"
#include "engine/ui/ui_text.hpp"
#include "match_fixture.hpp"

namespace {

/// Each page in a scene of its own, built the way the app builds it (inside the first tick).
class GalleryTest : public testing_game::game_fixture {
protected:
    // The scene stays at the same address when the pointer to it is returned, so the captured raw
    // pointer remains valid as long as the caller keeps the result. With zero ticks the page would
    // not be built yet.
    std::unique_ptr<engine::scene> open_page(int page, int ticks = 3) {
        auto sc = std::make_unique<engine::scene>();
        engine::scene* raw = sc.get();
        raw->load([raw, page] { app::build_gallery(*raw, page); });
        for (int i = 0; i < ticks; ++i) raw->tick();
        return sc;
    }

    // Leaves out inactive objects and those waiting to be destroyed, so a page that was just
    // turned away is not counted. The pointers are borrowed from the scene: use them before it
    // ticks again or goes away.
    template <class C>
    static std::vector<C*> all(const engine::scene& sc) {
        std::vector<C*> out;
        for (auto* o : sc.all_objects())
            if (o->active_in_scene() && !o->destroy_pending())
                if (auto* c = o->get_component<C>()) out.push_back(c);
        return out;
    }

    /// The "Gallery N/M" title on show.
    static std::string title(const engine::scene& sc) {
        // Takes the first match. Without a title the result is empty, which makes a caller's
        // prefix check fail with a readable message.
        for (auto* t : all<engine::ui_text>(sc))
            if (t->text.starts_with("Gallery ")) return t->text;
        return {};
    }
};

// ---- every page builds and every asset is on one ----

using GalleryPages = GalleryTest;

TEST_F(GalleryPages, NoPageAsksForArtThatDoesNotExist) {
    ASSERT_GE(app::gallery_page_count(), 4);
    for (int page = 0; page < app::gallery_page_count(); ++page) {
        // Cleared for each page so that a complaint is blamed on the page that caused it.
        log.clear();
        auto sc = open_page(page, 90);  // long enough for every one-shot animation to replay
        for (const auto& line : log.lines()) {
            EXPECT_EQ(line.find("no sprite named"), std::string::npos) << "page " << page << ": " << line;
            EXPECT_EQ(line.find("no animation named"), std::string::npos) << "page " << page << ": " << line;
        }
        for (auto* img : all<engine::ui_image>(*sc))
            EXPECT_FALSE(img->sprite_missing()) << "page " << page << ": " << img->sprite_name();
    }
}

TEST_F(GalleryPages, EverySpriteAndAnimationIsOnSomePage) {
    // Filled from all the pages before anything is compared, because a sprite or animation needs
    // to be on just one of them.
    std::set<std::string> shown, playing;
    for (int page = 0; page < app::gallery_page_count(); ++page) {
        auto sc = open_page(page);
        for (auto* sr : all<engine::sprite_renderer>(*sc)) shown.insert(std::string(sr->sprite_name()));
        for (auto* img : all<engine::ui_image>(*sc)) shown.insert(img->sprite_name());
        // A pressed look is not visible until the button is held, so being assigned to a button
        // counts as shown. Extra or empty names do no harm, as the sets are only searched for
        // known assets.
        for (auto* b : all<engine::button>(*sc)) shown.insert(b->pressed_sprite);
        for (auto* a : all<engine::animator>(*sc)) playing.insert(a->current());
    }
    const auto sprites = engine::assets::sprite_names();
    // With no sprites loaded the loop below would check nothing and pass.
    ASSERT_FALSE(sprites.empty());
    for (const auto& name : sprites) EXPECT_TRUE(shown.contains(name)) << "sprite not shown: " << name;
    for (const auto& name : engine::assets::animation_names())
        EXPECT_TRUE(playing.contains(name)) << "animation not playing: " << name;
}

TEST_F(GalleryPages, EveryPageDrawsAPictureOfItsOwn) {
    auto target = engine::renderer::offscreen(1280, 720);
    std::set<std::uint64_t> pictures;
    for (int page = 0; page < app::gallery_page_count(); ++page) {
        auto sc = open_page(page);
        engine::draw_list items;
        ui.build_draw_list(*sc, 1280, 720, items);
        target->draw_scene(*sc, items);
        EXPECT_GT(target->stats().world_sprites + target->stats().world_texts, 0u) << "page " << page;
        const engine::image img = target->read_pixels();
        ASSERT_FALSE(img.empty());
        std::set<std::uint32_t> colours;
        // Folds the pixels in one after another, so the same colours in other places give another
        // hash. The arithmetic is unsigned and wraps at 64 bits by design.
        std::uint64_t hash = 1469598103934665603ull;
        for (const auto& p : img.pixels) {
            // Packs red, green and blue into 24 bits and drops alpha: 255, 128, 0 becomes
            // 0xFF8000.
            const std::uint32_t c = std::uint32_t(p.r) << 16 | std::uint32_t(p.g) << 8 | p.b;
            colours.insert(c);
            hash = (hash ^ c) * 1099511628211ull;
        }
        EXPECT_GT(colours.size(), 50u) << "page " << page << " is nearly blank";
        // The insert reports false when an earlier page gave the same hash.
        EXPECT_TRUE(pictures.insert(hash).second) << "page " << page << " looks like an earlier page";
    }
}

// ---- layout: nothing overlaps, nothing leaves the screen or hides under the title bar ----

struct box {
    float x0, y0, x1, y1;  // canvas units, y up
    std::string what;
    // Boxes must intrude by more than the slack on both axes to count. Spans 0 to 10 and 9.8 to 20
    // with slack 0.5 do not overlap, since 9.8 + 0.5 is not below 10.
    bool overlaps(const box& o, float slack) const {
        return x0 + slack < o.x1 && o.x0 + slack < x1 && y0 + slack < o.y1 && o.y0 + slack < y1;
    }
};

bool under_title_bar(const engine::scene_object& o) {
    for (const engine::scene_object* p = &o; p; p = p->parent())
        if (p->name() == "title_bar") return true;
    return false;
}

// The anchor is the left edge for a negative align, the right edge for a positive one and
// otherwise the middle. With anchor 100 and width 40 the text spans 100 to 140, 60 to 100 or 80 to
// 120. The height is taken as a single line of px.
box text_box(float anchor_x, float centre_y, int align, const std::string& text, float px) {
    const float w = engine::measure_text(text, px).x;
    const float x0 = align < 0 ? anchor_x : align > 0 ? anchor_x - w : anchor_x - w * 0.5f;
    return {x0, centre_y - px * 0.5f, x0 + w, centre_y + px * 0.5f, "text '" + text + "'"};
}

// One world unit is 16 canvas units and the world origin sits at the canvas centre, so (10, -5)
// becomes (800, 280). Depth is dropped.
engine::vec2 world_to_canvas(engine::vec3 p) { return {p.x * 16 + 640, p.y * 16 + 360}; }

struct page_boxes {
    std::vector<box> cells, sprites, texts;
};

// The title bar is skipped because it lies in the strip that the layout test excludes from the
// usable screen.
page_boxes collect(const engine::scene& sc) {
    page_boxes out;
    for (auto* o : sc.all_objects()) {
        if (!o->active_in_scene() || o->destroy_pending() || under_title_bar(*o)) continue;
        if (auto* sr = o->get_component<engine::sprite_renderer>(); sr && sr->sprite()) {
            const engine::sprite_asset& a = *sr->sprite();
            const engine::vec3 k = o->lossy_scale();
            // Pixels over pixels per unit give world units, then come the object's scale and the
            // 16 of world_to_canvas: 32 pixels at 16 per unit and scale 2 make 64. Change that 16
            // in both places together.
            const float w = float(a.pixels.width) / a.pixels_per_unit * k.x * 16;
            const float h = float(a.pixels.height) / a.pixels_per_unit * k.y * 16;
            const engine::vec2 c = world_to_canvas(o->position());
            box b{c.x - w * 0.5f, c.y - h * 0.5f, c.x + w * 0.5f, c.y + h * 0.5f,
                  "sprite " + std::string(sr->sprite_name())};
            (o->name() == "cell" ? out.cells : out.sprites).push_back(b);
        }
        if (auto* t = o->get_component<engine::ui_text>(); t && !t->text.empty()) {
            const engine::canvas_rect r = o->get_component<engine::ui_rect>()->rect();
            // Picks the edge of the rect that the text is aligned to, as text_box expects.
            const float ax = t->align < 0 ? r.min.x : t->align > 0 ? r.max.x : r.centre().x;
            out.texts.push_back(text_box(ax, r.centre().y, t->align, t->text, t->font_px));
        }
        if (auto* t = o->get_component<engine::text_mesh>()) {
            const engine::vec2 c = world_to_canvas(o->position());
            out.texts.push_back(text_box(c.x, c.y, t->align, t->text, t->character_size * 16));
        }
    }
    return out;
}

using GalleryLayout = GalleryTest;

TEST_F(GalleryLayout, NothingOverlapsOrIsCutOff) {
    // The top 44 units belong to the title bar, so content must end at 676.
    const box screen{0, 0, 1280, 720 - 44, "screen"};
    for (int page = 0; page < app::gallery_page_count(); ++page) {
        auto sc = open_page(page);
        const page_boxes b = collect(*sc);
        EXPECT_FALSE(b.texts.empty()) << "page " << page << " has no labels";
        auto inside = [&](const box& x) {
            return x.x0 >= screen.x0 && x.y0 >= screen.y0 && x.x1 <= screen.x1 && x.y1 <= screen.y1;
        };
        for (const auto* group : {&b.cells, &b.sprites, &b.texts})
            for (const box& x : *group) EXPECT_TRUE(inside(x)) << "page " << page << ": " << x.what << " is cut off";
        for (std::size_t i = 0; i < b.cells.size(); ++i)
            for (std::size_t j = i + 1; j < b.cells.size(); ++j)
                EXPECT_FALSE(b.cells[i].overlaps(b.cells[j], 0.5f)) << "page " << page << ": two cells overlap";
        for (std::size_t i = 0; i < b.texts.size(); ++i)
            for (std::size_t j = i + 1; j < b.texts.size(); ++j)
                EXPECT_FALSE(b.texts[i].overlaps(b.texts[j], 0.5f))
                    << "page " << page << ": " << b.texts[i].what << " overlaps " << b.texts[j].what;
        // Labels sit beside or under the art, never across it (text inside widgets aside).
        for (const box& t : b.texts)
            for (const box& art : b.sprites) {
                // Backgrounds are meant to lie beneath the labels. The prefix includes the word
                // that collect puts before each sprite name.
                if (art.what.starts_with("sprite background")) continue;
                EXPECT_FALSE(t.overlaps(art, 1.f)) << "page " << page << ": " << t.what << " covers " << art.what;
            }
    }
}

// ---- turning pages ----

using GalleryTurning = GalleryTest;

TEST_F(GalleryTurning, KeysMoveAndWrapAround) {
    const int last = app::gallery_page_count() - 1;
    const std::string count = std::string("/").append(std::to_string(last + 1)).append(":");
    struct turn {
        int start;
        engine::key key;
        int expected;
    };
    // Start, key and expected index: stepping past either end wraps around, while a start page out
    // of range, such as 99 or -5, is clamped to the nearest end.
    const turn cases[] = {
        {0, engine::key::right, 1}, {0, engine::key::left, last},  {last, engine::key::right, 0},
        {0, engine::key::num3, 2},  {99, engine::key::none, last}, {-5, engine::key::none, 0},
        {1, engine::key::d, 1},  // A and D belong to the joystick on the UI page
    };
    for (const turn& c : cases) {
        auto sc = open_page(c.start, 1);
        if (c.key != engine::key::none) engine::input().press(c.key);
        sc->tick();
        // The scene is ticked directly, so input is advanced by hand. Releasing the keys keeps one
        // case's press out of the next, and the tick that follows lets the turn finish.
        engine::input().begin_tick();
        engine::input().release_all();
        sc->tick();
        EXPECT_TRUE(title(*sc).starts_with("Gallery " + std::to_string(c.expected + 1) + count))
            << "from " << c.start << " with " << engine::key_name(c.key) << ": " << title(*sc);
        EXPECT_EQ(all<engine::canvas>(*sc).size(), 1u) << "the old page is still there";
    }
}

TEST_F(GalleryTurning, TitleBarButtonsTurnPages) {
    auto sc = open_page(0, 1);
    // Finds the button anew for each click, since turning replaces the page. A failed assertion
    // leaves only this lambda, not the test.
    auto click = [&](const char* name) {
        auto* o = sc->find(name);
        ASSERT_NE(o, nullptr) << name;
        const engine::vec2 at = ui.pixel_centre(*o);
        engine::step_tick(*sc, ui);  // a page just made stands a tick before it takes a press
        engine::input().pointer_down(-1, at);
        engine::step_tick(*sc, ui);
        engine::input().pointer_up(-1, at);
        engine::step_tick(*sc, ui);
    };
    click("next");
    EXPECT_TRUE(title(*sc).starts_with("Gallery 2/")) << title(*sc);
    click("previous");
    // The first click goes from page 2 back to page 1, and the second wraps to the last.
    click("previous");
    EXPECT_TRUE(title(*sc).starts_with("Gallery " + std::to_string(app::gallery_page_count()) + "/")) << title(*sc);
}

}  // namespace
