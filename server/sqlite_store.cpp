// The boards in one SQLite file: WAL journal with full syncs, so an answered entry survives a
// kill of the server and the file always opens whole; one writer, a pool of readers.
#include <sqlite3.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <type_traits>
#include <vector>
#include <stdexcept>

#include "server/board_store.hpp"

namespace board {
namespace {

// The tables hold each kept run in entries and, in bests, one row per board and player pointing at
// the entry ranked there. The unique run_hash lets a run be stored once, whoever sends it.
// AUTOINCREMENT never gives an id twice, which matters because ids go into rank_key. IF NOT EXISTS
// leaves existing tables as they are, so a column changed here does not reach an old file.
constexpr const char* schema = R"(
CREATE TABLE IF NOT EXISTS players (
  id TEXT PRIMARY KEY,
  secret_hash TEXT NOT NULL,
  name TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS entries (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  player TEXT NOT NULL REFERENCES players(id),
  board TEXT NOT NULL,
  date TEXT NOT NULL,
  score INTEGER NOT NULL,
  hero INTEGER NOT NULL,
  ticks INTEGER NOT NULL,
  run_hash TEXT NOT NULL,
  run TEXT NOT NULL,
  submitted INTEGER NOT NULL,
  UNIQUE (run_hash)
);
CREATE TABLE IF NOT EXISTS bests (
  board TEXT NOT NULL,
  player TEXT NOT NULL REFERENCES players(id),
  entry INTEGER NOT NULL REFERENCES entries(id),
  score INTEGER NOT NULL,
  rank_key BIGINT NOT NULL,
  PRIMARY KEY (board, player)
);
CREATE INDEX IF NOT EXISTS bests_rank ON bests (board, rank_key);
)";

// Owns one prepared statement for reuse: bind resets it and sets the parameters, step moves to a
// row, integer and text read that row, and done or run resets it. A read left without a reset
// keeps its snapshot of the database open, so copy what is needed from the row and then call done.
class statement {
public:
    statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s_, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("sqlite: cannot prepare a statement: ") + sqlite3_errmsg(db));
    }
    ~statement() { sqlite3_finalize(s_); }
    statement(const statement&) = delete;
    statement& operator=(const statement&) = delete;

    // Binds the values in order (1, 2, ...) after clearing the last use.
    template <class... T>
    statement& bind(const T&... values) {
        // SQLite refuses to bind to a statement in mid-step, so the reset comes first; it also
        // recovers a statement that an exception left unfinished. Clearing sets the old parameters
        // to NULL, so none carries over.
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
        int i = 0;
        (bind_one(++i, values), ...);
        return *this;
    }
    /// True while a row is there.
    bool step() {
        const int rc = sqlite3_step(s_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(sqlite3_db_handle(s_)));
    }
    void run() {
        while (step()) {}
        sqlite3_reset(s_);
    }
    std::int64_t integer(int column) const { return sqlite3_column_int64(s_, column); }
    std::string text(int column) const {
        // The text is asked for before its byte count, so that the count is of the UTF-8 form just
        // returned. A NULL column gives an empty string.
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s_, column));
        return p ? std::string(p, std::size_t(sqlite3_column_bytes(s_, column))) : std::string();
    }
    void done() { sqlite3_reset(s_); }

private:
    void bind_one(int i, const std::string& v) { sqlite3_bind_text(s_, i, v.data(), int(v.size()), SQLITE_TRANSIENT); }
    void bind_one(int i, const char* v) { sqlite3_bind_text(s_, i, v, -1, SQLITE_TRANSIENT); }
    void bind_one(int i, std::int64_t v) { sqlite3_bind_int64(s_, i, v); }
    void bind_one(int i, int v) { sqlite3_bind_int64(s_, i, v); }
    sqlite3_stmt* s_ = nullptr;
};

