// A monkey at the controls: seeded random presses on whatever is shown (taps and clicks on the
// buttons and anywhere, arrows, Enter, Space, Escape, the game's keys, the phone's back button,
// the focus lost and back, the host's answers, a death now and then), at random moments, mid-fade
// included, over whole sessions. After every step what a player relies on must hold:
// - within a few seconds of quiet there is a way forward: a match being played or paused, or a
//   button shown on top (nothing covers it) that takes a press;
// - the screen the state names is the one drawn on top;
// - the touch controls exist once at most, and only in a match;
// - the game ends only by QUIT or by the exit hint on the bare start screen.
//
// CHROMAFALL_MONKEY_SEEDS=N and CHROMAFALL_MONKEY_STEPS=M play a longer run (N seeds, from
// CHROMAFALL_MONKEY_FIRST or 1, of M steps each) and print its figures.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/app_exit.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/group_opacity.hpp"
#include "engine/ui/ui_walk.hpp"
#include "front_end_fixture.hpp"

namespace {

using state = game::button_controller::screen_state;

struct figures {
    long steps = 0, ticks = 0, sessions = 0, matches = 0, deaths = 0, revives = 0, quits = 0;
    long quiet_ticks_most = 0;  // the longest quiet before a way forward showed
};

class Monkey : public testing_game::FrontEnd {
protected:
    std::mt19937 rng;
    figures fig;
    std::string trail;  // the steps of this session, for a failure's message
    bool back_on_bare_start = false;  // the last step pressed back on the bare start screen
    bool quit_window_open = false;  // the quit window (QUIT's YES) was shown as the last step began

    int roll(int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng)); }
    void step_ticks(int n) {
        ticks(n);
        fig.ticks += n;
    }

    std::vector<engine::button*> buttons() {
        std::vector<engine::button*> out;
        for (auto* o : s.all_objects())
            if (auto* b = o->get_component<engine::button>(); b && o->active_in_scene() && b->enabled())
                out.push_back(b);
        return out;
    }
    /// A button a press would reach now at its centre, shown (drawn nearly whole) and taking presses.
    bool reachable(engine::button& b) {
        if (!b.interactable() || !b.is_active_and_enabled()) return false;
        const engine::vec2 at = ui.pixel_centre(b.object());
        if (ui.widget_at(s, at) != &b) return false;
        float alpha = 1;
        for (const engine::scene_object* o = &b.object(); o; o = o->parent())
            if (auto* g = o->get_component<engine::group_opacity>()) {
                if (!g->enabled()) continue;
                if (!g->visible) return false;
                alpha *= g->alpha;
            }
        return alpha > 0.5f;
    }
    bool way_forward() {
        const state now = front().state();
        if ((now == state::playing || now == state::paused) && front().__game) return true;
        for (auto* b : buttons())
            if (reachable(*b)) return true;
        return false;
    }
    int touch_controls() {
        int n = 0;
        for (auto* o : s.all_objects()) n += o->name() == "FingerpadControlsCanvas" && !o->destroy_pending();
        return n;
    }
    bool bare_start() {
        return front().state() == state::start && fades() == 0 && !shown("window_Quit") && !shown("state") &&
            !shown("settings") && !shown("controls") && !shown("records") && !shown("video");
    }

    void tap_at(engine::vec2 at, int id) {
        engine::input().pointer_down(id, at);
        step_ticks(1);
        engine::input().pointer_up(id, at);
        step_ticks(1);
    }
    void press(engine::key k, bool one_frame) {
        engine::input().press(k);
        if (!one_frame) step_ticks(1);
        engine::input().release(k);
        step_ticks(1);
    }

    /// One random thing a player (or the host) does.
    void act() {
        back_on_bare_start = false;
        quit_window_open = shown("window_Quit");
        static const engine::key keys[] = {engine::key::up,     engine::key::down,  engine::key::left,
                                           engine::key::right,  engine::key::enter, engine::key::space,
                                           engine::key::escape, engine::key::a,     engine::key::d,
                                           engine::key::j,      engine::key::k,     engine::key::w};
        const int what = roll(100);
        std::ostringstream note;
        if (what < 40) {  // a tap or a click on a button shown, whatever it is doing
            auto all = buttons();
            if (!all.empty()) {
                engine::button* b = all[std::size_t(roll(int(all.size())))];
                note << "tap " << b->object().name();
                tap_at(ui.pixel_centre(b->object()), roll(2) ? -1 : 3);
            }
        } else if (what < 50) {  // anywhere
            const engine::vec2 at{float(roll(1280)), float(roll(720))};
            note << "tap " << at.x << "," << at.y;
            tap_at(at, roll(2) ? -1 : 4);
        } else if (what < 72) {
            const engine::key k = keys[roll(int(std::size(keys)))];
            note << "key " << engine::key_name(k);
            back_on_bare_start = k == engine::key::escape && bare_start();
            press(k, roll(4) == 0);
        } else if (what < 76) {
            note << "phone back";
            back_on_bare_start = bare_start();
            engine::input().press_back();
            step_ticks(1);
        } else if (what < 80) {
            note << "focus lost and back";
            engine::input().release_all();
            front().focus_lost();
            step_ticks(1 + roll(30));
        } else if (what < 86) {
            static const char* const answers[][2] = {
                {"SetReviveRole", nullptr}, {"SetUnLockRole", "player1"}, {"SetUnLockRole", "player2"}};
            const auto& a = answers[roll(3)];
            note << "host " << a[0];
            const bool lost = front().match_lost();
            s.host().post({"MyAPI", a[0], a[1] ? std::optional<std::string>(a[1]) : std::nullopt});
            step_ticks(2);
            if (lost && front().state() == state::playing) ++fig.revives;
        } else if (what < 90) {
            if (auto* p = player(); p && p->is_live && front().state() == state::playing) {
                note << "death";
                p->GOD_bool = false;
                p->Die();
                ++fig.deaths;
            }
            step_ticks(1);
        } else {
            const int n = 1 + roll(90);
            note << "wait " << n;
            step_ticks(n);
        }
        ++fig.steps;
        trail += note.str() + "; ";
        if (trail.size() > 1500) trail.erase(0, trail.size() - 1500);
    }

    /// What must hold after every step; false ends the session with a failure.
    bool holds() {
        const std::string where = "\nafter: " + trail;
        if (touch_controls() > 1) {
            ADD_FAILURE() << touch_controls() << " sets of touch controls" << where;
            return false;
        }
        // A few seconds of quiet: a way forward shows.
        int quiet = 0;
        while (!way_forward() && quiet < 360) {
            step_ticks(1);
            ++quiet;
        }
        fig.quiet_ticks_most = std::max<long>(fig.quiet_ticks_most, quiet);
        if (!way_forward()) {
            ADD_FAILURE() << "no way forward after 6 s of quiet on " << screen() << where;
            return false;
        }
        // Once the fades are done, the screen named is the one on top.
        for (int i = 0; i < 120 && fades() != 0; ++i) step_ticks(1);
        const state now = front().state();
        const bool menus = now == state::start || now == state::shop || now == state::heroes;
        if (menus && fades() == 0) {
            const char* panel = now == state::start ? "start" : now == state::shop ? "shop" : "selectrole";
            if (!shown(panel)) {
                ADD_FAILURE() << screen() << " named but " << panel << " not shown" << where;
                return false;
            }
            for (const char* other : {"start", "shop", "selectrole", "HUD/pause", "gameover", "window_return"})
                if (std::string(other) != panel && shown(other)) {
                    ADD_FAILURE() << screen() << " named but " << other << " shown too" << where;
                    return false;
                }
            if (touch_controls() != 0) {
                ADD_FAILURE() << "touch controls over the menus" << where;
                return false;
            }
        }
        if (now == state::paused && !shown("window_return")) {
            ADD_FAILURE() << "paused without its window" << where;
            return false;
        }
        if (now == state::offer && !shown("gameover")) {
            ADD_FAILURE() << "an offer without its panel" << where;
            return false;
        }
        if ((now == state::playing || now == state::paused) && !shown("HUD/pause")) {
            ADD_FAILURE() << "a match without its HUD" << where;
            return false;
        }
        return true;
    }

    /// One session: the main scene from its start until `steps` are played or the game ends.
    void session(int steps) {
        engine::clear_quit_request();
        s.set_time_scale(1);  // as a new run starts, whatever the last session left
        open(int(roll(3000)));
        ++fig.sessions;
        trail.clear();
        for (int i = 0; i < steps; ++i) {
            const bool was_match = front().select_role_finish();
            act();
            if (!was_match && front().select_role_finish()) ++fig.matches;
            if (engine::quit_requested()) {
                ++fig.quits;
                EXPECT_TRUE(back_on_bare_start || quit_window_open) << "the game ended by " << trail;
                break;
            }
            if (!holds()) break;
        }
        s.clear();
        engine::messenger::clear();
        engine::input() = engine::input_state{};
        engine::clear_quit_request();
    }

    void run(unsigned seed, int sessions, int steps) {
        rng.seed(seed);
        SCOPED_TRACE("seed " + std::to_string(seed));
        for (int i = 0; i < sessions && !HasFailure(); ++i) session(steps);
    }
};

