#pragma once
// How the sprite builders hand their work to the catalogue. Internal to content/art.
#include <string>
#include <vector>

#include "content/art/art.hpp"
#include "content/art/canvas.hpp"

namespace content::art {

class sprite_book {
public:
    /// Adds a sprite; a name given twice or an empty image is a programming error (std::logic_error).
    void add(std::string name, engine::image img);
    void animate(std::string name, std::vector<std::string> frames, float fps, bool loop);
    /// Adds frames `<base>_0 ... <base>_<n-1>` and an animation `anim` over them.
    void add_frames(const std::string& base, std::vector<engine::image> frames, const std::string& anim, float fps,
                    bool loop);

    const engine::image* find(std::string_view name) const;

    std::vector<std::pair<std::string, engine::image>> sprites;
    std::vector<std::pair<std::string, animation>> animations;
};

void build_blocks(sprite_book& book);
void build_characters(sprite_book& book);
void build_items(sprite_book& book);  // projectiles, coins, props
void build_effects(sprite_book& book);
void build_background(sprite_book& book);
void build_banners(sprite_book& book);
void build_ui(sprite_book& book);

}  // namespace content::art
