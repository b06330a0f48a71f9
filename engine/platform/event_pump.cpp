/*
 * Drains SDL's queue in one call, giving each event to the window before the devices, and wraps
 * SDL's start-up, clock, sleep and shutdown. init_platform has to come first, because the queue
 * and the video driver query rest on the subsystems it starts.
 */
#include "engine/platform/event_pump.hpp"

#include <string>

#include <SDL.h>

#include "engine/input/devices.hpp"
#include "engine/render/window.hpp"

namespace engine {

pump_result pump_events(window* w, input_devices* devices) {
    pump_result r;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) r.quit = true;
        if (w) w->handle_event(&e);
        if (devices) devices->handle_event(&e);
    }
    // Asked once the queue is empty, so a close the window noted during this call is reported by
    // this call.
    if (w && w->close_requested()) r.quit = true;
    return r;
}

bool init_platform(bool with_video) {
    Uint32 flags = SDL_INIT_TIMER | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER;
    if (with_video) flags |= SDL_INIT_VIDEO;
    return SDL_InitSubSystem(flags) == 0;
}

bool has_display() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    const std::string name = driver;
    if (name != "offscreen" && name != "dummy") return true;
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    // With SDL_VIDEODRIVER=dummy the names match and this gives true; with it unset, a fallback to
    // dummy gives false.
    return asked && name == asked;  // chosen on purpose (tests, captures)
}

double wall_seconds() { return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency()); }

void sleep_ms([[maybe_unused]] int ms) {
#ifndef __EMSCRIPTEN__
    // Uint32(-1) would be a wait of some 49 days, hence the clamp to 0.
    SDL_Delay(Uint32(ms < 0 ? 0 : ms));  // a web page never blocks: the browser paces its frames
#endif
}

void quit_platform() { SDL_Quit(); }

}  // namespace engine
