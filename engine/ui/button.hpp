#pragma once
// On-screen buttons: press, release and click events for fingers, the mouse, and bound keys and
// controller buttons.
#include <string>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/input/input_state.hpp"
#include "engine/ui/pointer_widget.hpp"
#include "engine/ui/ui_event.hpp"

namespace engine {

class ui_image;

/// A button held by one pointer or bound key at a time (other fingers can hold other buttons).
/// - press: a pointer went down on it (it was the topmost widget there), or a bound key went down;
/// - release: that pointer came up, wherever it is, or that key came up;
/// - click: after the release, when the pointer came up over this same button (topmost there),
///   or on the key's release; only while interactable.
/// A button that is not interactable still swallows presses but fires nothing. Deactivating or
/// disabling a held button lets go silently: no release, no click.
class button : public pointer_widget {
public:
    ui_event<> on_press;  ///< went down on the button
    ui_event<> on_release;  ///< the pointer or key that pressed it came up
    ui_event<> on_click;  ///< after on_release, when it came up over this button

    /// Off: presses are swallowed, nothing fires, the image shows disabled_tint.
    bool interactable() const { return interactable_; }
    void set_interactable(bool on);

    /// The pressed look: this sprite while held; without one, the image is tinted pressed_tint.
    std::string pressed_sprite;
    color pressed_tint{0.78f, 0.78f, 0.78f, 1};
    /// The look while not interactable.
    color disabled_tint{0.78f, 0.78f, 0.78f, 0.5f};
    /// The image that shows the look; by default the ui_image on the button's own object.
    void set_target_image(ui_image& img);
    /// Canvas units: presses are caught over at least this width and height, centred on the
    /// button (a thumb's reach around a small one), scaled with it as it grows in.
    vec2 min_hit{};
    bool hit_area(const ui_frame& own, canvas_rect& out) const override;

    /// Keys and controller buttons that work the button as a finger would: press on down,
    /// release and click on up. Only while the button could be pressed by a finger (active,
    /// interactable, in a visible, interactable panel); covering panels do not matter.
    void bind_key(key k) { keys_.push_back(k); }
    void bind_pad(pad_button b) { pads_.push_back(b); }
    void clear_bindings();
    const std::vector<key>& bound_keys() const { return keys_; }
    const std::vector<pad_button>& bound_pads() const { return pads_; }

    /// Held by a pointer or a key now.
    bool held() const { return holder_.what != holder::kind::none; }
    /// The id of the pointer holding it, or -2 when no pointer does.
    int holding_pointer() const { return holder_.what == holder::kind::pointer ? holder_.code : -2; }

    /// Held by `k` (or `b`) from now as if it were bound: released, and clicked, when it comes
    /// up, also within this tick. Ignored while held or not interactable.
    void press_as(const input_state& in, key k);
    void press_as(const input_state& in, pad_button b);

    /// Bound keys and controller buttons for this tick (ui_system calls it). `reachable`: a
    /// finger could press the button now; `settled`: it stands still (not growing or fading),
    /// which a new press needs too (a key held from before still comes up and clicks).
    void process_keys(const input_state& in, bool reachable, bool settled = true);

    bool pointer_down(const ui_pointer& p) override;
    void pointer_up(const ui_pointer& p, bool over_self) override;
    void start() override { refresh_look(); }
    void on_disable() override;

private:
    struct holder {
        enum class kind { none, pointer, key, pad } what = kind::none;
        int code = 0;
    };
    void begin_hold(holder h);
    void release_if_up(const input_state& in, bool reachable);
    void end_hold(bool click);
    void refresh_look();
    ui_image* target() const;

    bool interactable_ = true;
    holder holder_{};
    std::vector<key> keys_;
    std::vector<pad_button> pads_;
    handle<ui_image> target_;
};

}  // namespace engine
