#include "app/run.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/advert_standin.hpp"
#include "app/bot.hpp"
#include "app/gallery.hpp"
#include "app/input_script.hpp"
#include "app/match_tape.hpp"
#include "app/options.hpp"
#include "app/run_logs.hpp"
#include "app/state_dump.hpp"
#include "content/audio/sound.hpp"
#include "content/main_scene.hpp"
#include "director/board.hpp"
#include "director/game_controller.hpp"
#include "frontend/button_controller.hpp"
#include "progress/data_controller.hpp"
#include "records/leaderboard.hpp"
#include "records/records.hpp"
#include "director/screen_fit.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/app_exit.hpp"
#include "engine/core/log.hpp"
#include "engine/core/platform.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/host/host_inbox.hpp"
#include "engine/input/devices.hpp"
#include "engine/input/input_state.hpp"
#include "engine/platform/event_pump.hpp"
#include "engine/platform/main_loop.hpp"
#include "engine/platform/page.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/window.hpp"
#include "engine/store/folder_lock.hpp"
#include "engine/store/settings_store.hpp"
#include "engine/store/safe_file.hpp"
#include "engine/ui/frame_step.hpp"
#include "engine/ui/ui_system.hpp"
#include "player/control_scheme.hpp"
#include "engine/input/dev_keys.hpp"

namespace app {

namespace {

/// Ticks to run before exiting; 0 for no limit.
std::uint64_t tick_limit(const options& o) {
    std::uint64_t limit = 0;
    if (o.seconds) limit = std::uint64_t(std::llround(*o.seconds / engine::game_clock::tick_seconds));
    if (o.ticks) limit = o.seconds ? std::min(limit, *o.ticks) : *o.ticks;
    return limit;
}

// Reads at most `limit` bytes (an endless file, such as a device, stops there): false when the
// file cannot be read, `too_big` when it holds more.
bool read_file(const std::string& path, std::string& out, std::size_t limit, bool& too_big) {
    too_big = false;
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    out.assign(limit + 1, '\0');
    f.read(out.data(), std::streamsize(limit + 1));
    out.resize(std::size_t(f.gcount()));
    if (f.bad()) return false;
    too_big = out.size() > limit;
    return true;
}

constexpr std::size_t max_script_bytes = 64u << 20;  // hours of play, recorded
// A replayed best run goes on this long after its game over: its score has been counted up.
constexpr std::uint64_t replay_score_ticks = 180;

bool write_file(const std::string& path, const std::string& text) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    f << text;
    return bool(f);
}

/// Everything one run of the game holds, windowed or headless.
struct session {
    const options opt;
    engine::scene scene;
    engine::ui_system ui;
    engine::draw_list ui_items;
    std::optional<game::board_layout> board;
    std::unique_ptr<script_player> replay;
    std::unique_ptr<script_player> match_script;
    std::optional<std::uint64_t> match_start;  // the tick the first match started
    std::unique_ptr<script_recorder> recorder;
    match_tape tape;  // every match's inputs, for the records; a best run played back
    std::unique_ptr<bot> player_bot;
    advert_standin* adverts = nullptr;  // installed as the host bridge for the run, if asked for
    std::uint64_t seed = 0;  // of the game's random streams, and of the bot's choices
    std::size_t screenshots_taken = 0;
    std::uint64_t best_run_ended_at = 0;  // --replay-best: the tick its replay ended, 0 before
    bool played = false;  // the scene was loaded and the run played
    bool platform_started = false;  // SDL's video and events, for a window
    engine::tick_hooks hooks;
    std::optional<progress_lines> progress;

    explicit session(options o) : opt(std::move(o)) {
        hooks.feed = [this](engine::input_state& in) {
            // The best run starts as the start screen's button would, once the scene is there.
            if (opt.replay_best && scene.clock().tick == 1) content::watch_best_run(scene);
            if (adverts) adverts->advance();
            if (replay) replay->apply(scene.clock().tick, in, ui);
            if (watching_first_match()) notice_first_match(1);
            if (match_script && match_start) match_script->apply(scene.clock().tick - *match_start, in, ui);
            if (player_bot) player_bot->think(scene, ui, in);
            tape.feed(scene, ui, in);  // sees the tick's input as the player gave it
            if (recorder) recorder->prepare(scene, ui, in);
        };
        hooks.observe = [this](const engine::input_state& in) {
            tape.observe(scene, ui, in);
            if (watching_first_match()) notice_first_match(0);
            if (recorder) recorder->observe(scene, ui, in);
        };
    }

