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

class game_bg_auto : public engine::component {
public:
    float main_width = 1280;
    float main_height = 720;
    float now_width = 0;
    float now_height = 0;
    void on_enable() override;
    void auto_fit();

private:
    bool done_ = false;
};

}  // namespace game
