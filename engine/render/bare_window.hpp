#pragma once
// The least a windowed start can do: SDL's video, a window of the game's size, an accelerated
// renderer synced to the display, one cleared frame presented. The floor that the start-up
// benchmark holds the game's first frame against.
#include <string>

namespace engine {

/// Opens the window, presents one frame and calls `presented` right after; then closes it all.
/// False (with SDL's reason in `error`) when there is no window to be had.
bool present_bare_frame(void (*presented)(), std::string& error);

/// The same window presenting cleared frames at about `fps` a second until the process is asked
/// to quit (the floor of a frame's CPU cost). False (with SDL's reason) when there is no window.
bool present_bare_frames(int fps, std::string& error);

}  // namespace engine
