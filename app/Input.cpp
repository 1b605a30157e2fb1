// The form's mouse and key events: board presses, pointer state, swatches, window drag,
// typed characters and Alt+Enter.
#include "app/Game.h"
#include "sudoku/Rules.h"

namespace {
// Pad ring around a cell's corner, by button index (0 is the blank button on the left).
constexpr int kPadOffset[10][2] = {
    {-45, 9}, {-45, -30}, {-8, -30}, {28, -30}, {65, -30},
    {65, 9},  {65, 48},   {28, 48},  {-8, 48},  {-45, 48},
};
}  // namespace

void TGame::OpenNumberPad(int col, int row) {
    NumberPadOpen = true;
    const TCell& cell = *Board[col][row];
    for (int i = 0; i < 10; ++i)
        NumberButtons[i]->SetPosition(cell.X + kPadOffset[i][0], cell.Y + kPadOffset[i][1]);
}

void TGame::FormMouseDown(int button, int shift, int x, int y) {
    // Only a board the player can see takes presses: not under the pause screen or a panel.
    if (GameInProgress && GameState == Playing) {
        if (button == kButtonLeft) {
            PadOpeningPress = false;
            if (NumberPadOpen || !OnBoard(x, y)) {
                bool onPad = false;
                for (auto& b : NumberButtons) onPad = onPad || b->MouseOver;
                if (!onPad) NumberPadOpen = false;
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
            NumberPadOpen = false;
        }
    }
    LeftButtonDown = (shift & kShiftLeft) != 0;
    WindowDragActive = y >= 1 && y <= 21 && ADevice.Windowed();
    DragStartX = x;
    DragStartY = y;
}

void TGame::FormMouseMove(int shift, int x, int y) {
    MouseX = x;
    MouseY = y;
    for (int i = 0; i < 9; ++i)
        if (StyleSwatches[i] && StyleSwatches[i]->Hovered) ApplyTheme(i);
    LeftButtonDown = (shift & kShiftLeft) != 0;
    if (WindowDragActive && LeftButtonDown) MainForm.MoveBy(MouseX - DragStartX, MouseY - DragStartY);
}

void TGame::FormKeyPress(char& key) {
    switch (static_cast<unsigned char>(key)) {
    case '"': case '*': case '.': case '/': case ':':
    case '<': case '>': case '?': case '\\': case '~':
        // Characters a saved game's file name must not hold.
        key = 0;
        return;
    default:
        TypedChar = key;
        CharPending = true;
    }
}

void TGame::FormKeyDown(int& key, int shift) {
    if (key != 13 || !(shift & kShiftAlt)) return;
    SetDisplayMode(!ADevice.Windowed());
}
