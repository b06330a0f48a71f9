/*
 * Draws a scene's world and then the UI through one SDL renderer, into a window or a surface in
 * memory. draw_scene clears the target, has the world turned into draw_items through the main
 * camera's fit and passes them in order to impl::draw, as draw_ui does with the UI's items.
 * Textures come from two caches: one per sprite_asset, refreshed when its version changes, and one
 * of rendered texts that drops the least recently drawn first. The clip set in SDL is mirrored in
 * impl, so it must be changed only through set_clip.
 */
#include "engine/render/renderer.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <list>
#include <stdexcept>
#include <unordered_map>

#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/assets.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/fonts.hpp"
#include "engine/render/png.hpp"
#include "engine/render/world_draws.hpp"

namespace engine {
namespace {

// Clamping comes before the conversion, so a value out of range cannot wrap: 0.5 gives 127.5,
// rounded to 128, and 1.7 gives 255.
Uint8 channel(float v) { return Uint8(std::lround(clamp01(v) * 255.f)); }

SDL_Texture* upload(SDL_Renderer* r, const image& img, SDL_ScaleMode mode) {
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, img.width, img.height);
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, img.pixels.data(), img.width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, mode);
    return t;
}

// SDL keeps these values on the texture, which many items may share, so they are set before each
// copy, even for a plain white tint.
void tint_texture(SDL_Texture* t, const color& c) {
    SDL_SetTextureColorMod(t, channel(c.r), channel(c.g), channel(c.b));
    SDL_SetTextureAlphaMod(t, channel(c.a));
}

struct sprite_texture {
    std::uint64_t version = 0;
    SDL_Texture* texture = nullptr;
    bool opaque = false;  // every pixel has alpha 255: no blending needed at full tint alpha
};

bool all_opaque(const image& img) {
    return std::all_of(img.pixels.begin(), img.pixels.end(), [](const rgba& p) { return p.a == 255; });
}

// key repeats the one in text_index, so trim_texts can go from the end of the list to the map.
// texture is null for a text that rendered to nothing; that result is cached too.
struct text_texture {
    std::string key;
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    int raster_px = 1;
};

}  // namespace

struct renderer::impl {
    SDL_Renderer* sdl = nullptr;
    SDL_Surface* surface = nullptr;  // offscreen target
    bool owns_window_target = false;
    std::unordered_map<const sprite_asset*, sprite_texture> sprites;
    std::list<text_texture> texts;  // most recently drawn first
    std::unordered_map<std::string, std::list<text_texture>::iterator> text_index;
    std::size_t text_limit = 256;
    SDL_Texture* white = nullptr;
    render_stats stats;
    draw_list world;  // reused every frame
    bool clipping = false;
    SDL_Rect clip_rect{};
    std::string key;  // scratch for text look-ups

    // Textures go before the renderer that made them, and the renderer goes before the surface it
    // draws into.
    ~impl() {
        for (auto& [k, v] : sprites)
            if (v.texture) SDL_DestroyTexture(v.texture);
        for (auto& t : texts)
            if (t.texture) SDL_DestroyTexture(t.texture);
        if (white) SDL_DestroyTexture(white);
        if (sdl) SDL_DestroyRenderer(sdl);
        if (surface) SDL_FreeSurface(surface);
    }

    // Needs sdl to be set already. If the upload fails, white stays null and draw leaves out
    // rotated rectangles.
    void setup() {
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
        image px(1, 1, rgba{255, 255, 255, 255});
        white = upload(sdl, px, SDL_ScaleModeNearest);
    }

    int width() const {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(sdl, &w, &h);
        return w;
    }
    int height() const {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(sdl, &w, &h);
        return h;
    }

    // Uploads again when the asset's version differs from the cached one. The texture is null for
    // an empty picture or a failed upload, and the next call then tries again. References into an
    // unordered_map survive the insertion of other sprites.
    const sprite_texture& sprite_tex(const sprite_asset* a) {
        auto& slot = sprites[a];
        if (slot.texture && slot.version == a->version) return slot;
        if (slot.texture) SDL_DestroyTexture(slot.texture);
        slot.texture = a->pixels.empty() ? nullptr : upload(sdl, a->pixels, SDL_ScaleModeNearest);
        slot.opaque = all_opaque(a->pixels);
        slot.version = a->version;
        stats.sprite_textures = sprites.size();
        return slot;
    }

