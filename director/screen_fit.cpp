/*
 * Keeps one screen size for the whole program. The background reads it on its first enable only,
 * so set_screen_size must come before that; the camera gets fixed values.
 */
#include "director/screen_fit.hpp"

#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"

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
        c->ortho_size = 3.6f;
        c->aspect = 1.77f;
    }
}

void game_bg_auto::on_enable() {
    if (done_) return;
    done_ = true;
    now_width = float(screen_w);
    now_height = float(screen_h);
    auto_fit();
}

void game_bg_auto::auto_fit() {
    if (main_height == now_height || main_width == now_width) return;
    float factor;
    // The side that is off by more pixels sets one factor for both axes: at 1920x1200, 640 beats
    // 480, giving 1920 / 1280 = 1.5.
    const bool by_width = std::abs(main_width - now_width) > std::abs(main_height - now_height);
    factor = by_width ? now_width / main_width : now_height / main_height;
    // Multiplies the present scale, so a repeated call could compound it.
    object().set_local_scale(object().local_scale() * factor);
    engine::log::print(by_width ? "以宽为准" : "以高为准", factor);
}

}  // namespace game
