/*
 * Turns rows of characters into pixel images, then paints shapes, outlines and composites on them
 * in place. Text grids go through grid_from, which asks the caller's legend first and
 * palette_colour second. Shape fills and lines end in put, which clips to the image and
 * overwrites; blit goes through blend and over, so alpha mixes there. Shapes with float
 * coordinates test pixel centres at +0.5, which makes a whole number a pixel's edge, not its
 * middle. No state is kept between calls.
 */
#include "content/art/canvas.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace content::art::draw {

rgba palette_colour(char c) {
    switch (c) {
        case '.':
        case ' ': return pal::clear;
        case 'k': return pal::ink;
        case 'K': return pal::shadow;
        case 'd': return pal::slate;
        case 'm': return pal::grey;
        case 'l': return pal::silver;
        case 'w': return pal::white;
        case 'W': return pal::bright;
        case 's': return pal::skin;
        case 'S': return pal::skin_dark;
        case 'r': return pal::red_dark;
        case 'R': return pal::red;
        case 'p': return pal::red_light;
        case 'O': return pal::orange_dark;
        case 'o': return pal::orange;
        case 't': return pal::orange_light;
        case 'Y': return pal::yellow_dark;
        case 'y': return pal::yellow;
        case 'e': return pal::yellow_light;
        case 'G': return pal::green_dark;
        case 'g': return pal::green;
        case 'v': return pal::green_light;
        case 'B': return pal::blue_dark;
        case 'b': return pal::blue;
        case 'c': return pal::blue_light;
        case 'P': return pal::purple_dark;
        case 'u': return pal::purple;
        case 'q': return pal::purple_light;
        case 'N': return pal::brown_dark;
        case 'n': return pal::brown;
        case 'h': return pal::brown_light;
        default: break;
    }
    throw std::invalid_argument(std::string("art grid: no colour for '") + c + "'");
}

namespace {

// Two passes: the first finds the longest row and the row count, the second writes pixels. Rows of
// 3 and 5 characters give a 5 × 2 image, and the last two pixels of the short row keep the value
// the new image started with.
template <class Rows>
image grid_from(const Rows& rows, const legend& local) {
    std::size_t w = 0, h = 0;
    for (const auto& row : rows) {
        w = std::max<std::size_t>(w, std::string_view(row).size());
        ++h;
    }
    image img(static_cast<int>(w), static_cast<int>(h));
    int y = 0;
    for (const auto& row : rows) {
        const std::string_view r(row);
        for (std::size_t x = 0; x < r.size(); ++x) {
            const char c = r[x];
            // The first match wins, so a legend may redefine a palette letter, even '.', and a
            // repeated key in it has no effect.
            auto it = std::find_if(local.begin(), local.end(), [c](const auto& p) { return p.first == c; });
            img.at(int(x), y) = it != local.end() ? it->second : palette_colour(c);
        }
        ++y;
    }
    return img;
}

// Rounds to nearest and saturates: 254.6 becomes 255 and -3 becomes 0. Clamping comes before the
// cast because a plain cast would wrap. The long bounds match the type lround returns, which
// std::clamp needs.
std::uint8_t to_byte(float v) { return std::uint8_t(std::clamp(std::lround(v), 0L, 255L)); }

}  // namespace

image grid(std::initializer_list<std::string_view> rows, const legend& local) { return grid_from(rows, local); }
image grid(const std::vector<std::string>& rows, const legend& local) { return grid_from(rows, local); }

// The float arithmetic lets a channel fall as well as rise: 100 to 200 at t = 0.3 gives 130. A t
// outside [0, 1] is not clamped; it extrapolates, and to_byte then saturates the channel.
rgba mix(rgba a, rgba b, float t) {
    auto m = [t](std::uint8_t x, std::uint8_t y) { return to_byte(float(x) + (float(y) - float(x)) * t); };
    return rgba{m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

rgba with_alpha(rgba c, int alpha) {
    c.a = std::uint8_t(std::clamp(alpha, 0, 255));
    return c;
}

rgba over(rgba dst, rgba src) {
    // These two lines settle the cases that need no arithmetic and keep oa above zero for the
    // division below. When both colours are transparent, dst is returned.
    if (src.a == 255 || dst.a == 0) return src.a == 0 ? dst : src;
    if (src.a == 0) return dst;
    const float sa = float(src.a) / 255.f, da = float(dst.a) / 255.f;
    // Coverage of the two layers together: alpha 128 over alpha 128 gives about 0.752, stored as
    // 192. Dividing by it in ch turns the weighted sum back into a straight, not premultiplied,
    // colour.
    const float oa = sa + da * (1.f - sa);
    auto ch = [&](std::uint8_t s, std::uint8_t d) {
        return to_byte((float(s) * sa + float(d) * da * (1.f - sa)) / oa);
    };
    return rgba{ch(src.r, dst.r), ch(src.g, dst.g), ch(src.b, dst.b), to_byte(oa * 255.f)};
}

// Replaces the pixel, alpha included, so pal::clear erases. The bounds test is what lets the shape
// functions loop past the edges of the image.
void put(image& img, int x, int y, rgba c) {
    if (x >= 0 && y >= 0 && x < img.width && y < img.height) img.at(x, y) = c;
}

void blend(image& img, int x, int y, rgba c) {
    if (x >= 0 && y >= 0 && x < img.width && y < img.height) img.at(x, y) = over(img.at(x, y), c);
}

void fill_rect(image& img, int x, int y, int w, int h, rgba c) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) put(img, i, j, c);
}

