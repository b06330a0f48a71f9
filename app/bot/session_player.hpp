#pragma once
// The smart bot's way round the screens between matches: from the start screen to a match and
// from a lost match to the next one, now and then by way of the shop, buying role 4 once the
// gold is there and, where a host activity shows rewarded videos, watching one for role 2 or 3
// once the gold reaches its price. It taps the buttons as a finger would: down on a button's
// centre, up the next tick, and only once the screen has settled (no fade running, the panel
// fully shown, the button the topmost widget under the finger).
#include <array>
#include <cstdint>
#include <string>

#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/core/random.hpp"
#include "player/roster.hpp"

namespace engine {
class scene;
class scene_object;
class ui_system;
class input_state;
}  // namespace engine

namespace game {
class button_controller;
class data_controller;
class game_controller;
}  // namespace game

namespace app {

class session_player {
public:
    /// The seed picks the bot's choices (which role, when to visit the shop, when to ask for a
    /// revive); the same seed makes the same session.
    explicit session_player(std::uint64_t seed);

    /// Works this tick's screen. True while a match is being played: then the match's own
    /// controls are the caller's to work. A scene without the front end is all match.
    bool think(engine::scene& s, engine::ui_system& ui, engine::input_state& in);

    /// Matches begun so far, a revived one included: when it changes, a new match is on.
    int matches() const { return matches_; }

private:
    struct screen_view {
        engine::scene& s;
        engine::ui_system& ui;
        engine::input_state& in;
        game::button_controller& front;
        game::data_controller* progress;
        engine::scene_object& canvas;
    };

    void note_match(const game::button_controller& front);
    void arrive(const std::string& screen);
    void start_screen(const screen_view& v);
    void shop_screen(const screen_view& v);
    void role_screen(const screen_view& v);
    void offer_screen(const screen_view& v);
    int choose_role(unsigned owned);
    /// Taps the button at `path` under the canvas if a finger could press it now; true if it did.
    bool tap(const screen_view& v, const std::string& path);

    engine::random_stream rng_;
    engine::handle<game::game_controller> match_;
    int matches_ = 0;
    std::array<int, game::roster.size()> played_{};  // matches begun with each role

    std::string screen_;  // the screen seen last tick
    int rest_ = 0;  // ticks before the next tap
    bool finger_down_ = false;
    engine::vec2 finger_at_{};

    bool shop_due_ = false;  // this trip to the role screen goes back for the shop first
    int packs_left_ = 0;  // packs still to tap in the shop
    int pack_ = 1;  // the next one
    int role_ = 0;  // the role chosen on this visit of the role screen
    unsigned owned_ = 0;  // the roles owned when it was chosen, one bit each
    bool buying_ = false;  // the prompt open is one the bot opened to get a role
    int buying_role_ = 0;  // that role
    int unlocking_ = 0;  // the role whose video was asked for on this visit, until it comes
    int unlock_wait_ = 0;  // ticks left to wait for it
    unsigned unlock_asked_ = 0;  // roles whose video was asked for this session, one bit each
    bool ask_revive_ = false;
    bool asked_ = false;
};

}  // namespace app
