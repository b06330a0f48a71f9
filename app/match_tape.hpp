#pragma once
// The tape the records lend themselves from the app: every match's inputs written down as input
// script lines, and a best run's lines played back into the input. While it plays, the player's
// own first press ends the replay instead of reaching the game.
#include <cstdint>
#include <memory>
#include <string>

#include "app/input_script.hpp"
#include "records/records.hpp"

namespace app {

class match_tape : public game::input_tape {
public:
    void record_from(std::uint64_t tick) override;
    std::string recorded() const override;
    bool play(const std::string& lines, std::uint64_t tick, std::string& error) override;
    void stop() override;
    bool complete() const override { return !overflowed_; }
    bool played_out() const override { return !player_ || player_->finished(); }

    /// Before the UI takes a tick's input, once the devices have fed it.
    void feed(engine::scene& s, engine::ui_system& ui, engine::input_state& in);
    /// After the UI has taken it.
    void observe(engine::scene& s, const engine::ui_system& ui, const engine::input_state& in);

private:
    void note_host_callbacks(engine::scene& s);

    std::unique_ptr<script_recorder> recorder_;
    std::uint64_t origin_ = 0;
    std::unique_ptr<script_player> player_;
    bool release_ = false;  // the playback ended: let go of what it held
    bool overflowed_ = false;  // the match went on past what a recording holds
};

}  // namespace app
