// Blocks: the four colours (each with its own emblem, so they read without colour too), gold,
// bomb, iron and the artillery shell. All 16 × 16 but the shell; light from the top-left.
#include "content/art/builders.hpp"

namespace content::art {
// Pixel grids, palettes and sound recipes are laid out by hand, as tables.
// clang-format off
namespace {

using namespace draw;

struct ramp {
    rgba deep, dark, mid, light, shine;
};

// A bevelled block: dark rim, light top-left edge, dark bottom-right edge, rounded corners.
image block_body(const ramp& c) {
    image img(16, 16, c.deep);
    for (int y = 1; y < 15; ++y)
        for (int x = 1; x < 15; ++x) img.at(x, y) = c.mid;
    fill_rect(img, 1, 1, 14, 1, c.light);
    fill_rect(img, 1, 1, 1, 14, c.light);
    fill_rect(img, 1, 14, 14, 1, c.dark);
    fill_rect(img, 14, 1, 1, 14, c.dark);
    put(img, 14, 1, c.mid);
    put(img, 1, 14, c.mid);
    put(img, 2, 2, c.shine);
    put(img, 3, 2, c.light);
    put(img, 2, 3, c.light);
    for (auto [x, y] : {std::pair{0, 0}, {15, 0}, {0, 15}, {15, 15}}) put(img, x, y, pal::clear);
    return img;
}

// Stamps an emblem ('a' light, 'b' dark detail, 'c' shine) with a one-pixel drop shadow.
void stamp(image& img, int x0, int y0, std::initializer_list<std::string_view> rows, const ramp& c) {
    const image e = grid(rows, {{'a', c.light}, {'b', c.dark}, {'c', c.shine}});
    for (int y = 0; y < e.height; ++y)
        for (int x = 0; x < e.width; ++x)
            if (e.at(x, y).a && !(x + 1 < e.width && y + 1 < e.height && e.at(x + 1, y + 1).a))
                put(img, x0 + x + 1, y0 + y + 1, c.dark);
    blit(img, e, x0, y0);
}

void crack(image& img, const ramp& c) {
    // 'x' is the split itself, 'y' the lit lip on its lower edge.
    const image pattern = grid({
        "................",
        "........x.......",
        "........xy......",
        ".......xy.......",
        ".......x........",
        "......xxy.......",
        ".....x..xy......",
        "....xy...xxy....",
        "...xy.....xy....",
        "..xy.......x....",
        "...........xy...",
        "............xy..",
        "................",
        "..x.............",
        "..xy............",
        "................",
    }, {{'x', c.deep}, {'y', mix(c.light, c.shine, 0.3f)}});
    blit(img, pattern, 0, 0);
    // A chip knocked out of the top-right rim.
    put(img, 12, 1, c.deep);
    put(img, 13, 1, c.deep);
    put(img, 13, 2, c.deep);
}

image coloured(const ramp& c, std::initializer_list<std::string_view> emblem) {
    image img = block_body(c);
    stamp(img, 4, 4, emblem, c);
    return img;
}

const ramp green{rgb(10, 62, 40), pal::green_dark, pal::green, pal::green_light, rgb(230, 255, 200)};
const ramp yellow{rgb(110, 72, 14), rgb(214, 160, 24), pal::yellow, pal::yellow_light, pal::bright};
const ramp blue{rgb(18, 30, 96), pal::blue_dark, pal::blue, pal::blue_light, rgb(230, 248, 255)};
const ramp red{rgb(86, 14, 36), pal::red_dark, pal::red, pal::red_light, rgb(255, 226, 220)};
const ramp gold{rgb(84, 34, 8), rgb(160, 76, 14), rgb(222, 136, 26), rgb(255, 204, 92), pal::bright};
const ramp steel{rgb(30, 30, 44), pal::slate, pal::grey, pal::silver, pal::white};

image leaf_block() {
    return coloured(green, {
        "......aa",
        "....aaaa",
        "...aaaba",
        "..aaabaa",
        ".aaabaa.",
        ".aabaa..",
        "..baa...",
        ".b......",
    });
}

image star_block() {
    // A pale star would vanish on yellow, so this one is orange with a light edge.
    ramp emblem = yellow;
    emblem.light = pal::orange;
    emblem.shine = pal::yellow_light;
    emblem.dark = rgb(176, 96, 20);
    image img = block_body(yellow);
    stamp(img, 3, 3, {
        "....a....",
        "...aca...",
        "...aca...",
        "aaaacaaaa",
        ".aacaaaa.",
        "..acaaa..",
        "..aaaaa..",
        ".aaa.aaa.",
        ".a.....a.",
    }, emblem);
    return img;
}

image drop_block() {
    return coloured(blue, {
        "...aa...",
        "...aa...",
        "..aaaa..",
        ".aaaaaa.",
        ".caaaaa.",
        ".caaaaa.",
        ".acaaaa.",
        "..aaaa..",
    });
}

image heart_block() {
    return coloured(red, {
        ".aa..aa.",
        "aaaaaaaa",
        "acaaaaaa",
        "aaaaaaaa",
        ".aaaaaa.",
        "..aaaa..",
        "...aa...",
    });
}

image gold_block() {
    image img = block_body(gold);
    // Polished metal: a diagonal sheen from the lit corner, a bright glare band, an inset bevel.
    for (int y = 2; y < 14; ++y)
        for (int x = 2; x < 14; ++x) {
            const int d = x + y;
            rgba c = mix(gold.light, gold.mid, float(d - 4) / 12.f);
            if (d > 16) c = mix(gold.mid, gold.dark, float(d - 16) / 14.f);
            if (d == 11 || d == 12 || d == 15) c = mix(gold.light, gold.shine, 0.7f);
            img.at(x, y) = c;
        }
    for (int i = 4; i < 12; ++i) {
        put(img, i, 4, gold.dark);
        put(img, 4, i, gold.dark);
        put(img, i, 11, gold.light);
        put(img, 11, i, gold.light);
    }
    put(img, 2, 2, gold.shine);
    const image sparkle = grid({
        ".W.",
        "WWW",
        ".W.",
    });
    blit(img, sparkle, 10, 2);
    put(img, 4, 12, pal::bright);
    return img;
}

image bomb_block(int frame) {
    image img = block_body({rgb(20, 16, 28), pal::shadow, pal::slate, pal::grey, pal::silver});
    // Red corner brackets mark the crate as dangerous.
    for (auto [x, y, dx, dy] : {std::array{2, 2, 1, 1}, {13, 2, -1, 1}, {2, 13, 1, -1}, {13, 13, -1, -1}}) {
        put(img, x, y, pal::red);
        put(img, x + dx, y, pal::red);
        put(img, x, y + dy, pal::red);
    }
    const image bomb = grid({
        "......ny..",
        ".....n....",
        "...kkdk...",
        "..kkkkkk..",
        ".kdlkkkkk.",
        ".kdkkkkkk.",
        ".kkkkkkkk.",
        ".kkkkkkkK.",
        "..kkkkKK..",
        "...kKKk...",
    }, {{'n', pal::brown_light}, {'y', pal::yellow}});
    blit(img, bomb, 3, 4);
    // The burning tip of the fuse.
    static const std::vector<std::string> sparks[3] = {
        {"....", ".oy.", ".yW.", "...."},
        {".y.y", "..W.", ".WeW", "y..."},
        {"o...", ".ye.", "yWo.", "..y."},
    };
    blit(img, grid(sparks[frame]), 9, 1);
    return img;
}

image iron_block() {
    image img = block_body(steel);
    // Hazard stripes across the middle.
    for (int y = 6; y < 10; ++y)
        for (int x = 1; x < 15; ++x) put(img, x, y, ((x + y) / 2) % 2 ? pal::yellow : pal::ink);
    fill_rect(img, 1, 5, 14, 1, steel.dark);
    fill_rect(img, 1, 10, 14, 1, steel.light);
    // Rivets.
    for (auto [x, y] : {std::pair{3, 3}, {11, 3}, {3, 12}, {11, 12}}) {
        put(img, x, y, pal::white);
        put(img, x + 1, y, steel.light);
        put(img, x, y + 1, steel.light);
        put(img, x + 1, y + 1, steel.deep);
    }
    // Small teeth along the bottom: it hurts to be under one.
    for (int x = 2; x < 14; x += 3) {
        put(img, x, 13, pal::silver);
        put(img, x + 1, 13, steel.dark);
    }
    return img;
}

image artillery_shell() {
    image img = grid({
        "............",
        ".ld..lw..ld.",
        ".ldd.lw.dld.",
        ".lddllwmdld.",
        "..ldlwmmdd..",
        "...lwmmmd...",
        "...RpRRrr...",
        "...lwmmmd...",
        "...lwmmmd...",
        "...lwmmmd...",
        "...tyyyoO...",
        "...tyyyoO...",
        "...tyyoOO...",
        "....yyoO....",
        ".....oO.....",
        "............",
    });
    outline(img, pal::ink);
    return img;
}

}  // namespace

void build_blocks(sprite_book& book) {
    const std::pair<const char*, image> colours[] = {
        {"cube_green", leaf_block()}, {"cube_yellow", star_block()},
        {"cube_blue", drop_block()},  {"cube_red", heart_block()},
    };
    const ramp* ramps[] = {&green, &yellow, &blue, &red};
    for (std::size_t i = 0; i < 4; ++i) book.add(colours[i].first, colours[i].second);
    for (std::size_t i = 0; i < 4; ++i) {
        image cracked = colours[i].second;
        crack(cracked, *ramps[i]);
        book.add(std::string(colours[i].first) + "_cracked", cracked);
    }
    image g = gold_block();
    book.add("cube_gold", g);
    crack(g, gold);
    book.add("cube_gold_cracked", g);

    book.add("cube_bomb", bomb_block(0));
    book.add_frames("cube_bomb", {bomb_block(0), bomb_block(1), bomb_block(2)}, "cube_bomb_fuse", 10.f, true);
    book.add("cube_iron", iron_block());
    book.add("cube_artillery", artillery_shell());
}

// clang-format on
}  // namespace content::art
