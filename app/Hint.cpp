// The H key: the next step of logic, or the first wrong digit, lit on the board and
// told in one sentence in the bottom strip. A hint never changes the board.
#include <algorithm>

#include "app/Game.h"

namespace {
// How long the sentence stays when the board does not change.
constexpr double kHintSeconds = 8.0;
constexpr Color kHintLight = RGBA(255, 215, 60, 120);
constexpr Color kHintWrong = RGBA(255, 40, 40, 150);
// Cells that lose candidates: a second colour, so the proof stands apart from its result.
constexpr Color kHintLoses = RGBA(110, 170, 255, 120);
constexpr Color kHintText = RGBA(255, 225, 120, 255);
}  // namespace

bool TGame::HintKey(int key, int shift) {
    if (key != 'h' && key != 'H') return false;
    if (shift & (kShiftAlt | kShiftCtrl)) return false;
    if (!BoardShown()) return false;
    ShowHint();
    return true;
}

void TGame::ShowHint() {
    HintShown.Hint = MakeHint(Puzzle, HintMemory);
    HintShown.Board = Puzzle.Digits();
    HintShown.Until = GameClock->Now() + kHintSeconds;
    HintShown.On = true;
}

bool TGame::HintShowing() {
    if (!HintShown.On) return false;
    // The next entry, a new or loaded game, or time: the hint is done.
    if (Screen.Up != ScreenId::Playing || Puzzle.Digits() != HintShown.Board ||
        GameClock->Now() >= HintShown.Until) {
        HintShown.On = false;
    }
    return HintShown.On;
}

void TGame::DrawHintCells() {
    if (!HintShowing()) return;
    const THint& h = HintShown.Hint;
    std::array<bool, 81> loses{};
    if (h.What == THint::Step) {
        for (int k = 0; k < h.Found.RemovedCount; ++k) loses[h.Found.Removed[k].Cell] = true;
    }
    for (int i = 0; i < 81; ++i) {
        if (!h.Lit[i]) continue;
        const TCell& cell = *Cells[i / 9][i % 9];
        const Color fill = i == h.WrongCell ? kHintWrong : loses[i] ? kHintLoses : kHintLight;
        ACanvas.Rectangle(cell.X + 1, cell.Y + 1, 49, 49, fill, kClear);
    }
}

void TGame::DrawBottomLine() {
    if (HintShowing()) {
        // Centred under the board, kept inside the window.
        const int width = static_cast<int>(AFonts[0]->TextExtent(HintShown.Hint.Text).W);
        const int x = std::clamp(395 - width / 2, 5, std::max(5, 795 - width));
        AFonts[0]->TextOut(HintShown.Hint.Text, x, 528, kHintText);
    } else if (OwnPuzzle && GameInProgress()) {
        const char* const howTo = "Type your puzzle's givens. Enter plays it, Esc drops it.";
        const int width = static_cast<int>(AFonts[0]->TextExtent(howTo).W);
        AFonts[0]->TextOut(howTo, 395 - width / 2, 528, kHintText);
    } else {
        AFonts[0]->TextOut(kCopyrightLine, 230, 528, RGBA(200, 200, 200, 255));
    }
}
