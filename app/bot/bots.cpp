// The bots by name (smart, random, idle) and the factory that makes them.
#include "app/bot.hpp"

#include <string>
#include <utility>
#include <vector>

#include "app/bot/controls.hpp"
#include "app/bot/match_player.hpp"
#include "app/bot/session_player.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/input/input_state.hpp"

namespace app {

namespace {

using bot_detail::match_player;
using bot_detail::tap;

class idle_bot : public bot {
public:
    void think(engine::scene&, engine::ui_system&, engine::input_state&) override {}
};

/// Runs about and jumps at random: a soak test of the controls.
class random_bot : public bot {
public:
    // Both taps step before any new press, so a press made now is first counted down next tick:
    // pressed on tick 0, a key is released on tick 2 and can be pressed again from tick 6.
    void think(engine::scene& s, engine::ui_system&, engine::input_state& in) override {
        jump.step(in);
        attack.step(in);
        if (s.clock().tick % 30 == 0) in.set_script_axis(rng.range(-1.f, 1.f));
        if (rng.range(0, 40) == 0) jump.press(in);
        if (rng.range(0, 20) == 0) attack.press(in);
    }

private:
    // Fixed seed: the one given to make_bot does not reach this bot, and its choices come from the
    // same sequence of numbers each time.
    engine::random_stream rng{99};
    tap jump{engine::key::space};
    tap attack{engine::key::j};
};

// --- the smart bot --------------------------------------------------------------------------

/// Whole sessions: the session player works the screens, a fresh match player each match.
class smart_bot : public bot {
public:
    explicit smart_bot(std::uint64_t seed) : session(seed) {}

    // The session goes first, since it decides whether a match is being played and which one it
    // is. The match player gets the input only while that holds; otherwise it is told to let go on
    // each tick.
    void think(engine::scene& s, engine::ui_system& ui, engine::input_state& in) override {
        const bool playing = session.think(s, ui, in);
        // A new match number means the plan, timers and targets belong to an old board. The old
        // player lets go before it is replaced, because its record of a held key, such as the
        // glide, is lost with it.
        if (session.matches() != match_number) {
            match.let_go(in);
            match = match_player{};
            match_number = session.matches();
        }
        if (playing) match.think(s, in);
        else match.let_go(in);
    }

private:
    session_player session;
    match_player match;
    int match_number = 0;
};

}  // namespace

const std::vector<std::pair<std::string, std::string>>& bot_names() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const std::vector<std::pair<std::string, std::string>> names = {
        {"smart",
         "plays whole sessions through the screens (heroes in turn, the shop now and then, the mage bought with its "
         "gold, the ninja and the monk by video where adverts are shown); in a match it breaks the chains worth most, "
         "keeps the stacks low, dodges falling blocks and shells, picks up coins and power-ups"},
        {"random", "runs and jumps at random (a soak test of the controls)"},
        {"idle", "touches nothing"},
    };
    return names;
}

// Compares names exactly, case included, and separately from the list above: a new bot needs an
// entry in both. Only the smart bot uses the seed.
std::unique_ptr<bot> make_bot(const std::string& name, std::uint64_t seed) {
    if (name == "smart") return std::make_unique<smart_bot>(seed);
    if (name == "random") return std::make_unique<random_bot>();
    if (name == "idle") return std::make_unique<idle_bot>();
    return nullptr;
}

}  // namespace app
