#pragma once
// A horizontal slider (left = min, right = max) and a vertical scrollbar (bottom = 0, top = 1).
#include "engine/core/handle.hpp"
#include "engine/ui/pointer_widget.hpp"
#include "engine/ui/ui_event.hpp"

namespace engine {

class ui_rect;

/// A value between min and max, dragged with a pointer across the slider's own rect: the press
/// jumps the value to the pointer, dragging follows it. Optional visuals: a fill rect whose
/// right anchor follows the value and a handle rect whose x anchors do (both children of the
/// slider, laid out in its rect).
class slider : public pointer_widget {
public:
    /// The new value, after every change (a drag, set_value; not set_value_without_notify).
    ui_event<float> on_value_changed;
    /// A slider that is not interactable swallows presses and keeps its value.
    bool interactable = true;

    /// The range (0..1 unless set).
    float min_value() const { return min_; }
    float max_value() const { return max_; }
    /// Also clamps the value into the new range (notifying when that changes it).
    void set_range(float min, float max);
    bool whole_numbers() const { return whole_; }
    /// Values are rounded to whole numbers.
    void set_whole_numbers(bool on);

    float value() const { return value_; }
    /// Clamped into the range (and rounded); notifies when the value changed.
    void set_value(float v) { set(v, true); }
    void set_value_without_notify(float v) { set(v, false); }
    /// 0 at min, 1 at max.
    float normalized_value() const;
    void set_normalized_value(float t);

    /// The rects that show the value (optional; see above).
    void set_fill(ui_rect& r);
    void set_handle(ui_rect& r);

    bool pointer_down(const ui_pointer& p) override;
    void pointer_drag(const ui_pointer& p) override;
    void pointer_up(const ui_pointer& p, bool over_self) override;
    void awake() override { place_visuals(); }
    void on_disable() override { dragging_ = -2; }

private:
    void set(float v, bool notify);
    void follow(const ui_pointer& p);
    void place_visuals();

    float min_ = 0, max_ = 1, value_ = 0;
    bool whole_ = false;
    int dragging_ = -2;
    handle<ui_rect> fill_, handle_;
};

/// A vertical scrollbar: `value` 0 (handle at the bottom) to 1 (at the top), `size` the part of
/// the track the handle covers. Pressing on the handle drags it from where it was grabbed;
/// pressing elsewhere on the track centres the handle on the pointer first. The handle rect (a
/// child, laid out in the scrollbar's rect) has its y anchors set from value and size.
class scrollbar : public pointer_widget {
public:
    /// The new value, after every change by a drag or set_value.
    ui_event<float> on_value_changed;
    /// Off: presses are swallowed and the value stays.
    bool interactable = true;

    float value() const { return value_; }
    /// Clamped to 0..1; notifies when the value changed.
    void set_value(float v) { set(v, true); }
    void set_value_without_notify(float v) { set(v, false); }
    /// The handle's share of the track, 0..1.
    float size() const { return size_; }
    /// Clamped to 0..1. At 1 the handle fills the track and dragging changes nothing.
    void set_size(float s);

    /// The rect that shows the handle (optional).
    void set_handle(ui_rect& r);

    bool pointer_down(const ui_pointer& p) override;
    void pointer_drag(const ui_pointer& p) override;
    void pointer_up(const ui_pointer& p, bool over_self) override;
    void awake() override { place_visuals(); }
    void on_disable() override { dragging_ = -2; }

private:
    void set(float v, bool notify);
    void follow(const ui_pointer& p);
    void place_visuals();

    float value_ = 0, size_ = 0.2f;
    float grab_ = 0;  // pointer height above the handle's bottom edge, fraction of the track
    int dragging_ = -2;
    handle<ui_rect> handle_;
};

}  // namespace engine