// One connection to the file with its prepared statements; used by one thread at a time.
class connection {
public:
    connection(const std::string& file, bool writer) : file_(file) {
        if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            throw std::runtime_error("cannot open the database " + file + ": " + why);
        }
        sqlite3_busy_timeout(db_, 5000);
        if (writer) {
            // These settings come before BEGIN: inside a transaction SQLite cannot switch to WAL
            // and ignores a change of foreign_keys.
            exec("PRAGMA journal_mode=WAL");
            exec("PRAGMA synchronous=FULL");
            exec("PRAGMA foreign_keys=ON");
            check_whole();
            exec("BEGIN IMMEDIATE");
            exec(schema);
            exec("COMMIT");
        } else {
            exec("PRAGMA query_only=ON");  // a reader never writes
        }
        // Preparing the statements needs the tables to exist, so a reader counts on a writer
        // having opened the file before it.
        prepare();
    }
    ~connection() {
        // The statements are finalized first: sqlite3_close refuses a connection that still has
        // some, and s_ would otherwise be destroyed only after this body, too late for the close.
        s_ = {};
        sqlite3_close(db_);
    }
    connection(const connection&) = delete;
    connection& operator=(const connection&) = delete;

    void exec(const char* sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            const std::string why = error ? error : "unknown error";
            sqlite3_free(error);
            throw std::runtime_error("sqlite: " + why);
        }
    }

    submit_result submit(const new_entry& e) {
        // IMMEDIATE takes the write lock at the start, so the checks and the writes see one state
        // and no other writer comes between. It stands outside the try because a failed BEGIN
        // leaves nothing to roll back.
        exec("BEGIN IMMEDIATE");
        try {
            submit_result r = submit_in_transaction(e);
            // Only a new entry is committed. A refusal or a repeat rolls back, which also removes
            // the player row that submit_in_transaction may have just added, as when an unknown
            // player sends a run that belongs to someone else.
            exec(r.result == submit_result::outcome::kept && !r.repeated ? "COMMIT" : "ROLLBACK");
            return r;
        } catch (...) {
            // The result is ignored: SQLite may have rolled back by itself already, and a second
            // exception here would hide the first.
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }

    std::optional<std::string> secret_hash(const std::string& player) {
        auto& s = s_.player_hash->bind(player);
        std::optional<std::string> out;
        if (s.step()) out = s.text(0);
        s.done();
        return out;
    }

    std::optional<board_store::known_run> find_run(const std::string& run_hash) {
        auto& s = s_.find->bind(run_hash);
        std::optional<board_store::known_run> out;
        if (s.step()) out = board_store::known_run{s.integer(0), s.text(1)};
        s.done();
        return out;
    }

    std::optional<board_store::standing> standing_of(const std::string& board, const std::string& player) {
        auto& b = s_.best->bind(board, player);
        if (!b.step()) {
            b.done();
            return std::nullopt;
        }
        const std::int64_t key = b.integer(0);
        b.done();
        // The rank is one more than the number of larger keys on the board: with keys 90, 70 and
        // 50, the key 70 has one ahead and ranks 2.
        auto& s = s_.rank->bind(board, key);
        const int ahead = s.step() ? int(s.integer(0)) : 0;
        s.done();
        return board_store::standing{ahead + 1, key};
    }

    // Both directions move away from key, so the limit keeps the nearest rows. With keys 90, 80,
    // 70, 60 and 50, key 70 and limit 2, rows_from gives 70 and 60 while rows_above gives 80 and
    // 90: the latter come in rising order, and a caller listing from the top has to reverse them.
    std::vector<board_row> rows(bool above, const std::string& board, std::int64_t key, int limit) {
        statement& s = *(above ? s_.rows_above : s_.rows_from);
        s.bind(board, key, limit);
        std::vector<board_row> out;
        while (s.step()) out.push_back({s.integer(0), 0, s.text(1), int(s.integer(2)), int(s.integer(3)), s.text(4)});
        s.done();
        return out;
    }

    std::optional<std::string> run_text(std::int64_t id) {
        auto& s = s_.run->bind(id);
        std::optional<std::string> out;
        if (s.step()) out = s.text(0);
        s.done();
        return out;
    }

    std::int64_t entry_count() {
        auto& s = s_.count->bind();
        const std::int64_t n = s.step() ? s.integer(0) : 0;
        s.done();
        return n;
    }

private:
    // A file damaged outside the server is told at start-up, not at the first submission.
    void check_whole() {
        statement s(db_, "PRAGMA quick_check");
        s.bind();
        const std::string answer = s.step() ? s.text(0) : "no answer";
        s.done();
        if (answer != "ok") throw std::runtime_error("the database " + file_ + " is damaged: " + answer);
    }

    void prepare() {
        auto make = [&](const char* sql) { return std::make_unique<statement>(db_, sql); };
        s_.player_hash = make("SELECT secret_hash FROM players WHERE id = ?1");
        s_.add_player =
            make("INSERT INTO players (id, secret_hash, name) VALUES (?1, ?2, ?3) ON CONFLICT (id) DO NOTHING");
        s_.rename = make("UPDATE players SET name = ?2 WHERE id = ?1");
        s_.find = make("SELECT id, player FROM entries WHERE run_hash = ?1");
        s_.add_entry = make(
            "INSERT INTO entries (player, board, date, score, hero, ticks, run_hash, run, submitted) "
            "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, strftime('%s', 'now')) RETURNING id");
        // Replaces the stored best only on a strictly higher score: over a best of 500 another 500
        // changes nothing and the earlier entry stands, while 501 moves entry, score and rank_key
        // together.
        s_.better = make(
            "INSERT INTO bests (board, player, entry, score, rank_key) VALUES (?1, ?2, ?3, ?4, ?5) "
            "ON CONFLICT (board, player) DO UPDATE SET entry = excluded.entry, score = excluded.score, "
            "rank_key = excluded.rank_key WHERE excluded.score > bests.score");
        s_.best = make("SELECT rank_key, score FROM bests WHERE board = ?1 AND player = ?2");
        s_.rank = make("SELECT COUNT(*) FROM bests WHERE board = ?1 AND rank_key > ?2");
        s_.rows_from = make(
            "SELECT b.entry, p.name, b.score, e.hero, e.date FROM bests b "
            "JOIN entries e ON e.id = b.entry JOIN players p ON p.id = b.player "
            "WHERE b.board = ?1 AND b.rank_key <= ?2 ORDER BY b.rank_key DESC LIMIT ?3");
        s_.rows_above = make(
            "SELECT b.entry, p.name, b.score, e.hero, e.date FROM bests b "
            "JOIN entries e ON e.id = b.entry JOIN players p ON p.id = b.player "
            "WHERE b.board = ?1 AND b.rank_key > ?2 ORDER BY b.rank_key ASC LIMIT ?3");
        s_.run = make("SELECT run FROM entries WHERE id = ?1");
        s_.count = make("SELECT COUNT(*) FROM entries");
    }

    submit_result submit_in_transaction(const new_entry& e) {
        submit_result r;
        s_.add_player->bind(e.player, e.secret_hash, e.name).run();
        // A new player reads back the hash just inserted and passes; a known one passes only with
        // the hash already stored, which the insert above leaves alone. This comes before the
        // rename, so a wrong secret changes no name.
        if (secret_hash(e.player) != e.secret_hash) {
            r.result = submit_result::outcome::wrong_secret;
            return r;
        }
        const std::string board = e.day ? *e.day : all_time;
        if (const auto existing = find_run(e.run_hash)) {
            if (existing->player != e.player) {
                r.result = submit_result::outcome::anothers_run;
                return r;
            }
            // The same player sending a run again gets the first entry's id and nothing is
            // written, so a retry after a lost answer adds no second entry.
            r.id = existing->id;
            r.repeated = true;
        } else {
            s_.rename->bind(e.player, e.name).run();
            auto& add = s_.add_entry->bind(e.player, board, e.date, e.score, e.hero, e.ticks, e.run_hash, e.run);
            // One step does the whole insert and yields the RETURNING row. The done after reading
            // the id matters: SQLite refuses to commit while a writing statement is unfinished.
            if (!add.step()) throw std::runtime_error("sqlite: the new entry has no id");
            r.id = add.integer(0);
            add.done();
            // A daily counts on its day's board and on the all-time board.
            const std::int64_t key = rank_key(e.score, r.id);
            if (e.day) s_.better->bind(*e.day, e.player, r.id, e.score, key).run();
            s_.better->bind(all_time, e.player, r.id, e.score, key).run();
        }
        // This is the standing of the player's best, which need not be this run: after a best of
        // 900, a run of 400 still answers with 900. The writes above are visible here because a
        // connection sees its own open transaction.
        if (const auto s = standing_of(board, e.player)) {
            r.rank = s->rank;
            r.best_score = int(s->key >> entry_bits);
        }
        return r;
    }

    struct prepared {
        std::unique_ptr<statement> player_hash, add_player, rename, find, add_entry, better, best, rank, rows_from,
            rows_above, run, count;
    };

    std::string file_;
    sqlite3* db_ = nullptr;
    prepared s_;
};

