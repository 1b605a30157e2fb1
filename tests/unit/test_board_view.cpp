// The drawn board: where the cells lie, which cell a point falls in, and how a cell
// draws the digit the puzzle hands it.
#include <gtest/gtest.h>

#include <cstddef>
#include <utility>

#include "app/BoardView.h"

namespace {

constexpr Color4 kGrey = Color4All(RGBA(50, 50, 50, 255));
constexpr Color4 kWhite4 = Color4All(RGBA(255, 255, 255, 255));

class BoardView : public ::testing::Test {
protected:
    BoardView() {
        // Ten digit patterns and their ten rings.
        images.Add("numbers2.image", 1000, 50, 50, 50, "");
        BuildBoard(cells, images);
    }

    TCell& At(int c, int r) { return *cells[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)]; }

    // The picture commands one cell draws for a digit.
    std::vector<DrawCmd> Drawn(const TCell& cell, int digit, bool fixed) {
        Canvas canvas;
        canvas.BeginFrame();
        cell.Draw(canvas, digit, fixed);
        return canvas.Commands();
    }

    ImageList images;
    TBoardCells cells;
};

}  // namespace

TEST(ScreenToCell, CornersAndEdges) {
    struct Case {
        int x, y, col, row;
    };
    const Case cases[] = {
        {170, 75, 0, 0}, {219, 124, 0, 0}, {220, 75, 1, 0}, {619, 524, 8, 8}, {570, 475, 8, 8},
    };
    for (const auto& tc : cases) {
        int col = -1, row = -1;
        ScreenToCell(tc.x, tc.y, col, row);
        EXPECT_EQ(col, tc.col) << tc.x << "," << tc.y;
        EXPECT_EQ(row, tc.row) << tc.x << "," << tc.y;
        EXPECT_TRUE(OnBoard(tc.x, tc.y)) << tc.x << "," << tc.y;
    }
    for (auto [x, y] : {std::pair{169, 75}, {170, 74}, {620, 300}, {300, 525}, {-5, 9000}}) {
        EXPECT_FALSE(OnBoard(x, y)) << x << "," << y;
        int col = -1, row = -1;
        ScreenToCell(x, y, col, row);  // a stray point still names a cell of the board
        EXPECT_TRUE(col >= 0 && col <= 8 && row >= 0 && row <= 8) << x << "," << y;
    }
}

TEST_F(BoardView, CellsArePlacedWithTheDefaultColours) {
    for (int c = 0; c < 9; ++c)
        for (int r = 0; r < 9; ++r) {
            const TCell& cell = At(c, r);
            EXPECT_EQ(cell.X, 170 + 50 * c);
            EXPECT_EQ(cell.Y, 75 + 50 * r);
            EXPECT_EQ(cell.Image, images.Find("numbers2.image"));
            EXPECT_EQ(cell.FixedColor, kGrey);
            EXPECT_EQ(cell.PlayerColor, kWhite4);
        }
}

// The digit's pattern, tinted by whose digit it is; a player's digit on its ring when
// the theme gives the ring a colour.
TEST_F(BoardView, DrawsTheDigitItIsHanded) {
    const Color4 themeFixed = Color4All(RGBA(10, 20, 30, 255));
    const Color4 themePlayer = Color4All(RGBA(200, 100, 0, 255));
    const Color4 ring = Color4All(RGBA(0, 0, 0, 255));
    TCell& cell = At(2, 3);
    cell.SetColors(themeFixed, themePlayer);
    EXPECT_EQ(cell.Tint(true), themeFixed);
    EXPECT_EQ(cell.Tint(false), themePlayer);

    struct Case {
        const char* Name;
        int Digit;
        bool Fixed;
        bool Ring;
        int Pattern;
        Color4 Tint;
    };
    const Case cases[] = {
        {"given", 7, true, true, 7, themeFixed},
        {"player's", 7, false, true, 7, themePlayer},
        {"player's, no ring colour", 7, false, false, 7, themePlayer},
        {"empty", 0, false, true, 0, themePlayer},
        {"no digit: -1", -1, false, true, 0, themePlayer},
        {"no digit: 10", 10, false, true, 0, themePlayer},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        cell.PlayerRingColor = k.Ring ? ring : Color4All(kClear);
        const std::vector<DrawCmd> cmds = Drawn(cell, k.Digit, k.Fixed);
        const bool ringed = k.Ring && !k.Fixed && k.Pattern > 0;
        ASSERT_EQ(cmds.size(), ringed ? 2u : 1u);
        if (ringed) {
            EXPECT_EQ(cmds[0].Pattern, k.Pattern + TCell::kRingPatterns);
            EXPECT_EQ(cmds[0].Colors, ring);
        }
        const DrawCmd& digit = cmds.back();
        EXPECT_EQ(digit.Kind, DrawKind::PictureBlend);
        EXPECT_EQ(digit.Pattern, k.Pattern);
        EXPECT_EQ(digit.Colors, k.Tint);
        EXPECT_EQ(digit.X, cell.X);
        EXPECT_EQ(digit.Y, cell.Y);
    }
}
