#pragma once
// A scrolled list: a viewport (this object, usually with a ui_mask) showing part of a taller
// content rect, moved by dragging the viewport or by a linked scrollbar.
#include "engine/core/handle.hpp"
#include "engine/ui/pointer_widget.hpp"

namespace engine {

class scrollbar;
class ui_rect;

/// The content should hang from the viewport's top edge (anchors and pivot at y = 1); the view
/// sets its anchored position's y. Position 1 shows the top of the content, 0 the bottom, like
/// the vertical scrollbar. Presses on buttons inside the content go to the buttons.
class scroll_view : public pointer_widget {
public:
    void set_content(ui_rect& r);
    /// Links a scrollbar both ways: moving it scrolls the view (a persistent listener, so
    /// removing run-time listeners keeps the link) and scrolling moves its handle; its handle
    /// size follows the visible share of the content.
    void set_scrollbar(scrollbar& bar);

    /// 1: the top of the content shows; 0: its bottom. Content no taller than the view stays at 1.
    float position() const { return position_; }
    void set_position(float p);

    /// Moves the content by `units` of the view (positive: towards its top), as a wheel does.
    void scroll_by(float units);

    bool pointer_down(const ui_pointer& p) override;
    void pointer_drag(const ui_pointer& p) override;
    void pointer_up(const ui_pointer& p, bool over_self) override;
    void on_disable() override { dragging_ = -2; }
    /// Follows changes of the content's height.
    void update() override { apply(); }

private:
    float travel() const;  // how far the content can move, viewport-local units
    void apply();

    float position_ = 1;
    int dragging_ = -2;
    float grab_y_ = 0, grab_position_ = 1;
    handle<ui_rect> content_;
    handle<scrollbar> bar_;
};

}  // namespace engine
