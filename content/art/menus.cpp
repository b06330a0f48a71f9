// Menu screen pieces: the title logo, the shop's gold piles, the tinted offer buttons, the offer
// bar, the trophy and the role card. Same 4× kit as ui.cpp: ink outlines, thin rims, flat middles.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/art/builders.hpp"

namespace content::art {
// Pixel grids, palettes and sound recipes are laid out by hand, as tables.
// clang-format off
namespace {

using namespace draw;

struct tint {
    rgba deep, dark, mid, light;
};
const tint red{rgb(86, 14, 36), pal::red_dark, pal::red, pal::red_light};
const tint yellow{rgb(110, 72, 14), rgb(214, 160, 24), pal::yellow, pal::yellow_light};
const tint green{rgb(10, 62, 40), pal::green_dark, pal::green, pal::green_light};
const tint blue{rgb(18, 30, 96), pal::blue_dark, pal::blue, pal::blue_light};

// --- Title ---------------------------------------------------------------------------------------

// Chunky capitals, two cells a stroke; every cell is drawn 2 × 2.
const std::vector<std::string>& glyph(char c) {
    static const std::vector<std::string> C = {".####.", "######", "##..##", "##....",
                                               "##....", "##..##", "######", ".####."};
    static const std::vector<std::string> H = {"##..##", "##..##", "##..##", "######",
                                               "######", "##..##", "##..##", "##..##"};
    static const std::vector<std::string> R = {"#####.", "######", "##..##", "######",
                                               "#####.", "##.##.", "##..##", "##..##"};
    static const std::vector<std::string> O = {".####.", "######", "##..##", "##..##",
                                               "##..##", "##..##", "######", ".####."};
    static const std::vector<std::string> M = {"##...##", "###.###", "#######", "##.#.##",
                                               "##...##", "##...##", "##...##", "##...##"};
    static const std::vector<std::string> A = {".####.", "######", "##..##", "##..##",
                                               "######", "######", "##..##", "##..##"};
    static const std::vector<std::string> F = {"######", "######", "##....", "#####.",
                                               "#####.", "##....", "##....", "##...."};
    static const std::vector<std::string> L = {"##...", "##...", "##...", "##...",
                                               "##...", "##...", "#####", "#####"};
    switch (c) {
        case 'C': return C;
        case 'H': return H;
        case 'R': return R;
        case 'O': return O;
        case 'M': return M;
        case 'A': return A;
        case 'F': return F;
        default: return L;
    }
}

constexpr int cell = 2, depth = 2, letter_gap = 3;

// The glyph as a mask at full size.
std::vector<std::vector<bool>> glyph_mask(char c) {
    const auto& rows = glyph(c);
    std::vector<std::vector<bool>> m(rows.size() * cell, std::vector<bool>(rows[0].size() * cell));
    for (std::size_t y = 0; y < m.size(); ++y)
        for (std::size_t x = 0; x < m[y].size(); ++x) m[y][x] = rows[y / cell][x / cell] == '#';
    return m;
}

// One letter: a dark extrusion under a face lit along its top edges and shaded along its bottom ones.
void letter(image& img, int x0, int y0, char c, const tint& t) {
    const auto m = glyph_mask(c);
    const int h = int(m.size()), w = int(m[0].size());
    auto on = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && m[y][x]; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (on(x, y))
                for (int d = 1; d <= depth; ++d) put(img, x0 + x, y0 + y + d, d == depth ? t.deep : t.dark);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!on(x, y)) continue;
            rgba col = t.mid;
            if (!on(x, y - 1)) col = t.light;
            else if (!on(x, y + 1)) col = mix(t.mid, t.dark, 0.5f);
            else if (!on(x - 1, y)) col = mix(t.mid, t.light, 0.4f);
            put(img, x0 + x, y0 + y, col);
        }
    // A glint on the letter's top-left corner.
    for (int x = 0; x < w; ++x)
        if (on(x, 0)) {
            put(img, x0 + x, y0, pal::bright);
            break;
        }
}