    void focus_lost() {
        if (auto* owner = scene.find("game_controller"))
            if (auto* front = owner->get_component<game::button_controller>()) front->focus_lost();
    }

    bool watching_first_match() const { return !match_start && (match_script || (board && !opt.quick_play)); }

    // The first match, found once the front end has made it: `ago` is 1 before the UI's turn
    // (a match made while the scene loaded, by --quick-play, started on the tick before) and 0
    // after it (a start button pressed this tick; the match starts in it). A board given
    // without --quick-play is laid out for it, before it starts.
    void notice_first_match(std::uint64_t ago) {
        auto* owner = scene.find("game_controller");
        auto* front = owner ? owner->get_component<game::button_controller>() : nullptr;
        game::game_controller* director = front ? front->__game.get() : nullptr;
        if (!director) return;
        match_start = scene.clock().tick - ago;
        if (board && !opt.quick_play) director->opening_board = *board;
    }

    void load() {
        scene.load([this] {
            if (opt.gallery) {
                build_gallery(scene, opt.gallery_page);
                return;
            }
            content::build_main_scene(scene);
            if (opt.daily) {
                content::quick_daily(scene, opt.quick_play ? opt.quick_play : 1, *game::daily_date::parse(*opt.daily));
            } else if (opt.quick_play) {
                content::quick_play(scene, opt.quick_play, board ? &*board : nullptr);
            }
        });
    }

    /// One tick: scripted or automated input, the UI takes it, the recorder notes it, the game runs.
    void one_tick() {
        engine::step_tick(scene, ui, hooks);
        engine::settings().pump();  // a failed save retried by the writer is told at once
        game::records().pump();
        game::leaderboard().pump();
        if (progress) progress->check();
        const auto stats_ticks = std::uint64_t(std::llround(opt.log_stats / engine::game_clock::tick_seconds));
        if (stats_ticks && scene.clock().tick % stats_ticks == 0) log_live_stats(scene);
    }

    void draw(engine::renderer& r) {
        ui_items.clear();
        ui.build_draw_list(scene, r.width(), r.height(), ui_items);
        r.draw_scene(scene, ui_items);
    }

    /// After a tick: a screenshot is due when the tick just run is the next one asked for.
    // --replay-best: the replay has ended and its score has shown a while, so the run is over.
    bool best_run_shown() {
        if (!opt.replay_best) return false;
        if (!best_run_ended_at && game::records().replay_finished()) best_run_ended_at = scene.clock().tick;
        return best_run_ended_at && scene.clock().tick >= best_run_ended_at + replay_score_ticks;
    }
    bool screenshot_due() const {
        return !opt.screenshot.empty() && screenshots_taken < opt.screenshot_ticks.size() &&
            scene.clock().tick == opt.screenshot_ticks[screenshots_taken] + 1;
    }

