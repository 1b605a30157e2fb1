// Drawing of every screen, from scratch each frame, in a fixed order per state.
#include "app/Game.h"

namespace {
constexpr Color kTimeTop = RGBA(255, 255, 255, 255);
constexpr Color kTimeBottom = RGBA(200, 200, 255, 255);

void DrawTime(const TGame& g) {
    g.AFonts[2]->TextOut(g.ElapsedTimeText, 430, 555, kTimeTop, kTimeBottom);
}
}  // namespace

void TGame::DrawScreenFrame() {
    if (BackgroundImage) ACanvas.PictureOpaque(BackgroundImage, 0, 0);
    ACanvas.Rectangle(0, 0, 800, 60, RGBA(0, 0, 0, 180), RGBA(0, 0, 0, 180));
    ACanvas.Rectangle(0, 0, 800, 22, RGBA(40, 40, 40, 200), RGBA(40, 40, 40, 200));
    ACanvas.Rectangle(0, 540, 800, 60, RGBA(0, 0, 0, 180), RGBA(0, 0, 0, 180));
    ACanvas.Rectangle(0, 587, 800, 13, RGBA(40, 40, 40, 150), RGBA(40, 40, 40, 100));
    AFonts[0]->TextOut(AppTitle, 5, 5, kWhite);
    AFonts[0]->TextOut(kCopyrightLine, 230, 528, RGBA(200, 200, 200, 255));
}

void TGame::DrawBoard() {
    // Boxes: the corner and centre boxes in BoxColor1, the others in BoxColor2.
    for (int by = 0; by < 3; ++by)
        for (int bx = 0; bx < 3; ++bx)
            ACanvas.Rectangle(170 + 150 * bx, 75 + 150 * by, 150, 150,
                              (bx + by) % 2 == 0 ? BoxColor1 : BoxColor2, GridColor);

    for (int i = 1; i <= 8; ++i)
        ACanvas.Line(170 + 50 * i, 75, 170 + 50 * i, 525, GridColor, GridColor);
    for (int i = 1; i <= 8; ++i)
        ACanvas.Line(170, 75 + 50 * i, 620, 75 + 50 * i, GridColor, GridColor);
    // Second lines beside the box borders make them two pixels wide.
    ACanvas.Line(321, 75, 321, 525, GridColor, GridColor);
    ACanvas.Line(471, 75, 471, 525, GridColor, GridColor);
    ACanvas.Line(170, 226, 620, 226, GridColor, GridColor);
    ACanvas.Line(170, 376, 620, 376, GridColor, GridColor);

    for (auto& col : Board)
        for (auto& cell : col)
            if (cell->Conflict && WrongImage)
                ACanvas.PictureBlend(WrongImage, 0, cell->X, cell->Y, ConflictTint);
    for (auto& col : Board)
        for (auto& cell : col) cell->Draw(ACanvas);

    if (NumberPadOpen) {
        const TCell& sel = *Board[SelectedCol][SelectedRow];
        ACanvas.Rectangle(sel.X + 1, sel.Y + 1, 49, 49, HighlightColor, kClear);
        for (auto& b : NumberButtons) b->Draw(ACanvas);
    }
    if (FullBoardWrong) AFonts[2]->TextOut("Wrong!", 20, 555, kWhite, RGBA(250, 50, 50, 255));
    DrawTime(*this);
    PauseButton->Draw(ACanvas);
}

void TGame::DrawClosingLayers() {
    DifficultyPanel->Draw(ACanvas);
    SaveLoadPanel->Draw(ACanvas);
    HelpPanel->Draw(ACanvas);
    ConfirmPanel->Draw(ACanvas);
    PublisherButton->Draw(ACanvas);
}

void TGame::ADeviceRender() {
    switch (GameState) {
    case Splash:
        if (SplashPhase >= 0 && SplashPhase < static_cast<int>(SplashPhases.size()) &&
            SplashPhases[SplashPhase]) {
            const unsigned v = static_cast<unsigned>(SplashBrightness());
            ACanvas.PictureOpaque(SplashPhases[SplashPhase], 0, 0, RGBA(v, v, v, v));
        }
        break;

    case Playing:
        DrawScreenFrame();
        CloseButton->Draw(ACanvas);
        MinimizeButton->Draw(ACanvas);
        NewGameButton->Draw(ACanvas);
        LoadButton->Draw(ACanvas);
        SaveButton->Draw(ACanvas);
        HelpButton->Draw(ACanvas);
        for (auto& s : StyleSwatches) s->Draw(ACanvas);
        if (GameInProgress)
            DrawBoard();
        else
            SayingTextBox->Draw(ACanvas);
        DrawClosingLayers();
        break;

    case Paused:
        DrawScreenFrame();
        if (GameInProgress) {
            AFonts[2]->TextOut("Pause!", 170, 190, TextColor);
            SayingTextBox->Draw(ACanvas);
            DrawTime(*this);
            PauseButton->Draw(ACanvas);
        }
        NewGameButton->Draw(ACanvas);
        LoadButton->Draw(ACanvas);
        SaveButton->Draw(ACanvas);
        HelpButton->Draw(ACanvas);
        CloseButton->Draw(ACanvas);
        MinimizeButton->Draw(ACanvas);
        for (auto& s : StyleSwatches) s->Draw(ACanvas);
        DrawClosingLayers();
        break;

    case Solved:
        if (WinLogoImage) ACanvas.PictureOpaque(WinLogoImage, 0, 0);
        AFonts[2]->TextOut("Congratulations! You have solved the Sudoku!", 170, 200,
                           RGBA(255, 200, 40, 255));
        AFonts[3]->TextOut("With result - " + ElapsedTimeText, 170, 225, kWhite);
        AFonts[3]->TextOut("\"ESC\" to return to the game...", 170, 245, RGBA(200, 200, 255, 255));
        CloseButton->Draw(ACanvas);
        MinimizeButton->Draw(ACanvas);
        ConfirmPanel->Draw(ACanvas);
        break;

    default:
        break;
    }
    CursorSprite->Draw(ACanvas);
}