int word_width(const std::string& word) {
    int w = 0;
    for (char c : word) w += int(glyph(c)[0].size()) * cell + letter_gap;
    return w - letter_gap;
}

// An 8 × 8 bevelled block with a lighter square in it, a small stand-in for the real ones.
void falling_block(image& img, int x, int y, const tint& t) {
    fill_rect(img, x, y, 8, 8, t.mid);
    fill_rect(img, x, y, 8, 1, t.light);
    fill_rect(img, x, y, 1, 8, t.light);
    fill_rect(img, x, y + 7, 8, 1, t.dark);
    fill_rect(img, x + 7, y, 1, 8, t.dark);
    put(img, x + 1, y + 1, pal::bright);
    fill_rect(img, x + 3, y + 3, 2, 2, t.light);
}

// Speed lines trailing up from a falling block: short, fading, in the block's light colour.
void trail(image& img, int x, int y, int len, const tint& t) {
    for (int i = 1; i <= len; ++i) blend(img, x, y - i, with_alpha(t.light, 230 - 190 * i / len));
}

image title_logo() {
    constexpr int w = 160, h = 44;
    image img(w, h);
    const std::string word = "CHROMAFALL";
    const tint* order[] = {&red, &yellow, &green, &blue};

    // Blocks falling towards the word, outlined on a layer of their own.
    image blocks(w, h);
    struct drop { int x, y; const tint* t; };
    const drop drops[] = {{14, 10, &blue}, {47, 6, &red}, {80, 12, &yellow}, {106, 7, &green}, {137, 10, &red}};
    for (const drop& d : drops) falling_block(blocks, d.x, d.y, *d.t);
    outline(blocks, pal::ink);
    for (const drop& d : drops) {
        trail(blocks, d.x + 2, d.y - 1, std::min(d.y - 1, 6), *d.t);
        trail(blocks, d.x + 5, d.y - 2, std::min(d.y - 2, 4), *d.t);
    }
    blit(img, blocks, 0, 0);

    image letters(w, h);
    const int top = 22, left = (w - word_width(word)) / 2;
    int x = left;
    for (std::size_t i = 0; i < word.size(); ++i) {
        letter(letters, x, top, word[i], *order[i % 4]);
        x += int(glyph(word[i])[0].size()) * cell + letter_gap;
    }
    outline(letters, pal::ink, true);
    // A soft shadow under the outline lifts the word off busy backgrounds.
    image shade = letters;
    for (rgba& p : shade.pixels)
        if (p.a) p = with_alpha(pal::ink, 120);
    blit(img, shade, 0, 1);
    blit(img, letters, 0, 0);
    return img;
}

// --- Gold piles ----------------------------------------------------------------------------------

// The coin golds of items.cpp: 'o' rim, 'd' shade, 'm' face, 'l' light, 'w' glint.
const rgba coin_rim = rgb(110, 52, 12), coin_shade = rgb(200, 118, 20), coin_face = rgb(250, 196, 48);

const legend coin_legend = {{'o', coin_rim}, {'d', coin_shade}, {'m', coin_face}, {'l', pal::yellow_light},
                             {'w', pal::bright}};

// A stack of coins seen from a little above: an oval top, then an edge and a groove a coin.
void coin_stack(image& img, int x, int bottom, int coins) {
    std::vector<std::string> rows = {"..oooooo..", ".ollllllo.", "olmwmmmmdo", "oommmmmmoo"};
    for (int i = 0; i < coins; ++i) {
        rows.push_back("olmmmmmddo");
        rows.push_back(i + 1 == coins ? ".oooooooo." : "oooooooooo");
    }
    const image stack = grid(rows, coin_legend);
    blit(img, stack, x, bottom - stack.height);
}

