#pragma once
// Automated players: they look at the scene and work the same controls a player would (the
// joystick axis and the buttons' keys), for demo runs, soak tests and benchmarks.
#include <memory>
#include <string>
#include <vector>

namespace engine {
class scene;
class input_state;
}  // namespace engine

namespace app {

class bot {
public:
    virtual ~bot() = default;
    /// Sets this tick's input from what the bot sees.
    virtual void think(engine::scene& s, engine::input_state& in) = 0;
};

/// The bots by name, with a line each for --help.
const std::vector<std::pair<std::string, std::string>>& bot_names();
/// nullptr for an unknown name.
std::unique_ptr<bot> make_bot(const std::string& name);

}  // namespace app
