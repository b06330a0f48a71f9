#pragma once
// Panel opacity: fades a whole UI subtree and switches its input on and off.
#include "engine/core/component.hpp"

namespace engine {

/// `alpha` multiplies the alpha of every image and text at and below this object (nested groups
/// multiply). At alpha 0 the subtree still exists and keeps its state but draws nothing and
/// catches no pointer. With `blocks_input` or `interactable` off the subtree is skipped by
/// pointers (they reach what lies below) and its buttons ignore their keys. A disabled group
/// has no effect.
class group_opacity : public component {
public:
    static constexpr bool shapes_ui = true;  // see scene::ui_epoch
    group_opacity() = default;
    explicit group_opacity(float a) : alpha(a) {}

    float alpha = 1;  ///< 0..1, multiplied into every colour's alpha below
    bool blocks_input = true;  ///< off: pointers pass through the subtree
    bool interactable = true;  ///< off: pointers pass through and bound keys do nothing
    /// Off: the subtree is not drawn, but it still takes pointers and its buttons their bound keys
    /// (controls that work before they show: the first touch both shows and works them).
    bool visible = true;
    /// On: the alpha only dims what is there (controls dimmed while a keyboard is used): its
    /// changes are no fade, and presses reach the subtree while it changes. Off (a screen or
    /// window fading in or out): a press reaches nothing below while the alpha changes.
    bool dims_only = false;
};

}  // namespace engine
