// The history of matches: any file reads without a crash, every line kept holds values play can
// give, and what was kept writes back as a file that reads whole, with the same matches.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "records/match_history.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::size_t damaged = 0;
    const auto first = game::match_history::parse(std::string_view(reinterpret_cast<const char*>(data), size), damaged);
    if (first.entries().size() > game::match_history::kept) std::abort();
    for (const auto& e : first.entries())
        if (e.role < 1 || e.role > 4 || e.score < 0 || e.seconds < 0 || e.chains < 0 || e.gold < 0) std::abort();
    std::size_t again_damaged = 1;
    const auto again = game::match_history::parse(first.serialize(), again_damaged);
    if (again_damaged != 0 || again.entries() != first.entries()) std::abort();
    return 0;
}