    // The key holds what changes the pixels. Alignment counts only for several lines, because a
    // single line fills the width of its image: "Score" aligned left and right shares one entry.
    const text_texture* text_tex(const std::string& text, int raster, int align) {
        const bool multi_line = text.find('\n') != std::string::npos;
        key.assign(text);
        // Keeps digits in the text apart from the size: without it, "1" at 24 px and "12" at 4 px
        // would both give "124".
        key.push_back('\x1f');
        key.append(std::to_string(raster));
        if (multi_line) key.append(align < 0 ? "l" : align > 0 ? "r" : "c");
        if (auto it = text_index.find(key); it != text_index.end()) {
            // Moving the node marks it as just drawn and leaves the iterator stored in text_index
            // valid.
            texts.splice(texts.begin(), texts, it->second);
            return &*it->second;
        }
        text_texture t;
        t.key = key;
        t.raster_px = raster;
        const image img = font_set::shared().render(text, raster, multi_line ? align : 0);
        ++stats.text_renders;
        if (!img.empty()) {
            t.texture = upload(sdl, img, SDL_ScaleModeLinear);
            t.w = img.width;
            t.h = img.height;
        }
        texts.push_front(std::move(t));
        text_index[texts.front().key] = texts.begin();
        // The new entry is at the front and trimming leaves at least one, so it cannot remove the
        // entry returned below.
        trim_texts();
        return &texts.front();
    }

    void trim_texts() {
        while (texts.size() > std::max<std::size_t>(text_limit, 1)) {
            auto& last = texts.back();
            if (last.texture) SDL_DestroyTexture(last.texture);
            // The key lives in the list node, so the map entry has to go before pop_back frees it.
            text_index.erase(last.key);
            texts.pop_back();
        }
        stats.text_cache_entries = texts.size();
    }

    void set_clip(const draw_item& it) {
        if (!it.clip) {
            if (clipping) SDL_RenderSetClipRect(sdl, nullptr);
            clipping = false;
            return;
        }
        const int x0 = int(std::lround(it.clip_x)), y0 = int(std::lround(it.clip_y));
        const int x1 = int(std::lround(it.clip_x + it.clip_w)), y1 = int(std::lround(it.clip_y + it.clip_h));
        const SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
        if (clipping && r.x == clip_rect.x && r.y == clip_rect.y && r.w == clip_rect.w && r.h == clip_rect.h) return;
        SDL_RenderSetClipRect(sdl, &r);
        clipping = true;
        clip_rect = r;
    }

    void copy(SDL_Texture* t, const SDL_FRect& dst, const draw_item& it, const SDL_FPoint* centre,
              const SDL_Rect* src = nullptr) {
        const int flip = (it.flip_x ? SDL_FLIP_HORIZONTAL : 0) | (it.flip_y ? SDL_FLIP_VERTICAL : 0);
        if (it.angle_deg == 0) {
            // Whole-pixel edges, so tiles that touch in the world touch on screen with no seam.
            const int x0 = int(std::lround(dst.x)), y0 = int(std::lround(dst.y));
            // Both edges are rounded, not the size: tiles 10.5 wide at 0 and 10.5 cover 0 to 11
            // and 11 to 21.
            const SDL_Rect r{x0, y0, int(std::lround(dst.x + dst.w)) - x0, int(std::lround(dst.y + dst.h)) - y0};
            if (r.w <= 0 || r.h <= 0) return;
            if (flip == 0) SDL_RenderCopy(sdl, t, src, &r);
            else SDL_RenderCopyEx(sdl, t, src, &r, 0.0, nullptr, SDL_RendererFlip(flip));
            return;
        }
        // Rotated items keep their fractional place. A null centre turns them about the middle of
        // dst; text passes its anchor instead.
        SDL_RenderCopyExF(sdl, t, src, &dst, double(it.angle_deg), centre, SDL_RendererFlip(flip));
    }

