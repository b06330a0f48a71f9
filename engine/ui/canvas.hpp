#pragma once
// The UI root. Every canvas is a reference area of 1280 × 720 canvas units, scaled uniformly
// into the target and centred with bars on the spare sides (the same letterbox as the world view).
//
// Canvas units run x to the right and y UP from the bottom-left corner of the reference area;
// anchored positions and sizes of ui_rect are in these units. Target pixels (the draw list,
// pointers) run from the top-left corner, y down.
#include <cstdint>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine {

class scene;

/// An axis-aligned rectangle in canvas units (y up). Edges count as inside.
struct canvas_rect {
    vec2 min{}, max{};

    /// Sizes and centre, canvas units.
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    vec2 centre() const { return {(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f}; }
    /// Zero or negative width or height: draws nothing and catches no pointer.
    bool empty() const { return width() <= 0 || height() <= 0; }
    bool contains(vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    /// The overlap (empty when they do not overlap).
    canvas_rect intersect(const canvas_rect& o) const;
};

/// Where the reference area lands in a target of some size.
struct canvas_viewport {
    float x = 0, y = 0;  // top-left corner of the letterboxed area, target pixels
    float scale = 1;  // target pixels per canvas unit; 0 for an empty target

    /// scale = min(w / 1280, h / 720), centred. A target of zero size gives scale 0.
    static canvas_viewport fit(int target_w, int target_h);
    /// Canvas point (y up) → target pixel (y down).
    vec2 to_pixels(vec2 canvas_point) const;
    /// Target pixel → canvas point; the inverse of to_pixels (the origin when scale is 0).
    vec2 to_canvas(vec2 pixel) const;
};

/// Marks an object as the root of a UI tree. Its rect is the whole reference area, whatever
/// ui_rect the object carries. A canvas below another canvas is drawn as a root of its own.
class canvas : public component {
public:
    static constexpr bool shapes_ui = true;  // see scene::ui_epoch
    /// The reference size, canvas units.
    static constexpr float reference_w = 1280;
    static constexpr float reference_h = 720;

    canvas();
    ~canvas() override;

    /// Canvases with a higher sort order are drawn over (and take pointers before) lower ones;
    /// equal orders go by creation, later on top.
    int sort_order = 0;
    /// Over everything under it while it is active (a card that stands in for a video): the
    /// widgets of the canvases drawn under it take no keyboard or controller focus.
    bool modal = false;

    /// The target this canvas is shown in, pixels. ui_system sets it every tick and frame.
    void set_target_size(int w, int h);
    int target_w() const { return target_w_; }
    int target_h() const { return target_h_; }
    /// Where the reference area sits in the target.
    const canvas_viewport& viewport() const { return viewport_; }
    /// Target pixels per canvas unit.
    float scale() const { return viewport_.scale; }
    /// Target pixel (y down) ↔ canvas units (y up).
    vec2 to_canvas(vec2 pixel) const { return viewport_.to_canvas(pixel); }
    vec2 to_pixels(vec2 canvas_point) const { return viewport_.to_pixels(canvas_point); }

    /// The reference area, (0, 0) to (1280, 720).
    static canvas_rect area() { return {{0, 0}, {reference_w, reference_h}}; }

    /// Laid out over the whole target (the bars beside or above the reference area included,
    /// less the screen's safe insets) rather than over the reference area: its children anchored
    /// to an edge follow the screen's edge. Units and scale stay those of the reference area.
    bool fill_screen = false;
    /// The rectangle this canvas lays its children out in, canvas units: `area()`, or with
    /// `fill_screen` the target's whole safe part.
    canvas_rect layout_area() const;
    /// Target pixels at each edge that the screen's notches and rounded corners may hide (a
    /// phone's safe area); every canvas that fills the screen keeps clear of them.
    struct insets {
        float left = 0, top = 0, right = 0, bottom = 0;
    };
    static void set_safe_insets(insets pixels);
    static insets safe_insets();

    /// Active, enabled canvases of `s` in draw order (bottom first). Clears `out` first.
    static void collect(const scene& s, std::vector<canvas*>& out);

    void awake() override;

private:
    int target_w_ = 1280, target_h_ = 720;
    canvas_viewport viewport_{};
    std::uint64_t serial_;
    bool registered_ = false;
};

}  // namespace engine
