/*
 * Holds gold and score in memory, mirrors them to the UI texts and writes gold, unlock flags and
 * the best score to the saved progress. An addition either lands at once or runs as a one-second
 * count-up, a sequence that rewrites the field each frame. Each count carries a generation number,
 * and a sequence whose number is out of date stops without touching the field. When a match is
 * lost, settle_best has to run before the panel functions, because it keeps the old best they
 * compare with.
 */
#include "progress/data_controller.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/scene_object.hpp"
#include "engine/store/settings_store.hpp"
#include "progress/number_format.hpp"
#include "engine/input/dev_keys.hpp"

namespace game {

namespace {
// Gold and score never wrap around: a sum past the integer range stops at its end.
int saturating_add(int a, int b) {
    // Adding in long long keeps the sum exact: 2147483647 + 1 is 2147483648 here, then clamped
    // back to 2147483647.
    const long long sum = static_cast<long long>(a) + b;
    return int(std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void set_text(const engine::handle<engine::ui_text>& t, const std::string& s) {
    if (auto* ui = t.get()) ui->set_text(s);
}
}  // namespace

namespace {
// A count-up's float as a whole score: past the integer range (the float of the largest int
// rounds up beyond it) it is that range's end.
int whole_score(double v) {
    // The range is tested before the cast, since converting an out-of-range double to int is
    // undefined.
    if (v >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return v <= 0 ? 0 : int(v);
}
}  // namespace

void data_controller::start() {
    players.assign(player_number, 0);
    // The first hero's flag is written before players_flush reads the flags, so that hero is
    // unlocked on a first run too.
    write_saved(saved_keys::heroes[0], 1);
    money = read_saved(saved_keys::money);
    players_flush();
    add_money(0, false);
}

int data_controller::score_target() const {
    if (!score_count_.running) return score;
    return score_count_.to >= double(score_cap) ? score_cap : int(score_count_.to);
}

void data_controller::drop_score() {
    score = 0;
    if (score_count_.running) {
        score_count_.running = false;
        // The suspended sequence sees the new number when it resumes and leaves without writing
        // the score.
        ++score_count_.generation;
    }
}

void data_controller::reload_saved() {
    money_count_.running = false;
    score_count_.running = false;
    ++money_count_.generation;
    ++score_count_.generation;
    money = read_saved(saved_keys::money);
    score = 0;
    players_flush();
    show_money();
    show_score();
}

void data_controller::players_flush() {
    // Only grows the list; the current entries then serve as fallbacks for keys that have no saved
    // value.
    if (players.size() < std::size_t(player_number)) players.resize(player_number, 0);
    for (int i = 0; i < player_number; ++i)
        players[std::size_t(i)] =
            engine::settings().get_int(saved_keys::heroes[std::size_t(i)].name, players[std::size_t(i)]);
}

void data_controller::show_money() {
    set_text(_money_text, std::to_string(money));
    set_text(_money_text_hud, std::to_string(money));
}
void data_controller::show_score() { set_text(_score_text, std::to_string(score)); }
void data_controller::save_money() { write_saved(saved_keys::money, money); }

void data_controller::add_money(int add, bool is_lerp) {
    if (is_lerp) {
        begin_count(money_count_, money, add, true);
        return;
    }
    money = saturating_add(money, add);
    if (money_count_.running) {
        // Both ends shift so the next frame doesn't overwrite the addition. Halfway from 100 to
        // 200 the gold is 150; adding 30 makes it 180, and the count, now 130 to 230, also gives
        // 180 at its halfway point.
        money_count_.from += add;
        money_count_.to += add;
    }
    show_money();
    save_money();
}

// Adds and saves like an immediate add_money but leaves the texts alone; a running count shows the
// new amount on its next frame.
void data_controller::SeveMoney(int moneyAdd) {
    money = saturating_add(money, moneyAdd);
    if (money_count_.running) {
        money_count_.from += moneyAdd;
        money_count_.to += moneyAdd;
    }
    save_money();
}

void data_controller::save_counted_money() {
    const double target = money_count_.running ? money_count_.to : double(money);
    write_saved(saved_keys::money, target >= double(money_cap) ? money_cap : int(target));
}

void data_controller::add_score(int add, bool blush, bool is_lerp) {
    // A reset ignores both add and is_lerp, and retires a running count so it can't bring old
    // points back.
    if (blush) {
        score = 0;
        if (score_count_.running) {
            score_count_.running = false;
            ++score_count_.generation;
        }
        show_score();
        return;
    }
    if (is_lerp) {
        begin_count(score_count_, score, add, false);
        return;
    }
    score = saturating_add(score, add);
    if (score_count_.running) {
        score_count_.from += add;
        score_count_.to += add;
    }
    show_score();
}

// Counts from main whatever the score is now, and the score itself follows the count. The third
// argument is unused: the duration is fixed in count_lerp.
void data_controller::add_score_show(float main, float target, float) {
    score_count_ = {true, double(main), double(target), 0, score_count_.generation + 1};
    start_sequence(count_lerp(false, score_count_.generation), "score_lerp");
}

void data_controller::add_money_show(float main, float target, float) {
    money_count_ = {true, double(main), double(target), 0, money_count_.generation + 1};
    start_sequence(count_lerp(true, money_count_.generation), "money_lerp");
}

void data_controller::begin_count(count_up& c, int& field, int add, bool is_money) {
    // Extends the pending target, not the value shown, so nothing still uncounted is lost. With 40
    // shown on the way to 100, adding 50 counts from 40 to 150 over a fresh second.
    const double to = c.running ? c.to + add : double(field) + add;
    c = {true, double(field), to, 0, c.generation + 1};
    start_sequence(count_lerp(is_money, c.generation), is_money ? "money_lerp" : "score_lerp");
}

// Interpolates the field from `from` to `to` by elapsed time. It writes nothing to the saved
// progress, so counted gold needs save_counted_money or a later save.
engine::sequence data_controller::count_lerp(bool is_money, std::uint64_t generation) {
    count_up& c = is_money ? money_count_ : score_count_;
    int& field = is_money ? money : score;
    is_money ? show_money() : show_score();
    constexpr double time = 1;
    while (c.generation == generation && c.elapsed / time < 1) {
        c.elapsed += frame_time();
        const double k = std::min(1.0, std::max(0.0, c.elapsed / time));
        field = int(std::clamp(c.from + (c.to - c.from) * k, double(std::numeric_limits<int>::min()),
                               double(std::numeric_limits<int>::max())));
        is_money ? show_money() : show_score();
        co_await engine::next_frame();
    }
    // Tested again because the loop also ends when time runs out; by then a newer count may own
    // the field and the running flag.
    if (c.generation != generation) co_return;  // a later addition took this count over
    const int cap = is_money ? money_cap : score_cap;
    // Sets the exact end value, held to the cap, so no rounding from the interpolation remains.
    field = c.to >= double(cap) ? cap : int(c.to);
    c.running = false;
    is_money ? show_money() : show_score();
}

int data_controller::best_before_over() const {
    return shown_best_ ? *shown_best_ : read_saved(saved_keys::best_score);
}

void data_controller::settle_best() {
    const int best = read_saved(saved_keys::best_score);
    // Kept before the new best is written; otherwise the panel would compare the score with itself
    // and never announce a record.
    shown_best_ = best;
    // As the panel will count it: the float of the score, made whole.
    const int reached = whole_score(double(float(score_target())));
    if (reached > best) write_saved(saved_keys::best_score, reached);
}

void data_controller::game_over_init() {
    set_text(_over_score_main, "0");
    const int best = best_before_over();
    set_text(_over_score_max, best == 0 ? std::string("No History") : std::to_string(best));
}

// Takes the score as it stands at this call and counts the panel up to it from 0 in half a second.
void data_controller::game_over_score_show() {
    start_sequence(Game_over_score_show(0, float(score), 0.5f), "Game_over_score_show");
}

engine::sequence data_controller::Game_over_score_show(float main, float target, float time) {
    double elapsed = 0;
    while (elapsed / double(time) < 1) {
        elapsed += frame_time();
        const double k = std::min(1.0, elapsed / double(time));
        set_text(_over_score_main, std::to_string(whole_score(double(main) + (double(target) - double(main)) * k)));
        co_await engine::next_frame();
    }
    set_text(_over_score_main, float_general(target));
    const int best = best_before_over();
    // Equalling the best is no record. The kept best is dropped here so the next match compares
    // with the saved one.
    if (whole_score(target) <= best) {
        shown_best_.reset();
        co_return;
    }
    co_await engine::seconds(0.2);
    start_sequence(Game_over_score_show2(target), "Game_over_score_show2");
}

engine::sequence data_controller::Game_over_score_show2(float target) {
    set_text(_over_score_max, float_general(target));
    shown_best_.reset();
    // Taking the larger value means this write can't lower a best already saved, and it stores the
    // record even if settle_best wasn't called.
    write_saved(saved_keys::best_score, std::max(whole_score(target), read_saved(saved_keys::best_score)));
    if (auto* t = _over_score_max.get())
        if (auto* graph = t->object().get_component<engine::state_graph>()) graph->send("start_show");
    co_return;
}

void data_controller::update() {
    // The Q developer key replays the new-record animation without changing any score.
    if (!engine::dev_key_down(engine::key::q)) return;
    if (auto* t = _over_score_max.get())
        if (auto* graph = t->object().get_component<engine::state_graph>()) graph->send("start_show");
}

}  // namespace game
