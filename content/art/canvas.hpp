#pragma once
// Drawing helpers shared by the sprite builders: the palette, text grids and a few primitives.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/render/image.hpp"
#include "engine/render/palette.hpp"

namespace content::art::draw {

using engine::image;
using engine::rgba;

using palette::rgb;
// The sprites' palette lives with the game's other colours.
namespace pal = palette::art;

/// The colour a grid character stands for by default ('.' and ' ' are transparent):
///   k K d m l w W  ink, shadow, slate, grey, silver, white, bright
///   s S            skin, skin shade
///   r R p          red dark, red, red light        O o t   orange dark, orange, orange light
///   Y y e          yellow dark, yellow, pale yellow G g v   green dark, green, green light
///   B b c          blue dark, blue, blue light      P u q   purple dark, purple, purple light
///   N n h          brown dark, brown, brown light
rgba palette_colour(char c);

/// Characters a single grid gives its own meaning, ahead of the shared palette.
using legend = std::vector<std::pair<char, rgba>>;

/// An image from rows of text, one character a pixel. Rows may differ in length; the image is as
/// wide as the longest row. Unknown characters throw std::invalid_argument.
image grid(std::initializer_list<std::string_view> rows, const legend& local = {});
image grid(const std::vector<std::string>& rows, const legend& local = {});

rgba mix(rgba a, rgba b, float t);  // t = 0 gives a, 1 gives b; alpha mixes too
rgba with_alpha(rgba c, int alpha);
rgba over(rgba dst, rgba src);  // src composited over dst, straight alpha

void put(image& img, int x, int y, rgba c);  // ignores pixels outside the image
void blend(image& img, int x, int y, rgba c);  // like put, but composites c over what is there
void fill_rect(image& img, int x, int y, int w, int h, rgba c);
void fill_circle(image& img, float cx, float cy, float r, rgba c);
void fill_ellipse(image& img, float cx, float cy, float rx, float ry, rgba c);
void ring(image& img, float cx, float cy, float r_outer, float r_inner, rgba c);
void line(image& img, int x0, int y0, int x1, int y1, rgba c);
void thick_line(image& img, float x0, float y0, float x1, float y1, float width, rgba c);
void blit(image& dst, const image& src, int x, int y);  // composites src over dst at (x, y)
/// Fills a polygon (even-odd rule), testing pixel centres. Points are (x, y) pairs.
void fill_polygon(image& img, const std::vector<std::pair<float, float>>& points, rgba c);
/// Fills a rectangle with rounded corners of the given radius.
void fill_round_rect(image& img, int x, int y, int w, int h, int radius, rgba c);
/// True on the pixels an ordered 4 × 4 dither shows for a level in [0, 1].
bool dither(int x, int y, float level);

/// Paints every transparent pixel that touches an opaque one (4-neighbours; 8 with diagonals).
void outline(image& img, rgba c, bool diagonals = false);
/// Replaces colour `from` by `to` everywhere (exact match).
void recolour(image& img, rgba from, rgba to);
/// Multiplies the alpha of every pixel by `factor`.
void fade(image& img, float factor);

image flip_x(const image& img);
image crop(const image& img, int x, int y, int w, int h);
image scale_nearest(const image& img, int factor);

bool fully_transparent(const image& img);

/// A small deterministic random source, so every build of the art is the same.
struct dice {
    std::uint32_t state;
    explicit dice(std::uint32_t seed) : state(seed * 2654435761u + 1u) {}
    std::uint32_t next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    float unit() { return float(next() % 100000u) / 100000.f; }  // [0, 1)
    int range(int lo, int hi) { return lo + int(next() % std::uint32_t(hi - lo + 1)); }  // [lo, hi]
};

}  // namespace content::art::draw
