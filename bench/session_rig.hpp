#pragma once
// A whole session as a player plays it, headless, set up as the game's own headless run sets
// itself up: a fresh save folder, the records with their tape (every match recorded, a new best
// kept and written), the desktop stand-in granting every rewarded video 1.5 s after it is asked
// for, and the smart bot working every screen from the start screen on (PLAY, a hero, START,
// the match, the revive offer, CONTINUE, now and then the shop). Used by the session benchmark
// and by the test that finds no allocation in the ticks of play.
//
// Each tick the caller is told where the bot's turn ends (`thought`) and where the tick ends
// (`done`): the time and the allocations between them are the game's. What the session went
// through is counted as it goes (matches, deaths, revives, new bests, mode changes).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/advert_standin.hpp"
#include "app/bot.hpp"
#include "app/match_tape.hpp"
#include "content/main_scene.hpp"
#include "director/game_controller.hpp"
#include "director/screen_fit.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/app_exit.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/host/bridge.hpp"
#include "engine/host/host_inbox.hpp"
#include "engine/input/dev_keys.hpp"
#include "engine/input/input_state.hpp"
#include "engine/store/settings_store.hpp"
#include "engine/ui/frame_step.hpp"
#include "engine/ui/ui_system.hpp"
#include "frontend/button_controller.hpp"
#include "player/control_scheme.hpp"
#include "progress/saved_keys.hpp"
#include "records/records.hpp"

namespace bench {

struct session_counts {
    int matches = 0;  // started from the hero screen (a revive is not a new one)
    int deaths = 0;
    int revives = 0;
    int new_bests = 0;
    int mode_changes = 0;
    int continues = 0;  // back to the hero screen from a lost match
};

class session_rig {
public:
    using screen = game::button_controller::screen_state;

    /// `folder`: under the system's temporary folder, with this process's id after it (so that
    /// runs at once never share a save folder), emptied first.
    session_rig(const std::string& folder, std::uint64_t seed) {
        engine::log::to_stderr(false);
        dir_ = std::filesystem::temp_directory_path() / (folder + "-" + std::to_string(::getpid()));
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
        std::filesystem::create_directories(dir_);
        game::declare_saved_ranges(engine::settings());
        engine::settings().open(dir_.string());
        game::controls().open(engine::settings().directory(), engine::settings().in_use_elsewhere());
        game::records().open(engine::settings().directory(), !engine::settings().saving_here());
        game::records().set_tape(&tape_);
        engine::seed_random(seed);
        engine::set_dev_mode(false);
        engine::input() = engine::input_state{};
        engine::set_host_inbox(&scene.host());
        engine::clear_quit_request();
        auto standin = std::make_unique<app::advert_standin>(app::advert_standin::mode::grant);
        adverts_ = standin.get();
        engine::set_host(std::move(standin));
        engine::audio::open_silent();
        game::set_screen_size(1280, 720);
        ui.set_target_size(1280, 720);
        bot_ = app::make_bot("smart", seed);
        scene.load([this] { content::build_main_scene(scene); });
        hooks_.feed = [this](engine::input_state& in) {
            adverts_->advance();
            bot_->think(scene, ui, in);
            if (thought) thought();
            tape_.feed(scene, ui, in);
        };
        hooks_.observe = [this](const engine::input_state& in) { tape_.observe(scene, ui, in); };
    }

    ~session_rig() {
        engine::set_host_inbox(nullptr);
        scene.clear();
        game::records().end_replay();
        game::records().set_tape(nullptr);
        engine::settings().end_scratch();
        game::records().flush();
        engine::settings().flush();
        engine::set_host(nullptr);
        engine::audio::close();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    session_rig(const session_rig&) = delete;
    session_rig& operator=(const session_rig&) = delete;

    /// One tick as the game's loop runs it: the bot's turn, the tick, the saves' pumps.
    void tick() {
        engine::step_tick(scene, ui, hooks_);
        engine::settings().pump();
        game::records().pump();
        if (done) done();
        note();
    }

    /// The screen shown (or the stage of the match's life).
    screen state() const { return front() ? front()->state() : screen::start; }
    /// A match runs (not paused, not lost).
    bool in_play() const { return state() == screen::playing; }
    const session_counts& counts() const { return counts_; }
    /// Ticks since the match last started running (a start, a revive, a resume).
    int ticks_in_play() const { return in_play_for_; }

    engine::scene scene;
    engine::ui_system ui;
    /// Called when the bot's turn of a tick is over, and when the tick is over.
    std::function<void()> thought, done;

private:
    game::button_controller* front() const {
        auto* owner = scene.find("game_controller");
        return owner ? owner->get_component<game::button_controller>() : nullptr;
    }

    void note() {
        const screen now = state();
        in_play_for_ = now == screen::playing ? in_play_for_ + 1 : 0;
        if (now != last_) {
            if (now == screen::playing && last_ == screen::heroes) ++counts_.matches;
            if (now == screen::dying) ++counts_.deaths;
            if (now == screen::playing && last_ == screen::offer) ++counts_.revives;
            if (now == screen::heroes && (last_ == screen::offer || last_ == screen::restarting)) ++counts_.continues;
            last_ = now;
        }
        const auto& best = game::records().best_run();
        const int best_score = best ? best->score : 0;
        if (best_score != best_score_) {
            ++counts_.new_bests;
            best_score_ = best_score;
        }
        auto* f = front();
        if (auto* director = f ? f->__game.get() : nullptr) {
            if (director != director_) {
                director_ = director;
                mode_ = director->game_mode;
            } else if (director->game_mode != mode_) {
                ++counts_.mode_changes;
                mode_ = director->game_mode;
            }
        }
    }

    std::filesystem::path dir_;
    app::match_tape tape_;
    std::unique_ptr<app::bot> bot_;
    app::advert_standin* adverts_ = nullptr;
    engine::tick_hooks hooks_;
    session_counts counts_;
    int in_play_for_ = 0;
    screen last_ = screen::start;
    int best_score_ = 0;
    const game::game_controller* director_ = nullptr;
    game::Game_mode mode_{};
};

}  // namespace bench