// A coin lying flat, seen from a little above: 9 × 5, lit on top, its edge dark underneath.
void flat_coin(image& img, int x, int y, bool bright) {
    if (bright)
        blit(img, grid({"..ooooo..", ".olllllo.", "olwmmmmdo", "oddmmmddo", ".ooddddo."}, coin_legend), x, y);
    else
        blit(img, grid({"..ooooo..", ".ommmmmo.", "olmmmmddo", "oddddddoo", ".ooooooo."}, coin_legend), x, y);
}

// Loose coins heaped into a dome: a dark gold bed, then rows of flat coins from the back to the
// front, each row overlapping the one behind it.
void mound(image& img, int cx, int bottom, int half_width, int height, std::uint32_t seed) {
    const int top = bottom - height;
    for (int y = top + 1; y < bottom; ++y) {
        const float t = float(y - top) / float(height);
        const int hw = int(std::lround(float(half_width) * std::sqrt(t * (2.f - t))));
        fill_rect(img, cx - hw, y, 2 * hw, 1, coin_rim);
    }
    dice rng(seed);
    for (int y = top; y <= bottom - 5; y += 3) {
        // Coins from one side of the dome to the other at this height, spread evenly.
        const float t = std::min(float(y + 3 - top) / float(height), 1.f);
        const int span = std::max(0, 2 * int(float(half_width) * std::sqrt(t * (2.f - t))) - 9);
        const int n = (span + 6) / 7 + 1;
        for (int i = 0; i < n; ++i) {
            // Lit from the top left: coins on the right of the heap are mostly in shade.
            const bool lit = float(i) + 0.5f < float(n) * 0.6f ? rng.next() % 4 != 0 : rng.next() % 3 == 0;
            const int x = cx - span / 2 - 5 + (n > 1 ? span * i / (n - 1) : 0);
            flat_coin(img, x + (i > 0 && i + 1 < n ? rng.range(-1, 1) : 0), y + rng.range(0, 1), lit);
        }
    }
}

// A coin standing on its edge, face on (as the spinning pick-up shows it).
void standing_coin(image& img, int x, int bottom) {
    const image coin = grid({"..oooo..", ".ollllo.", "olmmmmdo", "olmwlmdo", "olmldmdo", "olmmmmdo", ".odddmo.",
                             "..oooo.."},
                            coin_legend);
    blit(img, coin, x, bottom - coin.height);
}

// A four-point twinkle, drawn over the outline.
void sparkle(image& img, int x, int y, int arm) {
    put(img, x, y, pal::bright);
    for (int i = 1; i <= arm; ++i) {
        const rgba c = i == arm ? with_alpha(pal::yellow_light, 170) : pal::yellow_light;
        put(img, x - i, y, c);
        put(img, x + i, y, c);
        put(img, x, y - i, c);
        put(img, x, y + i, c);
    }
}

image gold_pack(int size) {
    constexpr int w = 32, h = 32, ground = 31;
    image pile(w, h);
    if (size == 0) {
        coin_stack(pile, 7, ground - 1, 4);
        coin_stack(pile, 15, ground, 2);
        flat_coin(pile, 18, ground - 5, false);
    } else if (size == 1) {
        mound(pile, 17, ground, 12, 19, 5);
        coin_stack(pile, 2, ground, 3);
        flat_coin(pile, 19, ground - 4, false);
    } else {
        mound(pile, 16, ground, 16, 24, 9);
        coin_stack(pile, 1, ground, 5);
        coin_stack(pile, 21, ground, 3);
        flat_coin(pile, 12, ground - 5, true);
        standing_coin(pile, 12, ground - 19);
    }
    outline(pile, pal::ink);
    if (size >= 1) sparkle(pile, size == 1 ? 26 : 27, size == 1 ? 14 : 6, 2);
    if (size == 2) sparkle(pile, 5, 13, 1);
    return pile;
}

// --- Offer buttons, bar, trophy, role card ---------------------------------------------------------

