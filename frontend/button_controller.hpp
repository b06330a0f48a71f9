#pragma once
// The front end's controller, on the object "game_controller": it owns the screens (one module
// each: start_screen, shop_screen, how_to_screen, heroes_screen, match_screen, game_over_screen,
// sound_screen, controls_screen), keeps the one screen state, and has the operations the
// buttons, the host and the dying hero call, which forward to the screens. What it does itself
// is the changes between them: menu_changes.cpp (scene start and the menus' fades),
// match_lifecycle.cpp (match start, pause and leave, game over, revive, restart) and
// replays.cpp (the best run watched again).
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/scene.hpp"
#include "engine/graph/state_graph.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_text.hpp"
#include "frontend/controls_screen.hpp"
#include "frontend/daily_screen.hpp"
#include "frontend/game_over_screen.hpp"
#include "frontend/heroes_screen.hpp"
#include "frontend/leaderboard_screen.hpp"
#include "frontend/how_to_screen.hpp"
#include "frontend/match_screen.hpp"
#include "frontend/shop_screen.hpp"
#include "frontend/sound_screen.hpp"
#include "frontend/start_screen.hpp"
#include "frontend/timed_steps.hpp"

namespace game {

class UI_controller;
class data_controller;
class game_controller;
class Advert;
class MyAPI;

class button_controller : public engine::component {
public:
    using object_ref = engine::handle<engine::scene_object>;
    using graph_ref = engine::handle<engine::state_graph>;

    // --- set in the scene ---
    std::string _audio_button_down;  // click of the screen buttons
    std::string _audio_button;  // click of the press-and-release buttons
    std::string _audio_button_error;  // a refused choice
    std::string _audio_game_background;  // match music
    std::string _audio_game_background1;  // menu music
    engine::handle<UI_controller> _UI_controller;
    engine::handle<data_controller> _data_controller;
    object_ref _canvas;  // message pop-ups go under it
    const engine::prefab* _not_have_pop_up = nullptr;
    const engine::prefab* _not_have = nullptr;
    const engine::prefab* _Game = nullptr;
    std::vector<const engine::prefab*> _players;  // entry i - 1 is role i
    engine::handle<Advert> _advert;
    engine::handle<MyAPI> m_MyAPI;

    // --- the screens, each with its widgets, its building and its presses ---
    start_screen home{*this};
    heroes_screen heroes{*this};
    match_screen match{*this};
    game_over_screen over{*this};
    controls_screen bindings;
    sound_screen sound{*this};
    how_to_screen how_to{*this};
    shop_screen shop{*this};
    daily_screen daily{*this};
    leaderboard_screen leaderboard{*this};

    // --- state ---
    graph_ref _gameover_fsm;
    engine::handle<game_controller> __game;
    /// Where the player is: the screen shown, or the stage of the match's life.
    enum class screen_state { start, shop, heroes, playing, paused, dying, offer, restarting };
    screen_state state() const { return state_; }
    /// A match is being played, and stands (no screen fades into it or away): the only time a
    /// pause is taken.
    bool live_match() const;
    /// The owner of the current match's timed steps (the game-over wait, the offer's count-down,
    /// a replay's ending): cancelled when the match is left, revived or restarted from.
    timed_steps& match_steps();
    /// A match has been made and not yet left: a second start is refused.
    bool select_role_finish() const { return state_ >= screen_state::playing; }
    /// A restart runs: a second one is refused.
    bool button_restart_bool() const { return state_ == screen_state::restarting; }
    int player_selective = 1;
    bool isStart = true;
    int ADTimer = 5;
    int totalTime = 5;

    // --- what the screens share ---
    /// Plays a click or any clip of the front end (nothing for an empty name).
    void play(const std::string& clip) const;
    /// A panel fade runs: a screen change now is refused.
    bool fading() const;
    void fade(const object_ref& panel, int direction, float time);

    /// Builds every screen under `canvas`, bottom to top, and the HUD's buttons on `hud`.
    void build(engine::scene_object& canvas, engine::scene_object& hud, data_controller& progress);

