#pragma once
// Where the boards live: SQLite (one file) or PostgreSQL, behind one interface. Every write is
// one transaction, so a kill leaves an entry whole or not at all; every statement is prepared.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace board {

/// The all-time board's key; a daily board's is its day, "YYYY-MM-DD".
inline constexpr const char* all_time = "all";

/// A board's order in one number, so that a rank is one index range: the higher score first,
/// and of two equal scores the earlier entry.
inline constexpr std::int64_t entry_bits = 36;
inline constexpr std::int64_t most_score = (std::int64_t(1) << 26) - 1;
constexpr std::int64_t rank_key(std::int64_t score, std::int64_t entry) {
    return (score << entry_bits) | ((std::int64_t(1) << entry_bits) - 1 - entry);
}

/// One row of a board: a player's best entry on it.
struct board_row {
    std::int64_t id = 0;  // the entry's
    int rank = 0;  // 1 is the top
    std::string name;
    int score = 0;
    int hero = 0;
    std::string date;  // a daily's day, or the day an all-time run was submitted
};

/// A verified run to be kept.
struct new_entry {
    std::string player;  // 32 hex digits
    std::string secret_hash;  // of the player's secret, hex
    std::string name;  // checked
    std::optional<std::string> day;  // a daily's day; none for a run of the all-time board alone
    std::string date;  // the day it counts for: the daily's, or today's
    int score = 0;  // reached by its replay
    int hero = 0;
    std::int64_t ticks = 0;
    std::string run;  // the run's text as sent
    std::string run_hash;  // of the text, so a run sent twice is one entry
};

struct submit_result {
    enum class outcome {
        kept,
        wrong_secret,  // the player is known with another secret
        anothers_run,  // this very run is already another player's entry
    } result = outcome::kept;
    std::int64_t id = 0;
    bool repeated = false;  // the same player had sent this very run: nothing changed
    int rank = 0;  // the player's rank on the entry's board (daily, or all-time)
    int best_score = 0;  // the player's best on that board
};

class board_store {
public:
    virtual ~board_store() = default;
    /// "sqlite FILE" or "postgresql HOST/DB", for the logs (never a password).
    virtual std::string describe() const = 0;
    /// The hash of a known player's secret.
    virtual std::optional<std::string> secret_hash(const std::string& player) = 0;
    /// The entry a run made (any player's), if it was sent before.
    struct known_run {
        std::int64_t id = 0;
        std::string player;
    };
    virtual std::optional<known_run> find_run(const std::string& run_hash) = 0;
    /// Keeps the entry, the player (its name) and the boards' bests, in one transaction; a known
    /// player whose hash differs, or a run already another player's, changes nothing.
    virtual submit_result submit(const new_entry& e) = 0;
    /// The top of the board, best first, ranked from 1.
    std::vector<board_row> top(const std::string& board, int limit);
    /// The board's rows, `limit` of them, with the player's row among them (near the middle);
    /// the top if the player has no entry there.
    std::vector<board_row> around(const std::string& board, const std::string& player, int limit);
    /// The player's rank on the board (1 is the top), if it has an entry there.
    std::optional<int> rank_of(const std::string& board, const std::string& player);

    /// Where a player's best stands: its rank and its key (see `rank_key`).
    struct standing {
        int rank = 0;
        std::int64_t key = 0;
    };
    virtual std::optional<standing> standing_of(const std::string& board, const std::string& player) = 0;
    /// Rows whose key is at most `key`, best first (ranks left 0).
    virtual std::vector<board_row> rows_from(const std::string& board, std::int64_t key, int limit) = 0;
    /// Rows whose key is above `key`, the nearest first (ranks left 0).
    virtual std::vector<board_row> rows_above(const std::string& board, std::int64_t key, int limit) = 0;
    /// An entry's run, as sent.
    virtual std::optional<std::string> run_text(std::int64_t id) = 0;
    /// Entries kept in all (for the logs and the benchmarks).
    virtual std::int64_t entry_count() = 0;
};

/// Opens (and makes or updates the tables of) the database named: a file for SQLite, or a
/// `postgresql://` or `postgres://` connection string, with at most `connections` readers (SQLite)
/// or connections (PostgreSQL). Throws std::runtime_error with a reason.
std::unique_ptr<board_store> open_store(const std::string& db, int connections);
std::unique_ptr<board_store> open_sqlite(const std::string& file, int readers = 4);
std::unique_ptr<board_store> open_postgres(const std::string& url, int connections);

/// A connection string without its password, for the logs.
std::string redact_url(const std::string& url);

}  // namespace board
