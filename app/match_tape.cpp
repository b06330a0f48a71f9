#include "app/match_tape.hpp"

#include <algorithm>
#include <vector>

#include "engine/core/scene.hpp"
#include "engine/host/host_queue.hpp"
#include "engine/input/input_state.hpp"
#include "shell/advert.hpp"

namespace app {

void match_tape::record_from(std::uint64_t tick) {
    recorder_ = std::make_unique<script_recorder>();
    origin_ = tick;
    overflowed_ = false;
}

std::string match_tape::recorded() const {
    if (!recorder_) return {};
    // The match's first tick is the one it was made in; its inputs were taken before that, so
    // the lines start after it. A finger already down then (it pressed the start button) is
    // left out: its release alone would not read as a script.
    std::vector<int> down;
    std::string out;
    for (script_line l : recorder_->lines()) {
        if (l.tick <= origin_) {
            if (l.what == script_line::kind::pointer) {
                if (l.pointer_step == script_line::step::press) down.push_back(l.pointer_id);
                if (l.pointer_step == script_line::step::release) std::erase(down, l.pointer_id);
            }
            continue;
        }
        if (l.what == script_line::kind::pointer && std::find(down.begin(), down.end(), l.pointer_id) != down.end()) {
            if (l.pointer_step == script_line::step::release) std::erase(down, l.pointer_id);
            continue;
        }
        l.tick -= origin_;
        out += format_line(l) + "\n";
    }
    return out;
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
    if (recorder_) {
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
    if (!recorder_) return;
    recorder_->observe(s, ui, in);
    // Past what a recording holds the match is no longer written down: its memory stays bounded.
    if (recorder_->lines().size() > game::run_recording::most_lines) {
        recorder_.reset();
        overflowed_ = true;
    }
}

}  // namespace app
