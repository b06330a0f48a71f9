#pragma once
// The screens around the match for scenario tests: the main scene opened as a run opens it, and
// helpers to go through the screens with taps routed by the UI like a finger's.
#include <optional>
#include <string>

#include "engine/host/host_queue.hpp"
#include "engine/ui/group_opacity.hpp"
#include "frontend/ui_controller.hpp"
#include "match_fixture.hpp"
#include "shell/managers.hpp"

namespace testing_game {

class FrontEnd : public game_fixture {
protected:
    /// The main scene as a run opens it, with `gold` saved beforehand.
    void open(int gold = 10) {
        engine::settings().set_int("money", gold);
        load_main_scene();
        seconds(1);  // the start screen's opening
    }
    int fades() { return s.find("game_controller")->get_component<game::UI_controller>()->is_play_animator; }
    bool settle(int limit = 300) {
        return until([&] { return fades() == 0; }, limit);
    }
    int clicks(const char* clip) { return game::Managers::_Audio->_audio_source->one_shots_started(clip); }
    bool shown(const std::string& path) {
        auto* o = widget(path);
        return o && o->active_in_scene();
    }
    /// From the start screen to the role screen.
    void to_roles() {
        ASSERT_TRUE(tap("start/buttons/play"));
        ASSERT_TRUE(settle());
        ASSERT_EQ(screen(), "roles");
    }
    /// From the role screen into a match.
    void to_match() {
        ASSERT_TRUE(tap("selectrole/start"));
        ASSERT_TRUE(settle());
        ASSERT_EQ(screen(), "playing");
    }
    void host_says(const char* method, std::optional<std::string> arg = {}) {
        s.host().post({"MyAPI", method, std::move(arg)});
        ticks(2);
    }
    int matches() {
        int n = 0;
        for (auto* o : s.all_objects()) n += o->name() == "Game" && !o->destroy_pending() ? 1 : 0;
        return n;
    }
    void back() {  // Escape, as the keyboard gives it
        engine::input().press(engine::key::escape);
        engine::input().press_back();
        ticks(1);
        engine::input().release(engine::key::escape);
        ticks(1);
    }
    void key(engine::key k) {
        engine::input().press(k);
        ticks(1);
        engine::input().release(k);
        ticks(1);
    }
    bool unlocked(int role) { return engine::settings().get_int("player" + std::to_string(role - 1), 0) != 0; }
};

class GameOver : public FrontEnd {
protected:
    void SetUp() override {
        FrontEnd::SetUp();
        open();
        to_roles();
        to_match();
        seconds(0.5);
    }
    void die() {
        player()->GOD_bool = false;
        player()->Die();
    }
    /// Ticks from the death until `done`, at most `limit`; the tick count, or -1.
    int ticks_until(const std::function<bool()>& done, int limit = 900) {
        for (int n = 0; n <= limit; ++n) {
            if (done()) return n;
            ticks(1);
        }
        return -1;
    }
};

}  // namespace testing_game
