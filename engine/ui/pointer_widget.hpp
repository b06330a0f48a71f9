#pragma once
// The base of widgets that take pointers: ui_system routes each press to the topmost one under it
// and keeps sending that pointer there until it comes up.
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/ui/ui_rect.hpp"

namespace engine {

/// A mouse or finger as a widget sees it.
struct ui_pointer {
    int id = 0;  // the mouse is -1; touches count from 0
    vec2 position{};  // canvas units (y up)
};

class pointer_widget : public component {
public:
    static constexpr bool shapes_ui = true;  // see scene::ui_epoch
    /// The pointer went down over this widget and nothing above it took it. True: the widget
    /// captures the pointer (drags and the release come here, wherever the pointer goes). A
    /// widget that returns false still swallows the press.
    virtual bool pointer_down(const ui_pointer& p) = 0;
    /// A captured pointer is still down (every tick, moved or not).
    virtual void pointer_drag(const ui_pointer& /*p*/) {}
    /// A captured pointer came up; `over_self` when this widget is the topmost one under it.
    virtual void pointer_up(const ui_pointer& /*p*/, bool /*over_self*/) {}
    /// Where the widget catches presses, canvas units, given its own frame; false: it catches
    /// none right now (its graphics still block what lies below).
    virtual bool hit_area(const ui_frame& own, canvas_rect& out) const {
        out = own.world();
        return true;
    }
    /// This object and everything below it draw nothing and catch no pointer (a hidden joystick).
    virtual bool hides_subtree() const { return false; }
};

}  // namespace engine
