#pragma once
// The keeper of progress: score, gold and unlocked roles, their display and saving (the prices are the roster's).
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/scene.hpp"
#include "engine/graph/state_graph.hpp"
#include "engine/ui/ui_text.hpp"
#include "progress/saved_keys.hpp"

namespace engine {
class settings_store;
}

namespace game {

class data_controller : public engine::component {
public:
    // Set in the scene.
    engine::handle<engine::ui_text> _money_text;
    engine::handle<engine::ui_text> _money_text_hud;  // the same gold, on the match's HUD
    engine::handle<engine::ui_text> _score_text;
    engine::handle<engine::ui_text> _over_score_main;
    engine::handle<engine::ui_text> _over_score_max;  // its object carries the new-record graph

    int money = 0;
    int score = 0;
    std::vector<int> players;
    static constexpr int player_number = int(saved_keys::heroes.size());

    static constexpr int money_cap = 999999;
    static constexpr int score_cap = 99999999;

    void players_flush();
    void add_score(int add, bool blush, bool is_lerp);
    void add_money(int add, bool is_lerp);
    void SeveMoney(int moneyAdd);
    /// Saves the gold a running count-up will end at (the gold itself when none runs).
    void save_counted_money();
    /// The score once its count-up has ended (the score itself when none runs).
    int score_target() const;
    /// A match left or restarted: the score is 0 and a running count-up of it ends where it
    /// stands, so it cannot write the old match's points back. The display keeps what it shows
    /// until the next match refreshes it.
    void drop_score();
    /// The gold and heroes as saved (after a replay, whose changes were never saved).
    void reload_saved();
    /// At the moment the match is lost: a score past the best is saved as the best at once, so
    /// that it reaches the disk before the match's records (a kill while the panel counts loses
    /// nothing). The panel still shows the best as it was and crowns the new one at its time.
    void settle_best();
    void game_over_init();
    void game_over_score_show();
    void add_score_show(float main, float target, float time);
    void add_money_show(float main, float target, float time);

    /// A count-up of that field is running.
    bool counting_score() const { return score_count_.running; }
    bool counting_money() const { return money_count_.running; }

    void start() override;
    void update() override;

private:
    // One count-up per field. Additions that arrive while it runs join it, so every addition
    // reaches the final value: a counted addition extends the target and restarts the 1 s
    // count from the value shown; an immediate one shifts the whole count by its amount.
    struct count_up {
        bool running = false;
        double from = 0;
        double to = 0;
        double elapsed = 0;
        std::uint64_t generation = 0;
    };
    void begin_count(count_up& c, int& field, int add, bool is_money);
    engine::sequence count_lerp(bool is_money, std::uint64_t generation);
    engine::sequence Game_over_score_show(float main, float target, float time);
    engine::sequence Game_over_score_show2(float target);
    void show_money();
    void show_score();
    void save_money();

    // The best the game-over panel compares with: the saved best from before `settle_best`.
    int best_before_over() const;

    count_up money_count_;
    count_up score_count_;
    std::optional<int> shown_best_;  // set by `settle_best` until the panel has shown it
};

}  // namespace game
