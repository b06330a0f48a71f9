#pragma once
// The game's colours, each with one home. They sit at the bottom of the tree so that every layer
// may read them. Two forms: `art` in 8-bit channels for the pictures the game draws itself, the
// rest in 0..1 channels for tinting sprites, text and panels. Two names with near values (gold and
// praise, say) are kept apart on purpose: each is the colour its picture was drawn with.
#include <cstdint>

#include "engine/core/math.hpp"
#include "engine/render/image.hpp"

namespace palette {

/// An 8-bit colour (alpha 255 unless given).
constexpr engine::rgba rgb(int r, int g, int b, int a = 255) {
    return engine::rgba{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b),
                        static_cast<std::uint8_t>(a)};
}
/// The same colour in 0..1 channels.
constexpr engine::color tint(int r, int g, int b) { return {float(r) / 255, float(g) / 255, float(b) / 255, 1}; }
/// `c` with its alpha replaced.
constexpr engine::color with_alpha(engine::color c, float a) { return {c.r, c.g, c.b, a}; }

/// The sprites' palette: every generated picture picks from these so the whole game reads as one set.
namespace art {
constexpr engine::rgba clear = rgb(0, 0, 0, 0);
constexpr engine::rgba ink = rgb(26, 20, 38);  // outlines
constexpr engine::rgba shadow = rgb(46, 40, 66);
constexpr engine::rgba slate = rgb(72, 70, 98);
constexpr engine::rgba grey = rgb(116, 118, 142);
constexpr engine::rgba silver = rgb(172, 176, 196);
constexpr engine::rgba white = rgb(238, 240, 248);
constexpr engine::rgba bright = rgb(255, 255, 255);
constexpr engine::rgba skin = rgb(248, 200, 160);
constexpr engine::rgba skin_dark = rgb(212, 144, 110);
constexpr engine::rgba red_dark = rgb(142, 28, 52);
constexpr engine::rgba red = rgb(224, 56, 72);
constexpr engine::rgba red_light = rgb(255, 138, 138);
constexpr engine::rgba orange_dark = rgb(176, 74, 30);
constexpr engine::rgba orange = rgb(244, 132, 40);
constexpr engine::rgba orange_light = rgb(255, 190, 100);
constexpr engine::rgba yellow_dark = rgb(196, 132, 24);
constexpr engine::rgba yellow = rgb(252, 210, 56);
constexpr engine::rgba yellow_light = rgb(255, 244, 168);
constexpr engine::rgba green_dark = rgb(22, 112, 64);
constexpr engine::rgba green = rgb(64, 190, 82);
constexpr engine::rgba green_light = rgb(164, 234, 118);
constexpr engine::rgba blue_dark = rgb(30, 64, 160);
constexpr engine::rgba blue = rgb(56, 134, 236);
constexpr engine::rgba blue_light = rgb(140, 208, 255);
constexpr engine::rgba purple_dark = rgb(78, 36, 128);
constexpr engine::rgba purple = rgb(148, 80, 214);
constexpr engine::rgba purple_light = rgb(204, 156, 255);
constexpr engine::rgba brown_dark = rgb(78, 46, 34);
constexpr engine::rgba brown = rgb(140, 86, 50);
constexpr engine::rgba brown_light = rgb(196, 136, 84);
constexpr engine::rgba night = rgb(18, 16, 40);
constexpr engine::rgba dusk = rgb(40, 32, 84);
}  // namespace art

/// Tints: a sprite, a text or a panel drawn in one of these.
inline constexpr engine::color white{1, 1, 1, 1};
inline constexpr engine::color sky{0.05f, 0.05f, 0.1f, 1};  // behind the playfield

