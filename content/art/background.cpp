// The arena at night behind the play field, and the deadly floor under it.
// Kept dark and low in contrast so the blocks in front read clearly.
#include <algorithm>
#include <cmath>

#include "content/art/builders.hpp"

namespace content::art {
// Pixel grids, palettes and sound recipes are laid out by hand, as tables.
// clang-format off
namespace {

using namespace draw;

// The picture is wider and taller than the camera's 16:9 view (208 × 116 pixels, 13 × 7.25
// units, in the middle): screens from 4:3 to 5:2 see more of the night around the arena, never
// a stretched or cut one. (ox, oy) is where the middle part starts.
constexpr int bg_w = 288, bg_h = 160;
constexpr int ox = 40, oy = 22;

// Sky bands from the zenith down to the glow over the horizon, dithered into each other; y is in
// the middle part's rows (negative above it).
const rgba sky[] = {rgb(14, 12, 34), rgb(20, 17, 46), rgb(28, 22, 60), rgb(40, 28, 76), rgb(56, 36, 90),
                    rgb(76, 46, 100)};

rgba sky_at(int x, int y) {
    const float t = std::clamp(float(y) / 78.f, 0.f, 1.f) * 5.f;
    const int band = std::min(int(t), 4);
    return dither(x, y, t - float(band)) ? sky[band + 1] : sky[band];
}

// A ridge line from a few sines: the height of the silhouette at column x.
float ridge(float x, float base, float a, float f, float phase) {
    return base - a * (0.6f * std::sin(x * f + phase) + 0.3f * std::sin(x * f * 2.3f + phase * 1.7f) +
                       0.1f * std::sin(x * f * 5.1f + phase * 0.3f));
}

image background() {
    image img(bg_w, bg_h);
    // Coordinates below are the middle part's; these draw them where it sits.
    auto at = [&](int x, int y) -> rgba& { return img.at(x + ox, y + oy); };
    const int x0 = -ox, x1 = bg_w - ox, y0 = -oy, y1 = bg_h - oy;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) at(x, y) = sky_at(x, y);

    // Stars, fewer towards the horizon.
    dice d(11);
    for (int i = 0; i < 130; ++i) {
        const int x = d.range(x0, x1 - 1), y = y0 + int(std::pow(d.unit(), 1.6f) * float(62 - y0));
        const int kind = d.range(0, 9);
        const rgba c = kind < 6 ? rgb(70, 64, 112) : kind < 9 ? rgb(110, 104, 150) : rgb(168, 164, 200);
        put(img, x + ox, y + oy, c);
        if (kind == 9) {
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                put(img, x + ox + dx, y + oy + dy, rgb(84, 78, 126));
        }
    }

    // The moon with a faint halo.
    for (auto [r, k] : {std::pair{17.f, 0.12f}, {13.f, 0.12f}})
        for (int y = 0; y < 40; ++y)
            for (int x = 140; x < 192; ++x)
                if (std::hypot(float(x) + 0.5f - 166.f, float(y) + 0.5f - 20.f) < r)
                    at(x, y) = mix(at(x, y), rgb(120, 100, 160), k);
    const float mx = float(ox), my = float(oy);
    fill_circle(img, mx + 166.f, my + 20.f, 9.f, rgb(176, 166, 200));
    fill_circle(img, mx + 164.5f, my + 21.f, 7.8f, rgb(192, 184, 212));
    for (auto [cx, cy, r] : {std::array{161.f, 18.f, 1.6f}, {166.f, 24.f, 2.f}, {162.f, 25.f, 1.f}, {168.f, 16.f, 1.2f}})
        fill_circle(img, mx + cx, my + cy, r, rgb(168, 158, 194));

