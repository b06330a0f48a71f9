// The generated art: the catalogue holds every sprite the game asks for, in the sizes it expects,
// blocks tell apart by colour and by emblem, animations point at real frames, PNGs are valid.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/art/art.hpp"
#include "engine/render/png.hpp"

namespace {

namespace art = content::art;

// A sprite's name with the least and greatest width and height it may have, both ends included;
// equal ends pin the size exactly.
struct size_range {
    std::string name;
    int min_w, max_w, min_h, max_h;
};

// Builds the list that two catalogue tests walk: one checks existence and size, the other that the
// name is listed. A sprite added here is covered by both, and one left out is still checked for
// being drawn, but not for its size.
std::vector<size_range> expected_sprites() {
    std::vector<size_range> s;
    auto add = [&](std::string n, int w0, int w1, int h0, int h1) { s.push_back({std::move(n), w0, w1, h0, h1}); };
    auto exact = [&](std::string n, int w, int h) { add(std::move(n), w, w, h, h); };
    for (std::string c : {"green", "yellow", "blue", "red", "gold"}) {
        exact("cube_" + c, 16, 16);
        exact("cube_" + c + "_cracked", 16, 16);
    }
    for (std::string n : {"cube_bomb", "cube_bomb_0", "cube_bomb_1", "cube_bomb_2", "cube_iron"}) exact(n, 16, 16);
    add("cube_artillery", 10, 14, 14, 18);
    for (int p = 1; p <= 4; ++p) {
        const std::string role = "player" + std::to_string(p);
        std::vector<std::string> frames = {"_idle_0", "_idle_1", "_run_0",    "_run_1",   "_run_2",
                                           "_run_3",  "_jump_0", "_attack_0", "_attack_1"};
        // Only the fourth hero has flight frames; they are the pair that the player4_fly animation
        // below needs.
        if (p == 4) frames.insert(frames.end(), {"_fly_0", "_fly_1"});
        for (const auto& f : frames) add(role + f, 12, 16, 16, 20);
        add("portrait_" + role, 28, 36, 28, 36);
    }
    add("arms_bolt", 6, 10, 3, 6);
    add("arms_star", 7, 10, 7, 10);
    add("arms_orb", 7, 10, 7, 10);
    add("gold_coin", 7, 10, 7, 10);
    for (std::string n : {"prop_hat", "prop_blue", "prop_orange", "prop_purple", "prop_green"}) add(n, 10, 14, 10, 14);
    for (int i = 0; i < 5; ++i) add("smoke_" + std::to_string(i), 12, 24, 12, 24);
    for (int i = 0; i < 6; ++i) add("explosion_" + std::to_string(i), 28, 36, 28, 36);
    for (int i = 0; i < 4; ++i) add("shell_impact_" + std::to_string(i), 20, 28, 12, 20);
    for (int i = 0; i < 4; ++i) add("spark_" + std::to_string(i), 6, 10, 6, 10);
    exact("glow_soft", 16, 16);
    exact("background", 288, 160);
    exact("floor_tile", 16, 8);
    // These names mix upper and lower case, and the lookups use them as spelt here.
    for (std::string m : {"Normal", "Destroy", "Make", "tierce", "Big_Bang", "crazy", "sure", "row"})
        add("banner_" + m, 88, 104, 28, 36);
    exact("ui_panel", 48, 48);
    exact("ui_button", 48, 16);
    exact("ui_button_pressed", 48, 16);
    exact("ui_button_small", 16, 16);
    for (std::string i : {"gold", "score", "pause", "play", "home", "back", "close", "info", "shop", "video", "lock",
                          "sound_on", "sound_off", "music_on", "music_off", "check"})
        exact("icon_" + i, 12, 12);
    exact("ui_slider_track", 32, 4);
    exact("ui_slider_knob", 8, 8);
    exact("ui_scroll_track", 4, 32);
    exact("ui_scroll_thumb", 6, 14);
    exact("ui_highlight", 36, 36);
    exact("joystick_base", 32, 32);
    exact("joystick_knob", 16, 16);
    for (std::string b : {"button_jump", "button_attack", "button_skill"}) exact(b, 24, 24);
    for (std::string b : {"bar_back", "bar_fill", "bar_trail"}) exact(b, 32, 4);
    exact("heart", 8, 8);
    exact("pixel_white", 4, 4);
    return s;
}

bool fully_transparent(const engine::image& img) {
    return std::all_of(img.pixels.begin(), img.pixels.end(), [](const engine::rgba& p) { return p.a == 0; });
}

struct colour {
    double r = 0, g = 0, b = 0;
};

// Averages the fully opaque pixels only, so soft edges and clear surroundings don't pull the
// colour about. An image with no opaque pixel gives black rather than a division by zero.
colour mean_opaque(const engine::image& img) {
    colour m;
    int n = 0;
    for (const auto& p : img.pixels)
        if (p.a == 255) {
            m.r += p.r;
            m.g += p.g;
            m.b += p.b;
            ++n;
        }
    if (n) m = {m.r / n, m.g / n, m.b / n};
    return m;
}

// Straight-line distance in RGB, from 0 for equal colours to about 442 between black and white.
// For example (200, 40, 40) and (40, 40, 200) are about 226 apart.
double distance(colour a, colour b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

// Which pixels stand out brighter than the block's own typical brightness: the shape a
// colour-blind player sees.
std::vector<bool> bright_mask(const engine::image& img) {
    std::vector<double> lum;
    // Weighted brightness, with green counting most and blue least. Alpha plays no part, so a
    // clear pixel counts by whatever colour it stores.
    for (const auto& p : img.pixels) lum.push_back(0.3 * p.r + 0.59 * p.g + 0.11 * p.b);
    std::vector<double> sorted = lum;
    // Finds the median without a full sort: only the middle element has to land in its sorted
    // place. For a 16 by 16 block that is index 128 of 256. The image must have at least one
    // pixel, since the middle element is read next.
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
    const double median = sorted[sorted.size() / 2];
    std::vector<bool> mask;
    // A pixel must beat the median by more than 20 to count, which keeps slight shading out of the
    // mask: with a median of 100, 120 is left out and 121 is in.
    for (double l : lum) mask.push_back(l > median + 20.0);
    return mask;
}

TEST(ArtCatalogue, EveryListedSpriteExistsInItsSizeRange) {
    for (const auto& e : expected_sprites()) {
        SCOPED_TRACE(e.name);
        // Stops here when the name is missing, because sprite() throws for an unknown name.
        ASSERT_TRUE(art::has_sprite(e.name));
        const engine::image& img = art::sprite(e.name);
        EXPECT_GE(img.width, e.min_w);
        EXPECT_LE(img.width, e.max_w);
        EXPECT_GE(img.height, e.min_h);
        EXPECT_LE(img.height, e.max_h);
        // Pixels are stored without padding between rows; the helpers that walk the whole vector
        // depend on it.
        EXPECT_EQ(img.pixels.size(), std::size_t(img.width) * std::size_t(img.height));
    }
}

TEST(ArtCatalogue, NamesAreUniqueListedOnceAndNeverBlank) {
    const auto& names = art::sprite_names();
    EXPECT_EQ(&names, &art::sprite_names());  // built once, kept
    // A set drops duplicates, so equal sizes mean that no name is listed twice.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
    for (const auto& e : expected_sprites())
        EXPECT_NE(std::find(names.begin(), names.end(), e.name), names.end()) << e.name;
    // Goes through the catalogue's own names as well, so a sprite that expected_sprites leaves out
    // must still resolve and show at least one pixel that isn't fully clear.
    for (const auto& n : names) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(art::has_sprite(n));
        EXPECT_FALSE(art::sprite(n).empty());
        EXPECT_FALSE(fully_transparent(art::sprite(n)));
    }
}

TEST(ArtCatalogue, UnknownNamesAreReportedNotInvented) {
    // The lookups answer an unknown name in different ways: has_sprite with false, find_animation
    // with a null pointer, and sprite with an exception.
    EXPECT_FALSE(art::has_sprite("cube_purple"));
    EXPECT_EQ(art::find_animation("cube_purple"), nullptr);
    try {
        art::sprite("cube_purple");
        FAIL() << "no exception";
    } catch (const std::out_of_range& e) {
        // The message has to contain the requested name, so that a failed lookup tells which
        // sprite was wanted.
        EXPECT_NE(std::string(e.what()).find("cube_purple"), std::string::npos);
    }
}

TEST(ArtCatalogue, EveryAnimationFrameExistsAndFramesShareASize) {
    // What an animation must offer: a frame count within an inclusive range, and whether it
    // repeats.
    struct want {
        std::string name;
        std::size_t min_frames, max_frames;
        bool loop;
    };
    std::vector<want> wanted = {
        {"cube_bomb_fuse", 3, 3, true}, {"arms_star_spin", 2, 4, true}, {"arms_orb_pulse", 2, 6, true},
        {"gold_coin_spin", 4, 4, true}, {"smoke", 5, 6, false},         {"explosion", 6, 6, false},
        {"shell_impact", 4, 4, false},  {"spark", 4, 4, false},         {"player4_fly", 2, 2, true},
    };
    for (int p = 1; p <= 4; ++p) {
        const std::string role = "player" + std::to_string(p);
        wanted.push_back({role + "_idle", 2, 2, true});
        wanted.push_back({role + "_run", 4, 4, true});
        wanted.push_back({role + "_jump", 1, 2, false});
        wanted.push_back({role + "_attack", 2, 2, false});
    }
    for (const auto& w : wanted) {
        SCOPED_TRACE(w.name);
        const art::animation* a = art::find_animation(w.name);
        // Must be an ASSERT: the checks below dereference the pointer.
        ASSERT_NE(a, nullptr);
        EXPECT_GE(a->frames.size(), w.min_frames);
        EXPECT_LE(a->frames.size(), w.max_frames);
        EXPECT_EQ(a->loop, w.loop);
    }
    // The second half covers the whole catalogue, including animations not listed above: unique
    // names, at least one frame, a positive rate, and frames that exist.
    const auto& names = art::animation_names();
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
    for (const auto& n : names) {
        SCOPED_TRACE(n);
        const art::animation* a = art::find_animation(n);
        ASSERT_NE(a, nullptr);
        ASSERT_FALSE(a->frames.empty());
        EXPECT_GT(a->fps, 0.f);
        // The first frame sets the size for the rest, so an animation can't change its dimensions
        // from one frame to the next.
        const engine::image& first = art::sprite(a->frames.front());
        for (const auto& f : a->frames) {
            ASSERT_TRUE(art::has_sprite(f)) << f;
            EXPECT_EQ(art::sprite(f).width, first.width) << f;
            EXPECT_EQ(art::sprite(f).height, first.height) << f;
        }
    }
}

TEST(ArtCharacters, AllFramesOfAHeroShareOneCanvasWithClearCorners) {
    for (int p = 1; p <= 4; ++p) {
        const std::string role = "player" + std::to_string(p);
        // The first idle frame is the yardstick, which ties the canvas across a hero's animations
        // and not just within one of them.
        const engine::image& ref = art::sprite(role + "_idle_0");
        for (const auto& n : art::sprite_names()) {
            // The prefix with its underscore picks out names such as player1_run_0 and skips
            // portrait_player1, whose size is different.
            if (!n.starts_with(role + "_")) continue;
            SCOPED_TRACE(n);
            const engine::image& img = art::sprite(n);
            EXPECT_EQ(img.width, ref.width);
            EXPECT_EQ(img.height, ref.height);
            // The four corner pixels; the last column and row are at width - 1 and height - 1.
            for (auto [x, y] :
                 {std::pair{0, 0}, {img.width - 1, 0}, {0, img.height - 1}, {img.width - 1, img.height - 1}})
                EXPECT_EQ(img.at(x, y).a, 0) << x << "," << y;
        }
    }
}

TEST(ArtCharacters, HeroesLookDifferentAndAnimationsMove) {
    std::vector<colour> means;
    for (int p = 1; p <= 4; ++p) means.push_back(mean_opaque(art::sprite("player" + std::to_string(p) + "_idle_0")));
    // Starting j at i + 1 compares each pair once, six pairs for the four heroes.
    for (std::size_t i = 0; i < means.size(); ++i)
        for (std::size_t j = i + 1; j < means.size(); ++j)
            EXPECT_GT(distance(means[i], means[j]), 25.0) << "player" << i + 1 << " vs player" << j + 1;
    for (const auto& n : art::animation_names()) {
        const art::animation* a = art::find_animation(n);
        // Starts at 1 because frame i is compared with frame i - 1, so an animation of one frame
        // passes without a comparison. The last frame is not compared with the first, even where
        // the animation loops.
        for (std::size_t i = 1; i < a->frames.size(); ++i)
            EXPECT_NE(art::sprite(a->frames[i]).pixels, art::sprite(a->frames[i - 1]).pixels)
                << n << " frame " << i << " repeats the one before";
    }
}

TEST(ArtBlocks, ColoursDifferClearlyAndEmblemsDifferWithoutColour) {
    const std::vector<std::string> colours = {"cube_green", "cube_yellow", "cube_blue", "cube_red"};
    // Counts the positions where two masks disagree. It indexes b by a's length, so both must come
    // from images with the same number of pixels, as the 16 by 16 blocks do.
    auto differing = [](const std::vector<bool>& a, const std::vector<bool>& b) {
        std::size_t n = 0;
        for (std::size_t k = 0; k < a.size(); ++k) n += a[k] != b[k];
        return n;
    };
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const engine::image& a = art::sprite(colours[i]);
        for (std::size_t j = i + 1; j < colours.size(); ++j) {
            SCOPED_TRACE(colours[i] + " vs " + colours[j]);
            const engine::image& b = art::sprite(colours[j]);
            EXPECT_GT(distance(mean_opaque(a), mean_opaque(b)), 60.0);
            // Twelve of 256 pixels is just under 5%. The masks hold brightness relative to each
            // block's own median, so a plain difference in overall brightness between two blocks
            // doesn't count as an emblem.
            EXPECT_GE(differing(bright_mask(a), bright_mask(b)), 12u);  // each its own emblem
        }
        // Gold is a different metal and a different pattern from every colour.
        SCOPED_TRACE(colours[i] + " vs cube_gold");
        const engine::image& gold = art::sprite("cube_gold");
        // Gold has a lower colour limit than the four colours have among themselves, 35 against
        // 60, but must differ as much in its pattern.
        EXPECT_GT(distance(mean_opaque(a), mean_opaque(gold)), 35.0);
        EXPECT_GE(differing(bright_mask(a), bright_mask(gold)), 12u);
    }
}

