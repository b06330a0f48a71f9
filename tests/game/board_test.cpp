/*
 * Checks the text form of a board and a match opened on one. Parsing gives either a board or
 * nothing with the reason in the error string, which the tests print when a check fails. Blocks
 * are listed in the order of the text, from the top line down, while their row numbers count up
 * from the floor. The last test hands a parsed board to a quick play and counts what stands there
 * later.
 */
#include "match_fixture.hpp"

#include "director/board.hpp"

using namespace testing_game;

TEST(BoardFile, ParsesRowsFromTheFloorUp) {
    std::string error;
    auto b = game::parse_board("# a chain\nspawning off\n..R\nRGBY$*#A\n", error);
    ASSERT_TRUE(b) << error;
    EXPECT_FALSE(b->spawning);
    // Dots take up a column but make no block: one R above and eight blocks below give 9. The R
    // comes first, at column 2 of row 1, and the A comes last, at index 8 in row 0.
    ASSERT_EQ(b->blocks.size(), 9u);
    EXPECT_EQ(b->blocks[0].kind, game::Cube_ID::red);
    EXPECT_EQ(b->blocks[0].column, 2);
    EXPECT_EQ(b->blocks[0].row, 1);
    EXPECT_EQ(b->blocks[8].kind, game::Cube_ID::artillery);
    EXPECT_EQ(b->blocks[8].row, 0);
}

TEST(BoardFile, MistakesNameTheLine) {
    struct bad_case {
        std::string text;
        const char* message;
    };
    // The first literal is split because B is a hex digit and would be read as part of \x01. The
    // text with a zero byte is given its length, 5, because a plain literal would end at that
    // byte.
    for (const auto& c : {bad_case{"RGB\nRXB\n", "line 2, column 2: unknown block 'X'"},
                          bad_case{"RG\x01"
                                   "B\n",
                                   "line 1, column 3: unknown block '\\x01'"},
                          bad_case{std::string("RG\0B\n", 5), "line 1, column 3: unknown block '\\x00'"},
                          bad_case{"R\tB\n", "column 2: unknown block '\\x09'"},
                          bad_case{"R\xc3\xa9\n", "column 2: unknown block '\\xc3'"},
                          bad_case{"RRRRRRRRRRRRR\n", "line 1: more than 12"}, bad_case{"# nothing\n", "no rows"}}) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(game::parse_board(c.text, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(BoardFile, ARowMayStartWithIronAndCommentsNeedASpace) {
    std::string error;
    // A # alone or followed by a space is a comment, while "#R." is a row. Iron and red there plus
    // the four blocks below make 6.
    auto b = game::parse_board("#\n# a note\n#R.\nRGBY\n", error);
    ASSERT_TRUE(b) << error;
    ASSERT_EQ(b->blocks.size(), 6u);
    EXPECT_EQ(b->blocks[0].kind, game::Cube_ID::iron);
    EXPECT_EQ(b->blocks[0].row, 1);
    EXPECT_EQ(b->blocks[1].kind, game::Cube_ID::red);

    std::string tall;
    // Twenty rows are the limit, so 21 is the smallest count refused for height.
    for (int i = 0; i < 21; ++i) tall += "R\n";
    EXPECT_FALSE(game::parse_board(tall, error));
    EXPECT_NE(error.find("more than 20 rows"), std::string::npos) << error;
}

class Board : public game_fixture {};

TEST_F(Board, MatchOpensOnTheBoardWithoutSpawns) {
    std::string error;
    auto b = game::parse_board("spawning off\nR...........\nRG..........\n", error);
    ASSERT_TRUE(b);
    s.load([this, &b] {
        content::build_main_scene(s);
        content::quick_play(s, 1, &*b);
    });
    s.tick();
    // Ten seconds pass so that a block dropped by the director would show up in the count of
    // three.
    seconds(10);
    const auto all = blocks();
    ASSERT_EQ(all.size(), 3u);
    int reds = 0;
    for (auto* c : all) reds += c->cube_ID == game::Cube_ID::red;
    EXPECT_EQ(reds, 2);
}
