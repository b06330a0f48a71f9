/*
 * Opens an SDL window together with the renderer that draws into it, and turns SDL events into
 * flags the main loop can poll. Video subsystem, window and renderer are acquired in that order
 * and released in reverse, both in the destructor and when construction fails halfway. Close and
 * quit events only set a flag; the window stays open until its owner destroys it.
 */
#include "engine/render/window.hpp"

#include <SDL.h>

#include <stdexcept>

#include "engine/core/log.hpp"
#include "engine/render/renderer.hpp"

namespace engine {
namespace {
SDL_Window* sdl_window(void* w) { return static_cast<SDL_Window*>(w); }
}  // namespace

window::window(const window_options& o) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("SDL video failed to start: ") + SDL_GetError());
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Width and height fall back separately, so a zero or negative value replaces just that
    // dimension.
    SDL_Window* w = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     o.width > 0 ? o.width : 1280, o.height > 0 ? o.height : 720, flags);
    if (!w) {
        // Copied before the cleanup, because a later SDL call may overwrite the message.
        const std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("could not open the window: " + why);
    }
    window_ = w;
    fullscreen_ = o.fullscreen;
    SDL_SetWindowMinimumSize(w, 320, 180);
    // The destructor does not run when a constructor throws, so the window and the video subsystem
    // are released here before the exception goes on.
    try {
        renderer_ = renderer::for_window(w, o.vsync);
    } catch (...) {
        SDL_DestroyWindow(w);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw;
    }
    log::print("window: ", width(), "x", height(), " points, ", renderer_->width(), "x", renderer_->height(),
               " pixels, renderer ", renderer_->driver_name());
}

window::~window() {
    // Reset by hand because members are destroyed after this body, by which time the window the
    // renderer draws into would be gone.
    renderer_.reset();
    SDL_DestroyWindow(sdl_window(window_));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool window::handle_event(const void* event) {
    const auto& e = *static_cast<const SDL_Event*>(event);
    switch (e.type) {
        case SDL_QUIT: close_requested_ = true; return true;
        case SDL_WINDOWEVENT:
            // An event of another window is reported as unused and leaves these flags alone.
            if (e.window.windowID != SDL_GetWindowID(sdl_window(window_))) return false;
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE: close_requested_ = true; break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN: minimised_ = true; break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_EXPOSED: minimised_ = false; break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
                case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
                default: break;  // size changes: the renderer reads its output size every frame
            }
            return true;
        case SDL_KEYDOWN: {
            const SDL_Keycode k = e.key.keysym.sym;
            const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
            if (k == SDLK_F11 || (alt && (k == SDLK_RETURN || k == SDLK_KP_ENTER))) {
                // A held key sends repeats, which would flip the mode back and forth; they are
                // swallowed without toggling.
                if (!e.key.repeat) toggle_fullscreen();
                return true;
            }
            return false;
        }
        default: return false;
    }
}

void window::set_fullscreen(bool on) {
    if (SDL_SetWindowFullscreen(sdl_window(window_), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log::warn("window: fullscreen change failed: ", SDL_GetError());
        return;
    }
    // Reached only on success, so after a failed change the next toggle still starts from the mode
    // in effect.
    fullscreen_ = on;
}

int window::width() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(sdl_window(window_), &w, &h);
    return w;
}

int window::height() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(sdl_window(window_), &w, &h);
    return h;
}

vec2 window::pixel_scale() const {
    const int w = width(), h = height();
    // Avoids dividing by zero. Otherwise 2560 output pixels across 1280 points give a scale of 2.
    if (w <= 0 || h <= 0) return {1, 1};
    return {float(renderer_->width()) / float(w), float(renderer_->height()) / float(h)};
}

void window::present() { renderer_->present(); }

}  // namespace engine
