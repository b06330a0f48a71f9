// Interface pieces, drawn at 4× on the 1280 × 720 canvas: panels and buttons (stretched, so their
// borders are thin and their middles flat), icons, sliders, touch controls, the health bar.
#include <algorithm>
#include <cmath>

#include "content/art/builders.hpp"

namespace content::art {
// Pixel grids, palettes and sound recipes are laid out by hand, as tables.
// clang-format off
namespace {

using namespace draw;

const rgba panel_rim = rgb(188, 182, 234), panel_edge = rgb(108, 100, 170), panel_fill = rgb(24, 20, 48);  // opaque: nothing behind a window reads through it
const rgba button_face = pal::blue, button_lip = pal::blue_dark;

// Three filled shapes stacked, each one pixel further in with a corner radius one smaller (4, 3,
// 2), so the curves stay parallel and two thin lines are left around the fill. A changed inset has
// to be followed by its size and radius.
image panel() {
    image img(48, 48);
    fill_round_rect(img, 0, 0, 48, 48, 4, panel_rim);
    fill_round_rect(img, 1, 1, 46, 46, 3, panel_edge);
    fill_round_rect(img, 2, 2, 44, 44, 2, panel_fill);
    return img;
}

image round_button(int size, rgba face, rgba lip, bool translucent, bool shine = true) {
    image img(size, size);
    const float c = float(size) / 2.f, r = c - 0.5f;
    fill_circle(img, c, c, r, pal::ink);
    fill_circle(img, c, c, r - 1.f, lip);
    fill_circle(img, c, c - 1.f, r - 1.6f, face);
    if (shine) fill_circle(img, c - r * 0.35f, c - r * 0.4f, r * 0.22f, mix(face, pal::bright, 0.45f));
    else ring(img, c, c - 1.f, r - 1.6f, r - 2.6f, mix(face, pal::bright, 0.3f));
    // Runs after the last layer, so the overlapping discs end up with one even alpha. Pixels at
    // zero alpha are skipped, or the corners around the disc would turn into a visible square.
    if (translucent)
        for (rgba& p : img.pixels)
            if (p.a) p.a = 215;
    return img;
}

image slider_track(int w, int h) {
    // A groove: lit rim, shadowed inner edge, dark floor.
    image img(w, h, panel_edge);
    // The longer side decides where the shadow falls: 32 by 4 darkens row 1, 4 by 32 darkens
    // column 1. A square would count as vertical.
    for (int y = 1; y < h - 1; ++y)
        for (int x = 1; x < w - 1; ++x) img.at(x, y) = (w > h ? y == 1 : x == 1) ? rgb(8, 6, 20) : rgb(20, 16, 40);
    // The first entry spells out std::pair so the list's type can be deduced; the other braces are
    // converted to it.
    for (auto [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}}) img.at(x, y) = pal::clear;
    return img;
}

image scroll_thumb() {
    // A little wider than its track, so it reads as a handle: lit left edge, three grip lines.
    constexpr int w = 6, h = 14;
    image img(w, h, pal::ink);
    for (int y = 1; y < h - 1; ++y)
        for (int x = 1; x < w - 1; ++x) img.at(x, y) = x == 1 ? pal::white : x == w - 2 ? pal::grey : pal::silver;
    for (int y : {5, 7, 9}) {
        img.at(2, y) = pal::grey;
        img.at(3, y) = pal::grey;
    }
    for (auto [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}}) img.at(x, y) = pal::clear;
    return img;
}

