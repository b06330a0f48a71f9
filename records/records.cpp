/*
 * Follows a match from its start to its game over, keeping a tally and a recording, and turns the
 * result into the history, best-run and daily-best files. While a replay is on, the same calls
 * compare the match with a recording instead and save nothing. match_started sets the origin that
 * ticks are counted from, and in_match_ gates the ticks, notes and game over that follow. Files
 * pass through write into waiting_, and pump gives them to the writer only when the settings have
 * reached the disk.
 */
#include "records/records.hpp"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/store/safe_file.hpp"
#include "engine/store/settings_store.hpp"
#include "engine/input/dev_keys.hpp"
#include "progress/saved_keys.hpp"

namespace game {
namespace {
// Records of 50 matches are a few kilobytes, a best run of an hour's play a megabyte or two.
constexpr std::size_t history_limit = 1 << 20;
constexpr std::size_t run_limit = run_recording::most_bytes;
}  // namespace

std::string records_keeper::file_path(std::string_view name) const {
    return (std::filesystem::path(dir_) / std::string(name)).string();
}

void records_keeper::open(const std::string& dir, bool read_only) {
    // Files still waiting carry paths in the previous folder, so they are dealt with before the
    // paths and the state change.
    flush();
    dir_ = dir;
    // With an empty dir these are bare file names, but write returns before using them.
    history_path_ = file_path(match_history::file_name);
    run_path_ = file_path(run_recording::file_name);
    read_only_ = read_only;
    interrupted_ = false;
    history_.clear();
    best_.reset();
    daily_best_.clear();
    next_daily_.reset();
    in_match_ = false;
    replay_ = replay_state::none;
    if (dir_.empty()) return;
    // Trimming deletes files, so it is left out when another game has the folder.
    if (!read_only_) drop_old_dailies();

    const std::string path = file_path(match_history::file_name);
    bool oversize = false;
    std::string error;
    if (const auto text = engine::safe_file::read(path, history_limit, oversize, error)) {
        std::size_t damaged = 0;
        history_ = match_history::parse(*text, damaged);
        // A file over the limit is treated as damaged even when no line failed its check.
        if (damaged || oversize) {
            std::string copy_note;
            if (read_only_) {
                copy_note = "left as it is (another game has the folder)";
            } else if (auto copy = engine::safe_file::keep_copy(path, error)) {
                copy_note = "the file is kept as " + *copy + " and written again whole";
                // The rewrite replaces the damaged lines for good, so it happens only once a copy
                // of them exists.
                write_history();
            } else {
                copy_note = "no copy could be kept (" + error + ")";
            }
            engine::log::warn("records: ", path, " is damaged: ", damaged, " lines dropped, ",
                              history_.entries().size(), " matches kept; ", copy_note);
        }
    } else if (!error.empty()) {
        engine::log::warn("records: cannot read ", path, " (", error, ")");
    }
    read_best_run();
    daily_best(daily_date::today());  // shown on the start screen
}

// Leaves best_ empty when the file cannot be read or parsed, or was recorded under other rules.
// The best score is restored before the rules are compared, because a run that can no longer be
// replayed still shows that its score was reached.
void records_keeper::read_best_run() {
    const std::string path = file_path(run_recording::file_name);
    bool oversize = false;
    std::string error;
    const auto text = engine::safe_file::read(path, run_limit, oversize, error);
    if (!text) {
        if (!error.empty()) engine::log::warn("records: cannot read the best run ", path, " (", error, ")");
        return;
    }
    auto run = run_recording::parse(*text, error);
    if (!run) {
        engine::log::warn("records: the best run ", path, " cannot be played: ", oversize ? "too large" : error);
        return;
    }
    // A best run saved while its best score was not (a kill between the two, by an older version
    // of the game): the run shows the score was reached, so it is the best score again.
    if (const int best = read_saved(saved_keys::best_score); run->score > best && !read_only_) {
        engine::log::warn("records: the best run scored ", run->score, " but the best score saved is ", best,
                          "; the best score is ", run->score, " again");
        write_saved(saved_keys::best_score, run->score);
    }
    if (run->rules != run_recording::rules_version) {
        engine::log::print("records: the best run ", path,
                           " was recorded by another version of the game and would not play the same; it is not "
                           "offered");
        return;
    }
    best_ = std::make_shared<const run_recording>(std::move(*run));
}

std::string records_keeper::daily_file_name(const daily_date& date) { return "daily-" + date.text() + ".txt"; }

// A name must have the full shape (6 + 10 + 4 = 20 characters) and hold a date that parses, so
// other files in the folder are left alone. Only open calls this, so days added later can exceed
// the limit until the next open.
void records_keeper::drop_old_dailies() {
    namespace fs = std::filesystem;
    std::vector<fs::path> days;
    std::error_code ec;
    for (fs::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // daily-YYYY-MM-DD.txt: the names sort as their days do.
        if (name.size() == 20 && name.starts_with("daily-") && name.ends_with(".txt") &&
            daily_date::parse(name.substr(6, 10)))
            days.push_back(it->path());
    }
    if (days.size() <= dailies_kept) return;
    std::sort(days.begin(), days.end());
    // With 33 days found, indexes 0 to 2 go, the three oldest. A file that cannot be removed is
    // passed over and is a candidate again at the next open.
    for (std::size_t i = 0; i + dailies_kept < days.size(); ++i) fs::remove(days[i], ec);
}

// The slot is made before the file is read, so a missing or unusable file is remembered as no run
// and not read again until open clears the map. The reference returned stays valid while other
// days are added, since a std::map does not move its elements, but not past the next open.
const std::optional<run_recording>& records_keeper::daily_best(const daily_date& date) {
    if (auto found = daily_best_.find(date.days_since_epoch()); found != daily_best_.end()) return found->second;
    auto& kept = daily_best_[date.days_since_epoch()];
    if (dir_.empty()) return kept;
    const std::string path = file_path(daily_file_name(date));
    bool oversize = false;
    std::string error;
    const auto text = engine::safe_file::read(path, run_limit, oversize, error);
    if (!text) {
        if (!error.empty()) engine::log::warn("records: cannot read the best daily ", path, " (", error, ")");
        return kept;
    }
    auto run = run_recording::parse(*text, error);
    // The day inside the run must match the one asked for, so a file renamed to another date is
    // not taken for that day's best.
    if (!run || !run->daily || run->daily->days_since_epoch() != date.days_since_epoch()) {
        engine::log::warn("records: the best daily ", path, " cannot be played: ",
                          oversize  ? "too large"
                              : run ? "it is another day's"
                                    : error);
        return kept;
    }
    kept = std::move(run);
    return kept;
}

// Seeds the streams at once, so it belongs right before the match: match_started records whatever
// state they have reached by then.
void records_keeper::begin_daily(const daily_date& date) {
    engine::seed_random(daily_seed(date));
    next_daily_ = date;
}

void records_keeper::match_started(int role, std::uint64_t tick, int best_before) {
    in_match_ = true;
    // origin_ stays put for the whole run, revives included, while segment_origin_ moves to each
    // revive so that the time between is not counted as played.
    origin_ = segment_origin_ = tick;
    if (replay_ == replay_state::waiting) {
        next_daily_.reset();
        // Both streams return to the states noted when the recorded match began, so that the same
        // inputs meet the same random draws.
        engine::game_random().set_state(replayed_.rules_random);
        engine::effect_random().set_state(replayed_.effects_random);
        std::string error;
        if (!tape_ || !tape_->play(replayed_.inputs, tick, error)) {
            engine::log::warn("records: the best run's inputs cannot be played: ", tape_ ? error : "no tape");
            // The match still counts as a replay in this state, so nothing of it reaches the
            // history or the files.
            replay_ = replay_state::differs;
            return;
        }
        replay_ = replay_state::playing;
        next_check_ = 0;
        // The run is played with the development mode it was recorded under; end_replay puts the
        // viewer's own back.
        engine::set_dev_mode(replayed_.dev);
        engine::log::print("replay: the best run, hero ", replayed_.role, ", score ", replayed_.score);
        return;
    }
    best_before_ = best_before;
    // A fresh recording, its checks in the room the last one had (an hour's taken once).
    auto checks = std::move(current_.checks);
    checks.clear();
    checks.reserve(3600);
    current_ = run_recording{};
    current_.checks = std::move(checks);
    current_.role = role;
    current_.dev = engine::dev_mode();
    // Taking the day out here leaves the match after this one an ordinary one.
    current_.daily = std::exchange(next_daily_, std::nullopt);
    current_.rules_random = engine::game_random().state();
    current_.effects_random = engine::effect_random().state();
    tally_ = match_entry{};
    tally_.role = role;
    if (tape_) tape_->record_from(tick);
}

void records_keeper::match_revived(std::uint64_t tick) {
    in_match_ = true;
    // A replayed game over added no history entry, so there is none to take back.
    if (replaying()) return;
    // The run goes on, and so does its recording: its entry is taken back and finished at the
    // next game over, and a best score it set stays the best run until a later one beats it.
    segment_origin_ = tick;
    // tally_ still holds the numbers up to the game over, so the next match_over enters the whole
    // run once instead of in two parts.
    history_.drop_newest();
}

void records_keeper::match_tick(std::uint64_t tick, int score) {
    if (!in_match_ || tick <= origin_) return;
    const std::uint64_t at = tick - origin_;
    // Checks fall on multiples of check_every counted from the start of the match, in recording
    // and replay alike, which lets the two be compared tick for tick.
    if (at % run_recording::check_every) return;
    // Checks whose tick has gone by are skipped. A tick without a recorded check proves nothing;
    // only a different score at the same tick ends the comparison.
    if (replay_ == replay_state::playing) {
        while (next_check_ < replayed_.checks.size() && replayed_.checks[next_check_].first < at) ++next_check_;
        if (next_check_ < replayed_.checks.size() && replayed_.checks[next_check_].first == at &&
            replayed_.checks[next_check_].second != score) {
            engine::log::warn("replay: the best run no longer plays the same: score ", score, " at tick ", at,
                              ", recorded ", replayed_.checks[next_check_].second);
            replay_ = replay_state::differs;
        }
        return;
    }
    if (!replaying()) current_.checks.emplace_back(at, score);
}

void records_keeper::note_chain(int length) {
    if (!in_match_ || replaying()) return;
    ++tally_.chains;
    tally_.biggest_chain = std::max(tally_.biggest_chain, length);
}

void records_keeper::note_gold(int amount) {
    if (in_match_ && !replaying()) tally_.gold += amount;
}

void records_keeper::match_over(std::uint64_t tick, int score) {
    // A second call for the same game over stops here, so the history gets one entry.
    if (!in_match_) return;
    in_match_ = false;
    const std::uint64_t length = tick - origin_;
    last_over_ = tick;
    last_score_ = score;
    if (replaying()) {
        // A replay already found to differ keeps that result, even if its final score happens to
        // agree.
        if (replay_ != replay_state::playing) return;
        // Inputs still to come (the revive among them): a game over the run was revived from.
        // Its end is where its inputs end, whatever its ticks line says.
        if (tape_ && !tape_->played_out()) return;
        const bool same = score == replayed_.score && length == replayed_.ticks;
        replay_ = same ? replay_state::matched : replay_state::differs;
        if (same) {
            engine::log::print("replay: the best run ended with ", score, " as recorded");
        } else {
            engine::log::warn("replay: the best run no longer plays the same: it ended with ", score, " at tick ",
                              length, ", recorded ", replayed_.score, " at tick ", replayed_.ticks);
        }
        return;
    }
    tally_.date = std::int64_t(std::time(nullptr));
    tally_.score = score;
    // Sixty ticks make a second, and each stretch is rounded down by itself: 1000 ticks before a
    // revive add 16 and 500 after it add 8, 24 in all.
    tally_.seconds += int((tick - segment_origin_) / 60);  // a revived run adds its time after the revive
    history_.add(tally_);
    write_history();

    // A tie is not a new best, so the earlier run stays.
    const bool new_best = score > best_before_ && score > 0;
    bool day_best = false;
    if (current_.daily && score > 0) {
        const auto& kept = daily_best(*current_.daily);
        // With no run kept for the day, any score above zero takes the place.
        day_best = !kept || score > kept->score;
    }
    if (!new_best && !day_best && !observer_) return;
    current_.score = score;
    current_.ticks = length;
    // The run as it was recorded: its lines were written down as they came, so this is one copy
    // of them, and the file's text is made by the writer's thread.
    auto run = std::make_shared<run_recording>(current_);
    // A revive does not call record_from again, so these are the inputs of the whole run, from
    // before the revive too.
    if (tape_) run->inputs = tape_->recorded();
    // The observer is told before the test for a complete recording, so it also gets runs whose
    // inputs were cut short.
    if (observer_) observer_(*run);
    if (!new_best && !day_best) return;
    if (new_best) best_before_ = score;  // a revive goes on to beat it
    // The score has already raised best_before_ and the match is in the history, but a recording
    // with inputs missing is neither saved nor submitted.
    if (tape_ && !tape_->complete()) {
        engine::log::warn("records: a new best, ", score, ", but its match was longer than a recording holds (",
                          run_recording::most_lines, " inputs); it is not kept to be watched");
        return;
    }
    if (new_best) {
        best_ = run;
        // The writer's thread serializes this same object later, so nothing may change it from
        // here on.
        write(run_path_, [run] { return run->serialize(); });
        engine::log::print("records: a new best run, ", score, ", kept to be watched");
    }
    if (day_best) {
        daily_best_[run->daily->days_since_epoch()] = *run;
        write(file_path(daily_file_name(*run->daily)), [run] { return run->serialize(); });
        engine::log::print("records: a new best daily of ", run->daily->text(), ", ", score);
    }
    if (submitter_) submitter_(*run);
}

// Catches the replays that match_over cannot judge: one that stopped at a game over while inputs
// were left, and then ran out of them without a revive, and one that goes on past its recorded
// length.
void records_keeper::replay_tick(std::uint64_t tick) {
    // An earlier tick would wrap around in the unsigned subtractions below.
    if (replay_ != replay_state::playing || tick < origin_) return;
    if (!in_match_ && (!tape_ || tape_->played_out())) {
        // A game over it was not revived from, and no input left that could revive it.
        engine::log::warn("replay: the best run no longer plays the same: its inputs ended at a game over at tick ",
                          last_over_ - origin_, " with ", last_score_, ", recorded ", replayed_.score, " at tick ",
                          replayed_.ticks);
        replay_ = replay_state::differs;
        return;
    }
    // The last recorded tick itself is allowed, since the game over belongs to it: with origin 100
    // and 600 ticks, tick 700 passes and 701 does not.
    if (tick - origin_ <= replayed_.ticks) return;
    engine::log::warn("replay: the best run no longer plays the same: its recording ended at tick ", replayed_.ticks,
                      " without its game over");
    replay_ = replay_state::differs;
}

bool records_keeper::begin_replay(std::string& error) {
    if (!best_) {
        error = "no best run to watch";
        return false;
    }
    replayed_ = *best_;
    replay_ = replay_state::waiting;
    // Noted before match_started switches to the recorded mode. A replay still playing has to be
    // ended first, or its mode would be noted as the viewer's.
    dev_before_ = engine::dev_mode();
    // A match under way is given up without a history entry; its later ticks and game over are
    // ignored.
    in_match_ = false;
    return true;
}

bool records_keeper::begin_replay_of(run_recording run, std::string& error) {
    // Refused before any state changes, so a match under way is not disturbed.
    if (run.rules != run_recording::rules_version) {
        error = "it was recorded by another version of the game";
        return false;
    }
    replayed_ = std::move(run);
    replay_ = replay_state::waiting;
    dev_before_ = engine::dev_mode();
    in_match_ = false;
    return true;
}

// Also cancels a replay still waiting for its match. With no replay on it does nothing, which
// keeps an outdated dev_before_ from overwriting the current mode.
void records_keeper::end_replay() {
    if (!replaying()) return;
    if (tape_) tape_->stop();
    engine::set_dev_mode(dev_before_);
    replay_ = replay_state::none;
    in_match_ = false;
    interrupted_ = false;
}

// The records follow the settings to disk: the best score of a game over is saved first, so no
// moment finds a best run (or a history entry) better than the best score on disk.
void records_keeper::write_history() {
    // The lambda holds its own copy, because the text is made on the writer's thread while
    // history_ may go on changing here.
    write(history_path_, [history = std::make_shared<const match_history>(history_)] { return history->serialize(); });
}

// A newer text for the same path replaces one still waiting. The best score must be in the
// settings before this is called, so that the mark taken here covers it; files already waiting
// then wait for the new mark too.
void records_keeper::write(const std::string& path, engine::file_writer::text_maker make) {
    if (dir_.empty() || read_only_) return;
    waiting_[path] = std::move(make);
    waiting_for_ = engine::settings().change_mark();
    pump();
}

void records_keeper::pump() {
    if (waiting_.empty() || !engine::settings().saved_through(waiting_for_)) return;
    for (auto& [path, make] : waiting_) writer_.write(path, std::move(make));
    waiting_.clear();
    report_write_errors();
}

// Forces the settings out first and then the files. If the settings cannot be saved, the waiting
// files are dropped, while the history and best run in memory stay as they are.
bool records_keeper::flush() {
    bool ok = true;
    if (!waiting_.empty()) {
        engine::settings().flush();
        pump();
        if (!waiting_.empty()) {
            engine::log::warn("records: not saved: the best score they go with could not be saved first");
            waiting_.clear();
            ok = false;
        }
    }
    // The writer's flush stands on the left so that it runs even when ok is already false.
    ok = writer_.flush() && ok;
    report_write_errors();
    return ok;
}

// Writing happens on another thread, so a failure may be logged by a later hand-over or flush than
// the one its file came from.
void records_keeper::report_write_errors() {
    if (const std::string errors = writer_.take_errors(); !errors.empty())
        engine::log::warn("records: cannot save ", errors);
}

records_keeper& records() {
    static records_keeper keeper;
    return keeper;
}

}  // namespace game