    void awake() override;
    void start() override;
    void update() override;

    // Menus and shop.
    void start_start();
    void start_shop();
    void start_Quit();
    void start_state();
    void Quit_yes();
    void Quit_no();
    void state_close();
    void video_close();
    void shop_close();
    void Select_close();
    void buy_1();
    void buy_2();
    void buy_3();
    void buy_1_down();
    void buy_1_top();
    void buy_2_down();
    void buy_2_top();
    void buy_3_down();
    void buy_3_top();
    /// A message pop-up under the canvas; an empty text keeps the template's own.
    void pop_up(const std::string& text = {});

    /// DAILY: the hero screen, its START playing today's daily challenge.
    void start_daily();

    // Roles.
    void Select_role_flush();
    void Select_role_1();
    void Select_role_2();
    void Select_role_3();
    void Select_role_4();
    void button_player_down(int role);
    void button_player_up(int role);
    void wnat_buy_player_2(int playerID);
    void wnat_buy_player_3(int playerID);
    void wnat_buy_player_4(int playerID);
    void buy_promptBox(int playerID);
    void close_popbox();
    void buy_player_2();
    void buy_player_3();
    void buy_player_4();
    void SetRole(const std::string& playerID);

    // The match.
    /// A match with `role` at once, as START on the hero screen would make it (the development
    /// shortcut; the hero screen is shown under it as if left a moment ago).
    void quick_play(int role);
    void Select_role_start();
    void Revive_role_start();
    void button_game_pause();
    void return_yes();
    void return_no();
    void button_restart_pause();
    void game_over();
    void open_gameover();
    void close_gameover();
    void button_restart();
    /// The game lost the player's attention (the window its focus, the page hidden, a phone
    /// held upright): a match being played opens its pause window.
    void focus_lost();
    /// Back to the heroes after a match (once: a restart already running is left alone); the
    /// score is dropped at once.
    void restart();

    // Sound switches.
    void start_video();
    void button_game_voice();

    // Records: the best run watched again, and the records screen (replays.cpp).
    /// Plays the best run back in a match of its own: nothing it does is saved.
    void watch_best_run();
    /// Plays `run` (one downloaded from the leaderboard) back as the best run is.
    void watch_run(run_recording run);
    /// Ends a replay, finished or not, and goes back to the start screen.
    void leave_replay();
    void start_records();
    void records_close();

    /// The screen a player sees now, for logs and state dumps: "start", "shop", "roles",
    /// "playing", "paused", "dying", "offer", "game over" (the offer run out), "restarting".
    std::string screen() const;
    /// A match has been lost and neither revived nor left since.
    bool match_lost() const { return state_ == screen_state::dying || state_ == screen_state::offer; }

private:
    /// The change of screen from the state now to `to` as the table of changes has it (its
    /// fades, then the state): false when the table has no such change.
    bool change_screen(screen_state to);
    /// A menu button's change: its click, then the change unless a fade runs.
    bool menu_change(screen_state to);
    /// The match is left for good: its steps cancelled, its objects and touch controls gone.
    void end_match();
    /// LEAVE's and CONTINUE's way back to the heroes (once: a restart running is left alone).
    void begin_restart();
    void create_match();
    void switch_music(const std::string& clip) const;
    void stop_director();
    void back_key();
    engine::sequence r_game_over();
    engine::sequence Button_restart();
    void replay_update();
    void start_replay(int role);
    engine::sequence replay_ending();

    screen_state state_ = screen_state::start;
    engine::handle<timed_steps> match_steps_;
    bool pause_wanted_ = false;  // the pause key or a focus loss came while the match still faded in
    int chosen_before_replay_ = 1;  // the player's hero while a best run plays
};

/// The role's saved-settings key: "player0" .. "player3" for roles 1..4.
std::string role_key(int role);
/// A click action that calls `fn` on the controller, if it still exists.
std::function<void()> calls(button_controller& c, void (button_controller::*fn)());

}  // namespace game
