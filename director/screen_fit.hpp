#pragma once
// Fitting the view and the background to the screen, once.
#include "engine/core/component.hpp"
#include "engine/render/camera.hpp"

namespace game {

/// The size of the screen in pixels, as the game sees it (set by the app from its window).
void set_screen_size(int width, int height);
int screen_width();
int screen_height();

class camera_auto : public engine::component {
public:
    engine::handle<engine::camera> _camera;
    void on_enable() override;

private:
    bool done_ = false;
};

/// The backdrop behind the playfield, drawn over the whole screen: the camera shows the same
/// 12.744 × 7.2 units at every pixel size, so the backdrop keeps its scale as long as its picture
/// covers what the screen shows around that view, and is enlarged just enough to cover a screen
/// of a shape beyond it. It follows the screen when its size changes (a phone turned, a window
/// resized).
class game_bg_auto : public engine::component {
public:
    float main_width = 1280;
    float main_height = 720;
    float now_width = 0;
    float now_height = 0;
    void on_enable() override;
    void update() override;
    void auto_fit();

private:
    bool done_ = false;
    engine::vec3 authored_scale_{1, 1, 1};
    float factor_ = 1;
};

}  // namespace game
