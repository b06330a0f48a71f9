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
void build_menus(sprite_book& book);  // title, shop packs, offer buttons and cards of the menu screens

// UI kit pieces shared by ui.cpp and menus.cpp.
struct button_colours {
    engine::rgba light, face, lip;
};
/// A rounded button with a darker lip under its face; pressed, the face sinks onto the lip.
engine::image ui_button(int w, int h, bool pressed, const button_colours& colours);
/// A 12 × 12 icon from a 10 × 10 picture with an ink outline round it.
engine::image ui_icon(std::initializer_list<std::string_view> picture, const draw::legend& colours = {});

}  // namespace content::art
