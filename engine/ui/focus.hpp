#pragma once
// Menus worked with a keyboard or a controller: a visible focus that the arrows or the d-pad
// move between the buttons, sliders and scrollbars of the topmost screen, and Enter, Space or a
// controller's A that press the focused button.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/input/input_state.hpp"
#include "engine/ui/canvas.hpp"

namespace engine {

class pointer_widget;

/// Marks a panel as a screen the focus works in. Of the scopes that have a reachable widget,
/// the one with the highest `priority` owns the focus (later in drawing order on a tie); widgets
/// outside every scope (the match's HUD, the touch controls) are never focused.
class focus_scope : public component {
public:
    static constexpr bool shapes_ui = true;  // see scene::ui_epoch
    int priority = 0;
    /// Where the focus appears first (nullptr: the scope's first widget in drawing order).
    handle<pointer_widget> first;
    /// What the back key does while this is the topmost screen (it closes it, one level);
    /// empty: the back key is left to the game.
    std::function<void()> on_back;
};

/// The focus of one ui_system.
class focus_navigator {
public:
    struct candidate {
        handle<pointer_widget> widget;
        canvas_rect area;
        const focus_scope* scope;
        float alpha = 1;  // the opacity it is drawn with
    };
    /// Ticks a screen must have stood still (fully opaque, done growing or sliding) as the
    /// topmost one before keys work it: a key pressed while it comes in (the jump key mashed
    /// through a death) presses nothing on it.
    static constexpr int settle_ticks = 1;

    /// One tick: `candidates` are the reachable widgets in drawing order. A navigation key shows
    /// the focus (on the scope's first widget) or moves it; left/right move a focused slider and
    /// up/down a focused scrollbar instead; a press key works the focused button as a bound key
    /// would. Any pointer press hides the focus. Keys do nothing until the topmost scope has
    /// stood still for `settle_ticks`.
    void process(const input_state& in, const std::vector<candidate>& candidates);
    /// The scope that owns the focus among `candidates` (nullptr: none).
    static const focus_scope* topmost(const std::vector<candidate>& candidates);
    /// The focused widget while the focus is shown, else nullptr.
    pointer_widget* shown() const;

private:
    void process_keys_and_pointers(const input_state& in, const std::vector<candidate>& candidates);
    bool settled(const focus_scope* top, const std::vector<const candidate*>& in_scope);

    handle<pointer_widget> focused_;
    bool visible_ = false;
    std::vector<const candidate*> in_scope_;  // kept from tick to tick: no allocation once grown
    const focus_scope* settling_ = nullptr;  // the topmost scope, watched until it stands still
    canvas_rect last_area_{};  // its focus widgets' bounds on the last tick
    int still_ticks_ = 0;
};

/// Times a focus has appeared or moved (a widget to the next, a slider or scrollbar a step),
/// in every ui_system since the start: whoever wants a sound for it compares with the last count.
std::uint64_t focus_moves();
/// The widget whose focus was shown last (by any ui_system), if it still is; else nullptr.
pointer_widget* shown_focus();

}  // namespace engine
