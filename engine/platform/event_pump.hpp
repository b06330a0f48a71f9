#pragma once
// The one place SDL's event queue is read: each event goes to the window, then the input devices.
namespace engine {

class window;
class input_devices;

struct pump_result {
    bool quit = false;  // the window was closed or the app asked to end
};

/// Takes every pending SDL event and hands it on. Either pointer may be null.
pump_result pump_events(window* w, input_devices* devices);

/// Starts SDL's timer and event subsystems and controllers (safe to call more than once).
bool init_platform(bool with_video);
/// True when video runs on a real display: SDL found none and fell back to its offscreen or
/// dummy driver without being asked to (SDL_VIDEODRIVER) gives false. Call after init_platform.
bool has_display();
/// Seconds from a monotonic clock (for the frame pacer only; game code never reads it).
double wall_seconds();
/// Gives the processor away for a while (a minimised window).
void sleep_ms(int ms);
/// Shuts SDL down.
void quit_platform();

}  // namespace engine
