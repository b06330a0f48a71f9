#include "app/match_tape.hpp"

#include <algorithm>
#include <vector>

#include "engine/core/scene.hpp"
#include "engine/host/host_queue.hpp"
#include "engine/input/input_state.hpp"
#include "shell/advert.hpp"

namespace app {

match_tape::match_tape() : recorder_(std::make_unique<script_recorder>()) { down_.reserve(16); }

void match_tape::record_from(std::uint64_t tick) {
    recorder_->restart();
    recording_ = true;
    origin_ = tick;
    overflowed_ = false;
    text_.clear();
    if (text_.capacity() < game::run_recording::most_bytes) text_.reserve(game::run_recording::most_bytes);
    lines_taken_ = 0;
    down_.clear();
}

void match_tape::take_lines() {
    // The match's first tick is the one it was made in; its inputs were taken before that, so
    // the lines start after it. A finger already down then (it pressed the start button) is
    // left out: its release alone would not read as a script.
    for (const script_line& l : recorder_->lines()) {
        ++lines_taken_;
        const bool pointer = l.what == script_line::kind::pointer;
        if (l.tick <= origin_) {
            if (pointer && l.pointer_step == script_line::step::press) down_.push_back(l.pointer_id);
            if (pointer && l.pointer_step == script_line::step::release) std::erase(down_, l.pointer_id);
            continue;
        }
        if (pointer && std::find(down_.begin(), down_.end(), l.pointer_id) != down_.end()) {
            if (l.pointer_step == script_line::step::release) std::erase(down_, l.pointer_id);
            continue;
        }
        append_line(text_, l, l.tick - origin_);
        text_ += '\n';
    }
    recorder_->clear_lines();
}

bool match_tape::play(const std::string& lines, std::uint64_t tick, std::string& error) {
    auto parsed = parse_script(lines, error);
    if (!parsed) return false;
    for (script_line& l : *parsed) l.tick += tick;
    player_ = std::make_unique<script_player>(std::move(*parsed));
    return true;
}

void match_tape::stop() {
    if (!player_) return;
    player_.reset();
    release_ = true;
}

void match_tape::feed(engine::scene& s, engine::ui_system& ui, engine::input_state& in) {
    if (release_) {
        in.set_script_axis(0);
        in.release_all();
        release_ = false;
    }
    if (player_) {
        // The viewer's press ends the replay and reaches nothing.
        if (in.anything_went_down()) {
            game::records().interrupt();
            in.release_all();
        }
        player_->apply(s.clock().tick, in, ui);
    }
    if (recording_) {
        note_host_callbacks(s);
        recorder_->prepare(s, ui, in);
    }
}

// The callbacks of the host activity (a revive after its video) that the last tick delivered:
// a replay posts them again at the same tick.
void match_tape::note_host_callbacks(engine::scene& s) {
    const std::uint64_t tick = s.clock().tick;
    if (tick == 0) return;
    auto one_word = [](const std::string& w) {
        if (w.empty() || w.size() > 64) return false;
        for (unsigned char c : w)
            if (c <= ' ' || c >= 0x7f || c == '#') return false;
        return true;
    };
    for (const engine::host_message& m : s.host().delivered()) {
        if (m.object != game::host_callback_object || !one_word(m.method)) continue;
        if (m.argument && !one_word(*m.argument)) continue;
        script_line l;
        l.tick = tick - 1;
        l.what = script_line::kind::host;
        l.name = m.method;
        l.host_arg = m.argument;
        recorder_->note(std::move(l));
    }
}

void match_tape::observe(engine::scene& s, const engine::ui_system& ui, const engine::input_state& in) {
    if (!recording_) return;
    recorder_->observe(s, ui, in);
    take_lines();
    // Past what a recording holds the match is no longer written down: its memory stays bounded.
    if (lines_taken_ > game::run_recording::most_lines) {
        recorder_->restart();
        recording_ = false;
        text_.clear();
        overflowed_ = true;
    }
}

}  // namespace app
