// The boards in PostgreSQL: any number of servers on one database serve the same boards (the
// servers keep nothing of their own). Each thread takes a connection of a small pool; every
// statement is prepared on each connection.
#include <pqxx/pqxx>

#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "server/board_store.hpp"

namespace board {
namespace {

// Run at each start, so each statement must be harmless when its table is already there. `entries`
// keeps the runs, while `bests` has one row for a player on a board and points at the entry that
// earned it. The index on (board, rank_key) lets ranks and pages be read as ranges.
constexpr const char* schema = R"(
CREATE TABLE IF NOT EXISTS players (
  id TEXT PRIMARY KEY,
  secret_hash TEXT NOT NULL,
  name TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS entries (
  id BIGSERIAL PRIMARY KEY,
  player TEXT NOT NULL REFERENCES players(id),
  board TEXT NOT NULL,
  date TEXT NOT NULL,
  score INTEGER NOT NULL,
  hero INTEGER NOT NULL,
  ticks BIGINT NOT NULL,
  run_hash TEXT NOT NULL,
  run TEXT NOT NULL,
  submitted TIMESTAMPTZ NOT NULL DEFAULT now(),
  UNIQUE (run_hash)
);
CREATE TABLE IF NOT EXISTS bests (
  board TEXT NOT NULL,
  player TEXT NOT NULL REFERENCES players(id),
  entry BIGINT NOT NULL REFERENCES entries(id),
  score INTEGER NOT NULL,
  rank_key BIGINT NOT NULL,
  PRIMARY KEY (board, player)
);
CREATE INDEX IF NOT EXISTS bests_rank ON bests (board, rank_key);
)";

// Any number, the same in every server of this game: makes the schema one server at a time.
constexpr long long schema_lock = 0x63686266;

// Prepared statements belong to one database session, so a new connection must pass through here
// before it joins the pool. The tables have to exist by then, which is why the constructor makes
// the schema first.
void prepare(pqxx::connection& c) {
    c.prepare("player_hash", "SELECT secret_hash FROM players WHERE id = $1");
    // The row stays locked until the transaction ends, so two submissions by one player run one
    // after the other.
    c.prepare("player_hash_lock", "SELECT secret_hash FROM players WHERE id = $1 FOR UPDATE");
    // A known player is left as stored, hash and name alike. A plain insert would raise an error
    // and abort the whole transaction.
    c.prepare("add_player",
              "INSERT INTO players (id, secret_hash, name) VALUES ($1, $2, $3) ON CONFLICT (id) DO NOTHING");
    c.prepare("rename", "UPDATE players SET name = $2 WHERE id = $1");
    c.prepare("find", "SELECT id, player FROM entries WHERE run_hash = $1");
    // On a conflict no id is returned; submit reads the empty result as "this run is already
    // kept".
    c.prepare("add_entry",
              "INSERT INTO entries (player, board, date, score, hero, ticks, run_hash, run) "
              "VALUES ($1, $2, $3, $4, $5, $6, $7, $8) ON CONFLICT (run_hash) DO NOTHING RETURNING id");
    // The comparison is strict, so an equal score leaves the earlier entry in place, as the order
    // of rank_key demands.
    c.prepare("better",
              "INSERT INTO bests (board, player, entry, score, rank_key) VALUES ($1, $2, $3, $4, $5) "
              "ON CONFLICT (board, player) DO UPDATE SET entry = excluded.entry, score = excluded.score, "
              "rank_key = excluded.rank_key WHERE excluded.score > bests.score");
    c.prepare("best", "SELECT rank_key FROM bests WHERE board = $1 AND player = $2");
    c.prepare("rank", "SELECT COUNT(*) FROM bests WHERE board = $1 AND rank_key > $2");
    // The bound is inclusive here and exclusive in rows_above, so the two pages around one key
    // meet without a gap or a repeated row.
    c.prepare("rows_from",
              "SELECT b.entry, p.name, b.score, e.hero, e.date FROM bests b "
              "JOIN entries e ON e.id = b.entry JOIN players p ON p.id = b.player "
              "WHERE b.board = $1 AND b.rank_key <= $2 ORDER BY b.rank_key DESC LIMIT $3");
    c.prepare("rows_above",
              "SELECT b.entry, p.name, b.score, e.hero, e.date FROM bests b "
              "JOIN entries e ON e.id = b.entry JOIN players p ON p.id = b.player "
              "WHERE b.board = $1 AND b.rank_key > $2 ORDER BY b.rank_key ASC LIMIT $3");
    c.prepare("run", "SELECT run FROM entries WHERE id = $1");
    c.prepare("count", "SELECT COUNT(*) FROM entries");
}

// A pool of connections behind the store interface. The queries go through with(), which takes a
// connection, runs one transaction on it and gives it back. `idle_` holds the free connections,
// while `made_` counts those in use as well.
class postgres_store final : public board_store {
public:
    // Opens the first connection at once, so that a wrong address fails at the start and not at
    // the first request. The size is at least 1, because take() opens a connection only while
    // `made_` is below it.
    postgres_store(std::string url, int connections) : url_(std::move(url)), size_(connections < 1 ? 1 : connections) {
        try {
            auto first = std::make_unique<pqxx::connection>(url_);
            {
                pqxx::work w(*first);
                // IF NOT EXISTS alone can still fail when two sessions create the same table at
                // the same moment. This lock is released when the transaction ends, so it needs no
                // unlock.
                w.exec("SELECT pg_advisory_xact_lock(" + std::to_string(schema_lock) + ")");
                w.exec(schema);
                w.commit();
            }
            prepare(*first);
            idle_.push_back(std::move(first));
            made_ = 1;
        } catch (const std::exception& e) {
            throw std::runtime_error("cannot open the database " + redact_url(url_) + ": " + e.what());
        }
    }

