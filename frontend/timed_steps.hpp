#pragma once
// The owner of a screen's or a match's timed steps (fades, waits, count-ups, count-downs): they
// run on it, and end with it. Leaving the screen or the match ends every step it started, at
// once, whoever started them: its object hidden or destroyed ends them (as for any component's
// sequences), and `cancel` ends them while it stays shown.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/time/sequence.hpp"

namespace game {

class timed_steps : public engine::component {
public:
    /// Starts a step owned by this screen or match; its first part runs inside the call. A step
    /// of the same name already running is ended first (one fade of a panel at a time).
    void run(engine::sequence step, const std::string& name) {
        stop_sequence(name);
        start_sequence(std::move(step), name);
    }
    /// Ends every step and timer of the screen or match.
    void cancel() {
        stop_all_sequences();
        cancel_all_invokes();
    }
};

/// The steps of the screen or match on `o`, made the first time they are asked for.
inline timed_steps& steps_of(engine::scene_object& o) {
    if (auto* t = o.get_component<timed_steps>()) return *t;
    return o.add_component<timed_steps>();
}

}  // namespace game
