#include "server/board_store.hpp"

#include <algorithm>
#include <regex>

namespace board {

std::vector<board_row> board_store::around(const std::string& board, const std::string& player, int limit) {
    const std::optional<int> rank = rank_of(board, player);
    if (!rank) return rows(board, 0, limit);
    return rows(board, std::max(0, *rank - 1 - limit / 2), limit);
}

std::unique_ptr<board_store> open_store(const std::string& db, int connections) {
    if (db.rfind("postgresql://", 0) == 0 || db.rfind("postgres://", 0) == 0) return open_postgres(db, connections);
    return open_sqlite(db);
}

std::string redact_url(const std::string& url) {
    // scheme://user:password@host... keeps the user, drops the password; a password given as a
    // parameter (password=...) is dropped too.
    std::string out = std::regex_replace(url, std::regex("^([a-z]+://[^:/@]*):[^@]*@"), "$1:***@");
    return std::regex_replace(out, std::regex("([?&]password=)[^&]*"), "$1***");
}

}  // namespace board