    void take_screenshot(engine::renderer& r) {
        draw(r);
        const std::uint64_t tick = opt.screenshot_ticks[screenshots_taken++];
        const std::string file = opt.screenshot_file(tick);
        if (!r.save_png(file)) {
            engine::log::warn("cannot write screenshot ", file);
            return;
        }
        engine::log::print("screenshot ", file, " at tick ", tick);
    }
};

int run_headless(session& st) {
    const std::uint64_t limit = tick_limit(st.opt);
    // The picture of a screen of another shape: --window gives its size here too.
    const int w = st.opt.window_w > 0 ? st.opt.window_w : 1280, h = st.opt.window_h > 0 ? st.opt.window_h : 720;
    std::unique_ptr<engine::renderer> offscreen;
    if (!st.opt.screenshot.empty()) offscreen = engine::renderer::offscreen(w, h);
    game::set_screen_size(w, h);
    st.ui.set_target_size(w, h);
    // Without a limit a headless run would never end: stop after the screenshot, or at once.
    std::uint64_t stop = limit ? limit : (st.opt.screenshot.empty() ? 1 : st.opt.screenshot_ticks.back() + 1);
    if (st.opt.replay_best && !limit) stop = std::numeric_limits<std::uint64_t>::max();
    while (st.scene.clock().tick < stop && !engine::quit_requested()) {
        st.one_tick();
        if (offscreen && st.screenshot_due()) st.take_screenshot(*offscreen);
        if (st.best_run_shown()) break;
    }
    return 0;
}

// What a windowed run keeps from frame to frame.
struct windowed_loop {
    std::unique_ptr<engine::window> win;
    engine::input_devices devices;
    engine::input_devices* live = nullptr;  // null while a replay plays instead of the devices
    engine::frame_pacer pacer{5};
    std::uint64_t limit = 0;
    double last = 0;  // wall time of the last frame, s
    bool first = true;
    bool presented = false;
    bool away = false;  // the devices were suspended on the last frame

    // One drawn frame: false once the run is over.
    bool frame(session& st) {
        auto& r = win->get_renderer();
        devices.set_window_size(r.width(), r.height(), win->width(), win->height());
        game::set_screen_size(r.width(), r.height());
        st.ui.set_target_size(r.width(), r.height());
        st.ui.set_pointer_space(r.width(), r.height());
        if (engine::pump_events(win.get(), live).quit) return false;
        if (live) live->set_turned_away(engine::page_upright() && !first);  // the scene loads first
        const double now = engine::wall_seconds();
        int due = pacer.ticks_due(now - last);
        last = now;
        if (first) {
            due = std::max(due, 1);  // the scene loads on the first tick
            first = false;
        }
        if (live && live->suspended()) due = 0;
        // The player looked away (the window lost its focus, was hidden or minimised): a match
        // waits in its pause window, not running again the moment they come back.
        if (live && live->suspended() && !away) st.focus_lost();
        away = live && live->suspended();
        bool stop = false;
        for (int i = 0; i < due && !stop; ++i) {
            st.one_tick();
            if (st.screenshot_due()) st.take_screenshot(r);
            stop = (limit && st.scene.clock().tick >= limit) || engine::quit_requested() || st.best_run_shown();
        }
        if constexpr (engine::is_web_page) engine::tell_page_bare_start(bare_start_screen(st.scene, st.ui));
        engine::settings().pump();
        game::records().pump();  // also while suspended: the records follow a flush at once
        if (!win->minimised()) {
            st.draw(r);
            win->present();
            if (!presented) {
                engine::log::print("first frame presented");  // the start-up benchmark waits for it
                // The sound device opens once the first screen shows (finding a driver can take a
                // tenth of a second); the music loops are made from then on and heard once ready.
                engine::audio::open();
                presented = true;
            }
        } else {
            engine::sleep_ms(10);
        }
        if (st.opt.fps > 0) {
            // A display of that rate: wait out the rest of the frame.
            const double frame_seconds = 1.0 / st.opt.fps;
            const double spent = engine::wall_seconds() - now;
            if (spent < frame_seconds) engine::sleep_ms(int((frame_seconds - spent) * 1000));
        }
        return !stop;
    }
};

// In a web page the loop never returns here (see run_main_loop): it owns the session.
int run_windowed(const std::shared_ptr<session>& st) {
    auto loop = std::make_shared<windowed_loop>();
    try {
        engine::window_options wo;
        wo.vsync = st->opt.fps == 0;
        if (st->opt.window_w > 0) wo.width = st->opt.window_w, wo.height = st->opt.window_h;
        loop->win = std::make_unique<engine::window>(wo);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "chromafall: cannot open the window: %s\n", e.what());
        return 1;
    }
    // A replay plays instead of the devices: they are not even listened to.
    loop->live = st->replay ? nullptr : &loop->devices;
    loop->limit = tick_limit(st->opt);
    loop->last = engine::wall_seconds();
    // A page hidden pauses its match there and then: no frame comes until it is shown again.
    engine::set_page_hidden_handler([st, loop] {
        if (!loop->live) return;
        loop->live->set_hidden_now();
        loop->away = true;
        st->focus_lost();
    });
    engine::run_main_loop([st, loop] { return loop->frame(*st); });
    engine::set_page_hidden_handler({});
    return 0;
}

