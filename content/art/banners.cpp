// Mode banners, 96 × 32: a framed panel in the mode's colour with a sunburst and one bold picture.
// The game writes the mode's name over or under it, so there is no lettering here.
#include <cmath>
#include <tuple>

#include "content/art/builders.hpp"

namespace content::art {
// Pixel grids, palettes and sound recipes are laid out by hand, as tables.
// clang-format off
namespace {

using namespace draw;

constexpr int bw = 96, bh = 32;
constexpr float pi = 3.14159265f;

struct theme {
    rgba light, mid, dark, deep;
};

image banner_base(const theme& t) {
    image img(bw, bh);
    fill_round_rect(img, 0, 0, bw, bh, 6, pal::ink);
    fill_round_rect(img, 1, 1, bw - 2, bh - 2, 5, t.light);
    fill_round_rect(img, 2, 2, bw - 4, bh - 4, 4, t.dark);
    for (int y = 3; y < bh - 3; ++y)
        for (int x = 3; x < bw - 3; ++x) {
            // Only pixels still in the dark colour are painted, which spares the light rim and its
            // rounded corners; a theme's dark must therefore differ from its light and from
            // pal::ink. The loop starts at 3 while the panel starts at 2, so a plain dark line
            // frames the sunburst.
            if (img.at(x, y) != t.dark) continue;
            // A sunburst from the centre, over a gradient that darkens downwards.
            const float a = std::atan2((float(y) - 16.f) * 2.2f, float(x) - 48.f);
            // The angle from -pi to pi becomes a wedge number from 0 to 16, and even wedges are
            // lit: straight right is angle 0, wedge 8, lit. Both 0 and 16 are even, so no seam
            // shows on the left where the angle wraps.
            const bool ray = int(std::floor((a + pi) / (2.f * pi) * 16.f)) % 2 == 0;
            // level is 1 at y = 3 and 1/26 at y = 28, so mid gives way downwards to the half-dark
            // mix.
            const float level = float(bh - 3 - y) / float(bh - 6);
            const rgba base = dither(x, y, level) ? t.mid : mix(t.mid, t.dark, 0.5f);
            img.at(x, y) = ray ? mix(base, t.light, 0.14f) : base;
        }
    // Corner studs.
    for (auto [x, y] : {std::pair{5, 5}, {90, 5}, {5, 26}, {90, 26}}) {
        put(img, x, y, t.light);
        put(img, x + 1, y, t.light);
        put(img, x, y + 1, t.light);
        put(img, x + 1, y + 1, t.deep);
    }
    return img;
}

// Puts a picture layer on the banner with an ink outline round everything in it.
void stamp(image& banner, image picture) {
    // The outline is drawn on the separate layer before the blit, so the ink follows the picture
    // and not the panel. picture is a copy, so the caller's layer stays without ink. Layers are as
    // large as the banner, so their coordinates are banner coordinates.
    outline(picture, pal::ink);
    blit(banner, picture, 0, 0);
}

struct block_colours {
    rgba dark, mid, light;
};
const block_colours green{pal::green_dark, pal::green, pal::green_light};
const block_colours yellow{rgb(214, 160, 24), pal::yellow, pal::yellow_light};
const block_colours blue{pal::blue_dark, pal::blue, pal::blue_light};
const block_colours red{pal::red_dark, pal::red, pal::red_light};

// A 10 × 10 bevelled block, the banners' small stand-in for the real ones.
void mini_block(image& img, int x, int y, const block_colours& c) {
    fill_rect(img, x, y, 10, 10, c.mid);
    fill_rect(img, x, y, 10, 1, c.light);
    fill_rect(img, x, y, 1, 10, c.light);
    // The dark edges go on after the light ones and so own the two shared corners, top right and
    // bottom left.
    fill_rect(img, x, y + 9, 10, 1, c.dark);
    fill_rect(img, x + 9, y, 1, 10, c.dark);
    put(img, x + 1, y + 1, pal::bright);
    fill_rect(img, x + 3, y + 3, 4, 4, c.light);
    fill_rect(img, x + 4, y + 4, 3, 3, c.mid);
}

void star_shape(image& img, float cx, float cy, float r_out, float r_in, int points, float turn, rgba c,
                float stretch = 1.f) {
    // Vertices alternate between r_out and r_in, half a point's angle apart: 4 points give 8
    // vertices in 45 degree steps, the first an outer tip at angle turn. stretch scales x only, so
    // a radius of 14 with stretch 2.4 reaches 33.6 sideways.
    std::vector<std::pair<float, float>> pts;
    for (int i = 0; i < points * 2; ++i) {
        const float a = turn + float(i) * pi / float(points);
        const float r = i % 2 ? r_in : r_out;
        pts.emplace_back(cx + std::cos(a) * r * stretch, cy + std::sin(a) * r);
    }
    fill_polygon(img, pts, c);
}

void arrow(image& img, float x0, float y0, float x1, float y1, rgba c) {
    const float dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy);
    // The two ends must differ, or len is 0 and this divides by zero. (ux, uy) points along the
    // arrow and (-uy, ux) across it, so the offsets below work in any direction.
    const float ux = dx / len, uy = dy / len;
    // The shaft stops 5 short so that its end stays inside the head. From x = 41 to 57 at y = 17
    // it ends at 52, and the head runs from 50 to its tip at 58.
    thick_line(img, x0, y0, x1 - ux * 5.f, y1 - uy * 5.f, 3.f, c);
    fill_polygon(img, {{x1 + ux, y1 + uy}, {x1 - ux * 7.f - uy * 5.f, y1 - uy * 7.f + ux * 5.f},
                       {x1 - ux * 7.f + uy * 5.f, y1 - uy * 7.f - ux * 5.f}}, c);
    // Fletching.
    thick_line(img, x0, y0, x0 - ux * 3.f - uy * 3.f, y0 - uy * 3.f + ux * 3.f, 1.5f, c);
    thick_line(img, x0, y0, x0 - ux * 3.f + uy * 3.f, y0 - uy * 3.f - ux * 3.f, 1.5f, c);
}

void round_bomb(image& img, float cx, float cy, float r) {
    fill_circle(img, cx, cy, r, pal::shadow);
    fill_circle(img, cx + 1.f, cy + 1.f, r - 1.5f, rgb(34, 28, 48));
    fill_circle(img, cx - r * 0.38f, cy - r * 0.38f, r * 0.28f, pal::slate);
    fill_circle(img, cx - r * 0.45f, cy - r * 0.45f, r * 0.12f, pal::silver);
    // The cap keeps its 4 by 3 size whatever r is. The fuse in big_bang is placed by hand against
    // it, so moving the bomb means moving the fuse.
    fill_rect(img, int(cx + r * 0.35f), int(cy - r - 1.f), 4, 3, pal::grey);  // the fuse cap
}

image normal() {
    image img = banner_base({rgb(150, 230, 220), rgb(40, 160, 160), rgb(20, 96, 110), rgb(10, 50, 64)});
    image pic(bw, bh);
    const block_colours* order[] = {&green, &yellow, &blue, &red};
    for (int i = 0; i < 4; ++i) mini_block(pic, 24 + i * 12, i % 2 ? 12 : 10, *order[i]);
    stamp(img, pic);
    return img;
}

image destroy() {
    image img = banner_base({rgb(255, 140, 130), rgb(214, 52, 60), rgb(140, 24, 48), rgb(70, 12, 30)});
    image burst(bw, bh);
    star_shape(burst, 44.f, 17.f, 14.f, 7.f, 10, 0.2f, pal::yellow);
    // Turned 0.3 from the outer star, close to its half step of pi / 10, so the pale tips point
    // into the yellow notches.
    star_shape(burst, 44.f, 17.f, 9.f, 5.f, 10, 0.5f, pal::yellow_light);
    stamp(img, burst);
    image pic(bw, bh);
    mini_block(pic, 39, 12, blue);
    line(pic, 43, 12, 45, 16, pal::ink);  // its cracks
    line(pic, 45, 16, 42, 21, pal::ink);
    line(pic, 45, 16, 48, 18, pal::ink);
    // The hammer coming down from the right.
    thick_line(pic, 66.f, 26.f, 54.f, 9.f, 2.5f, pal::brown);
    thick_line(pic, 66.f, 26.f, 60.f, 17.f, 1.f, pal::brown_light);
    fill_polygon(pic, {{47.f, 9.f}, {56.f, 2.f}, {61.f, 8.f}, {52.f, 15.f}}, pal::grey);
    fill_polygon(pic, {{47.f, 9.f}, {56.f, 2.f}, {57.5f, 4.f}, {48.5f, 11.f}}, pal::silver);
    // Shards.
    for (auto [x, y] : {std::pair{30, 8}, {28, 20}, {34, 26}, {60, 25}, {33, 5}}) fill_rect(pic, x, y, 2, 2, pal::blue_light);
    stamp(img, pic);
    return img;
}

image make() {
    image img = banner_base({rgb(170, 240, 120), rgb(60, 180, 80), rgb(24, 110, 60), rgb(10, 56, 36)});
    image trails(bw, bh);
    // One table feeds both loops, so each trail stays above its block.
    const std::tuple<int, int, const block_colours*> drops[] = {
        {16, 16, &red}, {30, 6, &yellow}, {43, 15, &blue}, {56, 4, &green}, {69, 13, &yellow}};
    for (auto [x, y, c] : drops)
        for (int k = 1; k <= 3; ++k)  // speed lines above each block
            fill_rect(trails, x + 2 + (k % 2) * 4, y - 2 * k - 1, 2, 2, with_alpha(pal::bright, 220 - 60 * k));
    blit(img, trails, 0, 0);
    image pic(bw, bh);
    for (auto [x, y, c] : drops) mini_block(pic, x, y, *c);
    stamp(img, pic);
    return img;
}

image tierce() {
    image img = banner_base({rgb(140, 208, 255), rgb(56, 120, 230), rgb(30, 60, 160), rgb(16, 28, 84)});
    // Mixed colours turning into one: every block that falls now has the same colour.
    image pic(bw, bh);
    mini_block(pic, 14, 6, red);
    mini_block(pic, 14, 18, yellow);
    mini_block(pic, 26, 12, green);
    arrow(pic, 41.f, 17.f, 57.f, 17.f, pal::bright);
    // The same layout as the left group, moved 49 to the right.
    mini_block(pic, 63, 6, blue);
    mini_block(pic, 63, 18, blue);
    mini_block(pic, 75, 12, blue);
    stamp(img, pic);
    return img;
}

image big_bang() {
    image img = banner_base({rgb(255, 200, 110), rgb(240, 128, 40), rgb(170, 70, 30), rgb(84, 32, 16)});
    image flare(bw, bh);
    star_shape(flare, 47.f, 17.f, 14.f, 8.f, 14, 0.f, pal::yellow, 2.4f);
    star_shape(flare, 47.f, 17.f, 11.f, 7.f, 14, pi / 14.f, pal::yellow_light, 2.f);
    blit(img, flare, 0, 0);
    image pic(bw, bh);
    round_bomb(pic, 47.f, 18.f, 11.f);
    // The fuse and its spark.
    thick_line(pic, 53.5f, 6.f, 57.f, 3.f, 1.5f, pal::brown_light);
    thick_line(pic, 57.f, 3.f, 60.f, 4.f, 1.5f, pal::brown_light);
    stamp(img, pic);
    image spark(bw, bh);
    star_shape(spark, 61.f, 4.f, 4.5f, 1.6f, 4, 0.f, pal::bright);
    star_shape(spark, 61.f, 4.f, 3.5f, 1.2f, 4, pi / 4.f, pal::yellow_light);
    // Goes on after stamp, so the spark lies over the fuse's end and stays free of ink.
    blit(img, spark, 0, 0);
    return img;
}

image crazy() {
    image img = banner_base({rgb(210, 160, 255), rgb(150, 80, 214), rgb(80, 36, 130), rgb(40, 18, 70)});
    image pic(bw, bh);
    // A spiral in the middle...
    float px = 48.f, py = 16.f;
    for (int i = 1; i <= 60; ++i) {
        // After 60 steps a is 18 radians, nearly three turns, and r is 13.5, inside the half
        // height of 16. Neighbouring arms are 0.75 x 2 pi, about 4.7 pixels, apart, so the 2.2
        // stroke leaves a gap.
        const float a = float(i) * 0.3f, r = 0.75f * a;
        const float x = 48.f + std::cos(a) * r, y = 16.f + std::sin(a) * r;
        thick_line(pic, px, py, x, y, 2.2f, i % 20 < 10 ? pal::purple_light : pal::bright);
        px = x;
        py = y;
    }
    // ...between two bolts of lightning.
    for (float s : {-1.f, 1.f}) {
        // The bolts stand at x = 21 and 75, clear of the spiral, which spans about 34 to 62. s
        // moves the shape without mirroring it.
        const float cx = 48.f + s * 27.f;
        fill_polygon(pic, {{cx + 2.f, 3.f}, {cx - 5.f, 17.f}, {cx, 16.f}, {cx - 3.f, 29.f}, {cx + 6.f, 12.f},
                           {cx + 1.f, 13.f}, {cx + 5.f, 3.f}},
                     pal::yellow);
    }
    stamp(img, pic);
    return img;
}

image sure() {
    image img = banner_base({rgb(210, 244, 255), rgb(120, 200, 240), rgb(60, 130, 200), rgb(28, 64, 120)});
    image sun(bw, bh);
    star_shape(sun, 48.f, 16.f, 15.f, 10.f, 12, 0.f, pal::yellow_light);
    // Radius 10 equals the star's inner radius, so only the points show round the disc.
    fill_circle(sun, 48.f, 16.f, 10.f, pal::yellow);
    blit(img, sun, 0, 0);
    image pic(bw, bh);
    fill_polygon(pic, {{39.f, 6.f}, {57.f, 6.f}, {57.f, 17.f}, {48.f, 28.f}, {39.f, 17.f}}, pal::white);
    // Covers the right half of the white shield; the smaller blue one then leaves a rim that is
    // white on the left and light blue on the right.
    fill_polygon(pic, {{48.f, 6.f}, {57.f, 6.f}, {57.f, 17.f}, {48.f, 28.f}}, pal::blue_light);
    fill_polygon(pic, {{41.f, 8.f}, {55.f, 8.f}, {55.f, 16.f}, {48.f, 25.f}, {41.f, 16.f}}, pal::blue);
    thick_line(pic, 43.f, 15.f, 47.f, 19.f, 2.5f, pal::bright);
    thick_line(pic, 47.f, 19.f, 53.f, 11.f, 2.5f, pal::bright);
    stamp(img, pic);
    return img;
}

image row() {
    image img = banner_base({rgb(255, 244, 168), rgb(250, 204, 50), rgb(196, 132, 24), rgb(100, 60, 10)});
    image pic(bw, bh);
    const block_colours* order[] = {&red, &green, &blue, &red, &green, &blue};
    for (int i = 0; i < 6; ++i) mini_block(pic, 12 + i * 12, 11, *order[i]);
    stamp(img, pic);
    // The sweep that clears the row.
    for (int x = 10; x < 86; ++x) {
        // The blocks fill rows 11 to 20, so rows 9 and 22 leave one row free on each side.
        // Blending onto img after stamp keeps the lines without ink.
        blend(img, x, 9, with_alpha(pal::bright, 150));
        blend(img, x, 22, with_alpha(pal::bright, 150));
    }
    for (auto [x, y] : {std::pair{10, 15}, {85, 15}}) star_shape(img, float(x), float(y) + 0.5f, 4.f, 1.3f, 4, 0.f, pal::bright);
    return img;
}

image line_backing() {
    // The strip under a banner's explaining line: night-dark, a lit rim, so the line reads over any
    // block behind it. 10 × 0.56 units, about the longest line's size.
    constexpr int w = 160, h = 9;
    image img(w, h);
    fill_round_rect(img, 0, 0, w, h, 2, rgb(150, 140, 210, 235));
    fill_round_rect(img, 1, 1, w - 2, h - 2, 1, rgb(16, 12, 34, 235));
    return img;
}

}  // namespace

// These names are the keys sprite() looks up, and it throws for one it does not have, so a renamed
// banner needs its callers changed too.
void build_banners(sprite_book& book) {
    book.add("banner_line_backing", line_backing());
    book.add("banner_Normal", normal());
    book.add("banner_Destroy", destroy());
    book.add("banner_Make", make());
    book.add("banner_tierce", tierce());
    book.add("banner_Big_Bang", big_bang());
    book.add("banner_crazy", crazy());
    book.add("banner_sure", sure());
    book.add("banner_row", row());
}

// clang-format on
}  // namespace content::art
