/*
 * Finds the sprite for a line of the how-to panel by comparing the line's beginning with a fixed
 * table.
 */
#include "frontend/how_to_icons.hpp"

namespace game {

namespace {

struct line_icon {
    std::string_view starts;  // the line's beginning
    const char* sprite;
};

const line_icon icons[] = {
    {"Blocks drop onto", "cube_blue"},
    {"Jump from block to block", "cube_green"},
    {"and the floor, iron blocks", "cube_iron"},
    {"A block landing on you", "heart"},
    {"Hit a block to break it", "cube_red_cracked"},
    {"the same colour. Gold, bombs", "cube_bomb"},
    {"A chain of n blocks", "icon_score"},
    {"Chains of 5 to 8", "prop_orange"},
    {"Gold blocks burst", "gold_coin"},
    {"Run:", "joystick_knob"},
    {"Jump:", "button_jump"},
    {"Attack:", "button_attack"},
    {"Blink (the mage)", "button_skill"},
    {"Pause:", "icon_pause"},
    {"The knight is always ready", "portrait_player1"},
    {"the ninja and the monk", "icon_video"},
};

}  // namespace

const char* how_to_icon(std::string_view line) {
    // The first match wins, so a longer beginning must stand before a shorter one it contains.
    // Rewording the start of a panel line without its entry here costs the line its icon.
    for (const auto& i : icons)
        if (line.starts_with(i.starts)) return i.sprite;
    return nullptr;
}

}  // namespace game