    std::string describe() const override { return "postgresql " + redact_url(url_); }

    std::optional<std::string> secret_hash(const std::string& player) override {
        return with([&](pqxx::connection& c) -> std::optional<std::string> {
            pqxx::read_transaction t(c);
            const pqxx::result r = t.exec_prepared("player_hash", player);
            if (r.empty()) return std::nullopt;
            return r[0][0].as<std::string>();
        });
    }

    std::optional<known_run> find_run(const std::string& run_hash) override {
        return with([&](pqxx::connection& c) -> std::optional<known_run> {
            pqxx::read_transaction t(c);
            const pqxx::result r = t.exec_prepared("find", run_hash);
            if (r.empty()) return std::nullopt;
            return known_run{r[0][0].as<std::int64_t>(), r[0][1].as<std::string>()};
        });
    }

    submit_result submit(const new_entry& e) override {
        return with([&](pqxx::connection& c) {
            pqxx::work t(c);
            submit_result r;
            // Inserted before the check, so that a new player also has a row to lock and compare.
            // If the submission is refused, the rollback removes it again.
            t.exec_prepared("add_player", e.player, e.secret_hash, e.name);
            const pqxx::result h = t.exec_prepared("player_hash_lock", e.player);
            if (h.empty() || h[0][0].as<std::string>() != e.secret_hash) {
                r.result = submit_result::outcome::wrong_secret;
                return r;  // rolled back
            }
            // The entry is filed under one board only; a daily run still competes on the all-time
            // board through the second "better" below.
            const std::string board = e.day ? *e.day : all_time;
            const pqxx::result added =
                t.exec_prepared("add_entry", e.player, board, e.date, e.score, e.hero, e.ticks, e.run_hash, e.run);
            // The run's hash is already there. The same player gets the old entry's id back, and
            // another player is refused.
            if (added.empty()) {
                const pqxx::result known = t.exec_prepared("find", e.run_hash);
                if (known.empty() || known[0][1].as<std::string>() != e.player) {
                    r.result = submit_result::outcome::anothers_run;
                    return r;  // rolled back
                }
                r.repeated = true;
                r.id = known[0][0].as<std::int64_t>();
            } else {
                r.id = added[0][0].as<std::int64_t>();
                // The name changes only with a new entry; sending an old run again does not rename
                // the player.
                t.exec_prepared("rename", e.player, e.name);
                // The key needs the id the insert has just given. At equal scores entry 7 gets a
                // key 2 above that of entry 9, and so ranks higher.
                const std::int64_t key = rank_key(e.score, r.id);
                if (e.day) t.exec_prepared("better", *e.day, e.player, r.id, e.score, key);
                t.exec_prepared("better", all_time, e.player, r.id, e.score, key);
            }
            // Read inside the same transaction, so it sees the bests just written. The best may be
            // an older, higher score than this run's.
            if (const auto s = standing_in(t, board, e.player)) {
                r.rank = s->rank;
                // Shifting out the low 36 bits, which hold the entry's part, leaves the score.
                r.best_score = int(s->key >> entry_bits);
            }
            // A repeat has written nothing, so its transaction may simply end without a commit.
            if (!r.repeated) t.commit();
            return r;
        });
    }

    std::optional<standing> standing_of(const std::string& board, const std::string& player) override {
        return with([&](pqxx::connection& c) {
            pqxx::read_transaction t(c);
            return standing_in(t, board, player);
        });
    }

