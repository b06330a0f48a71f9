#pragma once
// The start screen: PLAY, SHOP, HOW TO and QUIT with the sound switch, the notice of a save
// folder another game holds, the gold panel the menus share, the quit window and the bonus
// video panel, and the exit hint that the back key shows on it.
#include <string>

#include "engine/core/handle.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/ui_image.hpp"

namespace game {

class button_controller;
class data_controller;

class start_screen {
public:
    using object_ref = engine::handle<engine::scene_object>;

    explicit start_screen(button_controller& owner) : c_(owner) {}

    object_ref _start;  // the screen, with its opening graph
    object_ref _money;  // the gold panel, shown with the shop and the hero screen
    object_ref _window_Quit;  // the quit window, driven by its graph
    object_ref _video;  // a further window, driven by its graph
    engine::handle<engine::ui_image> _button_audioSwitch;  // the sound switch
    std::string _button_audioSwitch_sprite_start = "icon_sound_on", _button_audioSwitch_sprite_close = "icon_sound_off";

    /// The screen itself (shown: a run opens on it).
    void build_start(engine::scene_object& canvas);
    /// The gold panel (closed); its amount goes to `progress`.
    void build_money(engine::scene_object& canvas, data_controller& progress);
    /// The quit window and the video panel (closed), over the other screens.
    void build_windows(engine::scene_object& canvas);
    /// The exit hint, over everything; it works only on the bare start screen.
    void build_quit_hint(engine::scene_object& canvas);

    void open_quit();
    void close_quit();
    void close_video();

private:
    button_controller& c_;
};

}  // namespace game
