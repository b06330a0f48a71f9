// Each mode's banner says in one line what the mode changes, the first few times it shows on a
// save, and then no more.
#include "match_fixture.hpp"

#include "content/feel/mode_lines.hpp"
#include "progress/saved_keys.hpp"
#include "director/game_controller.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/store/settings_store.hpp"

using namespace testing_game;

namespace {

class ModeLines : public game_fixture {
protected:
    engine::text_mesh& line() {
        return *s.find("Game")->find_child("mode_banner/title/line")->get_component<engine::text_mesh>();
    }
    /// Enters `mode` and lets its banner drop in.
    void enter(game::Game_mode mode) {
        director()->model_start(mode);
        ticks(20);
    }
};

}  // namespace

TEST_F(ModeLines, EachBannerTellsWhatItsModeChangesTheFirstThreeTimes) {
    start_on_board("RRRRRRRRRRRR\n", 1, 1);
    for (int show = 1; show <= content::feel::mode_line_shows + 1; ++show) {
        SCOPED_TRACE(show);
        enter(game::Game_mode::crazy);
        EXPECT_EQ(line().text, "Blocks fall three times as fast, shells and bombs among them.");
        EXPECT_EQ(line().visible, show <= content::feel::mode_line_shows);
        ticks(200);  // the banner goes
        EXPECT_FALSE(line().visible);
    }
    // Counted per mode, and kept on the save: another mode still has its three.
    enter(game::Game_mode::tierce);
    EXPECT_TRUE(line().visible);
    EXPECT_EQ(line().text, "Blocks of just one colour: build the longest chains!");
    s.clear();
    engine::messenger::clear();
    start_on_board("RRRRRRRRRRRR\n", 1, 1);
    enter(game::Game_mode::crazy);
    EXPECT_FALSE(line().visible) << "a new match on the same save";
}

TEST_F(ModeLines, EveryBannerPictureHasALine) {
    for (const char* sprite : {"banner_Normal", "banner_Destroy", "banner_Make", "banner_tierce", "banner_Big_Bang",
                               "banner_crazy", "banner_sure", "banner_row"}) {
        SCOPED_TRACE(sprite);
        const auto l = content::feel::mode_line(sprite);
        EXPECT_FALSE(l.empty());
        EXPECT_LE(l.size(), 64u) << "one short line";
    }
}
