// Things that fly and things to pick up: the heroes' projectiles, gold coins and power-up props.
#include <cmath>

#include "content/art/builders.hpp"

namespace content::art {
// Pixel grids, palettes and sound recipes are laid out by hand, as tables.
// clang-format off
namespace {

using namespace draw;

// A soft disc of colour whose alpha falls off from the centre: the glow behind bright things.
void glow(image& img, float cx, float cy, float radius, rgba c, float strength = 1.f) {
    // `radius` must be above zero, since the distance is divided by it.
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            // Distance as a share of the radius, measured from the pixel's centre. For the first
            // orb frame, pixel (4, 4) is 0.707 from the middle, and 0.707 / 3.6 is about 0.196.
            const float d = std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy) / radius;
            if (d >= 1.f) continue;
            const float a = (1.f - d) * strength;
            // The fade multiplies the colour's own alpha: at 0.196 and full strength, an alpha of
            // 255 becomes 204. A strength of at most 1 keeps the result within the colour's alpha.
            blend(img, x, y, with_alpha(c, int(a * float(c.a))));
        }
}

image bolt() {
    image img(8, 4);
    // A faint tint over the whole sprite, put down first so it shows around the brighter core.
    fill_rect(img, 0, 0, 8, 4, with_alpha(pal::blue_light, 70));
    return [&] {
        blit(img, grid({
            "..bbccW.",
            "bccWWWWW",
            "bccWWWWW",
            "..bbccW.",
        }, {{'b', with_alpha(pal::blue, 200)}, {'c', rgb(40, 230, 255)}}), 0, 0);
        // Clears the two left corners to round off the tail; it has to follow the fill, which
        // tinted them.
        put(img, 0, 0, pal::clear);
        put(img, 0, 3, pal::clear);
        return img;
    }();
}

// A four-bladed throwing star turned by `turn` (a quarter turn is 1). Each blade sweeps a
// sawtooth: long at its leading edge, short at its trailing one, so it reads as spinning.
image throwing_star(float turn) {
    constexpr float pi = 3.14159265f, quarter = pi / 2.f;
    constexpr int sub = 4;
    image img(9, 9);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) {
            // Each pixel is tested at 4 × 4 points, and the counts decide both whether it is drawn
            // and how it is shaded.
            int hits = 0, lit = 0;
            for (int j = 0; j < sub; ++j)
                for (int i = 0; i < sub; ++i) {
                    const float px = float(x) + (float(i) + 0.5f) / sub - 4.5f;
                    const float py = float(y) + (float(j) + 0.5f) / sub - 4.5f;
                    const float r = std::hypot(px, py);
                    float a = std::atan2(py, px) - turn * quarter;
                    // fmod keeps the sign of its input, so a quarter turn is added and the
                    // remainder taken again. An angle of -0.5 becomes 1.07, or 0.68 of a blade.
                    a = std::fmod(std::fmod(a, quarter) + quarter, quarter) / quarter;  // 0..1 across a blade
                    // The blade's reach shrinks from 3.9 at 0 to nearly 1.3 at 1; the second test
                    // fills a round hub of radius 1.4.
                    if (r <= 3.9f - 2.6f * a || r < 1.4f) {
                        ++hits;
                        if (px + py < 0.f) ++lit;
                    }
                }
            // At least 8 of the 16 points must hit, which gives hard pixel edges instead of partly
            // transparent ones.
            if (hits * 2 < sub * sub) continue;
            const float r = std::hypot(float(x) + 0.5f - 4.5f, float(y) + 0.5f - 4.5f);
            // The first test matches the centre pixel alone, as its nearest neighbours are 1 away.
            // Elsewhere, a pixel with at least half its hits on the upper-left side turns white.
            img.at(x, y) = r < 0.8f ? pal::shadow : lit * 2 >= hits ? pal::white : r > 2.6f ? pal::grey : pal::silver;
        }
    outline(img, pal::ink);
    return img;
}

image orb(int frame) {
    // The halo swells and shrinks back, so the last frame leads smoothly into the first. `frame`
    // indexes this table directly and must be 0 to 3.
    static constexpr float halo[] = {3.6f, 4.0f, 4.4f, 4.0f};
    image img(8, 8);
    glow(img, 4.f, 4.f, halo[frame], pal::purple_light, 1.f);
    fill_circle(img, 4.f, 4.f, 2.6f, pal::purple);
    fill_circle(img, 4.f, 4.f, 1.9f, pal::purple_light);
    fill_circle(img, 3.6f, 3.6f, 1.0f, pal::bright);
    if (frame == 2) {
        put(img, 0, 4, with_alpha(pal::bright, 160));
        put(img, 7, 3, with_alpha(pal::bright, 160));
    }
    return img;
}

