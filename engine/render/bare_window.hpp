#pragma once
// The least a windowed start can do: SDL's video, a window of the game's size, an accelerated
// renderer synced to the display, one cleared frame presented. The floor that the start-up
// benchmark holds the game's first frame against.
#include <string>

namespace engine {

/// Opens the window, presents one frame and calls `presented` right after; then closes it all.
/// False (with SDL's reason in `error`) when there is no window to be had.
bool present_bare_frame(void (*presented)(), std::string& error);

}  // namespace engine