image highlight() {
    // A glowing frame around a role slot: bright edge, fading halo inside and out.
    constexpr int size = 36;
    image img(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Distance from the rounded square 4 px in from the edge.
            const float dx = std::max(std::abs(float(x) + 0.5f - 18.f) - 10.f, 0.f);
            // Both offsets are zero in a 20-pixel core square. Outside it hypot gives the distance
            // to that core, so the points at distance 4 form a square of half-width 14 with round
            // corners. The added half measures from pixel centres.
            const float dy = std::max(std::abs(float(y) + 0.5f - 18.f) - 10.f, 0.f);
            const float d = std::abs(std::hypot(dx, dy) - 4.f);  // 0 on the frame line
            if (d < 1.f) img.at(x, y) = pal::yellow_light;
            else if (d < 2.f) img.at(x, y) = pal::yellow;
            else if (d < 5.f) {
                const bool inside = std::hypot(dx, dy) < 4.f;
                // The halo reaches less far inward. In the core square d is 4, so d - 2 equals the
                // inner reach of 2 and the test below fails, which is what keeps the middle of the
                // frame empty.
                const float reach = inside ? 2.f : 3.f;
                // Alpha falls in a straight line from 150. Along the middle row, outside the
                // frame, column 1 gets about 125 and column 0 gets 75; inside it, column 6 gets 78
                // and column 7 gets 26.
                if (d - 2.f < reach)
                    img.at(x, y) = with_alpha(pal::yellow, int(150.f * (1.f - (d - 2.f) / reach) * (inside ? 0.7f : 1.f)));
            }
        }
    return img;
}

image joystick_base() {
    image img(32, 32);
    fill_circle(img, 16.f, 16.f, 15.5f, rgb(190, 186, 230, 170));
    fill_circle(img, 16.f, 16.f, 14.f, rgb(24, 20, 48, 110));
    ring(img, 16.f, 16.f, 10.f, 9.f, rgb(190, 186, 230, 60));
    // Arrowheads for the four directions.
    for (int k = 0; k < 4; ++k) {
        const float ux = k == 0 ? 0.f : k == 1 ? 0.f : k == 2 ? -1.f : 1.f;
        const float uy = k == 0 ? -1.f : k == 1 ? 1.f : 0.f;
        const float tip = 13.f, base = 10.f;
        // The base corners lie 3 pixels to either side along (-uy, ux), the direction turned by a
        // quarter. With y growing downwards, k = 0 points up: tip at (16, 3), base at (19, 6) and
        // (13, 6).
        fill_polygon(img, {{16.f + ux * tip, 16.f + uy * tip},
                           {16.f + ux * base - uy * 3.f, 16.f + uy * base + ux * 3.f},
                           {16.f + ux * base + uy * 3.f, 16.f + uy * base - ux * 3.f}},
                     rgb(220, 216, 250, 190));
    }
    return img;
}

image joystick_knob() {
    image img(16, 16);
    fill_circle(img, 8.f, 8.f, 7.5f, pal::ink);
    fill_circle(img, 8.f, 8.f, 6.5f, pal::grey);
    fill_circle(img, 8.f, 7.5f, 5.8f, pal::silver);
    fill_circle(img, 6.5f, 5.5f, 2.5f, pal::white);
    // Set last and skipping empty pixels for the same reasons as in round_button; 230 makes the
    // knob a little more solid than the touch buttons.
    for (rgba& p : img.pixels)
        if (p.a) p.a = 230;
    return img;
}

// The symbol is drawn and outlined on an image of its own, so that the ink follows the symbol and
// not the disc. It is laid on after round_button has set its alpha, so the symbol itself is not
// thinned to 215.
image touch_button(rgba face, rgba lip, std::initializer_list<std::string_view> symbol) {
    image img = round_button(24, face, lip, true, false);
    image sym(24, 24);
    // The symbols passed in are 10 wide and 8 high, so they fill columns 6 to 15 and rows 5 to 12
    // and leave room for the outline on each side.
    blit(sym, grid(symbol), 6, 5);
    outline(sym, pal::ink);
    blit(img, sym, 0, 0);
    return img;
}

image bar(rgba fill_top, rgba fill) {
    image img(32, 4, pal::ink);
    for (int x = 1; x < 31; ++x) {
        img.at(x, 1) = fill_top;
        img.at(x, 2) = fill;
    }
    img.at(0, 0) = img.at(31, 0) = img.at(0, 3) = img.at(31, 3) = pal::clear;
    return img;
}

