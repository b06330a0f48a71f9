/*
 * Maps a banner's picture to its line of text and rations how often that line appears. The counts
 * for all modes share one saved integer, two bits to a mode, which is read and written back when a
 * showing is granted. Looking up the text leaves the count alone; only taking a line spends one. A
 * separate helper fades the line while the hero overlaps it.
 */
#include "content/feel/mode_lines.hpp"

#include <cmath>

#include "progress/saved_keys.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/store/settings_store.hpp"

namespace content::feel {

namespace keys = game::saved_keys;

namespace {

struct banner_line {
    std::string_view sprite;
    // Numbers must stay distinct and fixed, or saved counts would be read for the wrong mode.
    int mode;  // the mode's number: its two bits in the saved count
    std::string_view line;
};

// What each mode does to the falls, in a player's words.
constexpr banner_line lines[] = {
    {"banner_Normal", 0, "Every kind of block falls now: iron, bombs and shells too."},
    {"banner_Destroy", 1, "Shells rain down, breaking everything in their way."},
    {"banner_Make", 2, "Gold blocks nearly all: break them and grab the coins!"},
    {"banner_tierce", 3, "Blocks of just one colour: build the longest chains!"},
    {"banner_Big_Bang", 4, "Bombs fall thick and fast: keep clear of the blasts!"},
    {"banner_crazy", 5, "Blocks fall three times as fast, shells and bombs among them."},
    {"banner_sure", 6, "The calm ends soon: iron, bombs and shells join in."},
    {"banner_row", 7, "A power-up, then three whole rows of blocks drop."},
};

const banner_line* find(std::string_view sprite) {
    for (const auto& l : lines)
        if (l.sprite == sprite) return &l;
    return nullptr;
}

}  // namespace

std::string_view mode_line(std::string_view banner_sprite) {
    const auto* l = find(banner_sprite);
    return l ? l->line : std::string_view{};
}

bool take_mode_line(std::string_view banner_sprite) {
    const auto* l = find(banner_sprite);
    if (!l) return false;
    auto& store = engine::settings();
    const int counts = store.get_int(keys::mode_lines_shown.name, keys::mode_lines_shown.fallback);
    const int shift = 2 * l->mode;
    // For mode 2 the shift is 4: a saved 16 means one showing, 32 two and 48 three, after which
    // the line is refused.
    const int shown = (counts >> shift) & 3;
    if (shown >= mode_line_shows) return false;
    // Clears this mode's two bits and writes the new count, leaving the other modes as they were.
    // The check above keeps the count at 3 or less, so it cannot spill into the next mode's bits.
    store.set_int(keys::mode_lines_shown.name, (counts & ~(3 << shift)) | ((shown + 1) << shift));
    return true;
}

float line_opacity_over(const engine::scene& s, const engine::scene_object& line) {
    const auto* hero = s.find("player");
    if (!hero) return 1;
    // World units: about the line's half width; its half height and the hero's.
    constexpr float half_width = 4.8f, reach = 0.15f + 0.58f;
    const auto h = hero->position(), l = line.position();
    // Both distances must be inside the limits: a hero 4 across and 0.5 up dims the line, while
    // one 0.8 up leaves it at full opacity.
    return std::abs(h.x - l.x) < half_width && std::abs(h.y - l.y) < reach ? 0.15f : 1.f;
}

}  // namespace content::feel
