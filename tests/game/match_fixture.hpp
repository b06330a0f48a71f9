#pragma once
// A headless game for scenario tests: the real main scene and templates, a fresh save folder,
// a fixed seed, and helpers to step time and find things.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <functional>
#include <optional>
#include <string>

#include "blocks/cube.hpp"
#include "player/playfield.hpp"
#include "blocks/gold.hpp"
#include "content/main_scene.hpp"
#include "director/board.hpp"
#include "content/templates.hpp"
#include "director/game_controller.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/input/input_state.hpp"
#include "engine/messenger/messenger.hpp"
#include "engine/store/settings_store.hpp"
#include "engine/ui/frame_step.hpp"
#include "engine/ui/ui_system.hpp"
#include "frontend/button_controller.hpp"
#include "player/control_scheme.hpp"
#include "player/player_move.hpp"
#include "progress/data_controller.hpp"
#include "engine/input/dev_keys.hpp"

namespace testing_game {

/// A whole text file ("" if it cannot be read).
inline std::string slurp(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

/// A folder of its own under the system's temporary directory, removed afterwards.
struct temp_dir {
    std::filesystem::path path;
    temp_dir() {
        static int n = 0;
        path = std::filesystem::temp_directory_path() /
            ("chromafall-test-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~temp_dir() {
        engine::settings().flush();  // the settings' writer may still be saving into it
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

class game_fixture : public ::testing::Test {
protected:
    temp_dir save;
    engine::scene s;
    engine::ui_system ui;  // 1280 × 720, as a headless run
    engine::log_capture log;

    void SetUp() override {
        engine::log::to_stderr(false);
        engine::audio::open_silent();
        game::declare_saved_ranges(engine::settings());
        engine::settings().open(save.path.string());
        game::controls().open(save.path.string());
        engine::seed_random(7);
        engine::input() = engine::input_state{};
        engine::set_dev_mode(false);
    }
    void TearDown() override {
        s.clear();
        engine::messenger::clear();
        engine::audio::close();
        engine::log::to_stderr(true);
    }

    /// The main scene only (tick 0 runs its loading).
    void load_main_scene() {
        s.load([this] { content::build_main_scene(s); });
        s.tick();
    }
    /// The main scene and a match with that role, created in the first tick.
    void start_match(int role = 1) {
        s.load([this, role] {
            content::build_main_scene(s);
            content::quick_play(s, role);
        });
        s.tick();
    }
    /// Ticks as a run steps them: the UI takes the input first.
    void ticks(int n) {
        for (int i = 0; i < n; ++i) engine::step_tick(s, ui);
    }
    void seconds(double t) { ticks(int(std::lround(t * 60))); }
    /// A match with `role` on a hand-made board (a floor-up text as in --board files) and no
    /// spawns, then `settle` ticks.
    void start_on_board(const std::string& board, int role, int settle) {
        std::string error;
        layout = game::parse_board("spawning off\n" + board, error);
        ASSERT_TRUE(layout) << error;
        s.load([this, role] {
            content::build_main_scene(s);
            content::quick_play(s, role, &*layout);
        });
        s.tick();
        ticks(settle);
    }
    std::optional<game::board_layout> layout;

    /// Ticks until `done` holds, at most `limit` ticks; false if it never did.
    bool until(const std::function<bool()>& done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            engine::step_tick(s, ui);
        }
        return done();
    }

    /// The front end's controller.
    game::button_controller& front() {
        auto* o = s.find("game_controller");
        EXPECT_NE(o, nullptr);
        return *o->get_component<game::button_controller>();
    }
    /// An object of the screens by its path under "Canvas" (or "HUD/..." for the HUD's).
    engine::scene_object* widget(const std::string& path) {
        const bool hud = path.rfind("HUD/", 0) == 0;
        auto* root = s.find(hud ? "HUD" : "Canvas");
        return root ? root->find_child(hud ? path.substr(4) : path) : nullptr;
    }
    /// A finger taps the widget: down for one tick, up the next, routed by the UI like any touch.
    /// False if the widget does not exist or is not shown.
    bool tap(const std::string& path) {
        auto* o = widget(path);
        if (!o || !o->active_in_scene()) {
            ADD_FAILURE() << "no visible " << path;
            return false;
        }
        const engine::vec2 at = ui.pixel_centre(*o);
        engine::input().pointer_down(7, at);
        ticks(1);
        engine::input().pointer_up(7, at);
        ticks(1);
        return true;
    }
    std::string screen() { return front().screen(); }

    game::game_controller* director() {
        auto* g = s.find("Game");
        return g ? g->get_component<game::game_controller>() : nullptr;
    }
    game::data_controller* progress() {
        auto* o = s.find("data_controller");
        return o ? o->get_component<game::data_controller>() : nullptr;
    }
    game::player_move* player() {
        auto* o = s.find("player");
        return o ? o->get_component<game::player_move>() : nullptr;
    }
    std::vector<game::cube*> blocks() {
        std::vector<game::cube*> out;
        for (auto* o : s.all_objects())
            if (auto* c = o->get_component<game::cube>())
                if (!c->dead() && o->active_in_scene()) out.push_back(c);
        return out;
    }
    /// A block of that kind placed by hand, handed over like a spawn.
    game::cube& place_block(game::Cube_ID id, float x, float y, bool dropped) {
        auto* game_obj = s.find("Game");
        auto& o = s.instantiate(content::templates::block(id), {x, y, 0}, engine::quat::identity(), game_obj);
        auto& c = *o.get_component<game::cube>();
        c.cube_flush(0.1f, 3, 5, 5);
        c.set_data_controller(progress());
        c.is_normal = dropped;
        return c;
    }
    /// A coin placed by hand, paying into the match's gold like one sprayed by a gold block.
    engine::scene_object& drop_coin(engine::vec3 at) {
        auto& c = s.instantiate(content::templates::coin(), at, engine::quat::identity());
        c.get_component<game::Gold>()->set_data_controller(progress());
        return c;
    }
    int coins() { return int(s.find_all_with_tag("gold").size()); }
    static float column_x(int i) { return game::playfield::column_x(i); }
};

}  // namespace testing_game
