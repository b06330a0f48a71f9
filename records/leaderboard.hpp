#pragma once
// The game's side of the leaderboard server: who the player is there, the runs waiting to be
// submitted, and the boards and runs read from it. The requests go through the engine's HTTP
// client, off the main thread; `pump` takes their answers every tick.
//
// A run worth a place (a new best score, a day's best daily) joins the queue in the save folder
// (board_queue.txt) and is sent only once that file is on disk, one run at a time, oldest first.
// It leaves the queue when the server answers for it: with its entry, with "already submitted"
// (409, a run sent before a kill that came before its answer), or with a refusal and its reason,
// which is shown to the player. With no answer (no network, the server down or busy) it stays and
// is tried again later, and at the next start.
//
//   leaderboard().open(dir, read_only);
//   leaderboard().set_address("http://127.0.0.1:8080");
//   leaderboard().submit(run);              // from the records, after a game over
//   leaderboard().pump();                   // every tick
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/http_client.hpp"
#include "engine/store/file_writer.hpp"
#include "records/daily.hpp"
#include "records/run_recording.hpp"

namespace game {

struct board_entry {
    std::string id;  // the entry's id on the server ("" if it had none this game can ask for)
    int rank = 0;
    std::string name;  // as the server sent it: draw it through shown_name
    int score = 0;
    int hero = 0;  // role 1..4, 0 if unknown
    std::string date;
    bool mine = false;  // one of this player's entries
};

/// A board as the game has it: asked for, read, or not to be had (with the reason).
struct board_page {
    enum class state { none, loading, ready, failed };
    state status = state::none;
    std::vector<board_entry> entries;  // by rank
    std::string error;
};

enum class board_kind { today, yesterday, all_time };

class leaderboard_client {
public:
    static constexpr std::string_view queue_file = "board_queue.txt";
    static constexpr std::string_view player_file = "board_player.txt";
    /// How many rows a board shows from its top, and how many around the player's own.
    static constexpr int top_rows = 10;
    static constexpr int around_rows = 5;

    leaderboard_client() = default;
    leaderboard_client(const leaderboard_client&) = delete;
    leaderboard_client& operator=(const leaderboard_client&) = delete;

    /// Reads the player and the queue from `dir` ("" keeps them in memory); `read_only`
    /// (another game has the folder): nothing is written, and nothing is sent.
    void open(const std::string& dir, bool read_only = false);
    /// The server's address (http://host:port, or https://); "" for none.
    void set_address(std::string url);
    const std::string& address() const { return address_; }
    bool has_address() const { return !address_.empty(); }

    /// The player's id on the boards ("" until the first submission makes one).
    const std::string& player_id() const { return player_; }
    /// The name chosen ("" until then: a default one goes with the submissions).
    const std::string& name() const { return name_; }
    /// The name the boards get: the chosen one, or "Player" and the id's first four characters.
    std::string name_sent() const;
    /// Sets the name after checking it; false (with `why`) if it is not one.
    bool set_name(std::string_view typed, std::string& why);

    /// Queues `run` to be submitted (saved first, then sent).
    void submit(const run_recording& run);
    std::size_t queued() const { return queue_.size(); }
    /// Sentences for the player (a run refused and why, a place taken), oldest first, each once.
    std::vector<std::string> take_notices();

    /// Asks for a board afresh; its page reads `loading` until the answer.
    void fetch(board_kind kind);
    const board_page& page(board_kind kind) const { return pages_[int(kind)]; }
    /// The day a board of `kind` shows ("" for all time).
    static std::string day_of(board_kind kind);

    /// Downloads the run of an entry; `take_run` hands it over once it came.
    void fetch_run(const std::string& entry_id);
    bool fetching_run() const { return run_request_ != 0; }
    /// A run downloaded, once; or, with nothing, an error once (`error` set) if it could not be.
    std::optional<run_recording> take_run(std::string& error);

    /// Every tick: takes the answers that came, and sends the next queued run when it may.
    void pump();
    /// Sends the next queued run now if one waits, whatever the wait after a failure.
    void retry_now();
    /// Before an exit: waits for answers to the requests under way, at most `limit`.
    void settle(std::chrono::milliseconds limit);
    /// Requests under way.
    std::size_t in_flight() const { return net_ ? net_->pending() : 0; }

private:
    struct request_kind {
        enum { post, top, around, download } what;
        board_kind board = board_kind::all_time;
    };
    void make_player();
    void save_player();
    void save_queue();
    void send_next();
    void submitted(const engine::net::response& r);
    void board_read(const request_kind& k, const engine::net::response& r);
    std::string url(const std::string& path) const;
    engine::net::request_id send(engine::net::request r, request_kind k);

    std::string dir_;
    bool read_only_ = false;
    std::string address_;
    std::string player_, secret_, name_;
    std::vector<std::string> my_entries_;  // the ids of the entries answered to this player
    std::deque<std::string> queue_;  // run texts, oldest first
    std::vector<std::string> notices_;
    std::unique_ptr<engine::net::http_client> net_;
    engine::file_writer writer_;
    std::map<engine::net::request_id, request_kind> asked_;
    engine::net::request_id submitting_ = 0;  // the queue's head, sent
    std::string submitting_text_;
    std::chrono::steady_clock::time_point next_try_{};
    std::chrono::seconds wait_{0};  // after a failure, growing
    board_page pages_[3];
    std::map<board_kind, std::vector<board_entry>> around_;  // the rows around the player
    engine::net::request_id run_request_ = 0;
    std::optional<run_recording> run_;
    std::string run_error_;
};

/// The leaderboard of the game, shared by the whole process.
leaderboard_client& leaderboard();

}  // namespace game