    // Far mountains, then the arena's wall with its arches and towers, then near hills.
    for (int x = x0; x < x1; ++x) {
        const float fx = float(x);
        const int far = int(ridge(fx, 70.f, 9.f, 0.045f, 1.3f));
        for (int y = far; y < y1; ++y) at(x, y) = y == far ? rgb(62, 44, 98) : rgb(46, 34, 82);
    }
    const rgba wall = rgb(32, 26, 62), wall_top = rgb(44, 34, 78), window = rgb(112, 84, 80);
    fill_rect(img, 0, oy + 80, bg_w, bg_h - oy - 80, wall);
    fill_rect(img, 0, oy + 80, bg_w, 1, wall_top);
    for (int x = 4 - 48; x < x1; x += 12) {  // arches of the arena wall
        fill_rect(img, ox + x, oy + 85, 6, 9, rgb(24, 20, 48));
        fill_circle(img, mx + float(x) + 3.f, my + 85.f, 3.f, rgb(24, 20, 48));
    }
    for (int x = 2 - 40; x < x1; x += 4)  // battlements
        fill_rect(img, ox + x, oy + 78, 2, 2, wall);
    for (int tx : {-22, 18, 98, 182, 226}) {  // towers with a lit window
        fill_rect(img, ox + tx - 6, oy + 62, 12, 20, wall);
        fill_rect(img, ox + tx - 6, oy + 62, 12, 1, wall_top);
        for (int bx = tx - 6; bx < tx + 6; bx += 3) fill_rect(img, ox + bx, oy + 59, 2, 3, wall);
        fill_rect(img, ox + tx - 1, oy + 68, 2, 3, window);
        put(img, ox + tx - 1, oy + 67, mix(window, wall, 0.5f));
        put(img, ox + tx, oy + 67, mix(window, wall, 0.5f));
    }
    fill_polygon(img, {{mx + 92.f, my + 59.f}, {mx + 104.f, my + 59.f}, {mx + 98.f, my + 50.f}}, wall);  // the tall tower's roof
    put(img, ox + 98, oy + 49, wall_top);
    put(img, ox + 98, oy + 48, rgb(140, 60, 70));  // a pennant
    put(img, ox + 99, oy + 48, rgb(140, 60, 70));
    for (int x = x0; x < x1; ++x) {
        const int near = int(ridge(float(x), 100.f, 3.f, 0.07f, 4.1f));
        for (int y = near; y < y1; ++y) at(x, y) = y == near ? rgb(30, 24, 56) : rgb(22, 18, 42);
    }
    // The bottom rows, where the floor sits, fade to almost black.
    for (int y = 104; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            at(x, y) = dither(x, y, float(y - 104) / 6.f) ? rgb(12, 10, 24) : rgb(22, 18, 42);
    return img;
}

image floor_tile() {
    // Scorched stone with lava glowing in the seams; it tiles left to right.
    return grid({
        "mllmmmmdmllmmmmd",
        "ldddddKoldddddKo",
        "ddddKdKydddKdddy",
        "dddKoKKodKKoKKKo",
        "KdKKKKKoKKKKKKdo",
        "NNNKNNoyoNNNKNoy",
        "RoRRRoyRRRRoRRRR",
        "rRRrRRRRrRRRrRRr",
    }, {{'K', rgb(34, 28, 44)}, {'d', rgb(52, 44, 62)}, {'m', rgb(84, 72, 92)}, {'l', rgb(110, 96, 116)},
        {'N', rgb(76, 34, 40)}, {'o', pal::orange}, {'y', pal::yellow}, {'r', rgb(120, 26, 30)},
        {'R', rgb(196, 60, 34)}});
}

image floor_deep() {
    // The rock under the floor, stretched sideways under the whole screen: the lava's glow dies
    // away downwards in bands, and the last rows are the night's darkest.
    constexpr int h = 32;
    image img(1, h);
    const rgba top = rgb(96, 30, 32), mid = rgb(40, 22, 36), bottom = rgb(18, 9, 14);
    for (int y = 0; y < h; ++y) {
        const float t = float(y / 2 * 2) / float(h - 2);  // two pixels a band
        img.at(0, y) = t < 0.35f ? mix(top, mid, t / 0.35f) : mix(mid, bottom, (t - 0.35f) / 0.65f);
    }
    return img;
}

}  // namespace

void build_background(sprite_book& book) {
    book.add("background", background());
    book.add("floor_tile", floor_tile());
    book.add("floor_deep", floor_deep());
}

// clang-format on
}  // namespace content::art
