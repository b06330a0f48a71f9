/*
 * Turns lists of sprite and animation names into the cells, pictures and captions of a gallery
 * page. Positions are given in page pixels: text takes them as they are, while art and cell
 * backgrounds go through to_world() and become scene sprites. row() ties the pieces together,
 * measuring each item's first frame, then placing a panel, the art and a label, and returning the
 * height it got down to. Animated items also get a component that keeps one-shots repeating.
 */
#include "app/gallery_layout.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/animator.hpp"
#include "engine/render/assets.hpp"
#include "engine/render/fonts.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_text.hpp"
#include "engine/render/palette.hpp"

namespace app::gallery {

namespace {

/// Plays one animation for ever: a looping one once, a one-shot again after a short rest.
class replay_animation : public engine::component {
public:
    explicit replay_animation(std::string name) : name_(std::move(name)) {}

    // A one-shot of 12 frames at 10 fps gets a period of 1.2 + 0.6 = 1.8 seconds. A looping,
    // unknown or zero-fps animation keeps period_ at 0, and update() then leaves it alone.
    void awake() override {
        if (auto* a = engine::assets::animation(name_); a && !a->loop && a->fps > 0)
            period_ = double(a->frames.size()) / double(a->fps) + rest_seconds;
        if (auto* anim = object().get_component<engine::animator>()) anim->play(name_);
    }
    void update() override {
        if (period_ <= 0) return;
        waited_ += frame_time();
        // The small allowance keeps rounding in the summed frame times from costing an extra frame
        // when the total falls a hair short of the period.
        if (waited_ + 1e-6 < period_) return;
        waited_ = 0;
        if (auto* anim = object().get_component<engine::animator>()) anim->play(name_);
    }

private:
    static constexpr double rest_seconds = 0.6;
    std::string name_;
    double period_ = 0;  // 0: a looping animation, left to itself
    double waited_ = 0;
};

std::string first_frame(const item& it) {
    if (!it.animated) return it.name;
    const engine::animation_asset* a = engine::assets::animation(it.name);
    return a && !a->frames.empty() ? a->frames.front() : std::string();
}

std::vector<item> make_items(const std::vector<std::string>& names, const std::string& strip, bool animated) {
    std::vector<item> out;
    for (const auto& n : names) {
        // Only the label loses the prefix; the name stays whole because assets are looked up by
        // it.
        std::string label = n.starts_with(strip) ? n.substr(strip.size()) : n;
        out.push_back({n, animated ? "\xe2\x96\xb6 " + label : label, animated});  // "▶ " marks a playing one
    }
    return out;
}

}  // namespace

// The middle of the canvas becomes world (0, 0) and 16 page pixels make one unit, so a point 32
// pixels right of the middle has x = 2.
engine::vec3 to_world(engine::vec2 p, float z) {
    return {(p.x - engine::canvas::reference_w * 0.5f) / 16.f, (p.y - engine::canvas::reference_h * 0.5f) / 16.f, z};
}

std::vector<item> sprites(const std::vector<std::string>& names, const std::string& strip) {
    return make_items(names, strip, false);
}

std::vector<item> animations(const std::vector<std::string>& names, const std::string& strip) {
    return make_items(names, strip, true);
}

std::vector<std::string> numbered(const std::string& base, int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.push_back(base + "_" + std::to_string(i));
    return out;
}

std::vector<item> operator+(std::vector<item> a, const std::vector<item>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

engine::vec2 art_size(const std::string& sprite) {
    const engine::sprite_asset* s = engine::assets::sprite(sprite);
    if (!s) return {};
    return {float(s->pixels.width), float(s->pixels.height)};
}

engine::ui_text& page::text(const std::string& s, engine::vec2 at, float px, engine::color c, int align) {
    auto& o = root_.add_child("text");
    // Wide enough for any line the gallery shows; the text is drawn by its anchor, not clipped.
    const engine::vec2 size{1200, px * 1.5f};
    // The pivot makes at.x the edge the text is aligned to: for x = 100 the 1200-wide box spans
    // 100 to 1300 at align -1, and -500 to 700 at align 0.
    const float pivot_x = align < 0 ? 0.f : align > 0 ? 1.f : 0.5f;
    auto& r = o.add_component<engine::ui_rect>().place({0, 0}, at, size);
    r.pivot = {pivot_x, 0.5f};
    auto& t = o.add_component<engine::ui_text>(s, px, c);
    t.align = align;
    return t;
}

float page::text_width(const std::string& s, float px) { return engine::measure_text(s, px).x; }

void page::heading(const std::string& s, float x, float top) { text(s, {x, top - 10}, 18, palette::gallery_heading); }

engine::scene_object& page::art(const item& what, engine::vec2 centre, int scale, float z) {
    auto& o = root_.add_child(what.name);
    const engine::vec2 size = art_size(first_frame(what)) * float(scale);
    // Whole-pixel edges: the left and bottom edges land on pixel boundaries.
    const engine::vec2 corner{std::round(centre.x - size.x * 0.5f), std::round(centre.y - size.y * 0.5f)};
    // A sprite 15 pixels wide centred on 100 would start at 92.5; the corner rounds to 93, so the
    // centre moves to 100.5.
    o.set_position(to_world(corner + size * 0.5f, z));
    // Art registered at another density than 16 pixels a unit still shows `scale` pixels per pixel.
    const engine::sprite_asset* s = engine::assets::sprite(first_frame(what));
    // At 32 pixels a unit and scale 2, k is 4: an art pixel then covers 4/32 of a unit, which is 2
    // page pixels.
    const float k = float(scale) * (s ? s->pixels_per_unit / 16.f : 1.f);
    o.set_local_scale({k, k, 1});
    if (what.animated) {
        o.add_component<engine::sprite_renderer>(first_frame(what));
        o.add_component<engine::animator>();
        // Added after the animator, which its awake() and update() look up on this same object.
        o.add_component<replay_animation>(what.name);
    } else {
        o.add_component<engine::sprite_renderer>(what.name);
    }
    return o;
}

engine::scene_object& page::panel(engine::vec2 min, engine::vec2 max, engine::color c, float z) {
    auto& o = root_.add_child("cell");
    const engine::vec2 size = art_size("pixel_white");
    const engine::sprite_asset* s = engine::assets::sprite("pixel_white");
    const float k = s ? s->pixels_per_unit / 16.f : 1.f;
    o.set_position(to_world((min + max) * 0.5f, z));
    o.set_local_scale({(max.x - min.x) / size.x * k, (max.y - min.y) / size.y * k, 1});
    auto& sr = o.add_component<engine::sprite_renderer>("pixel_white");
    sr.color = c;
    sr.order = -50;
    return o;
}

// Cells run left to right without wrapping, so the caller must keep the list short enough for the
// page. Art 16 pixels high at scale 2 gives a cell of 32 + 16 = 48: from top 300 the bottom is
// 252, and with 10-pixel labels the row returns 236.
float page::row(const std::vector<item>& items, const row_style& st) {
    float art_h = 0;
    for (const item& it : items) art_h = std::max(art_h, art_size(first_frame(it)).y * float(st.scale));
    const float margin = 8, gap = 8;
    const float cell_h = st.cell_h > 0 ? st.cell_h : art_h + 2 * margin;
    const float bottom = st.top - cell_h;
    float x = st.x;
    for (const item& it : items) {
        panel({x, bottom}, {x + st.cell_w - gap, st.top}, palette::gallery_cell);
        const float cx = x + (st.cell_w - gap) * 0.5f;
        art(it, {cx, bottom + cell_h * 0.5f}, st.scale);
        if (st.label_px > 0)
            text(it.label.empty() ? it.name : it.label, {cx, bottom - st.label_px * 0.8f}, st.label_px,
                 it.animated ? palette::gallery_animation : palette::gallery_label, 0);
        x += st.cell_w;
    }
    return st.label_px > 0 ? bottom - st.label_px * 1.6f : bottom;
}

}  // namespace app::gallery