/// Reads the files the options name; false (with a message) on the first one that is wrong.
// Whether a file could be written there, found out before the run rather than after it: a file
// made only to try is removed again.
bool writable(const std::string& path) {
    std::error_code ec;
    const bool existed = std::filesystem::exists(path, ec);
    {
        std::ofstream f(path, std::ios::binary | std::ios::app);
        if (!f) return false;
    }
    if (!existed) std::filesystem::remove(path, ec);
    return true;
}

bool prepare(session& st, std::string& error) {
    const options& opt = st.opt;
    std::string text;
    const std::pair<const std::string*, const char*> outputs[] = {
        {&opt.record, "--record"}, {&opt.dump_state, "--dump-state"}, {&opt.screenshot, "--screenshot"}};
    for (const auto& [path, name] : outputs)
        if (!path->empty()) {
            const std::string file =
                name == std::string("--screenshot") ? opt.screenshot_file(opt.screenshot_ticks.front()) : *path;
            if (!writable(file)) {
                error = std::string("cannot write ") + name + " file '" + file + "'";
                return false;
            }
        }
    if (const std::uint64_t limit = tick_limit(opt);
        limit && !opt.screenshot.empty() && opt.screenshot_ticks.back() >= limit) {
        error = "--at-tick " + std::to_string(opt.screenshot_ticks.back()) + " is past the end of the run (tick " +
            std::to_string(limit - 1) + ")";
        return false;
    }
    if (opt.gallery && opt.gallery_page >= gallery_page_count()) {
        error = "--gallery-page " + std::to_string(opt.gallery_page) + ": the gallery has pages 0 to " +
            std::to_string(gallery_page_count() - 1);
        return false;
    }
    if (!opt.board.empty()) {
        bool too_big = false;
        if (!read_file(opt.board, text, game::max_board_bytes, too_big)) {
            error = "cannot read the board file '" + opt.board + "'";
            return false;
        }
        if (too_big) {
            error = opt.board + ": larger than " + std::to_string(game::max_board_bytes) + " bytes: not a board file";
            return false;
        }
        st.board = game::parse_board(text, error);
        if (!st.board) {
            error = opt.board + ": " + error;
            return false;
        }
    }
    for (const auto& [path, player] :
         {std::pair{&opt.replay, &st.replay}, std::pair{&opt.match_script, &st.match_script}}) {
        if (path->empty()) continue;
        bool too_big = false;
        if (!read_file(*path, text, max_script_bytes, too_big)) {
            error = "cannot read the input script '" + *path + "'";
            return false;
        }
        if (too_big) {
            error = *path + ": larger than " + std::to_string(max_script_bytes >> 20) + " MiB";
            return false;
        }
        auto lines = parse_script(text, error);
        if (!lines) {
            error = *path + ": " + error;
            return false;
        }
        *player = std::make_unique<script_player>(std::move(*lines));
    }
    if (!opt.bot.empty()) {
        st.player_bot = make_bot(opt.bot, st.seed);
        if (!st.player_bot) {
            error = "unknown bot '" + opt.bot + "' (see --help)";
            return false;
        }
        if (st.replay) {
            error = "--bot and --replay cannot play at once";
            return false;
        }
    }
    if (!opt.record.empty()) st.recorder = std::make_unique<script_recorder>();
    if (opt.log_progress) st.progress.emplace();
    return true;
}

}  // namespace

