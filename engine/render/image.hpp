#pragma once
// A picture in memory: the form in which generated art reaches the renderer.
#include <cstdint>
#include <vector>

namespace engine {

/// Straight (not premultiplied) RGBA, 8 bits a channel, rows from the top.
struct rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const rgba&, const rgba&) = default;
};

/// An image of width × height pixels, row-major from the top-left corner.
struct image {
    int width = 0;
    int height = 0;
    std::vector<rgba> pixels;

    image() = default;
    image(int w, int h, rgba fill = {}) : width(w), height(h), pixels(std::size_t(w) * std::size_t(h), fill) {}

    bool empty() const { return width <= 0 || height <= 0; }
    rgba& at(int x, int y) { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
    const rgba& at(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

}  // namespace engine
