// Sessions with the menus in them: scripted taps through the real main scene, and a recording of
// a finger's taps and the on-screen controls replayed into the same screens and state.
#include <gtest/gtest.h>

#include <memory>

#include "app/input_script.hpp"
#include "app/state_dump.hpp"
#include "frontend/ui_controller.hpp"
#include "match_fixture.hpp"

namespace {

using testing_game::game_fixture;
using testing_game::temp_dir;

class PointerScript : public game_fixture {
protected:
    engine::tick_hooks hooks;

    void step(int n = 1) {
        for (int i = 0; i < n; ++i) engine::step_tick(s, ui, hooks);
    }
    bool step_until(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit && !done(); ++i) step();
        return done();
    }
    bool settled() { return s.find("game_controller")->get_component<game::UI_controller>()->is_play_animator == 0; }
    /// An object's centre in the fixture's UI, by its path under "Canvas", "HUD/..." or
    /// "FingerpadControlsCanvas/...".
    engine::vec2 centre(const std::string& path) {
        const std::string pad = "FingerpadControlsCanvas/";
        engine::scene_object* o = path.rfind(pad, 0) == 0
            ? s.find("FingerpadControlsCanvas")->find_child(path.substr(pad.size()))
            : widget(path);
        EXPECT_TRUE(o && o->active_in_scene()) << "no visible " << path;
        return o ? ui.pixel_centre(*o) : engine::vec2{};
    }
    /// A finger down for a tick and up the next, as a person taps.
    void touch(const std::string& path, int id = 7) {
        const engine::vec2 at = centre(path);
        engine::input().pointer_down(id, at);
        step();
        engine::input().pointer_up(id, at);
        step();
    }
};

TEST_F(PointerScript, ATapOnPlayInAPortraitWindowReachesTheRoleScreen) {
    load_main_scene();
    // At 1280 × 720 the UI's pixels are the reference area's units.
    const engine::vec2 play = centre("start/buttons/play");
    // A portrait target: scale 0.5625 and bars of 437.5 pixels above and below the area, so a
    // point off by the bar, the scale or the flip of y misses the button.
    ui.set_target_size(720, 1280);
    std::string error;
    auto lines = app::parse_script("70 tap " + std::to_string(play.x) + " " + std::to_string(play.y) + "\n", error);
    ASSERT_TRUE(lines) << error;
    app::script_player player(std::move(*lines));
    hooks.feed = [&](engine::input_state& in) { player.apply(s.clock().tick, in, ui); };

    step(69);
    ASSERT_TRUE(settled());
    EXPECT_EQ(screen(), "start");
    step();  // the tap: down and up within the tick is a click
    EXPECT_TRUE(player.finished());
    ASSERT_TRUE(step_until([&] { return screen() == "roles" && settled(); }, 120));
}

TEST_F(PointerScript, ARecordedSessionReplaysToTheSameScreensAndState) {
    engine::settings().set_int("money", 40);
    // Recorded in a window of another shape than the replay's.
    ui.set_target_size(1000, 1000);
    auto recorder = std::make_unique<app::script_recorder>();
    hooks.feed = [&](engine::input_state& in) { recorder->prepare(s, ui, in); };
    hooks.observe = [&](const engine::input_state& in) { recorder->observe(s, ui, in); };
    load_main_scene();
    step(60);

    touch("start/buttons/shop");
    ASSERT_TRUE(step_until([&] { return settled(); }, 200));
    touch("shop/window/pack1/get");
    step(70);
    touch("shop/window/close");
    ASSERT_TRUE(step_until([&] { return settled(); }, 200));
    touch("start/buttons/play");
    ASSERT_TRUE(step_until([&] { return settled(); }, 200));
    ASSERT_EQ(screen(), "roles");
    touch("selectrole/start", -1);  // the mouse
    ASSERT_TRUE(step_until([&] { return settled() && screen() == "playing"; }, 200));

    // The on-screen controls: a finger on the joystick dragged right, and the jump button.
    const engine::vec2 stick = centre("FingerpadControlsCanvas/joystick_zone");
    engine::input().pointer_down(3, stick);
    step();
    for (int i = 1; i <= 10; ++i) {
        engine::input().pointer_move(3, {stick.x + 8.f * float(i), stick.y});
        step();
    }
    touch("FingerpadControlsCanvas/leap", 4);
    step(30);
    engine::input().pointer_up(3, {stick.x + 80, stick.y});
    step(20);

    // Pause with a tap inside one tick, resume with the mouse pressed, moved and let go.
    const engine::vec2 pause = centre("HUD/pause");
    engine::input().pointer_down(0, pause);
    engine::input().pointer_up(0, pause);
    step();
    ASSERT_EQ(screen(), "paused");
    step(30);
    const engine::vec2 resume = centre("window_return/window/resume");
    engine::input().pointer_down(-1, resume);
    step();
    engine::input().pointer_move(-1, {resume.x + 10, resume.y + 5});
    step(3);
    engine::input().pointer_up(-1, {resume.x + 10, resume.y + 5});
    step();
    ASSERT_EQ(screen(), "playing");
    step(120);

    const std::string text = recorder->text();
    const std::string recorded = app::dump_state_json(s);
    const std::uint64_t end = s.clock().tick;
    SCOPED_TRACE(text);
    // The controls went down as what they did, not as the fingers on them.
    EXPECT_NE(text.find(" run "), std::string::npos);
    EXPECT_NE(text.find(" jump press"), std::string::npos);
    EXPECT_EQ(text.find("pointer 3 "), std::string::npos);
    EXPECT_EQ(text.find("pointer 4 "), std::string::npos);
    // The menus' and the HUD's did, the one-tick tap and the mouse's drag too.
    EXPECT_NE(text.find("pointer 7 press"), std::string::npos);
    EXPECT_NE(text.find(" tap "), std::string::npos);
    EXPECT_NE(text.find("pointer -1 move"), std::string::npos);
    std::string error;
    auto lines = app::parse_script(text, error);
    ASSERT_TRUE(lines) << error;

    // The replay: a fresh scene and save, the same seed and gold, the usual 1280 × 720.
    recorder.reset();
    s.clear();
    engine::messenger::clear();
    temp_dir save2;
    engine::settings().open(save2.path.string());
    engine::settings().set_int("money", 40);
    engine::seed_random(7);
    engine::input() = engine::input_state{};
    engine::scene again;
    engine::ui_system ui2;
    app::script_player player(std::move(*lines));
    engine::tick_hooks replay;
    replay.feed = [&](engine::input_state& in) { player.apply(again.clock().tick, in, ui2); };
    again.load([&] { content::build_main_scene(again); });
    again.tick();
    while (again.clock().tick < end) engine::step_tick(again, ui2, replay);
    EXPECT_TRUE(player.finished());
    EXPECT_EQ(again.find("game_controller")->get_component<game::button_controller>()->screen(), "playing");
    EXPECT_EQ(app::dump_state_json(again), recorded);
    again.clear();
}

}  // namespace