    void draw(const draw_item& it) {
        if (it.tint.a <= 0) return;
        if (it.clip && (it.clip_w <= 0 || it.clip_h <= 0)) return;
        set_clip(it);
        switch (it.what) {
            case draw_item::kind::rect: {
                if (it.w <= 0 || it.h <= 0) return;
                const SDL_FRect dst{it.x - it.w * 0.5f, it.y - it.h * 0.5f, it.w, it.h};
                if (it.angle_deg == 0) {
                    // An opaque fill needs no blending (in software a blended fill costs 30 times more).
                    SDL_SetRenderDrawBlendMode(sdl, it.tint.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                    SDL_SetRenderDrawColor(sdl, channel(it.tint.r), channel(it.tint.g), channel(it.tint.b),
                                           channel(it.tint.a));
                    SDL_RenderFillRectF(sdl, &dst);
                } else if (white) {
                    // SDL's rectangle fill cannot rotate, so a turned rectangle is the white
                    // pixel, stretched and tinted.
                    tint_texture(white, it.tint);
                    copy(white, dst, it, nullptr);
                }
                return;
            }
            case draw_item::kind::sprite: {
                if (!it.sprite) return;
                const sprite_texture& st = sprite_tex(it.sprite);
                if (!st.texture) return;
                // A size of zero or less stands for the whole picture's size, even when only a
                // part of it is drawn.
                const float w = it.w > 0 ? it.w : float(it.sprite->pixels.width);
                const float h = it.h > 0 ? it.h : float(it.sprite->pixels.height);
                tint_texture(st.texture, it.tint);
                // Opaque art copies straight (much faster in software); rotated copies keep
                // blending for their transparent corners.
                const bool straight = st.opaque && it.tint.a >= 1 && it.angle_deg == 0;
                SDL_SetTextureBlendMode(st.texture, straight ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                const SDL_Rect part{it.src_x, it.src_y, it.src_w, it.src_h};
                copy(st.texture, SDL_FRect{it.x - w * 0.5f, it.y - h * 0.5f, w, h}, it, nullptr,
                     it.src_w > 0 && it.src_h > 0 ? &part : nullptr);
                return;
            }
            case draw_item::kind::text: {
                // The negated comparison turns away NaN as well as sizes below 1, before either
                // reaches text_raster_px.
                if (it.text.empty() || !(it.font_px >= 1)) return;
                const int raster = text_raster_px(it.font_px);
                const text_texture* t = text_tex(it.text, raster, it.align);
                if (!t->texture) return;
                const float k = it.font_px / float(t->raster_px);
                const float stretch = it.text_stretch > 0 ? it.text_stretch : 1.f;
                const float w = float(t->w) * k * stretch, h = float(t->h) * k;
                // ax is the distance from the image's left edge to the anchor. Placing and
                // rotating both use it, so the anchor stays put: at x 200 and 80 wide, the left
                // edge is at 200, 160 or 120 for left, centred or right text.
                const float ax = it.align < 0 ? 0 : it.align > 0 ? w : w * 0.5f;
                const SDL_FRect dst{it.x - ax, it.y - h * 0.5f, w, h};
                const SDL_FPoint centre{ax, h * 0.5f};
                tint_texture(t->texture, it.tint);
                copy(t->texture, dst, it, &centre);
                return;
            }
        }
    }
};

renderer::renderer(std::unique_ptr<impl> p) : impl_(std::move(p)) {}
renderer::~renderer() = default;

namespace {
// Runs before any SDL object is made, so an unusable font chain ends creation with nothing to
// release.
void require_fonts() {
    font_set& f = font_set::shared();
    if (!f.ok()) {
        log::warn("renderer: ", f.error());
        throw std::runtime_error(f.error());
    }
}
}  // namespace

std::unique_ptr<renderer> renderer::offscreen(int w, int h) {
    require_fonts();
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    auto p = std::make_unique<impl>();
    p->surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!p->surface) throw std::runtime_error(std::string("offscreen surface: ") + SDL_GetError());
    p->sdl = SDL_CreateSoftwareRenderer(p->surface);
    if (!p->sdl) throw std::runtime_error(std::string("software renderer: ") + SDL_GetError());
    p->setup();
    return std::unique_ptr<renderer>(new renderer(std::move(p)));
}

// The cast is unchecked, so sdl_window must be an SDL_Window*. Only the renderer is destroyed with
// impl; the window stays the caller's.
std::unique_ptr<renderer> renderer::for_window(void* sdl_window, bool vsync) {
    require_fonts();
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    auto* win = static_cast<SDL_Window*>(sdl_window);
    auto p = std::make_unique<impl>();
    p->owns_window_target = true;
    const Uint32 sync = vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    p->sdl = SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED | sync);
    if (!p->sdl) {
        log::print("renderer: no accelerated renderer (", SDL_GetError(), "), using software");
        p->sdl = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!p->sdl) throw std::runtime_error(std::string("no SDL renderer for the window: ") + SDL_GetError());
    p->setup();
    return std::unique_ptr<renderer>(new renderer(std::move(p)));
}

