#pragma once
// Anchored rectangles: the layout of UI objects relative to their parent's rectangle.
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/ui/canvas.hpp"

namespace engine {

class scene_object;

/// How an object's local UI space maps to canvas units: canvas = origin + scale ⊙ local. The
/// local origin is the object's pivot; `local` is its rectangle in local units.
struct ui_frame {
    vec2 origin{};  ///< canvas position of the pivot
    vec2 scale{1, 1};  ///< canvas units per local unit (the product of the scales above)
    canvas_rect local = canvas::area();  ///< the rectangle, local units around the pivot

    /// The rectangle in canvas units (normalised, so a negative scale still gives min < max).
    canvas_rect world() const;
    vec2 to_canvas(vec2 local_point) const {
        return {origin.x + scale.x * local_point.x, origin.y + scale.y * local_point.y};
    }
    /// Canvas point → local units (0 on an axis whose scale is 0).
    vec2 to_local(vec2 canvas_point) const;
};

/// An anchored rectangle, laid out inside the rectangle of the nearest ancestor that has one
/// (or the canvas). All values are in the parent's local units, which are canvas units unless
/// an ancestor is scaled.
///
/// The anchors are fractions (0..1) of the parent rectangle; with both anchors equal the size is
/// `size_delta`, otherwise the anchored span plus `size_delta`. The pivot (0..1 of this
/// rectangle) sits at the anchor reference point plus `anchored_position`. The object's local
/// scale (x, y) scales the rectangle and everything below it about the pivot: a pop-up panel
/// grows from scale 0. The object's own position and rotation are not used.
class ui_rect : public component {
public:
    static constexpr bool shapes_ui = true;  // see scene::ui_epoch
    vec2 anchor_min{0.5f, 0.5f};  ///< lower-left anchor, fraction of the parent rect
    vec2 anchor_max{0.5f, 0.5f};  ///< upper-right anchor, fraction of the parent rect
    vec2 pivot{0.5f, 0.5f};  ///< fraction of this rect that sits at the anchored position
    vec2 anchored_position{};  ///< pivot offset from the anchor reference point, parent units (y up)
    vec2 size_delta{100, 100};  ///< size beyond the anchored span, parent units

    /// Moves the pivot relative to the anchors (the game's "anchored position"); z is ignored.
    void set_anchored_position(vec2 p) { anchored_position = p; }
    void set_anchored_position(vec3 p) { anchored_position = p.xy(); }

    /// Anchors and pivot at one point of the parent (e.g. {1, 1}: the top-right corner), the
    /// pivot `offset` away from it, `size` big.
    ui_rect& place(vec2 anchor, vec2 offset, vec2 size);
    /// Fills the parent, `inset` units in from every edge.
    ui_rect& stretch(float inset = 0);

    /// The rectangle in canvas units, parents' layout and scales included.
    canvas_rect rect() const;
    ui_frame frame() const;

    /// The frame of a rectangle with these settings inside `parent`, scaled by `scale`.
    static ui_frame layout(const ui_frame& parent, const ui_rect& r, vec2 scale);
};

/// The frame of any object in a UI tree: the canvas's area for a canvas object, the parent's
/// frame for an object without a ui_rect, the canvas frame outside every canvas.
ui_frame ui_frame_of(const scene_object& obj);

}  // namespace engine