image health_fill() {
    // Red at the empty end through yellow to green at the full end, lighter along the top.
    image img(32, 4);
    const rgba stops[] = {pal::red, pal::orange, pal::yellow, pal::green_light, pal::green};
    for (int x = 0; x < 32; ++x) {
        // Maps 32 columns onto the four spans between five stops. Column 10 gives t = 1.29, so
        // span 1, orange to yellow, 29 percent of the way.
        const float t = float(x) / 31.f * 4.f;
        // At the last column t is exactly 4, and stops[i + 1] would read past the end. Held at 3,
        // the mix amount becomes 1 and the column lands on green.
        const int i = std::min(int(t), 3);
        const rgba c = mix(stops[i], stops[i + 1], t - float(i));
        img.at(x, 0) = mix(c, pal::bright, 0.45f);
        img.at(x, 1) = mix(c, pal::bright, 0.15f);
        img.at(x, 2) = c;
        img.at(x, 3) = mix(c, pal::ink, 0.3f);
    }
    return img;
}

// The rows differ but the columns are alike, so the trail keeps its look however far it is cut or
// stretched sideways.
image bar_trail() {
    image img(32, 4);
    for (int x = 0; x < 32; ++x) {
        img.at(x, 0) = pal::bright;
        img.at(x, 1) = pal::bright;
        img.at(x, 2) = rgb(255, 236, 226);
        img.at(x, 3) = rgb(230, 200, 200);
    }
    return img;
}

image icon(std::initializer_list<std::string_view> picture, const legend& colours = {}) {
    return ui_icon(picture, colours);
}

}  // namespace

// Both states have the same picture size and bottom edge; pressing moves the top down one row. The
// face is h - 4 high either way, so h has to be above 4, and w above twice the radius, for the
// face and the highlight to have any extent.
image ui_button(int w, int h, bool pressed, const button_colours& colours) {
    image img(w, h);
    const int top = pressed ? 1 : 0;
    // A radius above half the height would not fit, so a low button gets a smaller one: h = 6
    // gives 3.
    const int radius = std::min(4, h / 2);
    fill_round_rect(img, 0, top, w, h - top, radius, pal::ink);
    fill_round_rect(img, 1, top + 1, w - 2, h - top - 2, radius - 1, colours.lip);
    const rgba face = pressed ? mix(colours.face, colours.lip, 0.4f) : colours.face;
    // With h = 16 the released face covers rows 1 to 12 and leaves two rows of lip; pressed, it
    // covers rows 2 to 13 and leaves one. The face keeps its height and seems to sink.
    const int face_h = h - top - 2 - (pressed ? 1 : 2);
    fill_round_rect(img, 1, top + 1, w - 2, face_h, radius - 1, face);
    // Starts and ends one radius in, clear of the rounded corners. When pressed it is painted in
    // the face colour, which hides it.
    fill_rect(img, radius, top + 2, w - 2 * radius, 1, pressed ? face : mix(face, colours.light, 0.6f));
    return img;
}

// The picture goes in one pixel from the edge, because the outline needs that margin. A table can
// therefore be ten by ten at most and still get its ink on all sides.
image ui_icon(std::initializer_list<std::string_view> picture, const legend& colours) {
    image img(12, 12);
    blit(img, grid(picture, colours), 1, 1);
    outline(img, pal::ink);
    return img;
}

