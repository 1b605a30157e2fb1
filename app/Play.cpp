// Play on the board: a new game, presses on the board, the number pad and number entry.
#include <string>

#include "app/Game.h"
#include "sudoku/Generator.h"
#include "sudoku/Rules.h"

namespace {
// Pad ring around a cell's corner, by button index (0 is the blank button on the left).
constexpr int kPadOffset[10][2] = {
    {-45, 9}, {-45, -30}, {-8, -30}, {28, -30}, {65, -30},
    {65, 9},  {65, 48},   {28, 48},  {-8, 48},  {-45, 48},
};
}  // namespace

// ---------------------------------------------------------------- new game

void TGame::StartgameE(TLumObject*) { Startgame(1); }
void TGame::StartgameM(TLumObject*) { Startgame(2); }
void TGame::StartgameH(TLumObject*) { Startgame(3); }

void TGame::Startgame(int level) {
    if (level < 1 || level > 3) return;
    ClosePad();
    FullBoardWrong = false;
    GameInProgress = true;
    SaveButton->Enabled = true;
    Rng.Reseed();
    GeneratePuzzle(level, Rng.Engine(), SolutionGrid, GivenGrid, Board);
    DifficultyName = ::DifficultyName(level);
    MarkBoardConflicts();
    EnterPlaying();
    ShowPanel(nullptr);
    Sound.Play(SoundClick);
    ResetElapsedTime();
}

void TGame::NewGameParam() {
    GameInProgress = false;
    SaveButton->Enabled = false;
    BuildBoard(Board, AImages);
}

// ---------------------------------------------------------------- number entry

void TGame::MarkBoardConflicts() {
    if (MarkConflicts(Board)) Sound.Play(SoundWrong);
}

void TGame::SetNumber(int n) {
    Sound.Play(SoundClick);
    TCell& cell = *Board[SelectedCol][SelectedRow];
    cell.Value = n;
    cell.ShowValue();
    ClosePad();
    MarkBoardConflicts();
    if (!IsBoardFull(Board)) {
        FullBoardWrong = false;
    } else if (IsSolved(Board)) {
        FullBoardWrong = false;
        NewGameParam();
        ApplyTheme(0);
        GameState = Solved;
        ShowPanel(nullptr);  // no pause on the congratulation screen
        Sound.Play(SoundApplause);
    } else {
        FullBoardWrong = true;
    }
}

// ---------------------------------------------------------------- presses on the board

void TGame::BoardMouseDown(int button, int x, int y) {
    // Only a board the player can see takes presses: not under the pause screen or a panel.
    if (!GameInProgress || GameState != Playing) return;
    if (button == kButtonLeft) {
        PadOpeningPress = false;
        if (NumberPadOpen || !OnBoard(x, y)) {
            bool onPad = false;
            for (auto& b : NumberButtons) onPad = onPad || b->MouseOver;
            if (!onPad) ClosePad();
        } else {
            int c = 0, r = 0;
            ScreenToCell(x, y, c, r);
            SelectedCol = c;
            SelectedRow = r;
            if (!Board[c][r]->Fixed) {
                OpenNumberPad(c, r);
                PadOpeningPress = true;
            }
        }
    } else if (button == kButtonRight && !NumberPadOpen && OnBoard(x, y)) {
        int c = 0, r = 0;
        ScreenToCell(x, y, c, r);
        SelectedCol = c;
        SelectedRow = r;
        TCell& cell = *Board[c][r];
        if (!cell.Fixed) {
            cell.Value = 0;
            cell.ShowValue();
            MarkBoardConflicts();
        }
        ClosePad();
    }
}

// ---------------------------------------------------------------- the pad

void TGame::CreateNumberButtons() {
    for (int n = 0; n < 10; ++n) {
        const std::string caption = n == 0 ? std::string() : std::string(1, static_cast<char>('0' + n));
        auto b = std::make_unique<TLumButton>("but.image", caption, 0, 0, AImages, AFonts[2]);
        b->SetColors(RGBA(255, 255, 255, 255), RGBA(255, 230, 5, 255), RGBA(255, 255, 255, 255));
        b->OnClick = [this, n](TLumObject*) { SetNumber(n); };
        NumberButtons[n] = std::move(b);
    }
}

void TGame::OpenNumberPad(int col, int row) {
    NumberPadOpen = true;
    const TCell& cell = *Board[col][row];
    for (int i = 0; i < 10; ++i)
        NumberButtons[i]->SetPosition(cell.X + kPadOffset[i][0], cell.Y + kPadOffset[i][1]);
}

void TGame::ClosePad() {
    NumberPadOpen = false;
    PadOpeningPress = false;
}

bool TGame::PollNumberPad(bool taken) {
    if (!NumberPadOpen) return taken;
    // Until the press that opened the pad is released, the pad's buttons see the pointer
    // nowhere: the pad shows, and covers what lies under it, but that press arms nothing.
    if (!LeftButtonDown) PadOpeningPress = false;
    int top = -1;  // later buttons are drawn over earlier ones
    if (!taken)
        for (int i = 0; i < 10; ++i)
            if (InsideRect(NumberButtons[i]->Bounds, MouseX, MouseY)) top = i;
    for (int i = 0; i < 10 && NumberPadOpen; ++i) {
        const bool gets = i == top && !PadOpeningPress;
        NumberButtons[i]->Update(gets ? MouseX : kNowhere, gets ? MouseY : kNowhere);
    }
    return taken || top >= 0;
}

void TGame::DrawNumberPad() {
    if (!NumberPadOpen) return;
    const TCell& sel = *Board[SelectedCol][SelectedRow];
    ACanvas.Rectangle(sel.X + 1, sel.Y + 1, 49, 49, HighlightColor, kClear);
    for (auto& b : NumberButtons) b->Draw(ACanvas);
}
