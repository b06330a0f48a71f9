#pragma once
// HOW TO with the records: the information panel, scrolled by a drag, its scrollbar or the wheel;
// the records screen it opens, with the last matches as a table and their scores as a chart; and
// the records' pieces on other screens, the start screen's WATCH BEST RUN and the REPLAY mark
// over a replayed match.
#include "engine/core/handle.hpp"
#include "engine/core/scene_object.hpp"

namespace game {

class button_controller;

class how_to_screen {
public:
    using object_ref = engine::handle<engine::scene_object>;

    explicit how_to_screen(button_controller& owner) : c_(owner) {}

    object_ref _state;  // the information panel, driven by its state graph
    object_ref _records;  // the records screen
    object_ref _watch_best;  // the start screen's button, shown once a best run exists
    object_ref _replay_mark;  // on the HUD while a replay plays

    /// Builds the panel and the records screen (closed) under `canvas`, the watch button on the
    /// start screen's buttons (which must be built) and the replay mark on `hud`.
    void build(engine::scene_object& canvas, engine::scene_object& hud);
    void open();
    /// Closes the panel; its text is back at the top for the next opening.
    void close();
    void open_records();
    void close_records();

private:
    button_controller& c_;
};

}  // namespace game