TEST(ArtBlocks, CrackedLooksDifferFromTheirBlocksButKeepTheirColour) {
    for (std::string c : {"green", "yellow", "blue", "red", "gold"}) {
        SCOPED_TRACE(c);
        const engine::image& whole = art::sprite("cube_" + c);
        const engine::image& cracked = art::sprite("cube_" + c + "_cracked");
        // The loop below reads both images with one index, so unequal sizes must end the test
        // here.
        ASSERT_EQ(whole.pixels.size(), cracked.pixels.size());
        std::size_t differ = 0;
        for (std::size_t k = 0; k < whole.pixels.size(); ++k) differ += whole.pixels[k] != cracked.pixels[k];
        // The cracks have to be visible yet leave the block recognisable: of 256 pixels, at least
        // 15 and at most 85 may change.
        EXPECT_GE(differ, 15u);
        EXPECT_LE(differ, whole.pixels.size() / 3);
        // The limit of 40 lies below the 60 that separates the four plain colours, so cracks shift
        // a block's mean colour less than a change to another of those colours would.
        EXPECT_LT(distance(mean_opaque(whole), mean_opaque(cracked)), 40.0);
    }
}

TEST(ArtSprites, TransparentOnlyWhereIntended) {
    // Solid all over: blocks (but their rounded corners), the background, the floor.
    for (std::string n :
         {"cube_green", "cube_yellow", "cube_blue", "cube_red", "cube_gold", "cube_iron", "cube_bomb"}) {
        const engine::image& img = art::sprite(n);
        int holes = 0;
        // Adds one for any pixel that isn't fully opaque, including half-clear ones. The limit of
        // 4 leaves room for one such pixel in each corner.
        for (const auto& p : img.pixels) holes += p.a < 255;
        EXPECT_LE(holes, 4) << n;
    }
    for (std::string n : {"background", "floor_tile", "pixel_white"}) {
        const engine::image& img = art::sprite(n);
        EXPECT_TRUE(std::all_of(img.pixels.begin(), img.pixels.end(), [](const auto& p) { return p.a == 255; })) << n;
    }
    // Round things, effects and icons have clear corners.
    for (std::string n :
         {"gold_coin", "arms_orb", "arms_star", "glow_soft", "heart", "ui_button_small", "joystick_base",
          "joystick_knob", "button_jump", "portrait_player1", "explosion_2", "spark_1", "icon_gold"}) {
        const engine::image& img = art::sprite(n);
        // Two opposite corners stand for all four here; the hero frames are the ones tested at all
        // four.
        EXPECT_EQ(img.at(0, 0).a, 0) << n;
        EXPECT_EQ(img.at(img.width - 1, img.height - 1).a, 0) << n;
    }
    // The highlight is a frame: its middle stays see-through.
    const engine::image& hl = art::sprite("ui_highlight");
    EXPECT_EQ(hl.at(hl.width / 2, hl.height / 2).a, 0);
    // The soft glow really is soft: opaque-ish middle falling to nothing at the rim.
    const engine::image& glow = art::sprite("glow_soft");
    // The glow is 16 by 16, so (7, 7) lies next to its centre. The readings at x = 0, 1 and 4 run
    // inwards from the left rim along that same row, and alpha must be higher at 4 than at 1.
    EXPECT_GT(glow.at(7, 7).a, 200);
    EXPECT_LT(glow.at(0, 7).a, 40);
    EXPECT_GT(glow.at(4, 7).a, glow.at(1, 7).a);
}