// With centre 8 and radius 8 the shape spans pixels 0 to 15, since 0.5 and 15.5 are both 7.5 away.
// The early return avoids dividing by a zero radius.
void fill_ellipse(image& img, float cx, float cy, float rx, float ry, rgba c) {
    if (rx <= 0.f || ry <= 0.f) return;
    for (int y = int(std::floor(cy - ry)); y <= int(std::ceil(cy + ry)); ++y)
        for (int x = int(std::floor(cx - rx)); x <= int(std::ceil(cx + rx)); ++x) {
            const float dx = (float(x) + 0.5f - cx) / rx, dy = (float(y) + 0.5f - cy) / ry;
            if (dx * dx + dy * dy <= 1.f) put(img, x, y, c);
        }
}

void fill_circle(image& img, float cx, float cy, float r, rgba c) { fill_ellipse(img, cx, cy, r, r, c); }

void ring(image& img, float cx, float cy, float r_outer, float r_inner, rgba c) {
    for (int y = int(std::floor(cy - r_outer)); y <= int(std::ceil(cy + r_outer)); ++y)
        for (int x = int(std::floor(cx - r_outer)); x <= int(std::ceil(cx + r_outer)); ++x) {
            const float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
            const float d2 = dx * dx + dy * dy;
            // The outer edge is included and the inner one is not, so two concentric rings that
            // share a radius do not paint the same pixel twice.
            if (d2 <= r_outer * r_outer && d2 > r_inner * r_inner) put(img, x, y, c);
        }
}

