#pragma once
// The leaderboard: LEADERBOARD beside PLAY on the start screen opens today's, yesterday's or the
// all-time board, the player's own rows marked among the top ones and those around them, WATCH on
// any row (the run downloaded and played back as WATCH BEST RUN plays the best run), and the name
// the boards show, asked once and changed there (name_entry). What the board answers to the runs
// sent (a place taken, a refusal and its reason) pops up over whatever screen shows.
#include <string>

#include "engine/core/handle.hpp"
#include "engine/core/scene_object.hpp"
#include "records/leaderboard.hpp"

namespace game {

class button_controller;

class leaderboard_screen {
public:
    using object_ref = engine::handle<engine::scene_object>;
    /// Rows shown at most: the top ones, and the player's own with those around it.
    static constexpr int rows_shown = 10;

    explicit leaderboard_screen(button_controller& owner) : c_(owner) {}

    object_ref _button;  // on the start screen
    object_ref _screen;
    object_ref _name_window;  // the name entry, over the screen
    board_kind shown = board_kind::today;
    bool name_asked = false;  // this run has asked for a name once

    /// The button on the start screen's buttons, the screen and the name entry under `canvas`.
    void build(engine::scene_object& canvas, engine::scene_object& start_buttons);
    void open();
    void close();
    void show(board_kind kind);
    /// WATCH on row `row` of the board shown.
    void watch(int row);
    void open_name();
    void close_name();

private:
    button_controller& c_;
};

}  // namespace game
