#pragma once
// The gold shop: three packs of 500, 1000 and 3000 gold, each card pressing in and springing
// back, each pack credited with a count-up and saved at once, and its close button.
#include <array>

#include "engine/core/handle.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/graph/state_graph.hpp"

namespace game {

class button_controller;

class shop_screen {
public:
    using object_ref = engine::handle<engine::scene_object>;
    using graph_ref = engine::handle<engine::state_graph>;

    explicit shop_screen(button_controller& owner) : c_(owner) {}

    object_ref _shop;  // the screen
    graph_ref _buy_1, _buy_2, _buy_3;  // the packs' press animations

    /// Builds the screen (closed) under `canvas`.
    void build(engine::scene_object& canvas);
    /// Pack 1..3 credited: its pop-up, its gold counted up and saved.
    void buy(int pack);
    /// Pack 1..3 pressed in (`down`) or let go.
    void press(int pack, bool down);

private:
    button_controller& c_;
};

}  // namespace game
