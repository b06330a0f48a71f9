#pragma once
// The UI's part of the frame loop: routes pointers and keys to widgets each tick and fills the
// UI draw items each frame. Not a component: the application owns one per scene.
//
//   each tick:   input().begin_tick(); <devices feed input()>;
//                ui.process_input(scene);     // button events fire here, before update
//                scene.tick();
//   each frame:  ui.build_draw_list(scene, w, h, list);  // after the world, drawn on top
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/input/input_state.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/focus.hpp"
#include "engine/ui/ui_rect.hpp"

namespace engine {

/// The keyboard focus's colour: a cyan of its own, apart from every highlight of the screens.
inline constexpr color focus_frame_colour{0.35f, 0.95f, 1, 1};

class scene;
class scene_object;
class pointer_widget;
class button;
class virtual_joystick;
struct draw_list;

class ui_system {
public:
    /// The target the UI is drawn in, pixels (1280 × 720 until set). build_draw_list sets it too.
    void set_target_size(int w, int h);
    /// The space of pointer positions when it differs from the target (a window of w × h
    /// points drawn at a higher pixel density); 0 × 0: the same as the target.
    void set_pointer_space(int w, int h);
    /// The target size in use, pixels.
    int target_w() const { return target_w_; }
    int target_h() const { return target_h_; }

    /// Routes this tick's input to the widgets of `s`: each press goes to the topmost widget
    /// under it that takes pointers (later canvases and later-drawn objects on top; inactive
    /// objects, disabled components, alpha-0, non-interactable or non-blocking groups and hidden
    /// joysticks are passed over), which captures the pointer until it comes up; then the bound
    /// keys of buttons, the focus, the back key (to the topmost focus scope's `on_back`, which
    /// takes it; a modal canvas takes it when none of its scopes closes on it), then the
    /// joysticks' axes. A press reaches a widget only once it has stood still for a tick (not
    /// growing, shrinking, sliding or fading); a press on one in motion is swallowed, and its
    /// bound keys wait too. Widget events run inside this call. Call it
    /// once per tick after the input is fed and before scene::tick, so handlers and update see
    /// this tick's input.
    void process_input(scene& s, const input_state& in = input());

    /// Appends the UI's items to `out` in drawing order, target pixels: canvases by sort
    /// order, each tree parents first, siblings in order. Does not clear `out`.
    void build_draw_list(scene& s, int target_w, int target_h, draw_list& out);

    /// The widget that a press at this target pixel would reach now (nullptr: none, or a
    /// graphic with no widget swallows it).
    pointer_widget* widget_at(scene& s, vec2 pixel);
    /// The widget the keyboard or controller focus is shown on, or nullptr.
    pointer_widget* focused() const { return focus_.shown(); }
    /// The topmost screen the focus works in as this tick's input found it (the one the back key
    /// reaches), or nullptr.
    const focus_scope* top_scope() const { return top_scope_.get(); }
    /// A widget holds this pointer (the game should not treat it as its own touch).
    bool is_captured(int pointer_id) const;
    /// The centre of an object's UI rect in target pixels (for scripted taps).
    vec2 pixel_centre(const scene_object& obj) const;
    /// Target pixel → canvas units, and back.
    vec2 to_canvas(vec2 pixel) const { return viewport().to_canvas(pixel); }
    /// The whole target in canvas units (y up), the bars beside or above the reference area
    /// included.
    canvas_rect screen_area() const { return {to_canvas({0, float(target_h_)}), to_canvas({float(target_w_), 0})}; }
    vec2 to_pixels(vec2 canvas_point) const { return viewport().to_pixels(canvas_point); }

private:
    struct hit {
        canvas_rect area;  // where it catches presses
        canvas_rect core;  // its own rect: a press there is its own, whatever reaches over it
        canvas_rect clip;
        bool clipped;
        handle<pointer_widget> widget;  // empty: a graphic that swallows the press
        float alpha = 1;  // the opacity it is drawn with, but for groups that only dim
        canvas_rect place{};  // its area without its own scale: a button pressing in stays put
        /// It has stood still (the same place, size and opacity) since the last tick: a press
        /// reaches it only then, never while its panel grows, shrinks, slides or fades.
        bool still = false;
    };
    struct capture {
        int pointer;
        handle<pointer_widget> widget;
        vec2 last;  // canvas units
    };
    struct key_button {
        handle<button> target;
        bool reachable;
        std::ptrdiff_t hit_index = -1;  // its own hit area in hits_, if it has one
    };

    canvas_viewport viewport() const { return canvas_viewport::fit(target_w_, target_h_); }
    void prepare(scene& s);
    void rebuild(scene& s);
    /// Nothing the last rebuild read has changed since (so its lists stand as they are).
    bool still_built(scene& s);
    const hit* topmost(vec2 canvas_point) const;
    static const focus_scope* scope_of(const scene_object& obj);
    pointer_widget* widget_under(vec2 canvas_point) const;
    vec2 pointer_to_canvas(vec2 position) const;

    int target_w_ = 1280, target_h_ = 720;
    int pointer_w_ = 0, pointer_h_ = 0;
    std::vector<canvas*> canvases_;
    std::vector<hit> hits_;
    std::vector<hit> old_hits_;  // the last build's, to tell what stood still through a rebuild
    /// Whether a hit stood still: the same widget, area and opacity in the last build, and
    /// still there.
    bool stood_still(const hit& h, std::size_t hint) const;
    std::vector<key_button> buttons_;
    std::vector<handle<virtual_joystick>> joysticks_;
    std::vector<capture> captures_;
    std::vector<focus_navigator::candidate> focusable_;
    focus_navigator focus_;
    handle<focus_scope> top_scope_;
    bool dirty_ = true;
    bool modal_shown_ = false;
    bool first_look_ =
        false;  // the build under way is the first of this scene  // a modal canvas is up: the back key goes no further

    // What the last rebuild read, to tell whether the next one would come out the same: the
    // scene's UI changes (scene::ui_epoch) cover the trees' shape, activity, components and
    // scales; the values below are the fields of the components that the walk reads.
    struct seen_value {
        const component* c;
        enum class kind { opacity, rect, widget, image, text } k;
        float alpha = 0;
        bool flag_a = false, flag_b = false, flag_c = false;
        vec2 v[5]{};
        ui_frame frame{};
        canvas_rect area{};
    };
    static seen_value read(const component& c, seen_value::kind k, const ui_frame& frame);
    static bool same(const seen_value& a, const seen_value& b);
    std::vector<seen_value> seen_;
    std::vector<int> seen_sort_orders_;
    std::vector<canvas_rect> seen_layouts_;
    std::vector<canvas*> canvases_now_;
    std::uint64_t built_scene_ = 0, built_epoch_ = 0;
    int built_w_ = 0, built_h_ = 0;
};

}  // namespace engine
