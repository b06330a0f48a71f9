#pragma once
// The last matches played, newest last, as a small text file beside the progress. One line
// each, with its own check, so a damaged line loses only itself:
//
//   chromafall records 1
//   1766660000 2 1340 95 12 6 40 #8c2f4a1e   date (Unix seconds), role, score, seconds survived,
//                                            chains broken, biggest chain, gold collected
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct match_entry {
    std::int64_t date = 0;
    int role = 1;
    int score = 0;
    int seconds = 0;
    int chains = 0;
    int biggest_chain = 0;
    int gold = 0;
    bool operator==(const match_entry&) const = default;
};

class match_history {
public:
    static constexpr std::string_view file_name = "records.txt";
    static constexpr std::size_t kept = 50;

    const std::vector<match_entry>& entries() const { return entries_; }
    /// Adds the match, dropping the oldest past `kept`.
    void add(const match_entry& e);
    /// Takes the newest match back (a revived run goes on under it).
    void drop_newest() {
        if (!entries_.empty()) entries_.pop_back();
    }
    void clear() { entries_.clear(); }

    std::string serialize() const;
    /// Reads a file's text; every line that passes its check is kept (the newest `kept`), the
    /// others are counted in `damaged_lines`. Never throws.
    static match_history parse(std::string_view text, std::size_t& damaged_lines);

private:
    std::vector<match_entry> entries_;
};

}  // namespace game