// A 48 × 16 button face with a small picture on its left, clear of the label's middle.
image marked_button(const button_colours& colours, std::initializer_list<std::string_view> mark,
                    const legend& mark_colours = {}) {
    image img = ui_button(48, 16, false, colours);
    image pic(16, 16);
    blit(pic, grid(mark, mark_colours), 5, 3);
    outline(pic, pal::ink);
    blit(img, pic, 0, 0);
    return img;
}

image offer_bar() {
    // Orange at the empty end warming to gold at the full end, lighter along the top.
    image img(32, 4);
    for (int x = 0; x < 32; ++x) {
        const float t = float(x) / 31.f;
        const rgba c = t < 0.5f ? mix(pal::orange, rgb(250, 172, 44), t * 2.f) : mix(rgb(250, 172, 44), pal::yellow, t * 2.f - 1.f);
        img.at(x, 0) = mix(c, pal::bright, 0.5f);
        img.at(x, 1) = mix(c, pal::bright, 0.15f);
        img.at(x, 2) = c;
        img.at(x, 3) = mix(c, pal::orange_dark, 0.45f);
    }
    return img;
}

image role_slot() {
    // A card like the panel but brighter: pale rim, lit inner edge, an opaque slate face.
    constexpr int w = 24, h = 32;
    image img(w, h);
    fill_round_rect(img, 0, 0, w, h, 3, rgb(226, 222, 252));
    fill_round_rect(img, 1, 1, w - 2, h - 2, 2, rgb(136, 128, 196));
    fill_round_rect(img, 2, 2, w - 4, h - 4, 1, rgb(44, 38, 84, 240));
    fill_rect(img, 3, 2, w - 6, 1, rgb(64, 58, 112, 240));
    fill_rect(img, 3, h - 3, w - 6, 1, rgb(34, 28, 66, 240));
    return img;
}

}  // namespace

void build_menus(sprite_book& book) {
    book.add("title_logo", title_logo());
    book.add("pack_500", gold_pack(0));
    book.add("pack_1000", gold_pack(1));
    book.add("pack_3000", gold_pack(2));

    const button_colours green_button{pal::green_light, pal::green, pal::green_dark};
    const button_colours gold_button{pal::yellow_light, rgb(234, 162, 30), rgb(166, 86, 16)};
    const button_colours blue_button{pal::blue_light, pal::blue, pal::blue_dark};
    // A play triangle on a white disc.
    const std::initializer_list<std::string_view> play = {
        "..wwww..",
        ".wGwwwl.",
        "wwGGwwwl",
        "wwGGGwwl",
        "wwGGGwwl",
        "wwGGwwwl",
        ".lGwwll.",
        "..llll..",
    };
    book.add("confirm_advert", marked_button(green_button, play));
    book.add("confirm_gold", marked_button(gold_button, {
        "..oooo..",
        ".ollllo.",
        "olmmmmdo",
        "olmwlmdo",
        "olmldmdo",
        "olmmmmdo",
        ".odddmo.",
        "..oooo..",
    }, coin_legend));
    // A little screen with a play mark: watch a video to carry on.
    book.add("continue_advert", marked_button(green_button, {
        "wwwwwwwww",
        "wKKyKKKKl",
        "wKKyyKKKl",
        "wKKyyyKKl",
        "wKKyyKKKl",
        "wKKyKKKKl",
        "wllllllll",
        "...ll....",
    }));
    book.add("continue_restart", marked_button(blue_button, {
        "....w...",
        "....ww..",
        "wwwwwww.",
        "wwwwwwww",
        "wwwwwwwl",
        "lllwwwl.",
        "....wl..",
        "....l...",
    }));
    book.add("bar_offer", offer_bar());
    book.add("icon_trophy", ui_icon({
        ".eeeeeeee.",
        "yyeyyyyYyy",
        "y.eyyyyY.y",
        "y.eyyyyY.y",
        ".yyeyyyYy.",
        "..yyyyYY..",
        "...yyYY...",
        "....yY....",
        "...eyyY...",
        "..YYYYYY..",
    }));
    book.add("role_slot", role_slot());
}

// clang-format on
}  // namespace content::art
