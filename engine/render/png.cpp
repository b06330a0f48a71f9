#include "engine/render/png.hpp"

#include <SDL.h>
#ifndef __EMSCRIPTEN__
#include <SDL_image.h>
#endif

#include <cstring>

namespace engine {

#ifdef __EMSCRIPTEN__
// The web page writes no picture files (the browser takes its screenshots), so it goes
// without SDL2_image.
bool write_png(const std::string&, const image&) { return false; }
std::optional<image> read_png(const std::string&) { return std::nullopt; }
#else

bool write_png(const std::string& path, const image& img) {
    if (img.width <= 0 || img.height <= 0 || img.pixels.size() != std::size_t(img.width) * std::size_t(img.height))
        return false;
    // The surface only borrows the pixels: rgba is four bytes, R first, as SDL_PIXELFORMAT_RGBA32.
    static_assert(sizeof(rgba) == 4);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<rgba*>(img.pixels.data()), img.width, img.height, 32,
                                                        img.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

std::optional<image> read_png(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return std::nullopt;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!s) return std::nullopt;
    image img(s->w, s->h);
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y)
        std::memcpy(&img.at(0, y), static_cast<const std::uint8_t*>(s->pixels) + std::ptrdiff_t(y) * s->pitch,
                    std::size_t(s->w) * 4);
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return img;
}
#endif

}  // namespace engine
