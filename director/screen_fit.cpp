/*
 * Holds the screen size given by the app, fixes the camera's view and scales the backdrop to cover
 * the screen. set_screen_size only stores the numbers; game_bg_auto compares them with the size it
 * last fitted on each update and refits when they differ.
 */
#include "director/screen_fit.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/assets.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace game {
namespace {
int screen_w = 1280;
int screen_h = 720;
}  // namespace

void set_screen_size(int width, int height) {
    screen_w = width;
    screen_h = height;
}
int screen_width() { return screen_w; }
int screen_height() { return screen_h; }

void camera_auto::on_enable() {
    if (done_) return;
    done_ = true;
    _camera = engine::handle_of(object().get_component<engine::camera>());
    if (auto* c = _camera.get()) {
        // Half the view's height: 7.2 units high and, at 1.77, 12.744 wide. view_h and view_w in
        // auto_fit must agree with this.
        c->ortho_size = 3.6f;
        c->aspect = 1.77f;
    }
}

void game_bg_auto::on_enable() {
    if (done_) return;
    done_ = true;
    // Read once, before any fitting; reading it again on a later enable would take an enlarged
    // scale as the authored one.
    authored_scale_ = object().local_scale();
    now_width = float(screen_w);
    now_height = float(screen_h);
    auto_fit();
}

void game_bg_auto::update() {
    if (float(screen_w) == now_width && float(screen_h) == now_height) return;
    now_width = float(screen_w);
    now_height = float(screen_h);
    auto_fit();
}

void game_bg_auto::auto_fit() {
    // A zero size would end in a division by zero below, so the last scale stays.
    if (now_width <= 0 || now_height <= 0 || main_width <= 0 || main_height <= 0) return;
    // What the screen shows: the camera's view, widened or heightened to the screen's shape.
    constexpr float view_h = 7.2f, view_w = 7.2f * 1.77f;
    const float aspect = now_width / now_height;
    // A 2:1 screen shows 14.4 × 7.2 units, a 4:3 screen 12.744 × 9.558.
    const float shown_w = aspect > view_w / view_h ? view_h * aspect : view_w;
    const float shown_h = aspect > view_w / view_h ? view_h : view_w / aspect;
    // What the picture covers at its authored scale, in world units.
    float pic_w = shown_w, pic_h = shown_h;
    if (const auto* sr = object().get_component<engine::sprite_renderer>(); sr && sr->sprite()) {
        const auto* a = sr->sprite();
        pic_w = float(a->pixels.width) / a->pixels_per_unit * std::abs(authored_scale_.x);
        pic_h = float(a->pixels.height) / a->pixels_per_unit * std::abs(authored_scale_.y);
    }
    const float by_w = shown_w / pic_w, by_h = shown_h / pic_h;
    // The larger ratio covers both sides, and the 1 keeps the picture from shrinking. A 12.8 × 7.2
    // picture on a 2:1 screen gets 14.4 / 12.8 = 1.125.
    const float factor = std::max({1.f, by_w, by_h});
    if (factor == factor_) return;
    factor_ = factor;
    // Starts from the authored scale, so repeated resizes don't multiply up and a factor of 1
    // restores it.
    object().set_local_scale(authored_scale_ * factor);
    engine::log::print(by_w > by_h ? "以宽为准" : "以高为准", factor);
}

}  // namespace game
