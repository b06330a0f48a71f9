#pragma once
// Automated players: they look at the scene and work the same controls a player would (the
// joystick axis and the buttons' keys in a match, taps on the screens' buttons around it), for
// demo runs, soak tests and benchmarks.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class scene;
class input_state;
class ui_system;
}  // namespace engine

namespace app {

class bot {
public:
    virtual ~bot() = default;
    /// Sets this tick's input from what the bot sees: the scene, and the screens as `ui` lays
    /// them out at its target size (the taps go where its buttons are drawn).
    virtual void think(engine::scene& s, engine::ui_system& ui, engine::input_state& in) = 0;
};

/// The bots by name, with a line each for --help.
const std::vector<std::pair<std::string, std::string>>& bot_names();
/// nullptr for an unknown name. The seed picks the choices a bot makes at random.
std::unique_ptr<bot> make_bot(const std::string& name, std::uint64_t seed = 1);

}  // namespace app
