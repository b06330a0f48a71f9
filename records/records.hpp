#pragma once
// The game's records: every match played (the last 50, with what happened in it) and the best
// run, kept so that it can be watched again. The front end tells it where a match stands; the
// app lends it a tape that writes down and plays back the inputs.
//
//   records().open(dir);                 // at start, beside the progress
//   records().match_started(role, tick); // each match: the random streams and the inputs noted
//   records().match_tick(tick, score);   // every tick of a match
//   records().match_over(tick, score);   // its game over: the history, and the best run if it is
//   records().begin_replay(error);       // the next match plays the best run back
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/store/file_writer.hpp"
#include "records/match_history.hpp"
#include "records/run_recording.hpp"

namespace game {

/// Writes down the inputs of a match and plays them back (the app's input scripts).
class input_tape {
public:
    virtual ~input_tape() = default;
    /// Forgets what was written and writes down every input from `tick` on.
    virtual void record_from(std::uint64_t tick) = 0;
    /// The inputs written since `record_from`, as input-script lines with ticks counted from it
    /// (written down as they come: reading them formats nothing).
    virtual const std::string& recorded() const = 0;
    /// Plays input-script lines into the input, their ticks counted from `tick`; false (with
    /// `error`) if they do not read as a script.
    virtual bool play(const std::string& lines, std::uint64_t tick, std::string& error) = 0;
    /// Stops playing and lets go of everything the playback held.
    virtual void stop() = 0;
    /// Everything since `record_from` is written down: a match longer than a recording holds
    /// (`run_recording::most_lines`) stops being written, and is no best run to watch.
    virtual bool complete() const { return true; }
    /// Every line `play` was given has been played (or nothing plays).
    virtual bool played_out() const = 0;
};

class records_keeper {
public:
    enum class replay_state {
        none,
        waiting,  // the best run is loaded; the next match plays it
        playing,
        matched,  // it ended with the recorded score, every check met
        differs,  // it no longer plays the same (an older version of the game recorded it)
    };

    /// Reads the history and looks for a best run in `dir` ("" keeps everything in memory);
    /// `read_only` (another game has the folder): nothing is written.
    void open(const std::string& dir, bool read_only = false);
    void set_tape(input_tape* tape) { tape_ = tape; }

    /// The next match is the daily challenge of `date`: both random streams are seeded from
    /// the day alone, now, and its recording keeps the day.
    void begin_daily(const daily_date& date);
    void match_started(int role, std::uint64_t tick, int best_before);
    void match_revived(std::uint64_t tick);
    void match_tick(std::uint64_t tick, int score);
    void note_chain(int length);
    void note_gold(int amount);
    /// The match is lost: it joins the history and, with a new best score, becomes the best run.
    /// A replay instead learns whether it played the same.
    void match_over(std::uint64_t tick, int score);

    const match_history& history() const { return history_; }
    /// A best run that this version of the game plays: the one the start screen offers (null
    /// when there is none).
    const run_recording* best_run() const { return best_.get(); }

    /// The player's best daily of `date` (read from the save folder the first time it is asked
    /// for); nothing if that day has not been played here.
    const std::optional<run_recording>& daily_best(const daily_date& date);
    /// The day of the match being played, if it is a daily challenge (a replayed one included).
    std::optional<daily_date> match_daily() const {
        if (replaying()) return replayed_.daily;
        return in_match_ ? current_.daily : std::nullopt;
    }
    /// The file that keeps the best daily of `date`.
    static std::string daily_file_name(const daily_date& date);
    /// How many days' best dailies the save folder keeps (the oldest go once there are more).
    static constexpr std::size_t dailies_kept = 30;

    /// Told of every match lost with its recording, a new best or not (a test replays each).
    void set_observer(std::function<void(const run_recording&)> fn) { observer_ = std::move(fn); }
    /// Told of each run worth a place on the leaderboard: a new best score, or a day's new best
    /// daily (once, when it is both).
    void set_submitter(std::function<void(const run_recording&)> fn) { submitter_ = std::move(fn); }

    /// Every tick while a replay is on: a replay whose recording has ended without its game
    /// over (it went out of step) is told apart, so no replay outlasts its recording.
    void replay_tick(std::uint64_t tick);

    /// Loads the best run to be played by the next match; false (with `error`) if there is none
    /// this version plays.
    bool begin_replay(std::string& error);
    /// Loads `run` (one downloaded from the leaderboard) to be played by the next match, as the
    /// best run is; false (with `error`) if this version of the game does not play it.
    bool begin_replay_of(run_recording run, std::string& error);
    /// The run being played back (meaningful while `replaying`).
    const run_recording& replayed() const { return replayed_; }
    /// Stops the replay (finished or abandoned) and its tape.
    void end_replay();
    replay_state replay() const { return replay_; }
    bool replaying() const { return replay_ != replay_state::none; }
    /// The replay has ended, or went out of step: the score it reached is not the recorded one.
    bool replay_finished() const { return replay_ == replay_state::matched || replay_ == replay_state::differs; }
    /// The viewer pressed something: the replay is to end (told once).
    void interrupt() { interrupted_ = replaying(); }
    bool take_interrupt() { return std::exchange(interrupted_, false); }

    /// Every tick: hands the files waiting for the settings to their writer once the settings
    /// they go with are on disk (a best run is never saved ahead of its best score).
    void pump();
    /// On disk when this returns (exit, going to the background), the settings first; false
    /// (logged) if anything could not be saved.
    bool flush();
    std::string file_path(std::string_view name) const;

private:
    /// Hands a file to the writer once the settings it goes with are saved; its text is made
    /// by the writer's thread.
    void write(const std::string& path, engine::file_writer::text_maker make);
    void write_history();
    void report_write_errors();
    void read_best_run();
    void keep_daily_best();
    void drop_old_dailies();

    std::string dir_;
    bool read_only_ = false;
    input_tape* tape_ = nullptr;
    match_history history_;
    std::shared_ptr<const run_recording> best_;  // shared with the writer while it writes it
    engine::file_writer writer_;
    std::string history_path_, run_path_;  // the two files, in `dir_`
    std::map<std::string, engine::file_writer::text_maker, std::less<>> waiting_;  // path to text, for the writer
    std::uint64_t waiting_for_ = 0;  // the settings' change mark they wait to be saved through

    // The match under way.
    bool in_match_ = false;
    std::uint64_t origin_ = 0;  // its first tick, where its recording begins
    std::uint64_t segment_origin_ = 0;  // its first tick, or the last revive's
    int best_before_ = 0;  // the best score when it began
    run_recording current_;
    match_entry tally_;

    std::function<void(const run_recording&)> observer_;
    std::function<void(const run_recording&)> submitter_;
    std::optional<daily_date> next_daily_;  // begin_daily's day, for the next match
    std::map<long, std::optional<run_recording>> daily_best_;  // the days read so far, by day number

    replay_state replay_ = replay_state::none;
    std::uint64_t last_over_ = 0;  // the tick of the last game over, and its score
    int last_score_ = 0;
    run_recording replayed_;
    std::size_t next_check_ = 0;
    bool interrupted_ = false;
    bool dev_before_ = false;  // the development keys as they were before a replay
};

/// The records of the game, shared by the whole process.
records_keeper& records();

}  // namespace game
