#pragma once
// The on-screen joystick: a base (this object's rect and image) and a knob (a child rect centred
// on the base) giving a horizontal axis. On desktop the keyboard and a controller drive the same
// axis, so the game reads one value whatever the player holds.
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/input/input_state.hpp"
#include "engine/ui/pointer_widget.hpp"

namespace engine {

class ui_rect;

class virtual_joystick : public pointer_widget {
public:
    enum class placement {
        fixed,  // the finger must go down on the base
        dynamic,  // the finger may go down anywhere in the zone; the base jumps there until release
    };
    placement mode = placement::fixed;
    /// Knob travel for a full axis, in the base's local units; 0: half the base's width.
    float radius = 0;
    /// Touch axis values smaller than this (in magnitude) read 0. Kept small: a slight tilt
    /// still counts as a move.
    float dead_zone = 0.05f;
    /// The same for the controller's stick, which rests a little off centre.
    float stick_dead_zone = 0.15f;
    /// Keys that hold the axis at -1 / +1.
    std::vector<key> left_keys{key::a, key::left};
    std::vector<key> right_keys{key::d, key::right};
    /// Controller buttons that hold the axis at -1 / +1 (the d-pad unless set).
    std::vector<pad_button> left_pads{pad_button::dpad_left};
    std::vector<pad_button> right_pads{pad_button::dpad_right};
    /// The first controller's left stick and the buttons above drive the axis too.
    bool read_controller = true;

    /// The knob; by default the first child with a ui_rect. Its anchors should sit at the
    /// base's centre: the joystick writes its anchored position.
    void set_knob(ui_rect& r);
    /// The area where a dynamic joystick catches fingers; by default the parent's rect. Give the
    /// zone's own images raycast_target = false, or they cover the joystick.
    void set_zone(ui_rect& r);

    /// The horizontal axis, -1..1: the source with the largest magnitude among the finger,
    /// the keys (±1 each side; both sides together cancel), the stick and the d-pad. 0 when
    /// nothing drives it. Updated by ui_system::process_input.
    float horizontal() const { return axis_; }
    /// A finger (or the mouse) is on the joystick.
    bool touched() const { return finger_ != no_finger; }

    /// Hidden: the base, the knob and everything below draw nothing and fingers pass through to
    /// what lies below (a finger on it is let go); keys and the controller still drive the axis.
    /// Also enables or disables the ui_image of this object and of the knob.
    void set_visible(bool on);
    bool visible() const { return visible_; }
    /// The ui_image of the joystick's own object is enabled (the visibility when it has none).
    bool image_shown() const;

    /// Reads keys and controller and sets the axis and the knob for this tick (ui_system calls
    /// it after routing the pointers).
    void refresh(const input_state& in);

    bool pointer_down(const ui_pointer& p) override;
    void pointer_drag(const ui_pointer& p) override;
    void pointer_up(const ui_pointer& p, bool over_self) override;
    bool hit_area(const ui_frame& own, canvas_rect& out) const override;
    bool hides_subtree() const override { return !visible_; }
    void on_disable() override;

private:
    static constexpr int no_finger = -1000;
    void follow(vec2 canvas_point);
    void let_go();
    ui_rect* knob() const;
    float travel(const ui_frame& own) const;

    int finger_ = no_finger;
    float touch_axis_ = 0;
    vec2 knob_offset_{};  // local units, while touched
    float axis_ = 0;
    bool visible_ = true;
    bool moved_home_ = false;
    vec2 home_{};  // anchored position before a dynamic press moved the base
    handle<ui_rect> knob_, zone_;
};

}  // namespace engine