// Bresenham's line with one error term for all directions; dy is kept negative for that. Both ends
// are drawn, and equal ends give one pixel. From (0,0) to (4,2) it paints (0,0), (1,1), (2,1),
// (3,2), (4,2).
void line(image& img, int x0, int y0, int x1, int y1, rgba c) {
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        put(img, x0, y0, c);
        if (x0 == x1 && y0 == y1) break;
        // Both tests below must use this same value, taken before err changes; a step that passes
        // both moves diagonally.
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

// Paints the pixels whose centre lies within half the width of the segment. Clamping t to [0, 1]
// measures from the nearer end beyond the segment, which rounds the ends; a segment of zero length
// becomes a dot.
void thick_line(image& img, float x0, float y0, float x1, float y1, float width, rgba c) {
    const float vx = x1 - x0, vy = y1 - y0, len2 = vx * vx + vy * vy;
    const float r = width * 0.5f;
    const int lo_x = int(std::floor(std::min(x0, x1) - r)), hi_x = int(std::ceil(std::max(x0, x1) + r));
    const int lo_y = int(std::floor(std::min(y0, y1) - r)), hi_y = int(std::ceil(std::max(y0, y1) + r));
    for (int y = lo_y; y <= hi_y; ++y)
        for (int x = lo_x; x <= hi_x; ++x) {
            const float px = float(x) + 0.5f - x0, py = float(y) + 0.5f - y0;
            const float t = len2 > 0.f ? std::clamp((px * vx + py * vy) / len2, 0.f, 1.f) : 0.f;
            const float ex = px - vx * t, ey = py - vy * t;
            if (ex * ex + ey * ey <= r * r) put(img, x, y, c);
        }
}

void blit(image& dst, const image& src, int x, int y) {
    for (int j = 0; j < src.height; ++j)
        for (int i = 0; i < src.width; ++i) {
            const rgba s = src.at(i, j);
            if (s.a != 0) blend(dst, x + i, y + j, s);
        }
}

void fill_polygon(image& img, const std::vector<std::pair<float, float>>& points, rgba c) {
    if (points.size() < 3) return;
    float lo = points[0].second, hi = lo;
    for (const auto& p : points) {
        lo = std::min(lo, p.second);
        hi = std::max(hi, p.second);
    }
    std::vector<float> xs;
    // Rows are clamped to the image here, while columns are left to put.
    for (int y = std::max(0, int(std::floor(lo))); y <= std::min(img.height - 1, int(std::ceil(hi))); ++y) {
        const float sy = float(y) + 0.5f;
        xs.clear();
        for (std::size_t i = 0; i < points.size(); ++i) {
            const auto [x0, y0] = points[i];
            const auto [x1, y1] = points[(i + 1) % points.size()];
            // Counting one end of the edge but not the other makes a shared vertex count once and
            // keeps the crossings even. Horizontal edges fail the test, so y1 - y0 is not zero in
            // the division.
            if ((y0 <= sy) != (y1 <= sy)) xs.push_back(x0 + (sy - y0) / (y1 - y0) * (x1 - x0));
        }
        std::sort(xs.begin(), xs.end());
        // Crossings pair up into inside spans. A span from 2.0 to 5.0 paints pixels 2, 3 and 4; a
        // centre exactly on the right edge is left out, so spans that touch do not overlap.
        for (std::size_t i = 0; i + 1 < xs.size(); i += 2)
            for (int x = int(std::ceil(xs[i] - 0.5f)); float(x) + 0.5f < xs[i + 1]; ++x) put(img, x, y, c);
    }
}

void fill_round_rect(image& img, int x, int y, int w, int h, int radius, rgba c) {
    const float r = float(radius);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            // Distance from the pixel's centre to the rectangle shrunk by the radius.
            const float px = float(i) + 0.5f, py = float(j) + 0.5f;
            // std::clamp needs its low bound no higher than its high one, so twice the radius must
            // fit in both w and h. For 8 × 8 with radius 3, pixel (0,0) gives 2.5² + 2.5² = 12.5 >
            // 9 and is cut, while (1,0) gives 8.5 and stays.
            const float dx = px - std::clamp(px, r, float(w) - r), dy = py - std::clamp(py, r, float(h) - r);
            if (dx * dx + dy * dy <= r * r) put(img, x + i, y + j, c);
        }
}

bool dither(int x, int y, float level) {
    static constexpr int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    // The half step puts the thresholds between 0.5 and 15.5, so level 0 shows no pixel, 0.5 shows
    // 8 of 16 and 1 shows them all. Masking with 3 repeats the table, also for negative
    // coordinates.
    return level * 16.f > float(bayer[y & 3][x & 3]) + 0.5f;
}

void outline(image& img, rgba c, bool diagonals) {
    // Neighbours are read from this copy; reading img would treat freshly painted pixels as solid
    // and spread the outline. The image does not grow, so a shape touching its border gets no
    // outline on that side.
    const image src = img;
    auto solid = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < src.width && y < src.height && src.at(x, y).a > 0;
    };
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            if (src.at(x, y).a > 0) continue;
            bool edge = solid(x - 1, y) || solid(x + 1, y) || solid(x, y - 1) || solid(x, y + 1);
            if (diagonals)
                edge = edge || solid(x - 1, y - 1) || solid(x + 1, y - 1) || solid(x - 1, y + 1) || solid(x + 1, y + 1);
            if (edge) img.at(x, y) = c;
        }
}

void recolour(image& img, rgba from, rgba to) {
    for (rgba& p : img.pixels)
        if (p == from) p = to;
}

// Colour channels stay as they are, and a factor above 1 saturates at 255.
void fade(image& img, float factor) {
    for (rgba& p : img.pixels) p.a = to_byte(float(p.a) * factor);
}

image flip_x(const image& img) {
    image out(img.width, img.height);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) out.at(img.width - 1 - x, y) = img.at(x, y);
    return out;
}

// The region may reach outside the source; those pixels keep the new image's initial value.
image crop(const image& img, int x, int y, int w, int h) {
    image out(w, h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            if (x + i >= 0 && y + j >= 0 && x + i < img.width && y + j < img.height)
                out.at(i, j) = img.at(x + i, y + j);
    return out;
}

image scale_nearest(const image& img, int factor) {
    factor = std::max(factor, 1);
    image out(img.width * factor, img.height * factor);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) out.at(x, y) = img.at(x / factor, y / factor);
    return out;
}

// An image with no pixels also counts as transparent.
bool fully_transparent(const image& img) {
    return std::all_of(img.pixels.begin(), img.pixels.end(), [](const rgba& p) { return p.a == 0; });
}

}  // namespace content::art::draw
