// The desktop advert stand-in: a session that unlocks role 3 by a rewarded video and revives
// twice, from an input script through the application, as it would go on a phone.
#include <gtest/gtest.h>

#include "engine/ui/ui_text.hpp"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/advert_standin.hpp"
#include "app/options.hpp"
#include "app/run.hpp"
#include "engine/core/log.hpp"
#include "engine/host/host_inbox.hpp"
#include "engine/host/host_queue.hpp"
#include "match_fixture.hpp"

namespace {

using testing_game::slurp;

// Gold from the shop, role 3 by advert, a match shooting at the blocks, then twice: five
// presses of the development key M (2 health each) and CONTINUE while the offer runs.
std::string script(std::uint64_t until) {
    std::ostringstream s;
    s << "70 tap 420 550\n130 tap 310 508\n140 tap 640 508\n230 tap 1098 182\n300 tap 640 400\n"
         "380 tap 780 330\n420 tap 490 408\n600 tap 640 630\n";
    for (int t = 700; t < 1500; t += 15) s << t << " key j press\n" << t + 2 << " key j release\n";
    for (int death : {1600, 2400}) {
        for (int i = 0; i < 5; ++i) s << death + 10 * i << " key m press\n" << death + 10 * i + 2 << " key m release\n";
        s << death + 230 << " tap 670 506\n";
    }
    std::string all = s.str(), kept;
    std::istringstream lines(all);
    for (std::string line; std::getline(lines, line);)
        if (std::stoull(line) < until) kept += line + "\n";
    return kept;
}

struct outcome {
    nlohmann::json end;
    std::string log;
};

outcome play(const std::string& text, double seconds) {
    testing_game::temp_dir dir;
    std::ofstream(dir.path / "script.txt") << text;
    app::options o;
    o.headless = true;
    o.dev = true;
    o.seed = 3;
    o.seed_given = true;
    o.seconds = seconds;
    o.adverts = "grant";
    o.save_dir = (dir.path / "save").string();
    o.replay = (dir.path / "script.txt").string();
    o.dump_state = (dir.path / "end.json").string();
    o.log_file = (dir.path / "log.txt").string();
    o.log_time = true;
    engine::log::to_stderr(false);
    EXPECT_EQ(app::run(o), 0);
    engine::log::to_stderr(true);
    return {nlohmann::json::parse(slurp(dir.path / "end.json")), slurp(dir.path / "log.txt")};
}

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(AdvertStandIn, UnlocksRoleThreeAndRevivesTwiceKeepingTheScore) {
    const outcome before_death = play(script(1600), 1600.0 / 60);
    const int score = before_death.end["score"];
    ASSERT_GT(score, 0) << "the shots broke something";

    const outcome all = play(script(100000), 50);
    EXPECT_NE(all.log.find("[tick 420 t=7.000] advert stand-in: unLockRole(2)"), std::string::npos);
    EXPECT_NE(all.log.find("[tick 510 t=8.500] VERRYGOOD!!!player2"), std::string::npos) << "answered 1.5 s later";
    EXPECT_EQ(all.end["front_end"]["unlocked"], nlohmann::json::array({1, 3}));
    EXPECT_EQ(all.end["money"], 1510) << "an advert costs no gold";

    EXPECT_EQ(count(all.log, "advert stand-in: reviveRole()"), 2u);
    EXPECT_EQ(count(all.log, "让我们继续！！！"), 2u);
    EXPECT_EQ(all.end["front_end"]["screen"], "playing");
    EXPECT_EQ(all.end["score"], score) << "both revives kept the score";
    EXPECT_EQ(all.end["player"]["health"], 10);
}

}  // namespace

// In a window the stand-in shows a card in place of each video it will answer: up at the call,
// its bar filling, gone when the answer goes to the game. A refused video shows a card that
// says so, for as long, and answers nothing.
TEST(AdvertStandIn, WindowedRunsShowACardWhileTheVideoPlays) {
    engine::scene s;
    engine::set_host_inbox(&s.host());
    for (auto m : {app::advert_standin::mode::grant, app::advert_standin::mode::deny}) {
        app::advert_standin standin(m);
        standin.show_cards(&s);
        standin.call("reviveRole", {});
        s.tick();
        const bool granted = m == app::advert_standin::mode::grant;
        ASSERT_NE(s.find("advert_card"), nullptr);
        const auto* reward = s.find("advert_card")->find_child("panel/reward");
        ASSERT_NE(reward, nullptr);
        EXPECT_EQ(reward->get_component<engine::ui_text>()->text.find("no reward") != std::string::npos, !granted);
        for (int t = 1; t < app::advert_standin::answer_ticks; ++t) standin.advance();
        s.tick();
        EXPECT_NE(s.find("advert_card"), nullptr) << "still playing";
        EXPECT_EQ(s.host().pending(), 0u);
        standin.advance();
        EXPECT_EQ(s.host().pending(), granted ? 1u : 0u);
        s.tick();
        EXPECT_EQ(s.find("advert_card"), nullptr);
    }
    engine::set_host_inbox(nullptr);
}