// The screens.
inline constexpr engine::color text{0.95f, 0.94f, 1, 1};
inline constexpr engine::color title{1, 0.86f, 0.3f, 1};
inline constexpr engine::color dim_text{0.72f, 0.7f, 0.86f, 1};
inline constexpr engine::color gold{1, 0.85f, 0.25f, 1};
inline constexpr engine::color gold_blink{1, 0.85f, 0.2f, 1};  // a number counting up
inline constexpr engine::color praise{1, 0.86f, 0.25f, 1};  // a floating word of praise
// Behind a window: dark enough that no label of the screen under it can be read.
inline constexpr engine::color shade{0.02f, 0.01f, 0.06f, 0.95f};
inline constexpr engine::color page_back{0.03f, 0.02f, 0.08f, 1};  // a page that hides the game
inline constexpr engine::color window_back{0.06f, 0.05f, 0.14f, 0.94f};
inline constexpr engine::color ribbon{0.72f, 0.1f, 0.16f, 0.96f};
inline constexpr engine::color warning{1, 0.62f, 0.4f, 1};
inline constexpr engine::color refusal{1, 0.55f, 0.45f, 1};
inline constexpr engine::color replay_mark{1, 0.42f, 0.4f, 1};
inline constexpr engine::color hint{1, 1, 1, 0.95f};
inline constexpr engine::color chart_bar{0.36f, 0.56f, 0.98f, 1};
inline constexpr engine::color chart_best{1, 0.8f, 0.2f, 1};
inline constexpr engine::color chart_grid{1, 1, 1, 0.12f};
inline constexpr engine::color chart_base{1, 1, 1, 0.4f};
inline constexpr engine::color row_stripe{1, 1, 1, 0.05f};
inline constexpr engine::color muted_picture{1, 1, 1, 0.55f};
inline constexpr engine::color reach_ring{1, 0.86f, 0.3f, 0.18f};
inline constexpr engine::color touch_zone{1, 1, 1, 0.06f};
inline constexpr engine::color advert_track{0.16f, 0.12f, 0.3f, 1};

// The playfield.
inline constexpr engine::color hud_band{0.03f, 0.02f, 0.09f, 0.62f};
inline constexpr engine::color touch_button{1, 1, 1, 0.6f};
inline constexpr engine::color touch_label{1, 1, 1, 0.9f};
inline constexpr engine::color mage_ghost{0.55f, 0.75f, 1, 1};
inline constexpr engine::color caption_line{1, 0.93f, 0.62f, 1};
inline constexpr engine::color hurt_red{1.f, 0.22f, 0.16f, 1.f};
inline constexpr engine::color number_red{1.f, 0.36f, 0.28f, 1.f};
inline constexpr engine::color spark_yellow{1.f, 0.97f, 0.55f, 1.f};
inline constexpr engine::color spark_orange{1.f, 0.5f, 0.35f, 1.f};
inline constexpr engine::color shield_flash{1, 248.f / 255, 0, 1};
inline constexpr engine::color shield_grey = tint(171, 171, 171);
inline constexpr engine::color praise_red = tint(255, 59, 64);  // a word of praise over the hero
inline constexpr engine::color pickup_blue = tint(49, 35, 218);
inline constexpr engine::color pickup_orange = tint(229, 183, 62);
inline constexpr engine::color pickup_purple = tint(148, 36, 122);
inline constexpr engine::color pickup_green = tint(58, 197, 39);

// The gallery.
inline constexpr engine::color gallery_backdrop{0.09f, 0.10f, 0.14f, 1};
inline constexpr engine::color gallery_cell{0.16f, 0.17f, 0.23f, 1};
inline constexpr engine::color gallery_bar{0.04f, 0.05f, 0.08f, 1};
inline constexpr engine::color gallery_heading{1.f, 0.82f, 0.35f, 1};
inline constexpr engine::color gallery_label{0.78f, 0.80f, 0.88f, 1};
inline constexpr engine::color gallery_animation{0.55f, 0.90f, 0.65f, 1};
inline constexpr engine::color gallery_red{1, 0.42f, 0.38f, 1};

}  // namespace palette
