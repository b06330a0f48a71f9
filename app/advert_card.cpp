/*
 * Builds a full-screen card out of scene objects and keeps only two handles to it, one to the root
 * and one to the bar's rectangle. Showing a card fills both handles, progress updates resize the
 * bar through the second, and hiding destroys the root and empties both. Since each access first
 * checks its handle, progress and hide calls are harmless when no card is up.
 */
#include "app/advert_card.hpp"

#include <algorithm>

#include "frontend/ui_kit.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/group_opacity.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_text.hpp"
#include "engine/render/palette.hpp"

namespace app {
namespace {
constexpr float bar_w = 440, bar_h = 18;
}

void advert_card::show(engine::scene& s, const std::string& reward) {
    // Must come first: the handles can hold only one card, so an older root would stay in the
    // scene with nothing left to destroy it by.
    hide();
    auto& root = s.create("advert_card");
    auto& canvas = root.add_component<engine::canvas>();
    canvas.sort_order = 1000;  // over every screen and the touch controls
    canvas.fill_screen = true;
    canvas.modal = true;  // no key presses the buttons under it
    root.add_component<engine::group_opacity>().blocks_input = true;

    auto& shade = root.add_child("shade");
    shade.add_component<engine::ui_rect>().stretch();
    shade.add_component<engine::ui_image>("pixel_white", palette::shade);

    auto& panel = root.add_child("panel");
    panel.add_component<engine::ui_rect>().place({0.5f, 0.5f}, {0, 0}, {680, 300});
    auto& frame = panel.add_component<engine::ui_image>("ui_panel", palette::white);
    frame.slice = 6;

    auto text = [&](const char* name, const std::string& t, float px, engine::vec2 at, engine::color c) {
        auto& o = panel.add_child(name);
        o.add_component<engine::ui_rect>().place({0.5f, 1}, at, {640, px + 12});
        o.add_component<engine::ui_text>(t, px, c);
    };
    text("title", "REWARDED VIDEO", 40, {0, -56}, palette::title);
    text("reward", reward, 28, {0, -118}, palette::text);
    text("note", "(no video here: this card plays in its place)", 24, {0, -166}, palette::dim_text);

    auto& track = panel.add_child("track");
    track.add_component<engine::ui_rect>().place({0.5f, 0}, {0, 48}, {bar_w, bar_h});
    track.add_component<engine::ui_image>("pixel_white", palette::advert_track);
    auto& bar = track.add_child("bar");
    auto& bar_rect = bar.add_component<engine::ui_rect>();
    // Zero width, so the bar is empty until set_progress gives it a size.
    bar_rect.place({0, 0.5f}, {0, 0}, {0, bar_h});
    bar.add_component<engine::ui_image>("pixel_white", palette::gold);

    card_ = root.self();
    bar_ = engine::handle_of(&bar_rect);
}

void advert_card::set_progress(float done) {
    // Out-of-range shares are clamped, so the bar stays within its track: 0.25 gives 110 of the
    // 440 units, 1.5 gives 440.
    if (auto* b = bar_.get()) b->size_delta = {bar_w * std::clamp(done, 0.f, 1.f), bar_h};
}

void advert_card::hide() {
    // The scene comes from the card itself, so hiding works without the caller passing the one
    // given to show.
    if (auto* c = card_.get()) c->owner_scene().destroy(*c);
    card_ = {};
    bar_ = {};
}

bool advert_card::shown() const { return card_.get() != nullptr; }

}  // namespace app
