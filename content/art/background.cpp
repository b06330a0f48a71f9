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

constexpr int bg_w = 208, bg_h = 116;

// Sky bands from the zenith down to the glow over the horizon, dithered into each other.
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
    for (int y = 0; y < bg_h; ++y)
        for (int x = 0; x < bg_w; ++x) img.at(x, y) = sky_at(x, y);

    // Stars, fewer towards the horizon.
    dice d(11);
    for (int i = 0; i < 70; ++i) {
        const int x = d.range(0, bg_w - 1), y = int(std::pow(d.unit(), 1.6f) * 62.f);
        const int kind = d.range(0, 9);
        const rgba c = kind < 6 ? rgb(70, 64, 112) : kind < 9 ? rgb(110, 104, 150) : rgb(168, 164, 200);
        put(img, x, y, c);
        if (kind == 9) {
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) put(img, x + dx, y + dy, rgb(84, 78, 126));
        }
    }

    // The moon with a faint halo.
    for (auto [r, k] : {std::pair{17.f, 0.12f}, {13.f, 0.12f}})
        for (int y = 0; y < 40; ++y)
            for (int x = 140; x < 192; ++x)
                if (std::hypot(float(x) + 0.5f - 166.f, float(y) + 0.5f - 20.f) < r)
                    img.at(x, y) = mix(img.at(x, y), rgb(120, 100, 160), k);
    fill_circle(img, 166.f, 20.f, 9.f, rgb(176, 166, 200));
    fill_circle(img, 164.5f, 21.f, 7.8f, rgb(192, 184, 212));
    for (auto [cx, cy, r] : {std::array{161.f, 18.f, 1.6f}, {166.f, 24.f, 2.f}, {162.f, 25.f, 1.f}, {168.f, 16.f, 1.2f}})
        fill_circle(img, cx, cy, r, rgb(168, 158, 194));

    // Far mountains, then the arena's wall with its arches and towers, then near hills.
    for (int x = 0; x < bg_w; ++x) {
        const float fx = float(x);
        const int far = int(ridge(fx, 70.f, 9.f, 0.045f, 1.3f));
        for (int y = far; y < bg_h; ++y) img.at(x, y) = y == far ? rgb(62, 44, 98) : rgb(46, 34, 82);
    }
    const rgba wall = rgb(32, 26, 62), wall_top = rgb(44, 34, 78), window = rgb(112, 84, 80);
    fill_rect(img, 0, 80, bg_w, bg_h - 80, wall);
    fill_rect(img, 0, 80, bg_w, 1, wall_top);
    for (int x = 4; x < bg_w; x += 12) {  // arches of the arena wall
        fill_rect(img, x, 85, 6, 9, rgb(24, 20, 48));
        fill_circle(img, float(x) + 3.f, 85.f, 3.f, rgb(24, 20, 48));
    }
    for (int x = 2; x < bg_w; x += 4)  // battlements
        fill_rect(img, x, 78, 2, 2, wall);
    for (int tx : {18, 98, 182}) {  // towers with a lit window
        fill_rect(img, tx - 6, 62, 12, 20, wall);
        fill_rect(img, tx - 6, 62, 12, 1, wall_top);
        for (int bx = tx - 6; bx < tx + 6; bx += 3) fill_rect(img, bx, 59, 2, 3, wall);
        fill_rect(img, tx - 1, 68, 2, 3, window);
        put(img, tx - 1, 67, mix(window, wall, 0.5f));
        put(img, tx, 67, mix(window, wall, 0.5f));
    }
    fill_polygon(img, {{92.f, 59.f}, {104.f, 59.f}, {98.f, 50.f}}, wall);  // the tall tower's roof
    put(img, 98, 49, wall_top);
    put(img, 98, 48, rgb(140, 60, 70));  // a pennant
    put(img, 99, 48, rgb(140, 60, 70));
    for (int x = 0; x < bg_w; ++x) {
        const int near = int(ridge(float(x), 100.f, 3.f, 0.07f, 4.1f));
        for (int y = near; y < bg_h; ++y) img.at(x, y) = y == near ? rgb(30, 24, 56) : rgb(22, 18, 42);
    }
    // The bottom rows, where the floor sits, fade to almost black.
    for (int y = 104; y < bg_h; ++y)
        for (int x = 0; x < bg_w; ++x) img.at(x, y) = dither(x, y, float(y - 104) / 6.f) ? rgb(12, 10, 24) : rgb(22, 18, 42);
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

}  // namespace

void build_background(sprite_book& book) {
    book.add("background", background());
    book.add("floor_tile", floor_tile());
}

// clang-format on
}  // namespace content::art
