#pragma once
// Frame animation driven by named bool parameters, in scaled game time.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"

namespace engine {

struct animation_asset;

/// One choice of a controller: the animation to show while every `when_true` parameter is true
/// and every `when_false` parameter is false (unknown parameters read as false).
struct animator_state {
    std::string animation;
    std::vector<std::string> when_true;
    std::vector<std::string> when_false;
};

/// The states in priority order (first match wins) and the animation shown when none matches
/// (empty: keep the current one).
struct animator_controller {
    std::vector<animator_state> states;
    std::string default_animation;
};

/// Picks an animation of engine::assets from its parameters each tick, advances its frames by
/// the scaled frame time (nothing moves at time scale 0) and puts the current frame into the
/// sprite_renderer on the same object. A change of animation restarts it at frame 0.
class animator : public component {
public:
    animator() = default;
    /// An animator choosing by `c` (content supplies it).
    explicit animator(animator_controller c) : controller_(std::move(c)) {}

    /// Replaces the states; the choice is made again at once (unless a `play` is running).
    void set_controller(animator_controller c);
    const animator_controller& controller() const { return controller_; }

    /// Sets a named parameter; the choice follows on the next tick.
    void set_bool(std::string_view name, bool value);
    /// False for a parameter never set.
    bool get_bool(std::string_view name) const;

    /// Plays that animation from frame 0, over the controller, until it finishes (a looping one
    /// plays until the next `play` or `stop`). Unknown names are logged and ignored.
    void play(std::string_view animation);
    /// Hands the choice back to the controller.
    void stop();
    /// The one-shot animation started by `play` has shown its last frame for its full time.
    bool finished() const;

    /// Name of the animation shown now (empty if none).
    const std::string& current() const { return current_name_; }
    /// Index of the frame shown now.
    int frame() const { return frame_; }
    /// Multiplies the animation's rate (1: as authored).
    float speed = 1;

    void on_enable() override;
    void start() override;
    void update() override;

private:
    void choose();
    void switch_to(const std::string& name);
    void apply_frame();

    animator_controller controller_;
    std::vector<std::pair<std::string, bool>> params_;
    const animation_asset* current_ = nullptr;
    std::string current_name_;
    double elapsed_ = 0;
    int frame_ = 0;
    bool played_ = false;  // `play` overrides the controller
};

}  // namespace engine