namespace {

// The windows and buttons the screens are made of.
void add_frames(sprite_book& book) {
    const button_colours blue{pal::blue_light, button_face, button_lip};
    book.add("ui_panel", panel());
    book.add("ui_button", ui_button(48, 16, false, blue));
    book.add("ui_button_pressed", ui_button(48, 16, true, blue));
    book.add("ui_button_small", round_button(16, button_face, button_lip, false));
}

// The gold and score marks and the icons that move between screens.
void add_menu_icons(sprite_book& book) {
    // The coin is lit from the upper left: 'l' traces that side, 'm' is the body and 'o' shades
    // the lower right. An 'l' and 'o' side by side in the middle make the slot.
    const legend gold = {{'o', rgb(200, 118, 20)}, {'m', rgb(250, 196, 48)}, {'l', pal::yellow_light}};
    book.add("icon_gold", icon({
        "...mmmm...",
        ".mmllllmm.",
        ".mlmmmmmo.",
        "mlmmlommmo",
        "mlmmlommmo",
        "mlmmlommmo",
        "mlmmlommmo",
        ".mmmmmmoo.",
        ".mmmmmooo.",
        "...oooo...",
    }, gold));
    book.add("icon_score", icon({
        "....yy....",
        "....ey....",
        "...eyyy...",
        "yyyeyyyyyy",
        ".yeyyyyyY.",
        "..yyyyyY..",
        "..yyyyyY..",
        ".yyyYYyyY.",
        ".yyY..YyY.",
        ".yY....YY.",
    }));
    book.add("icon_pause", icon({
        "..........",
        ".wwl..wwl.",
        ".wwl..wwl.",
        ".wwl..wwl.",
        ".wwl..wwl.",
        ".wwl..wwl.",
        ".wwl..wwl.",
        ".wwl..wwl.",
        ".wwl..wwl.",
        "..........",
    }));
    book.add("icon_play", icon({
        ".ww.......",
        ".wwww.....",
        ".wwwwww...",
        ".wwwwwwww.",
        ".wwwwwwwww",
        ".wwwwwwwll",
        ".wwwwwwl..",
        ".wwwwl....",
        ".wwl......",
        ".l........",
    }));
    book.add("icon_home", icon({
        "....ww....",
        "...wwww...",
        "..wwwwww..",
        ".wwwwwwww.",
        "wwwwwwwwww",
        ".wwwwwwwl.",
        ".wwwKKwwl.",
        ".wwwKKwwl.",
        ".wwwKKwwl.",
        ".lllKKlll.",
    }));
    book.add("icon_back", icon({
        "....w.....",
        "...ww.....",
        "..www.....",
        ".wwwwwwwww",
        "wwwwwwwwww",
        "wwwwwwwwwl",
        ".wwwwwwwwl",
        "..wwl.....",
        "...wl.....",
        "....l.....",
    }));
}

// The icons of windows and hero cards: close, information, shop, video, lock.
void add_window_icons(sprite_book& book) {
    book.add("icon_close", icon({
        "ww......ww",
        "www....www",
        ".www..www.",
        "..wwwwww..",
        "...wwww...",
        "...wwww...",
        "..wwwwww..",
        ".www..www.",
        "www....www",
        "ww......ww",
    }, {{'w', pal::red_light}}));
    book.add("icon_info", icon({
        "...wwww...",
        ".wwwbbwww.",
        ".wwwbbwww.",
        "wwwwwwwwww",
        "wwwbbbwwww",
        "wwwwbbwwww",
        "wwwwbbwwww",
        ".wwwbbwwl.",
        ".wwbbbbll.",
        "...llll...",
    }));
    book.add("icon_shop", icon({
        "...llll...",
        "..l....l..",
        "..l....l..",
        ".oooooooo.",
        ".ottoooOO.",
        ".otoooooO.",
        "otooyyoooO",
        "otooyyoooO",
        "ooooooooOO",
        ".OOOOOOOO.",
    }));
    book.add("icon_video", icon({
        "wwwwwwwwww",
        "wKKKKKKKKl",
        "wKKKyKKKKl",
        "wKKKyyKKKl",
        "wKKKyyyKKl",
        "wKKKyyKKKl",
        "wKKKyKKKKl",
        "wKKKKKKKKl",
        "wlllllllll",
        "...llll...",
    }));
    book.add("icon_lock", icon({
        "...llll...",
        "..ll..ll..",
        "..l....l..",
        "..l....l..",
        ".yyyyyyyy.",
        ".yeeeeyyY.",
        ".yeyKKyyY.",
        ".yyyKKyyY.",
        ".yyyyyyyY.",
        ".YYYYYYYY.",
    }));
}

// The sound settings' icons and their tick.
void add_sound_icons(sprite_book& book) {
    // A named list keeps its array of rows alive until this function ends, so it can be passed on
    // here, but no copy of the list may outlive the call.
    const std::initializer_list<std::string_view> speaker_on = {
        "....w.....",
        "...ww...w.",
        "wwwww.w..w",
        "wwwww..w.w",
        "wwwww..w.w",
        "wwwww..w.w",
        "wwwww..w.w",
        "wwwww.w..w",
        "...ww...w.",
        "....w.....",
    };
    book.add("icon_sound_on", icon(speaker_on));
    // The first five columns match speaker_on, so the speaker stays put when the setting flips. A
    // change to one table belongs in the other too.
    book.add("icon_sound_off", icon({
        "....w.....",
        "...ww.....",
        "wwwww.....",
        "wwwwwR...R",
        "wwwww.R.R.",
        "wwwww..R..",
        "wwwww.R.R.",
        "wwwwwR...R",
        "...ww.....",
        "....w.....",
    }));
    book.add("icon_music_on", icon({
        "...wwwwwww",
        "...wwwwwww",
        "...w.....w",
        "...w.....w",
        "...w.....w",
        "...w.....w",
        ".www...www",
        "wwww..wwww",
        "wwwl..wwwl",
        ".ll....ll.",
    }));
    book.add("icon_music_off", icon({
        "...wwwwwwR",
        "...wwwwwRR",
        "...w...RR.",
        "...w..RR.w",
        "...w.RR..w",
        "...wRR...w",
        ".wwRR..www",
        "wwRR..wwww",
        "wRRl..wwwl",
        ".R.....ll.",
    }));
    book.add("icon_check", icon({
        "..........",
        "........vg",
        ".......vgG",
        "......vgG.",
        "v....vgG..",
        "gv..vgG...",
        "Ggvvgg....",
        ".GgggG....",
        "..GgG.....",
        "..........",
    }));
}

// The sliders, the focus frame and the touch controls.
void add_controls(sprite_book& book) {
    book.add("ui_slider_track", slider_track(32, 4));
    book.add("ui_slider_knob", [] {
        image img(8, 8);
        fill_circle(img, 4.f, 4.f, 4.f, pal::ink);
        fill_circle(img, 4.f, 4.f, 3.f, pal::silver);
        fill_circle(img, 3.5f, 3.5f, 2.2f, pal::white);
        put(img, 3, 2, pal::bright);
        return img;
    }());
    book.add("ui_scroll_track", slider_track(4, 32));
    book.add("ui_scroll_thumb", scroll_thumb());
    book.add("ui_highlight", highlight());
    book.add("joystick_base", joystick_base());
    book.add("joystick_knob", joystick_knob());
    book.add("button_jump", touch_button(pal::green, pal::green_dark, {
        "....ww....",
        "...wwww...",
        "..wwwwww..",
        ".wwwwwwww.",
        "...wwww...",
        "...wwww...",
        "...wwwl...",
        "...wwll...",
    }));
    book.add("button_attack", touch_button(pal::red, pal::red_dark, {
        ".......ww.",
        "......www.",
        ".....www..",
        "....www...",
        ".y.www....",
        "..yww.....",
        "..ny......",
        ".n..y.....",
    }));
    book.add("button_skill", touch_button(pal::purple, pal::purple_dark, {
        ".....yyy..",
        "....yyy...",
        "...yyy....",
        "..yyyyyy..",
        "....yyy...",
        "...yyy....",
        "..yy......",
        "..y.......",
    }));
}

// The match's health bar and heart.
void add_hud(sprite_book& book) {
    // The upper row is darker than the lower one, the reverse of a lit surface, so the bar looks
    // hollow. It has the 32 by 4 size of bar_fill and bar_trail, so the three line up.
    book.add("bar_back", bar(rgb(20, 16, 36), rgb(34, 28, 52)));
    book.add("bar_fill", health_fill());
    book.add("bar_trail", bar_trail());
    // Goes through grid alone, not icon: the 'k' edge is part of the table, so it needs no margin
    // and no outline step.
    book.add("heart", grid({
        ".kk.kk..",
        "kpRkRRk.",
        "kpRRRRk.",
        "kRRRRrk.",
        ".kRRrk..",
        "..krk...",
        "...k....",
        "........",
    }));
    book.add("pixel_white", image(4, 4, pal::bright));
}

}  // namespace

// The add_ functions share nothing but the book, and no name is added twice among them; a new
// picture needs a name of its own.
void build_ui(sprite_book& book) {
    add_frames(book);
    add_menu_icons(book);
    add_window_icons(book);
    add_sound_icons(book);
    add_controls(book);
    add_hud(book);
}

// clang-format on
}  // namespace content::art