// These letters apply only where this table is passed; the hat and orange props use some of the
// same letters without it.
const legend coin_colours = {{'o', rgb(110, 52, 12)}, {'d', rgb(200, 118, 20)}, {'m', rgb(250, 196, 48)},
                             {'l', pal::yellow_light}, {'w', pal::bright}};

image coin(int frame) {
    // The coin narrows from 8 pixels to 6, then 2, and widens to 6 with its light side now on the
    // right. Its rim is drawn in the grids, so no outline is added.
    static const std::vector<std::string> faces[4] = {
        {"..oooo..",
         ".ollllo.",
         "olmmmmdo",
         "olmwlmdo",
         "olmldmdo",
         "olmmmmdo",
         ".odddmo.",
         "..oooo.."},
        {"..ooo...",
         ".ollmo..",
         ".olmmdo.",
         ".olwmdo.",
         ".olmmdo.",
         ".olmmdo.",
         ".oddmo..",
         "..ooo..."},
        {"...oo...",
         "...lo...",
         "...wo...",
         "...lo...",
         "...mo...",
         "...mo...",
         "...do...",
         "...oo..."},
        {"...ooo..",
         "..ommlo.",
         ".odmmlo.",
         ".odmmwo.",
         ".odmmlo.",
         ".odmmlo.",
         "..oddmo.",
         "...ooo.."},
    };
    return grid(faces[frame], coin_colours);
}

// A 12 × 12 power-up: a coloured glow with an outlined 8 × 8 picture in the middle.
image prop(rgba aura, std::initializer_list<std::string_view> picture, const legend& colours = {}) {
    image img(12, 12);
    glow(img, 6.f, 6.f, 6.5f, aura, 0.9f);
    // The picture is inked on its own image, since an outline on `img` would trace the glow. The
    // offset of 2 leaves a margin for ink and glow.
    image icon(12, 12);
    blit(icon, grid(picture, colours), 2, 2);
    outline(icon, pal::ink, true);
    blit(img, icon, 0, 0);
    return img;
}

}  // namespace

void build_items(sprite_book& book) {
    book.add("arms_bolt", bolt());

    std::vector<image> stars;
    // Turns of 0, 0.25, 0.5 and 0.75 are enough: a full quarter turn looks like the first frame
    // again, so adding it would make the spin stutter.
    for (int i = 0; i < 4; ++i) stars.push_back(throwing_star(float(i) / 4.f));
    // This must come before the next line, which moves the vector away.
    book.add("arms_star", stars[0]);
    book.add_frames("arms_star", std::move(stars), "arms_star_spin", 16.f, true);

    book.add("arms_orb", orb(0));
    book.add_frames("arms_orb", {orb(0), orb(1), orb(2), orb(3)}, "arms_orb_pulse", 10.f, true);

    book.add("gold_coin", coin(0));
    book.add_frames("gold_coin", {coin(0), coin(1), coin(2), coin(3)}, "gold_coin_spin", 8.f, true);

    book.add("prop_hat", [] {
        image img = prop(pal::purple_light, {
            "........",
            ".dddddK.",
            ".dmddKK.",
            ".dmddKK.",
            ".uquuuP.",
            ".dmddKK.",
            "dddddKKK",
            "........",
        });
        // A small plus centred on (10, 2), in the coordinates of the finished 12 × 12 sprite.
        // Added after prop(), it lies over the glow and gets no ink outline.
        for (auto [x, y] : {std::pair{10, 1}, {9, 2}, {10, 2}, {11, 2}, {10, 3}}) put(img, x, y, pal::yellow_light);
        put(img, 1, 3, pal::bright);
        return img;
    }());
    book.add("prop_blue", prop(pal::blue_light, {
        "...bbb..",
        "wwwbcb..",
        ".wwbbb..",
        "..wbbb..",
        "...bbbb.",
        "...bcbbb",
        "...BBBBB",
        "........",
    }));
    book.add("prop_orange", prop(pal::orange_light, {
        "...oo...",
        "..otoo..",
        ".oooooo.",
        "...oo...",
        ".llllll.",
        "..mmmm..",
        ".llllll.",
        "..mmmm..",
    }));
    book.add("prop_purple", prop(pal::purple_light, {
        "......lw",
        ".....lwl",
        "....lwl.",
        "u..lwl..",
        ".uuwl...",
        "..uu....",
        ".nuu....",
        "n...u...",
    }));
    // The top row fills all eight columns, landing on 2 to 9 after the shift in prop(), which
    // leaves two columns free on each side.
    book.add("prop_green", prop(pal::green_light, {
        "gggggggg",
        "gvvvgGGg",
        "gvWvgGGg",
        "gvvvgGGg",
        ".gvvgGg.",
        ".ggvgGg.",
        "..gggg..",
        "...gg...",
    }));
}

// clang-format on
}  // namespace content::art