int renderer::width() const { return impl_->width(); }
int renderer::height() const { return impl_->height(); }

std::string renderer::driver_name() const {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(impl_->sdl, &info) != 0 || !info.name) return {};
    return info.name;
}

void renderer::clear(color c) {
    impl_->set_clip(draw_item{});
    SDL_SetRenderDrawColor(impl_->sdl, channel(c.r), channel(c.g), channel(c.b), channel(c.a));
    SDL_RenderClear(impl_->sdl);
}

// Without an active camera the world is skipped and its counts stay 0, but the UI is still drawn
// over black.
void renderer::draw_scene(const scene& s, const draw_list& ui) {
    clear({0, 0, 0, 1});
    impl_->stats.world_sprites = impl_->stats.world_texts = 0;
    if (const camera* cam = camera::main(s)) {
        const int w = width(), h = height();
        const view_fit fit = cam->fit(w, h);
        draw_item bg;
        bg.x = fit.viewport_x + fit.viewport_w * 0.5f;
        bg.y = fit.viewport_y + fit.viewport_h * 0.5f;
        bg.w = fit.viewport_w;
        bg.h = fit.viewport_h;
        bg.tint = cam->background;
        // Forced to 1, so a background with alpha 0 is still filled and none is blended with the
        // black beneath.
        bg.tint.a = 1;
        if (bg.tint.r > 0 || bg.tint.g > 0 || bg.tint.b > 0) impl_->draw(bg);
        impl_->world.clear();
        const world_draw_counts n = collect_world_draws(s, fit, impl_->world);
        for (const draw_item& it : impl_->world.items) impl_->draw(it);
        impl_->stats.world_sprites = n.sprites;
        impl_->stats.world_texts = n.texts;
    }
    draw_ui(ui);
}

void renderer::draw_ui(const draw_list& ui) {
    for (const draw_item& it : ui.items) impl_->draw(it);
    impl_->set_clip(draw_item{});
    impl_->stats.ui_items = ui.items.size();
}

// Call it after drawing and before present, since SDL leaves the back buffer undefined once it has
// been presented. A failed read gives an empty image, which save_png reports as false.
image renderer::read_pixels() const {
    image img(width(), height());
    if (img.empty()) return img;
    impl_->set_clip(draw_item{});
    if (SDL_RenderReadPixels(impl_->sdl, nullptr, SDL_PIXELFORMAT_RGBA32, img.pixels.data(), img.width * 4) != 0) {
        log::warn("renderer: reading pixels failed: ", SDL_GetError());
        return {};
    }
    // The alpha left in the target is no part of the visible frame, so it is replaced and a saved
    // picture is not see-through.
    for (auto& p : img.pixels) p.a = 255;
    return img;
}

bool renderer::save_png(const std::string& path) const {
    const image img = read_pixels();
    return !img.empty() && write_png(path, img);
}

void renderer::present() {
    if (impl_->owns_window_target) SDL_RenderPresent(impl_->sdl);
}

// Trims at once, so a lower limit frees textures right away. A limit of 0 still keeps one entry,
// as 1 does.
void renderer::set_text_cache_limit(std::size_t entries) {
    impl_->text_limit = entries;
    impl_->trim_texts();
}

const render_stats& renderer::stats() const { return impl_->stats; }

}  // namespace engine
