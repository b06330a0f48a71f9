// The gallery's text page: the game's Latin and Chinese texts at the sizes it uses, world texts,
// and the names of the sound clips.
#include <string>
#include <tuple>

#include "app/gallery_pages.hpp"
#include "content/audio/sound.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/render/palette.hpp"

namespace app::gallery {

namespace {

constexpr float left = 20;

// Unlike `page::text`, this makes a world object, so both place and size are converted: 16 canvas
// units to a world unit turn 40 px into a height of 2.5.
void world_text(page& p, const std::string& s, engine::vec2 at, float px, engine::color c) {
    auto& o = p.root().add_child("world_text");
    o.set_position(to_world(at));
    auto& t = o.add_component<engine::text_mesh>(s, px / 16.f);
    t.color = c;
    t.align = -1;
}

/// Texts one after another on a line, `gap` apart.
struct flow {
    page& p;
    float x, y, gap = 36;
    // Draws at the current x, then moves it past the text: one measured 100 wide with a gap of 36
    // puts the next 136 further right. Nothing wraps, so each new line of text needs a new flow.
    void add(const std::string& s, float px, engine::color c) {
        p.text(s, {x, y}, px, c);
        x += page::text_width(s, px) + gap;
    }
};

}  // namespace

void build_texts(page& p) {
    // The Chinese texts are spelled as UTF-8 bytes, so they do not depend on the encoding the
    // source is read in; the remark after each shows how it reads.
    const std::string game_over_zh = "\xe6\xb8\xb8\xe6\x88\x8f\xe7\xbb\x93\xe6\x9d\x9f";  // 游戏结束
    const std::string dead_zh =
        "\xe8\xa1\x80\xe9\x87\x8f\xe5\x88\xb0\xe9\x9b\xb6\xef\xbc\x8c\xe6\xad\xbb\xe4\xba\xa1";  // 血量到零，死亡
    // The literal is split before the "1" on purpose. A hex escape takes every hex digit that
    // follows, so \xba1 in one piece would be read as a single, too large escape.
    const std::string odds_zh =
        "\xe5\x90\x84\xe5\x87\xa0\xe7\x8e\x87\xe5\x92\x8c\xe4\xb8\x8d\xe4\xb8\xba"
        "1\xef\xbc\x8c\xe5\x92\x8c\xe4\xb8\xba:";  // 各几率和不为1，和为:
    const std::string width_zh = "\xe4\xbb\xa5\xe5\xae\xbd\xe4\xb8\xba\xe5\x87\x86";  // 以宽为准
    const std::string invincible_zh = "\xe6\x97\xa0\xe6\x95\x8c\xe5\xbc\x80\xe5\xa7\x8b";  // 无敌开始
    const std::string dot = " \xc2\xb7 ";

    p.heading("Latin", left, content_top);
    flow line1{p, left, 602};
    line1.add("GAME OVER", 56, palette::gallery_red);
    line1.add("No History", 36, palette::white);
    line1.add("+250", 40, palette::gold);
    line1.add("1.234568E+07", 36, palette::white);
    flow praise{p, left, 546, 30};
    for (const char* w : {"OK", "GOOD", "OSLICK", "COOL", "NICE", "PERFECT", "SUPER"}) praise.add(w, 32, palette::gold);
    p.text("Lack of gold COINS", {left, 502}, 26, palette::white);
    flow small{p, left, 470};
    // The large samples again on one line at 14 px, to show how they hold up when small.
    small.add("14 px: GAME OVER" + dot + "No History" + dot + "OK GOOD OSLICK COOL NICE PERFECT SUPER" + dot + "+250" +
                  dot + "1.234568E+07" + dot + "Lack of gold COINS",
              14, palette::gallery_label);

    p.heading("Chinese", left, 450);
    flow zh1{p, left, 392};
    zh1.add(game_over_zh, 56, palette::gallery_red);
    zh1.add(dead_zh, 36, palette::white);
    zh1.add(odds_zh, 32, palette::white);
    flow zh2{p, left, 336};
    zh2.add(width_zh, 32, palette::white);
    zh2.add(invincible_zh, 32, palette::gold);
    zh2.add("14 px: " + game_over_zh + dot + dead_zh + dot + odds_zh + dot + width_zh + dot + invincible_zh, 14,
            palette::gallery_label);

    p.heading("In the world (pop-ups, the start count)", left, 308);
    float x = left;
    // Only the first entry names its tuple type. The braced ones are converted to it, which also
    // turns their literals into std::string.
    for (const auto& [text, px, colour] : {std::tuple{std::string("+250"), 40.f, palette::gold},
                                           {"PERFECT", 40.f, palette::white},
                                           {"3", 56.f, palette::white},
                                           {invincible_zh, 40.f, palette::gold}}) {
        world_text(p, text, {x, 256}, px, colour);
        // The canvas measure serves for world text too, since `world_text` takes its size in the
        // same canvas units.
        x += page::text_width(text, px) + 48;
    }

    p.heading("Sound clips (\xe2\x99\xaa music loops)", left, 218);
    const auto& clips = content::sound::clip_names();
    constexpr int per_column = 7;
    constexpr float column_w = 200, line_h = 21;
    for (std::size_t i = 0; i < clips.size(); ++i) {
        const engine::vec2 at{left + float(int(i) / per_column) * column_w, 176 - float(int(i) % per_column) * line_h};
        const bool music = content::sound::is_music(clips[i]);
        p.text((music ? "\xe2\x99\xaa " : "") + clips[i], at, 16,
               music ? palette::gallery_animation : palette::gallery_label);
    }
}

}  // namespace app::gallery
