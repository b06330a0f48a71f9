#pragma once
// The hero screen: four cards with their prices, lock and bought markers and the highlight of
// the chosen one, START and back, and the purchase prompt; the choice, the purchase of the mage
// with gold, and the video that unlocks the ninja or the monk.
#include <array>
#include <string>

#include "engine/core/handle.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/graph/state_graph.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_text.hpp"

namespace game {

class button_controller;

class heroes_screen {
public:
    using object_ref = engine::handle<engine::scene_object>;

    explicit heroes_screen(button_controller& owner) : c_(owner) {}

    object_ref _selectrole;  // the screen
    object_ref _Gaoliang_transform;  // the highlight of the chosen hero
    std::array<object_ref, 4> _Select_role_transform;  // the four slots
    std::array<engine::handle<engine::ui_text>, 4> _player_price_display;
    std::array<object_ref, 4> _select_role_goumai;  // shown while a hero is locked
    std::array<object_ref, 4> _select_role_goumaiwanbi;  // shown once it is unlocked
    std::array<engine::handle<engine::state_graph>, 4> presses;  // the cards' press animations
    object_ref _prompt_box;
    engine::handle<engine::ui_text> _buy_player_prompt;
    engine::handle<engine::ui_image> Queren_Image;  // the prompt's confirm button's look
    engine::handle<engine::button> _pop_yes;  // the prompt's confirm button
    std::string JiXu_Sprite = "confirm_advert", JiXu_Sprite1 = "confirm_gold";  // its looks: video, gold

    /// Builds the screen (closed) under `canvas`.
    void build(engine::scene_object& canvas);

    /// Prices and markers as the saved progress stands.
    void refresh();
    /// A card pressed: chooses an unlocked hero, offers a locked one for its price.
    void choose(int role);
    /// The prompt for a locked hero, with the confirm action of its purchase.
    void offer(int role);
    /// Binds the confirm button to the purchase of `role` (2..4) alone.
    void bind_confirm(int role);
    void close_prompt();
    /// The prompt confirmed: the video for the ninja or the monk, gold for the mage.
    void confirm_video(int role);
    void confirm_gold(int role);
    /// The host's word that the video for the hero of `key` was watched.
    void unlock(const std::string& key);
    /// A card's press animation and click, down or up.
    void press(int role, bool down);

private:
    void build_card(engine::scene_object& screen_obj, int role);
    void build_prompt(engine::scene_object& screen_obj);
    void open_prompt(int role, const std::string& question, const std::string& look);

    button_controller& c_;
};

}  // namespace game
