/*
 * Asks for a second back press before quitting, by way of a hint that fades out. The first press
 * shows the text and stores the game time; update then blends the colour towards transparent, and
 * a press before that time is cleared requests the quit.
 */
#include "shell/quit.hpp"

#include <algorithm>

#include "engine/core/app_exit.hpp"
#include "engine/input/input_state.hpp"
#include "player/control_scheme.hpp"

namespace game {

void Quit::start() {
    engine::ui_text* t = Show.get();
    if (!t) return;
    originalColor = t->colour;
    transparentColor = {originalColor.r, originalColor.g, originalColor.b, 0};
    t->set_text("再次按下返回键退出游戏");
    t->colour = transparentColor;
}

void Quit::on_disable() {
    startFadingTimep = 0;
    fading = false;
    if (engine::ui_text* t = Show.get()) t->colour = transparentColor;
}

void Quit::update() {
    engine::ui_text* t = Show.get();
    if (!t) return;
    if (engine::input().back_free() && !controls().capturing()) {
        if (startFadingTimep != 0) {
            engine::request_quit();
        } else {
            t->colour = originalColor;
            startFadingTimep = float(game_time());
            fading = true;
        }
    }
    if (!fading) return;
    const double k = std::min(1.0, (game_time() - double(startFadingTimep)) * double(fadingSpeed));
    auto mix = [k](float a, float b) { return float(double(a) + (double(b) - double(a)) * k); };
    const engine::color c{mix(originalColor.r, transparentColor.r), mix(originalColor.g, transparentColor.g),
                          mix(originalColor.b, transparentColor.b), mix(originalColor.a, transparentColor.a)};
    t->colour = c;
    // Ends the fade just short of k = 1: from alpha 1 at speed 1 the hint is gone after about
    // 0.992 s, and the cleared time makes the next press a first one again.
    if (double(c.a) < 2.0 / 255.0) {
        t->colour = transparentColor;
        startFadingTimep = 0;
        fading = false;
    }
}

}  // namespace game