// Why a save folder given on the command line cannot hold the progress ("" when it can): it is
// made if missing, and a file is created and removed in it to prove it can be written.
std::string unusable_save_dir(const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path p(dir);
    if (fs::exists(p, ec) && !fs::is_directory(p, ec)) return "it is not a folder";
    if (!fs::exists(p, ec) && !fs::create_directories(p, ec))
        return "cannot create it (" + (ec ? ec.message() : std::string("unknown error")) + ")";
    // Another game has the folder: it is read and nothing is written (the settings say so),
    // not even this test.
    engine::folder_lock::result locked = engine::folder_lock::result::held;
    std::string lock_error;
    const auto lock = engine::folder_lock::take(dir, locked, lock_error);
    if (locked == engine::folder_lock::result::in_use) return {};
    // The probe is always a new file: a leftover or a link at its name is removed, never followed.
    const fs::path probe = p / ".chromafall-write-test";
    fs::remove(probe, ec);
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return std::string("cannot write in it (") + std::strerror(errno) + ")";
    // A full disk may refuse the byte, or only the close that puts it on the disk.
    int failure = ::write(fd, "x", 1) == 1 ? 0 : errno;
    if (::close(fd) != 0 && failure == 0) failure = errno;
    fs::remove(probe, ec);
    if (failure != 0) return std::string("cannot write in it (") + std::strerror(failure ? failure : EIO) + ")";
    return {};
}

// The log of a run goes to the data folder unless asked otherwise: logs/chromafall.log, the three
// runs before it kept beside it as .1 to .3, each at most engine::log::file_limit. "" when there
// is no data folder. Only the game that holds the folder rotates them.
std::string default_log_file(const std::string& dir) {
    if (!engine::page_save_dir().empty()) return {};  // a web page's storage keeps the progress only
    if (dir.empty()) return {};
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path logs = fs::path(dir) / "logs";
    // The game's own folder, never followed through a link: the rotation below renames and
    // replaces what it finds there.
    const fs::file_type type = fs::symlink_status(logs, ec).type();
    if (type == fs::file_type::not_found) fs::create_directory(logs, ec);
    else if (type != fs::file_type::directory) {
        engine::log::warn("log: ", logs.string(), " is not a folder of the game's own (",
                          type == fs::file_type::symlink ? "a link" : "not a folder", "); this run keeps no log file");
        return {};
    }
    const fs::path current = logs / "chromafall.log";
    for (int n = 3; n >= 1; --n) {
        const fs::path from = n == 1 ? current : fs::path(current.string() + "." + std::to_string(n - 1));
        // None of the game's logs grows past the limit: a larger one was put there, and goes.
        if (fs::is_regular_file(fs::symlink_status(from, ec)) && fs::file_size(from, ec) > engine::log::file_limit) {
            fs::remove(from, ec);
            continue;
        }
        fs::rename(from, current.string() + "." + std::to_string(n), ec);
    }
    return current.string();
}