TEST(ArtUi, StretchedPiecesHaveFlatMiddlesAndPressedButtonsSink) {
    // For the 48 by 48 panel the check covers rows 16 to 31 and columns 4 to 43; for the button,
    // 16 high, rows 5 to 9. The outer 4 columns on either side are left out, so borders may differ
    // there.
    for (std::string n : {"ui_panel", "ui_button"}) {
        const engine::image& img = art::sprite(n);
        // Every row of the middle third is one colour from side to side, so stretching keeps it clean.
        for (int y = img.height / 3; y < img.height * 2 / 3; ++y)
            for (int x = 4; x < img.width - 4; ++x) EXPECT_EQ(img.at(x, y), img.at(4, y)) << n << " " << x << "," << y;
    }
    const engine::image& panel = art::sprite("ui_panel");
    EXPECT_EQ(panel.at(24, 24).a, 255);  // opaque: no label behind a window reads through it
    // Compares the middle of the top edge with the centre by red plus green; blue isn't looked at.
    EXPECT_GT(panel.at(24, 0).r + panel.at(24, 0).g, panel.at(24, 24).r + panel.at(24, 24).g);  // light border

    const engine::image& up = art::sprite("ui_button");
    const engine::image& down = art::sprite("ui_button_pressed");
    auto brightness = [](const engine::image& img) {
        long sum = 0;
        // Weighted by alpha, so a clear pixel adds 0 and an opaque white one 765. The sums are
        // compared without dividing by area, which is fair only because both buttons are 48 by 16.
        for (const auto& p : img.pixels) sum += (p.r + p.g + p.b) * p.a / 255;
        return sum;
    };
    EXPECT_LT(brightness(down), brightness(up));
    // Looks down the middle column for the first pixel with any alpha at all. A column with none
    // gives the image height, one past the last row.
    auto first_opaque_row = [](const engine::image& img) {
        for (int y = 0; y < img.height; ++y)
            if (img.at(img.width / 2, y).a) return y;
        return img.height;
    };
    // Pressing moves the top edge down by exactly one row, so art that only got darker would fail
    // here.
    EXPECT_EQ(first_opaque_row(down), first_opaque_row(up) + 1);
}

