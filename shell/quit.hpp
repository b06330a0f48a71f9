#pragma once
// The exit confirmation: the back key shows a fading hint, and a second press while it is still
// showing ends the application.
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/ui/ui_text.hpp"

namespace game {

class Quit : public engine::component {
public:
    engine::handle<engine::ui_text> Show;  // the hint
    float fadingSpeed = 1;  // whole fades a second
    bool fading = false;
    float startFadingTimep = 0;  // game time of the press that showed the hint; 0: none shows
    engine::color originalColor{};
    engine::color transparentColor{};

    void start() override;
    void update() override;
    /// Hidden, the hint forgets a press: the next one only shows it again.
    void on_disable() override;
};

}  // namespace game
