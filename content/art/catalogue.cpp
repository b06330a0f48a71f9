// The sprite catalogue: runs every builder once, on first use, and answers look-ups.
#include <algorithm>
#include <stdexcept>
#include <unordered_map>

#include "content/art/builders.hpp"

namespace content::art {

// Both checks run before the moves, while the name is still usable in the messages.
void sprite_book::add(std::string name, engine::image img) {
    if (img.empty()) throw std::logic_error("art: empty sprite " + name);
    if (find(name)) throw std::logic_error("art: sprite defined twice: " + name);
    sprites.emplace_back(std::move(name), std::move(img));
}

// Frame names are not checked against the sprites here; build does that once the builders have
// run, so an animation may be registered before its frames.
void sprite_book::animate(std::string name, std::vector<std::string> frames, float fps, bool loop) {
    for (const auto& a : animations)
        if (a.first == name) throw std::logic_error("art: animation defined twice: " + name);
    animations.emplace_back(std::move(name), animation{std::move(frames), fps, loop});
}

void sprite_book::add_frames(const std::string& base, std::vector<engine::image> frames, const std::string& anim,
                             float fps, bool loop) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        names.push_back(base + "_" + std::to_string(i));
        // The name is copied into add, so names stays intact for animate below. The numbered names
        // do not clash with a sprite called plain base: "cube_bomb" can stand beside
        // "cube_bomb_0".
        add(names.back(), std::move(frames[i]));
    }
    animate(anim, std::move(names), fps, loop);
}

// A linear scan, used while the book is still growing. The pointer refers into the vector, so a
// later add may invalidate it.
const engine::image* sprite_book::find(std::string_view name) const {
    for (const auto& s : sprites)
        if (s.first == name) return &s.second;
    return nullptr;
}

namespace {

// Parallel vectors: names[i] belongs to images[i], and the maps turn a name into that i. The map
// keys are views into the name strings, so a plain copy of this struct would hold keys pointing
// into the original.
struct catalogue {
    std::vector<std::string> names;
    std::vector<engine::image> images;
    std::unordered_map<std::string_view, std::size_t> index;
    std::vector<std::string> animation_names;
    std::vector<animation> animations;
    std::unordered_map<std::string_view, std::size_t> animation_index;
};

// The order of these calls sets the order of sprite_names and of the contact sheets.
catalogue build() {
    sprite_book book;
    build_blocks(book);
    build_characters(book);
    build_items(book);
    build_effects(book);
    build_background(book);
    build_banners(book);
    build_ui(book);
    build_menus(book);

    catalogue cat;
    cat.names.reserve(book.sprites.size());
    cat.images.reserve(book.sprites.size());
    // Moves the strings and images out, so book is spent after these loops.
    for (auto& [name, img] : book.sprites) {
        cat.names.push_back(std::move(name));
        cat.images.push_back(std::move(img));
    }
    for (auto& [name, anim] : book.animations) {
        cat.animation_names.push_back(std::move(name));
        cat.animations.push_back(std::move(anim));
    }
    // The maps hold views into the name vectors, which no longer change.
    for (std::size_t i = 0; i < cat.names.size(); ++i) cat.index.emplace(cat.names[i], i);
    for (std::size_t i = 0; i < cat.animation_names.size(); ++i) cat.animation_index.emplace(cat.animation_names[i], i);
    for (const animation& a : cat.animations)
        for (const std::string& f : a.frames)
            if (!cat.index.contains(f)) throw std::logic_error("art: animation frame missing: " + f);
    // Returning is fine for the views: a moved vector hands over its buffer, and the strings stay
    // at their addresses.
    return cat;
}

// The static is built on the first call, with concurrent callers waiting. If build throws, the
// next call tries again. A builder must not look up sprites through this function, because
// re-entering the initialisation is undefined.
const catalogue& the_catalogue() {
    static const catalogue cat = build();
    return cat;
}

}  // namespace

// The reference points into the static catalogue and stays valid until program exit. An unknown
// name throws here, whereas find_animation returns nullptr.
const engine::image& sprite(std::string_view name) {
    const catalogue& cat = the_catalogue();
    auto it = cat.index.find(name);
    if (it == cat.index.end()) throw std::out_of_range("art: no sprite named '" + std::string(name) + "'");
    return cat.images[it->second];
}

bool has_sprite(std::string_view name) { return the_catalogue().index.contains(name); }

const std::vector<std::string>& sprite_names() { return the_catalogue().names; }

const animation* find_animation(std::string_view name) {
    const catalogue& cat = the_catalogue();
    auto it = cat.animation_index.find(name);
    return it == cat.animation_index.end() ? nullptr : &cat.animations[it->second];
}

const std::vector<std::string>& animation_names() { return the_catalogue().animation_names; }

engine::image contact_sheet(int scale) { return contact_sheet(scale, {}); }

engine::image contact_sheet(int scale, std::string_view prefix) {
    using namespace draw;
    const catalogue& cat = the_catalogue();
    constexpr int gap = 4, max_row_width = 420;

    // Shelf layout at 1:1: sprites left to right in catalogue order, a new row when one is full.
    struct spot {
        std::size_t sprite;
        int x, y;
    };
    std::vector<spot> spots;
    int x = gap, y = gap, row_height = 0, width = 0;
    for (std::size_t i = 0; i < cat.names.size(); ++i) {
        if (!cat.names[i].starts_with(prefix)) continue;
        const engine::image& img = cat.images[i];
        // The x > gap test stops a sprite wider than the limit from leaving an empty row; it gets
        // placed at the left and widens the sheet. Sprites 16 wide advance by 20, so 20 fit and
        // the next, at x = 404, wraps.
        if (x > gap && x + img.width + gap > max_row_width) {
            x = gap;
            y += row_height + gap;
            row_height = 0;
        }
        spots.push_back({i, x, y});
        x += img.width + gap;
        width = std::max(width, x);
        row_height = std::max(row_height, img.height);
    }
    const int height = y + row_height + gap;
    // With no matching name, width is still 0; this and the height above then give an 8 × 8 sheet
    // instead of an empty one.
    width = std::max(width, 2 * gap);

    engine::image sheet(width, height);
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i) sheet.at(i, j) = ((i / 4 + j / 4) % 2) ? rgb(34, 32, 44) : rgb(26, 24, 34);
    // Blitting over the checkerboard lets it show through transparent pixels. Enlarging comes
    // last, so sprites and background scale together.
    for (const spot& s : spots) blit(sheet, cat.images[s.sprite], s.x, s.y);
    return scale_nearest(sheet, std::max(scale, 1));
}

}  // namespace content::art