long from_env(const char* name, long otherwise) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtol(v, nullptr, 10) : otherwise;
}

// Short and fixed: a few seeds, each two sessions of a few hundred steps.
TEST_F(Monkey, AFewSessionsOfRandomPressesNeverStrandThePlayer) {
    for (unsigned seed : {3u, 4u, 5u}) run(seed, 2, 150);
}

// Seeds that once found a fault, kept as they were found: 1, a game-over panel over the hero
// screen (a match left while its death was due) and touch controls left over the menus; 2, a
// back key that went through a window still opening to the exit hint under it, which ended the
// game.
TEST_F(Monkey, SeedsThatOnceFoundAFault) {
    for (unsigned seed : {1u, 2u}) run(seed, 2, 150);
}

// The long run, only when asked for (CHROMAFALL_MONKEY_SEEDS): prints its figures.
TEST_F(Monkey, LongRun) {
    const long seeds = from_env("CHROMAFALL_MONKEY_SEEDS", 0);
    if (seeds <= 0) GTEST_SKIP() << "set CHROMAFALL_MONKEY_SEEDS (and CHROMAFALL_MONKEY_STEPS) for the long run";
    const long steps = from_env("CHROMAFALL_MONKEY_STEPS", 2000);
    const long first = from_env("CHROMAFALL_MONKEY_FIRST", 1);
    long failed = 0;
    for (long seed = first; seed < first + seeds; ++seed) {
        run(unsigned(seed), 1, int(steps));
        if (HasFailure()) {
            std::printf("monkey: seed %ld failed\n", seed);
            ++failed;
            break;
        }
    }
    std::printf(
        "monkey: %ld seeds, %ld sessions, %ld steps, %ld ticks (%.1f game minutes), %ld matches, "
        "%ld deaths, %ld revives, %ld quits, longest quiet before a way forward %ld ticks, %ld failed\n",
        seeds, fig.sessions, fig.steps, fig.ticks, double(fig.ticks) / 3600.0, fig.matches, fig.deaths, fig.revives,
        fig.quits, fig.quiet_ticks_most, failed);
}

}  // namespace
