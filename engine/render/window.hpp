#pragma once
// The game's window: resizable, high-DPI aware, fullscreen on F11 or Alt+Enter. It owns the
// renderer that draws into it. Headless runs never make one (use renderer::offscreen).
#include <memory>
#include <string>

#include "engine/core/math.hpp"

namespace engine {

class renderer;

struct window_options {
    std::string title = "Chromafall";
    int width = 1280;  ///< window size in points (screen coordinates)
    int height = 720;
    bool fullscreen = false;  ///< desktop fullscreen
    bool vsync = true;
};

class window {
public:
    /// Starts SDL video and opens the window and its renderer. Throws std::runtime_error with
    /// SDL's reason if that fails (no display, no usable font).
    explicit window(const window_options& options = {});
    ~window();
    window(const window&) = delete;
    window& operator=(const window&) = delete;

    /// Looks at one SDL_Event (passed as `const SDL_Event*`). Returns true if the window used it:
    /// resizes, minimise/restore, focus, close, quit, and the fullscreen keys (F11, Alt+Enter).
    bool handle_event(const void* sdl_event);

    /// The window's close button was pressed or the application was asked to quit.
    bool close_requested() const { return close_requested_; }
    void clear_close_request() { close_requested_ = false; }
    /// Hidden or minimised: the loop may skip drawing (ticks still run).
    bool minimised() const { return minimised_; }
    /// Has the keyboard focus.
    bool focused() const { return focused_; }

    bool fullscreen() const { return fullscreen_; }
    /// Desktop fullscreen on or off.
    void set_fullscreen(bool on);
    void toggle_fullscreen() { set_fullscreen(!fullscreen_); }

    /// Size in points (what mouse and touch positions are measured in).
    int width() const;
    int height() const;
    /// Output pixels per point (2 on a typical high-DPI screen): pointer positions × this are
    /// renderer pixels.
    vec2 pixel_scale() const;

    /// The renderer drawing into this window, in output pixels.
    renderer& get_renderer() { return *renderer_; }
    /// Shows the frame drawn since the last present.
    void present();

    /// Engine-internal: the SDL_Window*.
    void* native_handle() const { return window_; }

private:
    void* window_ = nullptr;
    std::unique_ptr<renderer> renderer_;
    bool close_requested_ = false;
    bool minimised_ = false;
    bool focused_ = true;
    bool fullscreen_ = false;
};

}  // namespace engine
