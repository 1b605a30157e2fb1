// Every part of every hint fits the strip below the board in the game's own letters,
// for the techniques of Expert puzzles too, and with the note that a step needs what
// earlier hints removed.
#include <random>
#include <set>

#include "sudoku/Generator.h"
#include "sudoku/Hint.h"
#include "test_game_fixture.h"

class GameHintText : public GameFixture {};

TEST_F(GameHintText, EveryPartFitsTheStrip) {
    ASSERT_TRUE(Create());
    std::set<Technique> seen;
    bool sawNote = false;
    std::mt19937_64 rng(77);
    for (int n = 0; n < 16; ++n) {
        TGrid solution{}, board{};
        MakePuzzleGrids(n % 2 == 0 ? 4 : 3, rng, solution, board);
        const TGrid givens = board;
        THintMemory memory;
        for (int guard = 0; guard < 400 && board != solution; ++guard) {
            const THint h = MakeHint(givens, board, memory);
            ASSERT_EQ(h.What, THint::Step) << h.Text;
            seen.insert(h.Found.Tech);
            sawNote = sawNote || h.AfterEarlierHints;
            for (const std::string* part : {&h.Text, &h.Text2}) {
                EXPECT_LE(G->AFonts[0]->TextExtent(*part).W, 790) << *part;
            }
            if (h.Found.Places()) board[static_cast<std::size_t>(h.Found.Cell)] = static_cast<std::uint8_t>(h.Found.Digit);
        }
    }
    EXPECT_TRUE(sawNote);
    EXPECT_GE(seen.size(), 12u);
}