    std::vector<board_row> rows_from(const std::string& board, std::int64_t key, int limit) override {
        return read_rows("rows_from", board, key, limit);
    }

    std::vector<board_row> rows_above(const std::string& board, std::int64_t key, int limit) override {
        return read_rows("rows_above", board, key, limit);
    }

    std::optional<std::string> run_text(std::int64_t id) override {
        return with([&](pqxx::connection& c) -> std::optional<std::string> {
            pqxx::read_transaction t(c);
            const pqxx::result r = t.exec_prepared("run", id);
            if (r.empty()) return std::nullopt;
            return r[0][0].as<std::string>();
        });
    }

    std::int64_t entry_count() override {
        return with([&](pqxx::connection& c) {
            pqxx::read_transaction t(c);
            return t.exec_prepared("count")[0][0].as<std::int64_t>();
        });
    }

private:
    // Works on the caller's transaction, so submit can ask for a standing before it commits.
    static std::optional<standing> standing_in(pqxx::transaction_base& t, const std::string& board,
                                               const std::string& player) {
        const pqxx::result best = t.exec_prepared("best", board, player);
        if (best.empty()) return std::nullopt;
        const auto key = best[0][0].as<std::int64_t>();
        // The count is of keys strictly above this one: with three better players the rank is 4.
        return standing{t.exec_prepared("rank", board, key)[0][0].as<int>() + 1, key};
    }

    // Both statements must select the same five columns in this order, as they are read by
    // position. The 0 is the rank, left for the caller to fill in.
    std::vector<board_row> read_rows(const char* statement, const std::string& board, std::int64_t key, int limit) {
        return with([&](pqxx::connection& c) {
            pqxx::read_transaction t(c);
            std::vector<board_row> out;
            for (const auto& row : t.exec_prepared(statement, board, key, limit))
                out.push_back({row[0].as<std::int64_t>(), 0, row[1].as<std::string>(), row[2].as<int>(),
                               row[3].as<int>(), row[4].as<std::string>()});
            return out;
        });
    }

    // Runs `f` on a connection of the pool; a connection found broken is made again once.
    template <class F>
    std::invoke_result_t<F&, pqxx::connection&> with(F&& f) {
        // `f` may run twice, so its effects must stay inside its transaction. take() is outside
        // the try because it gives its own slot back when it fails.
        for (int attempt = 0;; ++attempt) {
            std::unique_ptr<pqxx::connection> c = take();
            try {
                // The transaction inside `f` has ended by now, so the connection goes back with
                // nothing open on it. The result must not refer to the connection.
                auto out = f(*c);
                give_back(std::move(c));
                return out;
            } catch (const pqxx::broken_connection&) {
                // The broken connection is not returned but destroyed with `c`; giving up its slot
                // lets the next attempt open another if none is idle.
                lost_one();
                if (attempt > 0) throw;
            } catch (...) {
                // Other errors, such as a failed statement, go to the caller at once. Without the
                // return, `made_` would go on counting a connection that no one can take.
                give_back(std::move(c));
                throw;
            }
        }
    }

    // Blocks while the pool is at its size and nothing is idle. An idle connection is preferred to
    // a new one.
    std::unique_ptr<pqxx::connection> take() {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [&] { return !idle_.empty() || made_ < size_; });
        if (!idle_.empty()) {
            auto c = std::move(idle_.back());
            idle_.pop_back();
            return c;
        }
        // The slot is claimed under the lock, before connecting. With a size of 2 and one made, a
        // second thread arriving now sees 2 and waits, while the slow connecting runs without
        // holding up the others.
        ++made_;
        lock.unlock();
        try {
            auto c = std::make_unique<pqxx::connection>(url_);
            prepare(*c);
            return c;
        } catch (...) {
            // Without this a failed connect would keep its slot for good, and the pool would
            // shrink by one each time.
            lost_one();
            throw;
        }
    }

    void give_back(std::unique_ptr<pqxx::connection> c) {
        {
            std::lock_guard lock(mutex_);
            idle_.push_back(std::move(c));
        }
        ready_.notify_one();
    }

    // Wakes a waiting thread too, since a freed slot lets it open a connection of its own.
    void lost_one() {
        {
            std::lock_guard lock(mutex_);
            --made_;
        }
        ready_.notify_one();
    }

    std::string url_;
    int size_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::vector<std::unique_ptr<pqxx::connection>> idle_;
    // Guarded by `mutex_`, like `idle_`, once the constructor is done; it never exceeds `size_`.
    int made_ = 0;
};

}  // namespace

std::unique_ptr<board_store> open_postgres(const std::string& url, int connections) {
    return std::make_unique<postgres_store>(url, connections);
}

}  // namespace board
