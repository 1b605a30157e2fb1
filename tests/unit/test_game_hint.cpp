// The H key in a game: what it lights and says, when it is ignored, that it changes
// nothing on the board, and when the sentence goes away.
#include <random>
#include <set>

#include "sudoku/Generator.h"
#include "test_game_fixture.h"

namespace {

struct CellState {
    int Value;
    bool Fixed, Conflict;
    bool operator==(const CellState&) const = default;
};

}  // namespace

class GameHint : public GameFixture {
protected:
    void StartHard() {
        StartToIdle();
        G->Startgame(3);
        Step();
    }
    void PressH(int shift = 0) {
        PressKey('h', shift);
    }
    std::vector<CellState> Snapshot() const {
        std::vector<CellState> s;
        const auto conflict = ConflictCells(G->Puzzle.Digits());
        for (int c = 0; c < 9; ++c)
            for (int r = 0; r < 9; ++r)
                s.push_back({G->Puzzle.Digit(c, r), G->Puzzle.Fixed(c, r), conflict[TPuzzle::Index(c, r)]});
        return s;
    }
    void Put(int c, int r, int n) {
        SelectCell(c, r);
        G->SetNumber(n);
        Step();
    }
};

TEST_F(GameHint, WrongDigitFirstOtherwiseAStep) {
    ASSERT_TRUE(Create());
    StartHard();
    int c = 0, r = 0;
    ASSERT_TRUE(FindEmptyCell(c, r));
    const int wrong = Solution(c, r) % 9 + 1;

    struct Case {
        const char* name;
        int digit;  // put into (c, r) first; 0 leaves it empty
        THint::Kind kind;
    };
    const Case cases[] = {
        {"fresh board", 0, THint::Step},
        {"right digit", Solution(c, r), THint::Step},
        {"wrong digit", wrong, THint::WrongDigit},
    };
    for (const auto& tc : cases) {
        Put(c, r, tc.digit);
        const auto before = Snapshot();
        const auto solution = G->Puzzle.Solution();
        PressH();
        ASSERT_TRUE(G->HintShowing()) << tc.name;
        EXPECT_EQ(G->HintShown.Hint.What, tc.kind) << tc.name << ": " << G->HintShown.Hint.Text;
        EXPECT_FALSE(G->HintShown.Hint.Text.empty()) << tc.name;
        if (tc.kind == THint::WrongDigit) {
            EXPECT_EQ(G->HintShown.Hint.WrongCell, 9 * c + r) << tc.name;
        }
        EXPECT_EQ(Snapshot(), before) << tc.name << ": the hint changed the board";
        EXPECT_EQ(G->Puzzle.Solution(), solution) << tc.name;
    }
}

TEST_F(GameHint, OnlyWhilePlayingWithoutAPanel) {
    ASSERT_TRUE(Create());
    StartToIdle();
    PressH();
    EXPECT_FALSE(G->HintShowing()) << "no game on the board";

    G->Startgame(3);
    Step();
    G->OpenHelp(nullptr);
    Step();
    PressH();
    EXPECT_FALSE(G->HintShowing()) << "help panel open";
    G->CloseHelpmenu(nullptr);
    Step();

    PressH(kShiftCtrl);
    EXPECT_FALSE(G->HintShowing()) << "Ctrl+H";
    PressH();
    EXPECT_TRUE(G->HintShowing());
}

TEST_F(GameHint, SentenceGoesWithTheNextEntryOrAfterAWhile) {
    ASSERT_TRUE(Create());
    StartHard();
    PressH();
    ASSERT_TRUE(G->HintShowing());
    Clk.T += 3;
    Step();
    EXPECT_TRUE(G->HintShowing()) << "a few seconds in";
    Clk.T += 10;
    Step();
    EXPECT_FALSE(G->HintShowing()) << "timed out";

    PressH();
    ASSERT_TRUE(G->HintShowing());
    int c = 0, r = 0;
    ASSERT_TRUE(FindEmptyCell(c, r));
    Put(c, r, Solution(c, r));
    EXPECT_FALSE(G->HintShowing()) << "an entry";
}

// The bottom strip is the window's width; every sentence met on the way through a few
// Hard puzzles must fit in it.
TEST_F(GameHint, EverySentenceFitsTheStrip) {
    ASSERT_TRUE(Create());
    std::mt19937_64 rng(12);
    std::set<Technique> seen;
    for (int n = 0; n < 12; ++n) {
        TGrid solution{}, board{};
        MakePuzzleGrids(3, rng, solution, board);
        const TGrid givens = board;
        THintMemory memory;
        for (int guard = 0; guard < 300 && board != solution; ++guard) {
            const THint h = MakeHint(givens, board, memory);
            ASSERT_EQ(h.What, THint::Step);
            seen.insert(h.Found.Tech);
            const double width = G->AFonts[0]->TextExtent(h.Text).W;
            EXPECT_LE(width, 790) << h.Text;
            if (h.Found.Places()) board[static_cast<std::size_t>(h.Found.Cell)] = static_cast<std::uint8_t>(h.Found.Digit);
        }
    }
    EXPECT_GT(seen.size(), 3u);
}
