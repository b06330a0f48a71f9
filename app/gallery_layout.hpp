#pragma once
// Building blocks of the gallery pages: art shown at whole-pixel scales in labelled cells,
// headings and texts. Every position is in canvas units (1280 × 720, y up from the bottom-left),
// which the gallery camera maps one to one onto the world (16 canvas units to a world unit).
#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/palette.hpp"

namespace engine {
class ui_text;
}

namespace app::gallery {

/// The gallery camera's half-height: 720 canvas units over 16 units of art each.
constexpr float camera_half_height = 22.5f;
constexpr float camera_aspect = 1280.f / 720.f;

/// A canvas point as a world position of the gallery camera; `z` larger is farther.
engine::vec3 to_world(engine::vec2 canvas_point, float z = 0);

/// One thing to show in a cell: a sprite, or an animation (playing, replayed after a pause
/// when it does not loop).
struct item {
    item(std::string n, std::string l = {}, bool anim = false)
        : name(std::move(n)), label(std::move(l)), animated(anim) {}
    item(const char* n) : item(std::string(n)) {}

    std::string name;
    std::string label;  ///< empty: the name
    bool animated = false;
};
/// Sprites by name, each labelled with its name less `strip` at the front.
std::vector<item> sprites(const std::vector<std::string>& names, const std::string& strip = {});
/// The same for animations.
std::vector<item> animations(const std::vector<std::string>& names, const std::string& strip = {});
/// `base`_0 ... `base`_`n-1`.
std::vector<std::string> numbered(const std::string& base, int n);
/// a followed by b.
std::vector<item> operator+(std::vector<item> a, const std::vector<item>& b);

/// Where a row of cells goes.
struct row_style {
    float x = 20;  ///< left edge of the first cell
    float top = 600;  ///< top edge of the cells
    float cell_w = 100;  ///< cell width including the gap after it
    int scale = 4;  ///< screen pixels per art pixel
    float label_px = 13;  ///< label height (13 or more: smaller sizes lose their underscores); 0: none
    float cell_h = 0;  ///< cell height; 0: the tallest art plus a margin
};

/// Builds the objects of one page under its root.
class page {
public:
    explicit page(engine::scene_object& root) : root_(root) {}
    engine::scene_object& root() const { return root_; }

    /// A line of text; `align` -1 puts its left edge at x, 0 centres it, 1 puts its right edge.
    engine::ui_text& text(const std::string& s, engine::vec2 at, float px, engine::color c, int align = -1);
    /// How wide `s` is drawn at `px`, canvas units.
    static float text_width(const std::string& s, float px);
    /// A section heading with its top-left corner at (x, top).
    void heading(const std::string& s, float x, float top);

    /// A sprite (or an animation's first frame) `scale` times its art size, centred on `centre`
    /// and snapped to whole pixels. Unknown names draw nothing and are logged.
    engine::scene_object& art(const item& what, engine::vec2 centre, int scale, float z = 0);
    /// A flat rectangle behind the art.
    engine::scene_object& panel(engine::vec2 min, engine::vec2 max, engine::color c, float z = 10);

    /// Items left to right in cells of one height, each with its label under it. Returns the
    /// bottom edge of the row, labels included.
    float row(const std::vector<item>& items, const row_style& style);

private:
    engine::scene_object& root_;
};

/// Width and height of a sprite's art in pixels (0 × 0 when unknown).
engine::vec2 art_size(const std::string& sprite);

/// Runs a function every tick (live read-outs of the widgets).
class each_tick : public engine::component {
public:
    explicit each_tick(std::function<void()> fn) : fn_(std::move(fn)) {}
    void update() override { fn_(); }

private:
    std::function<void()> fn_;
};

}  // namespace app::gallery
