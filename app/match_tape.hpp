#pragma once
// The tape the records lend themselves from the app: every match's inputs written down as input
// script lines, and a best run's lines played back into the input. While it plays, the player's
// own first press ends the replay instead of reaching the game.
//
// The lines are written as text the tick they come, into room taken once for the most a
// recording holds, so a game over finds its recording ready: nothing to format, nothing grown.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/input_script.hpp"
#include "records/records.hpp"

namespace app {

class match_tape : public game::input_tape {
public:
    void record_from(std::uint64_t tick) override;
    match_tape();
    const std::string& recorded() const override { return text_; }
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
    /// Writes the recorder's new lines into the text.
    void take_lines();

    std::unique_ptr<script_recorder> recorder_;  // one for every match, its room kept
    bool recording_ = false;
    std::uint64_t origin_ = 0;
    std::string text_;  // the lines since `origin_`, ticks counted from it
    std::size_t lines_taken_ = 0;
    std::vector<int> down_;  // pointers already down at the match's first tick

    std::unique_ptr<script_player> player_;
    bool release_ = false;  // the playback ended: let go of what it held
    bool overflowed_ = false;  // the match went on past what a recording holds
};

}  // namespace app
