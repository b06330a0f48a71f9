#include "server/board_store.hpp"

#include <algorithm>
#include <limits>

namespace board {

std::vector<board_row> board_store::top(const std::string& board, int limit) {
    std::vector<board_row> rows = rows_from(board, std::numeric_limits<std::int64_t>::max(), limit);
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i].rank = int(i) + 1;
    return rows;
}

std::optional<int> board_store::rank_of(const std::string& board, const std::string& player) {
    const auto s = standing_of(board, player);
    return s ? std::optional(s->rank) : std::nullopt;
}

std::vector<board_row> board_store::around(const std::string& board, const std::string& player, int limit) {
    const auto s = standing_of(board, player);
    if (!s) return top(board, limit);
    // Half the rows above the player, the rest from it down; near the bottom, more above.
    int above = std::min(limit / 2, s->rank - 1);
    std::vector<board_row> from = rows_from(board, s->key, limit - above);
    above = std::min(s->rank - 1, limit - int(from.size()));
    std::vector<board_row> rows = rows_above(board, s->key, above);
    std::reverse(rows.begin(), rows.end());
    rows.insert(rows.end(), from.begin(), from.end());
    const int first = s->rank - int(rows.size() - from.size());
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i].rank = first + int(i);
    return rows;
}

std::unique_ptr<board_store> open_store(const std::string& db, int connections) {
    if (db.rfind("postgresql://", 0) == 0 || db.rfind("postgres://", 0) == 0) return open_postgres(db, connections);
    return open_sqlite(db, connections);
}

std::string redact_url(const std::string& url) {
    // scheme://user:password@host... keeps the user and drops the password; so does a password
    // given as a parameter (password=...).
    std::string out = url;
    const std::size_t scheme = out.find("://");
    const std::size_t at = out.find('@');
    if (scheme != std::string::npos && at != std::string::npos && at > scheme) {
        const std::size_t colon = out.find(':', scheme + 3);
        if (colon != std::string::npos && colon < at) out.replace(colon + 1, at - colon - 1, "***");
    }
    for (std::size_t p = out.find("password="); p != std::string::npos; p = out.find("password=", p + 1)) {
        if (p > 0 && out[p - 1] != '?' && out[p - 1] != '&') continue;
        const std::size_t start = p + 9, end = std::min(out.find('&', start), out.size());
        out.replace(start, end - start, "***");
    }
    return out;
}

}  // namespace board
