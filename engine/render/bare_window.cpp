#include "engine/render/bare_window.hpp"

#include <SDL.h>

namespace engine {

bool present_bare_frame(void (*presented)(), std::string& error) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return false;
    }
    SDL_Window* w = SDL_CreateWindow("Chromafall", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
    if (!r) {
        error = SDL_GetError();
        if (w) SDL_DestroyWindow(w);
        SDL_Quit();
        return false;
    }
    SDL_SetRenderDrawColor(r, 13, 13, 26, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    if (presented) presented();
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return true;
}

bool present_bare_frames(int fps, std::string& error) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return false;
    }
    SDL_Window* w = SDL_CreateWindow("Chromafall", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
    if (!r) {
        error = SDL_GetError();
        if (w) SDL_DestroyWindow(w);
        SDL_Quit();
        return false;
    }
    const Uint64 frame = SDL_GetPerformanceFrequency() / Uint64(fps > 0 ? fps : 60);
    Uint64 next = SDL_GetPerformanceCounter();
    for (bool quit = false; !quit;) {
        for (SDL_Event e; SDL_PollEvent(&e);)
            if (e.type == SDL_QUIT) quit = true;
        SDL_SetRenderDrawColor(r, 13, 13, 26, 255);
        SDL_RenderClear(r);
        SDL_RenderPresent(r);
        next += frame;
        const Uint64 now = SDL_GetPerformanceCounter();
        if (next > now) SDL_Delay(Uint32((next - now) * 1000 / SDL_GetPerformanceFrequency()));
        else next = now;
    }
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return true;
}

}  // namespace engine
