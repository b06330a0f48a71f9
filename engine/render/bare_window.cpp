/*
 * Opens a plain SDL window with a renderer and presents cleared frames, either once or at a steady
 * pace until a quit event. Both functions hold the window in a local object, so every return
 * closes it, and a failed opening is reported through the error string.
 */
#include "engine/render/bare_window.hpp"

#include <SDL.h>

namespace engine {

namespace {

// SDL's video, the game's window and a renderer synced to the display, closed again with it.
class bare_window {
public:
    // Each step records what it opened, so after a failure part of the way the destructor releases
    // just that, in reverse order.
    explicit bare_window(std::string& error) {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            error = SDL_GetError();
            return;
        }
        video_ = true;
        window_ = SDL_CreateWindow("Chromafall", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        renderer_ =
            window_ ? SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
        if (!renderer_) error = SDL_GetError();
    }
    ~bare_window() {
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        if (video_) SDL_Quit();
    }
    bare_window(const bare_window&) = delete;
    bare_window& operator=(const bare_window&) = delete;

    bool open() const { return renderer_ != nullptr; }
    /// One cleared frame on the screen.
    void present() {
        SDL_SetRenderDrawColor(renderer_, 13, 13, 26, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderPresent(renderer_);
    }

private:
    bool video_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

}  // namespace

bool present_bare_frame(void (*presented)(), std::string& error) {
    bare_window w(error);
    if (!w.open()) return false;
    w.present();
    // The window is still open here, so closing it is not part of what the callback sees.
    if (presented) presented();
    return true;
}

bool present_bare_frames(int fps, std::string& error) {
    bare_window w(error);
    if (!w.open()) return false;
    const Uint64 frame = SDL_GetPerformanceFrequency() / Uint64(fps > 0 ? fps : 60);
    Uint64 next = SDL_GetPerformanceCounter();
    for (bool quit = false; !quit;) {
        for (SDL_Event e; SDL_PollEvent(&e);)
            if (e.type == SDL_QUIT) quit = true;
        w.present();
        // Deadlines advance by a fixed period, so small delays do not add up; a late frame
        // restarts the schedule from now instead of causing a burst to catch up.
        next += frame;
        const Uint64 now = SDL_GetPerformanceCounter();
        if (next > now) SDL_Delay(Uint32((next - now) * 1000 / SDL_GetPerformanceFrequency()));
        else next = now;
    }
    return true;
}

}  // namespace engine