namespace {

// The checks made before anything is set up: "" or why the run cannot begin.
std::string refused_outputs(const options& opt) {
    // Watching the best run writes nothing, not even a test of the folder.
    if (!opt.save_dir.empty() && engine::page_save_dir().empty() && !opt.replay_best)
        if (const std::string why = unusable_save_dir(opt.save_dir); !why.empty())
            return "--save-dir '" + opt.save_dir + "': " + why;
    if (!opt.log_file.empty() && opt.log_file != "-" && !engine::log::to_file(opt.log_file))
        return "cannot write the log file '" + opt.log_file + "'";
    return {};
}

// The save folder's files read, then the run's log file begun there once the folder is known
// to be this game's own (a second game refused on it touches none of the first's logs); the
// lines logged until then, kept by `early`, begin it.
void open_save_folder(const options& opt, std::optional<engine::log_capture>& early) {
    game::declare_saved_ranges(engine::settings());
    engine::safe_file::take_non_files();  // this run's folder alone
    // A page saves in its frames, a sixtieth of a second apart: still in its storage by 0.1 s.
    if (!engine::page_save_dir().empty())
        engine::settings().set_write_delay({std::chrono::milliseconds(20), std::chrono::milliseconds(75)});
    engine::settings().open(opt.save_dir, opt.replay_best);
    game::controls().open(engine::settings().directory(), engine::settings().in_use_elsewhere() || opt.replay_best);
    // The records are saved only where the settings are: they never run ahead of the best score.
    game::records().open(engine::settings().directory(), !engine::settings().saving_here());
    if (!early) return;
    std::vector<std::string> earlier = early->lines();
    early.reset();
    if (engine::settings().in_use_elsewhere()) {
        engine::log::print("log: another game has ", engine::settings().directory(), "; this run keeps no log file");
    } else if (opt.replay_best) {
        engine::log::print("log: watching the best run saves nothing; this run keeps no log file");
    } else if (const std::string path = default_log_file(engine::settings().directory());
               !path.empty() && !engine::log::to_file(path, true, earlier)) {
        engine::log::warn("cannot write the log file ", path, "; logging to the terminal's warnings only");
    }
}

// Where no host shows videos, a windowed run plays a card in place of each one and grants it;
// a headless run answers as --adverts says (by default not at all).
void install_adverts(session& st) {
    auto advert_mode = advert_standin::parse(st.opt.adverts);
    if (!advert_mode && !st.opt.headless) advert_mode = advert_standin::mode::grant;
    if (const auto m = advert_mode) {
        auto standin = std::make_unique<advert_standin>(*m);
        if (!st.opt.headless) standin->show_cards(&st.scene);
        st.adverts = standin.get();
        engine::set_host(std::move(standin));
    }
}

// The run itself, headless or in a window: its exit code.
int play(const std::shared_ptr<session>& owner) {
    session& st = *owner;
    if (st.opt.headless) {
        engine::quit_on_signals();
        engine::audio::open_silent();
        st.load();
        st.played = true;
        return run_headless(st);
    }
    engine::init_platform(true);
    st.platform_started = true;
    if (!engine::has_display()) {
        std::fprintf(stderr,
                     "chromafall: no display found (is DISPLAY or WAYLAND_DISPLAY set?); use --headless to run "
                     "without one\n");
        return 1;
    }
    // The effects are made while the window opens; the music loops are only started once the
    // first frame shows and the sound device opens (deliver_music). Not before SDL has started:
    // that may fork a helper (a session bus), and a fork while other threads are allocating can
    // leave the child waiting on a lock no thread will release.
    content::sound::start_making_effects();
    st.load();
    st.played = true;
    return run_windowed(owner);
}

// What a run that played leaves behind: the state dump, the recording, the replay's verdict.
// A failure here turns a `code` of 0 into 1.
int write_results(session& st, int code) {
    if (!st.played) return code;
    const options& opt = st.opt;
    if (!opt.dump_state.empty() && !write_file(opt.dump_state, dump_state_json(st.scene))) {
        std::fprintf(stderr, "chromafall: cannot write the state dump '%s'\n", opt.dump_state.c_str());
        code = code ? code : 1;
    }
    if (st.recorder && !write_file(opt.record, st.recorder->text())) {
        std::fprintf(stderr, "chromafall: cannot write the input script '%s'\n", opt.record.c_str());
        code = code ? code : 1;
    }
    if (opt.replay_best) {
        const auto state = game::records().replay();
        if (state != game::records_keeper::replay_state::matched) {
            std::fprintf(stderr, "chromafall: %s\n",
                         state == game::records_keeper::replay_state::differs
                             ? "the best run no longer plays the same (recorded by another version of the game?)"
                             : "the best run did not reach its end");
            code = code ? code : 1;
        }
    }
    return code;
}

// Sets the run up and plays it: its exit code, before the teardown.
int start_and_play(const std::shared_ptr<session>& owner, std::optional<engine::log_capture>& early) {
    session& st = *owner;
    const options& opt = st.opt;
    std::string error;
    if (!prepare(st, error)) {
        std::fprintf(stderr, "chromafall: %s\n", error.c_str());
        return 2;
    }
    engine::log::set_time_source([s = &st] {
        return std::pair<unsigned long long, double>{s->scene.clock().tick, s->scene.clock().time};
    });
    engine::log::set_time_prefix(opt.log_time);
    engine::set_page_state([s = &st] { return dump_state_json(s->scene, &s->ui); });
    engine::set_page_probes(
        [s = &st](float x, float y) {
            return widget_path(s->ui.widget_at(s->scene, {x, y}));
        },
        [s = &st] { return ui_texts_json(s->ui_items); });
    open_save_folder(opt, early);
    game::records().set_tape(&st.tape);
    // The runs worth a place on the leaderboard wait in the save folder until its server has them.
    game::leaderboard().open(engine::settings().directory(), !engine::settings().saving_here());
    if (!opt.board_url.empty()) game::leaderboard().set_address(opt.board_url);
    game::records().set_submitter([](const game::run_recording& run) { game::leaderboard().submit(run); });
    if (opt.replay_best && !game::records().best_run()) {
        std::fprintf(stderr, "chromafall: --replay-best: no best run to watch in %s\n",
                     engine::settings().directory().c_str());
        return 2;
    }
    engine::seed_random(st.seed);
    engine::set_dev_mode(opt.dev);
    engine::input() = engine::input_state{};
    engine::set_host_inbox(&st.scene.host());
    engine::clear_quit_request();
    install_adverts(st);
    return write_results(st, play(owner));
}

// Undoes what the run set up, once, however it ended. What is pending goes to disk while a
// failure can still be told: progress that could not be saved turns a `code` of 0 into 1.
int close_run(session& st, int code) {
    engine::set_host_inbox(nullptr);
    st.scene.clear();
    // A submission under way is given a moment to be answered; one that is not stays queued.
    game::leaderboard().settle(std::chrono::seconds(10));
    game::records().set_submitter({});
    game::records().end_replay();
    game::records().set_tape(nullptr);
    engine::settings().end_scratch();
    // The records follow the settings they go with.
    const bool records_saved = game::records().flush();
    const bool settings_saved = engine::settings().flush();
    // Whatever the player put at a saved name stays, and that file is not saved: told once each.
    const auto non_files = engine::safe_file::take_non_files();
    if (engine::settings().saving_here()) {
        for (const auto& [path, kind] : non_files)
            std::fprintf(stderr, "chromafall: %s is %s, not a regular file: it is left as it is and not saved\n",
                         path.c_str(), kind.c_str());
        if (!non_files.empty()) code = code ? code : 1;
    }
    const bool settings_blocked = std::any_of(non_files.begin(), non_files.end(), [](const auto& n) {
        return n.first.starts_with(engine::settings().file_path());
    });
    if (!settings_saved && !settings_blocked && engine::settings().saving_here()) {
        std::fprintf(stderr, "chromafall: the last progress could not be saved in %s: %s\n",
                     engine::settings().directory().c_str(), engine::settings().last_error().c_str());
        code = code ? code : 1;
    }
    if (!records_saved) {
        std::fprintf(stderr, "chromafall: the records could not be saved in %s (see the log)\n",
                     engine::settings().directory().c_str());
        code = code ? code : 1;
    }
    if (st.adverts) {
        engine::set_host(nullptr);  // the platform's bridge again
        st.adverts = nullptr;
    }
    engine::audio::close();
    engine::log::set_time_prefix(false);
    engine::log::set_time_source({});
    engine::set_page_state({});
    engine::set_page_probes({}, {});
    engine::log::close_file();
    engine::log::stderr_warnings_only(false);
    if (st.platform_started) engine::quit_platform();
    return code;
}

}  // namespace

int run(const options& opt) {
    // The terminal gets warnings only, unless every line is asked for there.
    engine::log::stderr_warnings_only(!(opt.verbose || opt.log_file == "-"));
    if (const std::string why = refused_outputs(opt); !why.empty()) {
        std::fprintf(stderr, "chromafall: %s\n", why.c_str());
        engine::log::stderr_warnings_only(false);
        return 2;
    }
    // The data folder's log waits until the folder is known to be this game's own.
    std::optional<engine::log_capture> early;
    if (opt.log_file.empty()) early.emplace();
    // Shared with the frame loop, which a web page keeps after run() has been left.
    const auto owner = std::make_shared<session>(opt);
    owner->seed =
        opt.seed_given ? opt.seed : std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    return close_run(*owner, start_and_play(owner, early));
}

int main_entry(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto parsed = parse_options(args, error);
    if (!parsed) {
        std::fprintf(stderr, "chromafall: %s\n", error.c_str());
        return 2;
    }
    if (parsed->help) {
        std::fputs(help_text().c_str(), stdout);
        return 0;
    }
    return run(*parsed);
}

}  // namespace app
