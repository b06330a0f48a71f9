// The art pages of the gallery: blocks and items, characters, effects, banners and scenery.
#include "app/gallery_pages.hpp"

#include <array>
#include <string>

#include "content/tuning.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/palette.hpp"
#include "player/roster.hpp"

namespace app::gallery {

namespace {

// Left edge of the page content; the worked widths below are counted from it against a canvas 1280
// wide.
constexpr float left = 20;
constexpr float section_gap = 14;  // between a row's labels and the next heading
constexpr float heading_h = 30;

/// A heading, then a row under it; returns where the next section may start.
float section(page& p, const std::string& title, const std::vector<item>& items, row_style st) {
    p.heading(title, st.x, st.top);
    // `st` is a copy, so lowering it leaves the caller's style as it was. With a top of 660 the
    // heading starts at 660 and the cells at 630.
    st.top -= heading_h;
    return p.row(items, st) - section_gap;
}

}  // namespace

// `y` is the running top edge: each stacked section returns the place for the next one, so a
// taller row pushes down what comes after it. The last two sections stand side by side and share
// one top.
void build_blocks_and_items(page& p) {
    float y = content_top;
    std::vector<std::string> colours;
    // Whole and cracked alternate, so each colour's pair is adjacent. Eight cells of 155 from x =
    // 20 end at 1260; a fifth colour would need narrower cells to stay on the canvas.
    for (const char* c : {"green", "yellow", "blue", "red"}) {
        colours.push_back(std::string("cube_") + c);
        colours.push_back(std::string("cube_") + c + "_cracked");
    }
    y = section(p, "Blocks (cube_\xe2\x80\xa6): the four colours, whole and cracked", sprites(colours, "cube_"),
                {left, y, 155, 5});
    // 5 sprites, 3 numbered frames (cube_bomb_0 to cube_bomb_2) and 1 animation make 9 cells; 9 ×
    // 137 + 20 = 1253.
    const auto kinds =
        sprites({"cube_gold", "cube_gold_cracked", "cube_iron", "cube_artillery", "cube_bomb"}, "cube_") +
        sprites(numbered("cube_bomb", 3), "cube_") + animations({"cube_bomb_fuse"}, "cube_");
    y = section(p, "Gold, iron, artillery and the bomb with its fuse", kinds, {left, y, 137, 5});

    // 13 cells in all (2 + 4 + 1 + 1 + 4 + 1), so 95 is about the widest cell that fits: 13 × 95 +
    // 20 = 1255.
    const auto shots = sprites({"arms_bolt", "arms_star"}, "arms_") + sprites(numbered("arms_star", 4), "arms_") +
        animations({"arms_star_spin"}, "arms_") + sprites({"arms_orb"}, "arms_") +
        sprites(numbered("arms_orb", 4), "arms_") + animations({"arms_orb_pulse"}, "arms_");
    y = section(p, "Projectiles (arms_\xe2\x80\xa6)", shots, {left, y, 95, 5});

    const auto coins =
        sprites({"gold_coin"}) + sprites(numbered("gold_coin", 4), "gold_") + animations({"gold_coin_spin"}, "gold_");
    const auto props = sprites({"prop_hat", "prop_blue", "prop_orange", "prop_purple", "prop_green"});
    const float top = y;
    // 1 + 4 + 1 = 6 coin cells of 105 end at 650, and the props start 40 further on at 690. That 6
    // * 105 is written out by hand below, so it must change along with the number of coins or
    // their cell width. Both rows fix the cell height at 88, which keeps their labels level.
    section(p, "Coins", coins, {left, top, 105, 6, 13, 88});
    section(p, "Props", props, {left + 6 * 105 + 40, top, 110, 6, 13, 88});
}

// Each hero takes one band of the page: portrait, still frames and playing animations are three
// separate rows laid at the same top, because their cell widths, scales or starting columns
// differ.
void build_characters(page& p) {
    constexpr float portrait_cell = 76, cell = 68;
    constexpr int scale = 4;
    // 18 × 4 + 14 = 86. A fixed height, unlike 0 (the tallest art), gives the three rows of a band
    // the same bottom edge.
    constexpr float cell_h = 18 * scale + 14;
    float y = content_top;
    for (int n = 1; n <= 4; ++n) {
        // The prefix of the sprite and animation names built below, and with "_" after it the part
        // stripped from their labels.
        const std::string who(game::hero_of(n).looks);
        // Frames go in as 2 idle, 4 run, 2 jump and 2 attack, 10 in all; the fourth hero's 2
        // flying frames make 12, the number of columns kept free before the animations.
        std::vector<std::string> frames = numbered(who + "_idle", 2);
        for (auto& f : numbered(who + "_run", 4)) frames.push_back(f);
        for (auto& f : numbered(who + "_jump", 2)) frames.push_back(f);
        for (auto& f : numbered(who + "_attack", 2)) frames.push_back(f);
        std::vector<std::string> anims{who + "_idle", who + "_run", who + "_jump", who + "_attack"};
        if (n == 4) {
            for (auto& f : numbered(who + "_fly", 2)) frames.push_back(f);
            anims.push_back(who + "_fly");
        }
        p.heading(n == 1 ? who + ": portrait, frames, and the animations playing (\xe2\x96\xb6); labels leave out \"" +
                          who + "_\""
                         : who,
                  left, y);
        y -= heading_h;
        // The bottom edge returned here and by the frames row is dropped: `y` has to stay put
        // until the third row of the band is placed.
        p.row({{"portrait_" + who, "portrait"}}, {left, y, portrait_cell, 2, 13, cell_h});
        const float x0 = left + portrait_cell;
        p.row(sprites(frames, who + "_"), {x0, y, cell, scale, 13, cell_h});
        // Animations in fixed columns: player4's extra frames push nothing along.
        y = p.row(animations(anims, who + "_"), {x0 + 12 * cell + 8, y, cell, scale, 13, cell_h}) - 20;
    }
}

// Smoke and explosion set the height of what follows them; the glow, at the right of the smoke,
// does not. Smoke fills 7 cells of 110, so the glow starts at 20 + 770 + 40 = 830.
void build_effects(page& p) {
    float y = content_top;
    const float top = y;
    y = section(p, "Smoke", sprites(numbered("smoke", 6)) + animations({"smoke"}), {left, top, 110, 5});
    section(p, "Soft glow", sprites({"glow_soft"}), {left + 7 * 110 + 40, top, 110, 5, 13, 96});
    y = section(p, "Explosion", sprites(numbered("explosion", 6)) + animations({"explosion"}), {left, y, 150, 4});
    const float row3 = y;
    // 4 frames and 1 animation make 5 cells of 130, ending at 670; the sparks begin at 710 and
    // their 5 cells of 110 end at 1260.
    section(p, "Shell impact", sprites(numbered("shell_impact", 4)) + animations({"shell_impact"}),
            {left, row3, 130, 4, 13, 80});
    section(p, "Spark", sprites(numbered("spark", 4)) + animations({"spark"}),
            {left + 5 * 130 + 40, row3, 110, 7, 13, 80});
}

void build_banners_and_scenery(page& p) {
    struct mode {
        const char* sprite;
        const char* name;
        const char* title;  // what the banner's title says in a match
    };
    // Read as two rows of four, index r * 4 + i, so the order here is the order on the page. The
    // loops below count on exactly eight entries.
    static constexpr std::array<mode, 8> modes{{{"banner_Normal", "Normal", "NORMAL"},
                                                {"banner_Destroy", "Destroy", "DESTROY!"},
                                                {"banner_Make", "Make", "GOLD RUSH"},
                                                {"banner_tierce", "Tierce", "ONE COLOUR"},
                                                {"banner_Big_Bang", "Big Bang", "BIG BANG!"},
                                                {"banner_crazy", "Crazy", "CRAZY!"},
                                                {"banner_sure", "Sure (back to normal)", "GET READY"},
                                                {"banner_row", "Row", "ROWS!"}}};
    constexpr float cell = 310;
    float y = content_top;
    p.heading("Mode banners, with the mode's name and the title shown over it in a match", left, y);
    y -= heading_h;
    for (int r = 0; r < 2; ++r) {
        std::vector<item> row;
        for (int i = 0; i < 4; ++i) row.push_back({modes[std::size_t(r * 4 + i)].sprite});
        // A label height of 0 turns off the row's own labels; two centred lines of text are drawn
        // in their place.
        const float bottom = p.row(row, {left, y, cell, 3, 0});
        for (int i = 0; i < 4; ++i) {
            const mode& m = modes[std::size_t(r * 4 + i)];
            // Centre of the cell without the last 8 units of its width: (310 - 8) / 2 = 151, so
            // the first column is centred at 171 and the second at 481.
            const float cx = left + float(i) * cell + (cell - 8) * 0.5f;
            p.text(m.name, {cx, bottom - 12}, 17, palette::white, 0);
            p.text(std::string(m.sprite) + "  \xc2\xb7  \"" + m.title + "\"", {cx, bottom - 32}, 13,
                   palette::gallery_label, 0);
        }
        // Leaves room for the two lines placed 12 and 32 below the row.
        y = bottom - 50;
    }

    p.heading("Background and floor", left, y);
    y -= heading_h;
    constexpr int scale = 1;  // the backdrop reaches well beyond the view: two fit side by side at 1:1
    // Everything further right on this row is placed from this width, so other backdrop art moves
    // the second copy, the tiles and the strip with it.
    const engine::vec2 bg = art_size("background") * float(scale);
    const float bg_cx = left + bg.x * 0.5f, bg_cy = y - bg.y * 0.5f;
    p.art({"background"}, {bg_cx, bg_cy}, scale, 20);
    p.text("background", {bg_cx, y - bg.y - 10}, 13, palette::gallery_label, 0);

    // The same with the floor where a match puts it: its top edge on the floor line.
    const float unit = 16.f * scale;  // screen pixels per world unit at this scale
    // The first copy's right edge, a gap of 30, then half a width to reach the centre.
    const float cx2 = left + bg.x + 30 + bg.x * 0.5f;
    p.art({"background"}, {cx2, bg_cy}, scale, 20);
    // The backdrop's centre stands for world height 0. A quarter of a world unit is 4 canvas units
    // at this scale, so the tile's centre lies 4 below the floor line.
    const float tile_cy = bg_cy + (content::tuning::floor_top - 0.25f) * unit;
    // Thirteen tiles one world unit apart; i - 6 runs from -6 to 6, so they spread evenly to both
    // sides of the backdrop's centre. Depth 5 puts them nearer than the backdrop at 20.
    for (int i = 0; i < 13; ++i) {
        auto& tile = p.art({"floor_tile"}, {cx2 + (float(i) - 6.f) * unit, tile_cy}, scale, 5);
        tile.get_component<engine::sprite_renderer>()->order = -10;
    }
    p.text("background with the floor, as in a match", {cx2, y - bg.y - 10}, 13, palette::gallery_label, 0);

    // The 60 is the gap of 30 between the two backdrops and another 30 after the second.
    row_style tile{left + 2 * bg.x + 60, y, 150, 6};
    p.row(sprites({"floor_tile", "floor_deep"}), tile);
    row_style strip{left + 2 * bg.x + 60 + 2 * 150, y, 330, 2};
    p.row(sprites({"banner_line_backing"}), strip);
}

std::span<const page_entry> pages() {
    // Static, because the returned span only points at the array and must stay valid after the
    // call.
    static constexpr std::array<page_entry, 7> all{{{"blocks, projectiles, coins, props", build_blocks_and_items},
                                                    {"characters", build_characters},
                                                    {"effects", build_effects},
                                                    {"mode banners, background, floor", build_banners_and_scenery},
                                                    {"UI pieces and live widgets", build_ui},
                                                    {"menu pieces", build_menu_pieces},
                                                    {"texts and sound clips", build_texts}}};
    return all;
}

}  // namespace app::gallery
