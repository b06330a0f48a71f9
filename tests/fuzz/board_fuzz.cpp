// Board files: any text reads without a crash; a board that reads has its blocks on the grid
// and within the row limit, and a refusal is one line of printable text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "director/board.hpp"
#include "engine/core/log.hpp"

namespace {

bool printable_line(const std::string& s) {
    if (s.empty()) return false;
    for (const unsigned char c : s)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::log::to_stderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > game::max_board_bytes) return 0;  // the run refuses those before reading them
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto board = game::parse_board(text, error);
    if (!board) {
        if (!printable_line(error)) std::abort();
        return 0;
    }
    for (const auto& b : board->blocks)
        if (b.column < 0 || b.column >= 12 || b.row < 0 || std::size_t(b.row) >= game::max_rows) std::abort();
    return 0;
}