TEST(ArtCatalogue, ContactSheetShowsEverythingAtItsScale) {
    const engine::image one = art::contact_sheet(1);
    const engine::image three = art::contact_sheet(3);
    EXPECT_EQ(three.width, one.width * 3);
    EXPECT_EQ(three.height, one.height * 3);
    // At scale 3 a sheet pixel becomes a 3 by 3 square: column 7 / 3 is 2 and row 5 / 3 is 1, so
    // both positions show the same source pixel.
    EXPECT_EQ(three.at(7, 5), one.at(2, 1));
    long area = 0;
    for (const auto& n : art::sprite_names()) {
        EXPECT_LE(art::sprite(n).width, one.width) << n;
        // Adds up the area of the sprites. A sheet smaller than this sum could not show them all
        // without overlap; the check gives a lower limit and doesn't prove the layout.
        area += long(art::sprite(n).width) * art::sprite(n).height;
    }
    EXPECT_GE(long(one.width) * one.height, area);
    EXPECT_TRUE(std::all_of(one.pixels.begin(), one.pixels.end(), [](const auto& p) { return p.a == 255; }));
    // With a name prefix the sheet must come out smaller than the full one, yet still have room
    // for the eight banners: at 96 by 32, the middle of their allowed range, they take 24576
    // pixels.
    const engine::image banners = art::contact_sheet(1, "banner_");
    EXPECT_LT(long(banners.width) * banners.height, long(one.width) * one.height);
    EXPECT_GE(long(banners.width) * banners.height, 8L * 96 * 32);
}

