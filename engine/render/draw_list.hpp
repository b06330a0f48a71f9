#pragma once
// What the UI asks the renderer to draw on top of the world, in target pixels. Widgets fill it
// each frame; the renderer draws the items in order, without sorting.
#include <string>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

struct sprite_asset;

/// One sprite, text or solid rectangle in target pixels (top-left origin, y down).
struct draw_item {
    enum class kind { sprite, text, rect } what = kind::rect;
    const sprite_asset* sprite = nullptr;  // kind::sprite
    std::string text;  // kind::text, UTF-8
    float font_px = 24;  // kind::text: glyph height in target pixels
    float text_stretch = 1;  // kind::text: width over height relative to the font (a widened text)
    int align = 0;  // kind::text: -1 left edge at x, 0 centred on x, 1 right edge at x
    float x = 0, y = 0;  // centre (text: anchor point, vertically centred) in target pixels, top-left origin
    float w = 0, h = 0;  // size in target pixels (sprite, rect)
    int src_x = 0, src_y = 0, src_w = 0, src_h = 0;  // kind::sprite: the part drawn, sprite pixels (src_w 0: all)
    float angle_deg = 0;  // clockwise on screen
    bool flip_x = false, flip_y = false;
    color tint{1, 1, 1, 1};  // multiplies the colour, alpha included
    bool clip = false;  // restrict drawing to the clip rectangle below
    float clip_x = 0, clip_y = 0, clip_w = 0, clip_h = 0;
};

/// The UI's items for one frame, drawn first to last.
struct draw_list {
    std::vector<draw_item> items;
    void clear() { items.clear(); }
};

}  // namespace engine
