#pragma once
// A line (or lines) of text placed in its object's UI rectangle.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine {

/// Text drawn in the object's rect: vertically centred; left edge, centre or right edge by
/// `align`. UTF-8; the renderer picks fonts that cover the characters.
class ui_text : public component {
public:
    static constexpr bool shapes_ui = true;  // see scene::ui_epoch
    ui_text() = default;
    explicit ui_text(std::string t, float px = 24, color c = {}) : text(std::move(t)), font_px(px), colour(c) {}

    std::string text;  ///< empty: draws nothing
    /// Glyph height in canvas units (scaled with the canvas like everything else).
    float font_px = 24;
    color colour{};  ///< multiplied by the panel opacity above
    /// -1 left, 0 centred, 1 right.
    int align = 0;
    /// Off by default: a label lets pointers through to the button under it.
    bool raycast_target = false;

    void set_text(std::string t) { text = std::move(t); }
};

}  // namespace engine