// --- PNG -------------------------------------------------------------------------------------------

TEST(Png, WrittenPixelsReadBackExactlyAndFlatArtCompresses) {
    // Both sides are longer than 256, so the red and green bytes wrap round and take every value
    // from 0 to 255. Alpha falls from 255 to 106 across the width, so partly clear pixels have to
    // survive the round trip too.
    engine::image img(300, 260);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            img.at(x, y) = {std::uint8_t(x), std::uint8_t(y), std::uint8_t(x ^ y), std::uint8_t(255 - x / 2)};
    // A name of this process's own: suites run side by side share the temporary folder.
    const std::string path = testing::TempDir() + "art_test_gradient_" + std::to_string(::getpid()) + ".png";
    ASSERT_TRUE(engine::write_png(path, img));
    const auto back = engine::read_png(path);
    // Ends the test if nothing was read, since the result is dereferenced below.
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 300);
    EXPECT_EQ(back->height, 260);
    EXPECT_TRUE(back->pixels == img.pixels);
    std::remove(path.c_str());

    // A screen of flat colour is a small file, not four bytes a pixel.
    const engine::image flat(1280, 720, {20, 16, 40, 255});
    ASSERT_TRUE(engine::write_png(path, flat));
    // Opened at its end, so tellg gives the file's length. The limit is 46080 bytes, against
    // 3686400 for the raw pixels.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    EXPECT_LT(long(in.tellg()), 1280L * 720 / 20);
    std::remove(path.c_str());
}

TEST(Png, WritesTheFileOrSaysItCouldNot) {
    const engine::image& img = art::sprite("cube_red");
    // Three failures that must come back as a result and not as an exception: a folder that
    // doesn't exist, an image without pixels, and a file that isn't there. The first uses a real
    // sprite, so only the path can be the cause.
    EXPECT_FALSE(engine::write_png(testing::TempDir() + "no/such/folder/x.png", img));
    EXPECT_FALSE(engine::write_png(testing::TempDir() + "empty.png", engine::image{}));
    EXPECT_FALSE(engine::read_png(testing::TempDir() + "no/such/file.png"));
}

}  // namespace
