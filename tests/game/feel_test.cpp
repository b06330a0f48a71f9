// What a hit and a death show on the hero: a red flash and the loss as a number, and a death
// throe that is over before the game-over panel opens.
#include "match_fixture.hpp"

#include "content/feel/hero_feedback.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text_mesh.hpp"

using namespace testing_game;

namespace {

// The throe tests look objects up by name because they come and go during play. The hero must be
// found anew after ticks too.
class HeroFeedback : public game_fixture {
protected:
    // Dereferences both lookups, so call it only after start_on_board has put the hero in the
    // scene and while the hero still exists.
    content::feel::hero_feedback& feedback() {
        return *s.find("player")->get_component<content::feel::hero_feedback>();
    }
};

}  // namespace

TEST_F(HeroFeedback, AHitFlashesTheHeroAndRisesAsTheLoss) {
    start_on_board("RRRRRRRRRRRR\n", 1, 30);
    EXPECT_FALSE(feedback().flashing());
    player()->send_RemoveBlood();
    ticks(1);
    EXPECT_TRUE(feedback().flashing());
    auto* number = s.find("damage_number");
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->get_component<engine::text_mesh>()->text, "-2");
    // Kept as a plain number because the object is looked up again by name after the ticks, when
    // it might already be gone.
    const float from = number->position().y;
    // Brackets two lifetimes: by tick 31 the flash is over but the number still stands, and by
    // tick 61 the number is gone too.
    ticks(30);
    EXPECT_FALSE(feedback().flashing()) << "the flash is short";
    ASSERT_NE(s.find("damage_number"), nullptr);
    EXPECT_GT(s.find("damage_number")->position().y, from) << "the number rises";
    ticks(30);
    EXPECT_EQ(s.find("damage_number"), nullptr);
    // The flash never touches the hero's own tint, which invulnerability owns.
    const auto c = s.find("player")->get_component<engine::sprite_renderer>()->color;
    EXPECT_EQ(c.r, 1.f);
    EXPECT_EQ(c.g, 1.f);
    EXPECT_EQ(c.b, 1.f);
}

TEST_F(HeroFeedback, ADeathIsAThroeThatEndsBeforeTheGameOverPanel) {
    start_on_board("RRRRRRRRRRRR\n", 1, 30);
    player()->Die();
    ticks(1);
    ASSERT_NE(s.find("hero_throe"), nullptr);
    // The throe is a separate object shown in the hero's place, so the hero is hidden but not yet
    // destroyed.
    EXPECT_FALSE(s.find("player")->get_component<engine::sprite_renderer>()->visible);
    const float from = s.find("hero_throe")->position().y;
    seconds(0.6);
    ASSERT_NE(s.find("hero_throe"), nullptr);
    EXPECT_GT(s.find("hero_throe")->position().y, from) << "it hops first";
    // Together with the earlier steps this is about 109 ticks after the death, short of the 120 at
    // which the panel opens.
    seconds(1.2);
    EXPECT_EQ(s.find("hero_throe"), nullptr);
    EXPECT_EQ(s.find("throe_star"), nullptr);
    EXPECT_NE(s.find("player"), nullptr) << "the hero itself goes when it always did";
}

TEST_F(HeroFeedback, AnInvulnerableHeroThatIsNotKilledShowsNoThroe) {
    start_on_board("RRRRRRRRRRRR\n", 1, 30);
    player()->open_GOD();
    player()->Die();
    // A real death shows its throe after one tick, so two are enough to catch a wrong one.
    ticks(2);
    EXPECT_EQ(s.find("hero_throe"), nullptr);
    EXPECT_TRUE(s.find("player")->get_component<engine::sprite_renderer>()->visible);
}