// One writer (SQLite takes one at a time) and a few readers beside it: the journal lets them read
// what was last committed while a write goes on.
class sqlite_store final : public board_store {
public:
    // The writer opens first and creates the schema; readers open later, on demand. A readers
    // value below 1 becomes 1, since with none each read would wait for ever.
    sqlite_store(const std::string& file, int readers)
        : file_(file), writer_(std::make_unique<connection>(file, true)), most_readers_(std::max(1, readers)) {}

    std::string describe() const override { return "sqlite " + file_; }

    submit_result submit(const new_entry& e) override {
        // Keeps the writer's connection, opened without SQLite's own mutex, to one thread at a
        // time. Reads do not take this lock, so they go on during a submission.
        std::lock_guard lock(write_mutex_);
        return writer_->submit(e);
    }

    std::optional<std::string> secret_hash(const std::string& player) override {
        return read([&](connection& c) { return c.secret_hash(player); });
    }
    std::optional<known_run> find_run(const std::string& run_hash) override {
        return read([&](connection& c) { return c.find_run(run_hash); });
    }
    std::optional<standing> standing_of(const std::string& board, const std::string& player) override {
        return read([&](connection& c) { return c.standing_of(board, player); });
    }
    std::vector<board_row> rows_from(const std::string& board, std::int64_t key, int limit) override {
        return read([&](connection& c) { return c.rows(false, board, key, limit); });
    }
    std::vector<board_row> rows_above(const std::string& board, std::int64_t key, int limit) override {
        return read([&](connection& c) { return c.rows(true, board, key, limit); });
    }
    std::optional<std::string> run_text(std::int64_t id) override {
        return read([&](connection& c) { return c.run_text(id); });
    }
    std::int64_t entry_count() override {
        return read([&](connection& c) { return c.entry_count(); });
    }

private:
    // Lends a connection to f and takes it back whether f returns or throws. The result of f must
    // own its data, since the connection may serve another thread before the caller uses it.
    template <class F>
    std::invoke_result_t<F&, connection&> read(F&& f) {
        std::unique_ptr<connection> c;
        {
            std::unique_lock lock(read_mutex_);
            ready_.wait(lock, [&] { return !idle_.empty() || made_ < most_readers_; });
            if (!idle_.empty()) {
                c = std::move(idle_.back());
                idle_.pop_back();
            } else {
                // The place is claimed under the lock but the file is opened after it, so a slow
                // open does not hold up other readers and the count cannot pass the limit.
                ++made_;
            }
        }
        try {
            if (!c) c = std::make_unique<connection>(file_, false);
            auto out = f(*c);
            give_back(std::move(c));
            return out;
        } catch (...) {
            if (c) {
                give_back(std::move(c));
            } else {
                // The open itself failed, so the claimed place is given up; otherwise each failure
                // would shrink the pool for good.
                std::lock_guard lock(read_mutex_);
                --made_;
            }
            ready_.notify_one();
            throw;
        }
    }

    void give_back(std::unique_ptr<connection> c) {
        {
            std::lock_guard lock(read_mutex_);
            idle_.push_back(std::move(c));
        }
        ready_.notify_one();
    }

    std::string file_;
    std::mutex write_mutex_;
    std::unique_ptr<connection> writer_;
    int most_readers_;
    std::mutex read_mutex_;
    std::condition_variable ready_;
    std::vector<std::unique_ptr<connection>> idle_;
    int made_ = 0;
};

}  // namespace

std::unique_ptr<board_store> open_sqlite(const std::string& file, int readers) {
    return std::make_unique<sqlite_store>(file, readers);
}

}  // namespace board
