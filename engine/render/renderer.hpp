#pragma once
// Draws a scene's world through its camera, then the UI's draw list, into a window or an
// offscreen picture. SDL stays inside the .cpp.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/math.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/image.hpp"

namespace engine {

class scene;

/// Counters of the last frame and of the caches, for tests, benchmarks and the debug overlay.
struct render_stats {
    std::size_t world_sprites = 0;  ///< drawn in the last draw_scene
    std::size_t world_texts = 0;
    std::size_t ui_items = 0;
    std::size_t text_cache_entries = 0;
    std::uint64_t text_renders = 0;  ///< texts rasterised since the renderer was made
    std::size_t sprite_textures = 0;
};

class renderer {
public:
    /// A software renderer drawing into a w × h picture in memory: needs no video subsystem
    /// (headless runs, screenshots, tests). Throws std::runtime_error if the fonts or SDL fail.
    static std::unique_ptr<renderer> offscreen(int w, int h);
    /// Engine-internal (the window makes its renderer with it): `sdl_window` is an SDL_Window*.
    /// Tries the default accelerated driver first, then software.
    static std::unique_ptr<renderer> for_window(void* sdl_window, bool vsync);

    ~renderer();
    renderer(const renderer&) = delete;
    renderer& operator=(const renderer&) = delete;

    /// Size of what is drawn, in output pixels (a high-DPI window has more than its points).
    int width() const;
    int height() const;
    /// Name of the SDL render driver in use ("software", "opengl", ...).
    std::string driver_name() const;

    /// Clears the whole target to black, draws the scene's world sprites and texts through the
    /// main camera (letterboxed, over its background colour), then `ui` on top in list order.
    /// Without an active camera only the UI is drawn.
    void draw_scene(const scene& s, const draw_list& ui = {});
    /// Fills the whole target with one colour.
    void clear(color c = {0, 0, 0, 1});
    /// Draws the items in order, in target pixels, with no sorting.
    void draw_ui(const draw_list& ui);

    /// What has been drawn since the last present, as opaque RGBA.
    image read_pixels() const;
    /// read_pixels() written as a PNG file; false if it cannot be written.
    bool save_png(const std::string& path) const;
    /// Shows the frame (windows); the offscreen picture is kept as drawn.
    void present();

    /// Most rendered texts kept as textures (least recently drawn go first).
    void set_text_cache_limit(std::size_t entries);
    const render_stats& stats() const;

private:
    struct impl;
    explicit renderer(std::unique_ptr<impl> p);
    std::unique_ptr<impl> impl_;
};

}  // namespace engine
