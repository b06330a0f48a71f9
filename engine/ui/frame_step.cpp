/*
 * Routes input to the UI ahead of the scene's tick and starts the input's next tick last, once
 * everything has read it.
 */
#include "engine/ui/frame_step.hpp"

#include "engine/core/scene.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

void step_tick(scene& s, ui_system& ui, const tick_hooks& hooks) {
    input_state& in = input();
    if (hooks.feed) hooks.feed(in);
    s.begin_frame();
    ui.process_input(s, in);
    if (hooks.observe) hooks.observe(in);
    s.tick();
    in.begin_tick();
}

}  // namespace engine
