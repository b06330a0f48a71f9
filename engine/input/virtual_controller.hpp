#pragma once
// A game controller plugged in through SDL's own virtual joystick driver: its buttons reach the
// game as a real controller's do (SDL's controller events, then input_devices), for scenario
// tests of a session played with a controller alone. Needs SDL's controller subsystem
// (init_platform).
#include <string>

#include "engine/input/input_state.hpp"

namespace engine {

class virtual_controller {
public:
    /// Plugs it in; `error()` says why when that failed.
    virtual_controller();
    /// Unplugs it.
    ~virtual_controller();
    virtual_controller(const virtual_controller&) = delete;
    virtual_controller& operator=(const virtual_controller&) = delete;

    bool attached() const { return stick_ != nullptr; }
    const std::string& error() const { return error_; }
    /// Holds `b` down or lets it go; SDL tells the game at its next event pump.
    void set(pad_button b, bool down);

private:
    void* stick_ = nullptr;  // SDL_Joystick
    int index_ = -1;
    std::string error_;
};

}  // namespace engine
