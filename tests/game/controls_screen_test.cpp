// The controls screen through the real scene: rebinding by tapping an action and pressing a key,
// the touch layout dragged and mirrored, the controls file beside the progress.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/physics/world.hpp"
#include "engine/store/settings_format.hpp"
#include "engine/ui/virtual_joystick.hpp"
#include "match_fixture.hpp"

namespace {

using engine::key;
using engine::pad_button;
using game::action;
using testing_game::game_fixture;

std::string read_all(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class ControlsScreen : public game_fixture {
protected:
    std::filesystem::path controls_file() { return save.path / "controls.txt"; }
    std::filesystem::path progress_file() { return save.path / "settings.txt"; }
    /// The progress file as it stands once every change is on disk.
    std::string progress_on_disk() {
        engine::settings().flush();
        return read_all(progress_file());
    }

    /// The start screen, then the sound settings, then the controls screen.
    void open_controls() {
        load_main_scene();
        seconds(1);
        ASSERT_TRUE(tap("start/buttons/settings"));
        seconds(0.3);
        ASSERT_TRUE(tap("settings/window/controls"));
        seconds(0.3);
        ASSERT_TRUE(widget("controls")->active_in_scene());
    }
    void press(key k) {
        engine::input().press(k);
        ticks(1);
        engine::input().release(k);
        ticks(1);
    }
    void press(pad_button b) {
        engine::input().pad_press(b);
        ticks(1);
        engine::input().pad_release(b);
        ticks(1);
    }
    std::string shown(const std::string& row, const char* column) {
        return widget("controls/window/" + row + "/" + column + "/label")->get_component<engine::ui_text>()->text;
    }
    /// Taps the action's key (or pad) button and presses `k` while the screen listens.
    template <class Code>
    void rebind(const std::string& row, Code k) {
        constexpr bool is_key = std::is_same_v<Code, key>;
        ASSERT_TRUE(tap("controls/window/" + row + (is_key ? "/key" : "/pad")));
        ASSERT_TRUE(widget("controls/capture")->active_in_scene());
        press(k);
        EXPECT_FALSE(widget("controls/capture")->active_in_scene());
    }

    /// A match on a floor row with the hero standing on it.
    void stand_in_match() {
        start_on_board("RRRRRRRRRRRR\n", 1, 1);
        s.find("player")->set_position({column_x(5), game::playfield::floor_row_y + 0.5f + 0.56f, 0});
        ticks(61);  // the HUD has faded in: the match stands and takes a pause
    }
    /// Pressing `k` (the jump goes off as it comes up) lifts the hero off the block.
    bool jumps_with(key k) {
        const float y = s.find("player")->position().y;
        press(k);
        ticks(10);
        const bool rose = s.find("player")->position().y > y + 0.3f;
        until([&] { return std::abs(player()->object().get_component<engine::rigid_body>()->velocity().y) < 1e-3f; },
              200);
        return rose;
    }
    engine::scene_object& touch(const char* part) {
        auto* pad = s.find("FingerpadControlsCanvas");
        EXPECT_NE(pad, nullptr);
        return *pad->find_child(part);
    }
    float centre_x(engine::scene_object& o) { return engine::ui_frame_of(o).world().centre().x; }
};

TEST_F(ControlsScreen, RebindingJumpMovesItToTheNewKeyAndEscapeCancels) {
    open_controls();
    EXPECT_EQ(shown("jump", "key"), "SPACE / W / UP");
    rebind("jump", key::l);
    EXPECT_EQ(shown("jump", "key"), "L");

    // Escape while listening changes nothing, and neither closes the screen nor shows the exit hint.
    ASSERT_TRUE(tap("controls/window/jump/key"));
    press(key::escape);
    EXPECT_FALSE(widget("controls/capture")->active_in_scene());
    EXPECT_EQ(shown("jump", "key"), "L");
    EXPECT_TRUE(widget("controls")->active_in_scene());
    EXPECT_EQ(widget("quit_hint")->get_component<engine::ui_text>()->colour.a, 0);

    // A key another action had moves over: J now jumps, the attack takes the jump's old key.
    rebind("jump", key::j);
    EXPECT_EQ(shown("attack", "key"), "L");

    s.clear();
    stand_in_match();
    EXPECT_TRUE(jumps_with(key::j));
    EXPECT_FALSE(jumps_with(key::space));
    EXPECT_FALSE(jumps_with(key::l));
    EXPECT_EQ(touch("leap/key_hint").get_component<engine::ui_text>()->text, "J");
}

TEST_F(ControlsScreen, RunAndPauseFollowTheirBindingsInAMatch) {
    stand_in_match();
    auto& stick = *touch("joystick_zone/joystick").get_component<engine::virtual_joystick>();
    // Rebound while the match runs: the joystick and the pause take the new keys at once.
    game::controls().set_key(action::run_left, key::h);
    game::controls().set_key(action::pause, key::p);
    ticks(1);
    const struct {
        key k;
        float axis;
    } cases[] = {{key::h, -1}, {key::a, 0}, {key::left, 0}, {key::d, 1}};
    for (const auto& c : cases) {
        engine::input().press(c.k);
        ticks(1);
        EXPECT_EQ(stick.horizontal(), c.axis) << engine::key_name(c.k);
        engine::input().release(c.k);
        ticks(1);
    }
    press(key::escape);
    EXPECT_EQ(screen(), "playing");
    press(key::p);
    EXPECT_EQ(screen(), "paused");
    press(key::p);
    EXPECT_EQ(screen(), "playing");
}

TEST_F(ControlsScreen, RebindingSurvivesARestartAndLeavesTheProgressFileAlone) {
    engine::settings().set_int("money", 1234);
    open_controls();
    const std::string progress_before = progress_on_disk();
    rebind("jump", key::l);
    rebind("attack", pad_button::b);
    EXPECT_EQ(shown("attack", "pad"), "B");
    EXPECT_EQ(shown("pause", "pad"), "START");  // B was the pause's too
    EXPECT_TRUE(std::filesystem::exists(controls_file()));
    EXPECT_EQ(progress_on_disk(), progress_before);

    // A new run reads both files back.
    s.clear();
    game::controls() = game::control_scheme{};
    game::controls().open(save.path.string());
    engine::settings().open(save.path.string());
    EXPECT_EQ(game::controls().keys(action::jump), std::vector<key>{key::l});
    EXPECT_EQ(game::controls().pads(action::attack), std::vector<pad_button>{pad_button::b});
    EXPECT_EQ(engine::settings().get_int("money", 0), 1234);
    stand_in_match();
    EXPECT_TRUE(jumps_with(key::l));
    EXPECT_FALSE(jumps_with(key::space));
}

TEST_F(ControlsScreen, DefaultsRestoreEveryBindingAndTheLayout) {
    open_controls();
    rebind("blink", key::q);
    rebind("jump", pad_button::y);
    ASSERT_TRUE(tap("controls/window/touch_layout"));
    ASSERT_TRUE(tap("controls/layout/toolbar/left_handed"));
    ASSERT_TRUE(tap("controls/layout/toolbar/done"));
    ASSERT_TRUE(game::controls().layout().left_handed);

    ASSERT_TRUE(tap("controls/window/defaults"));
    game::control_scheme reread;
    reread.open(save.path.string());
    for (const game::control_scheme* c : {&game::controls(), &reread}) {
        for (std::size_t i = 0; i < game::action_count; ++i) {
            EXPECT_EQ(c->keys(action(i)), game::control_scheme::default_keys(action(i))) << i;
            EXPECT_EQ(c->pads(action(i)), game::control_scheme::default_pads(action(i))) << i;
        }
        EXPECT_EQ(c->layout(), game::touch_layout::defaults());
    }
    EXPECT_EQ(shown("blink", "key"), "K");
    EXPECT_EQ(shown("jump", "pad"), "A");
}

TEST_F(ControlsScreen, DraggedAndMirroredLayoutIsTheMatchs) {
    open_controls();
    ASSERT_TRUE(tap("controls/window/touch_layout"));
    // The jump button dragged 200 units left (in the preview, canvas = pixels here, y down).
    const engine::vec2 from = ui.pixel_centre(*widget("controls/layout/jump"));
    engine::input().pointer_down(3, from);
    ticks(1);
    engine::input().pointer_move(3, from + engine::vec2{-100, 0});
    ticks(1);
    engine::input().pointer_move(3, from + engine::vec2{-200, 0});
    ticks(1);
    engine::input().pointer_up(3, from + engine::vec2{-200, 0});
    ticks(1);
    const float dragged_x = game::touch_layout::defaults()[game::touch_part::jump].centre.x - 200;
    EXPECT_EQ(game::controls().layout()[game::touch_part::jump].centre.x, dragged_x);
    ASSERT_TRUE(tap("controls/layout/toolbar/left_handed"));
    ASSERT_TRUE(tap("controls/layout/toolbar/done"));

    s.clear();
    start_match(1);
    ticks(2);
    EXPECT_NEAR(centre_x(touch("leap")), 1280 - dragged_x, 0.5f);
    EXPECT_LT(centre_x(touch("attack")), 640);
    EXPECT_LT(centre_x(touch("skill")), 640);
    EXPECT_GT(centre_x(touch("joystick_zone")), 640);
    EXPECT_GT(centre_x(touch("joystick_zone/joystick")), 640);
}

TEST_F(ControlsScreen, DamagedControlsFileGivesTheDefaultsAndKeepsTheProgress) {
    engine::settings().set_int("money", 777);
    const std::string progress_before = progress_on_disk();
    game::controls().set_key(action::jump, key::l);
    const std::string whole = read_all(controls_file());
    engine::settings_format::value_map twice = engine::settings_format::parse(whole).values;
    twice["key.attack.0"] = int(key::l);  // the format is sound, the scheme is not
    engine::settings_format::value_map no_key = engine::settings_format::parse(whole).values, no_pad = no_key;
    no_key["key.attack.0"] = 100000;
    no_pad["pad.jump.0"] = -3;
    const struct {
        const char* what;
        std::string text;
        const char* told;
    } cases[] = {
        {"garbage", "this is not a controls file\n", "is damaged"},
        {"cut short", whole.substr(0, whole.size() / 2), "is damaged"},
        {"a key bound twice", engine::settings_format::serialize(twice), "(a key bound twice)"},
        {"no key's code", engine::settings_format::serialize(no_key), "(key.attack.0 is 100000, no key's code)"},
        {"no button's code", engine::settings_format::serialize(no_pad), "(pad.jump.0 is -3, no button's code)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(save.path);
        std::filesystem::create_directories(save.path);
        { std::ofstream(progress_file(), std::ios::binary) << progress_before; }
        { std::ofstream(controls_file(), std::ios::binary) << c.text; }
        log.clear();
        game::controls().open(save.path.string());
        engine::settings().open(save.path.string());
        EXPECT_EQ(game::controls().keys(action::jump), game::control_scheme::default_keys(action::jump));
        EXPECT_EQ(game::controls().keys(action::attack), std::vector<key>{key::j});
        EXPECT_TRUE(log.contains("controls.txt is damaged"));
        EXPECT_TRUE(log.contains(c.told));
        EXPECT_TRUE(std::filesystem::exists(save.path / "controls.txt.damaged-1"));
        EXPECT_EQ(engine::settings().get_int("money", 0), 777);
        EXPECT_EQ(progress_on_disk(), progress_before);
        // Written again whole: the next start reads it without a word.
        log.clear();
        game::controls().open(save.path.string());
        EXPECT_FALSE(log.contains("damaged"));
    }
}

}  // namespace

namespace {

// The key that chose an action (Enter on its focused key button, down and up within one frame)
// is not taken as the answer; a phone's back button, or any back key, cancels the prompt.
TEST_F(ControlsScreen, TheKeyThatChoseTheActionIsNoAnswerAndBackCancels) {
    open_controls();
    const std::string before = shown("jump", "key");
    ASSERT_TRUE(tap("controls/window/jump/key"));
    ASSERT_TRUE(widget("controls/capture")->active_in_scene());
    press(key::escape);  // back to the row, by the key a player presses
    ASSERT_FALSE(widget("controls/capture")->active_in_scene());

    // Enter on the focused key button: pressed and let go within the one frame.
    press(key::down);  // the focus shows, on the row it came back to
    engine::input().press(key::enter);
    engine::input().release(key::enter);
    ticks(1);
    ASSERT_TRUE(widget("controls/capture")->active_in_scene()) << "Enter chose the jump's key button";
    ticks(2);
    EXPECT_EQ(shown("jump", "key"), before) << "Enter was not bound";
    EXPECT_TRUE(widget("controls/capture")->active_in_scene()) << "still listening";

    engine::input().press_back();  // a phone's back button
    ticks(1);
    EXPECT_FALSE(widget("controls/capture")->active_in_scene());
    EXPECT_EQ(shown("jump", "key"), before);
    EXPECT_TRUE(widget("controls")->active_in_scene()) << "one level: the prompt, not the screen";
    EXPECT_EQ(widget("quit_hint")->get_component<engine::ui_text>()->colour.a, 0);
}

}  // namespace

namespace {

// The touch controls dim while keys are used and come back at a touch; they work all the while:
// a jump key right after another key, as the dimming runs, still jumps.
TEST_F(ControlsScreen, TheControlsWorkWhileTheyDim) {
    stand_in_match();
    press(key::j);  // an attack: the controls begin to dim
    EXPECT_TRUE(jumps_with(key::space));
}

}  // namespace
