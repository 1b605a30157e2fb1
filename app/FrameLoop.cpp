// The frame loop, the process step of every state, the splash and the game clock.
#include <cstdio>

#include "app/Game.h"

namespace {
// A point left of and above every widget.
constexpr int kNowhere = -1;
}  // namespace

int TGame::Idle() {
    const int steps = ATimer.NextFrame();
    ATimerTimer(steps);
    if (GameTimer.Due()) GameTimerTimer();
    return steps;
}

void TGame::ATimerTimer(int steps) {
    ACanvas.BeginFrame();
    if (ADevice.Initialized()) ADeviceRender();
    for (int i = 0; i < steps && !MainForm.IsClosed(); ++i) ATimerProcess();
    if (ADevice.Initialized()) ADevice.Present(ACanvas, AImages, AFonts);
}

void TGame::ATimerProcess() {
    AKeyboard.Poll();
    CursorSprite->SetPosition(MouseX, MouseY);

    const auto update = [this](auto& widget) { widget->Update(MouseX, MouseY); };
    const std::uint8_t state = GameState;
    if (state == Splash) {
        SplashCounter += 2;
        if (SplashCounter >= 765) {
            if (SplashPhase + 1 < static_cast<int>(SplashPhases.size())) {
                ++SplashPhase;
                SplashCounter = 0;
            } else {
                EnterPlaying();
            }
        }
        if (AKeyboard.KeyPressed(kKeyEsc) || AKeyboard.KeyPressed(kKeyEnter) ||
            AKeyboard.KeyPressed(kKeySpace) || AKeyboard.KeyPressed(kKeyPadEnter))
            EnterPlaying();
        return;
    }

    if (state == Solved) {
        if (AKeyboard.KeyPressed(kKeyEsc)) EnterPlaying();
        update(CloseButton);
        update(MinimizeButton);
        update(ConfirmPanel);
        return;
    }

    if (state == Playing) {
        update(CloseButton);
        update(MinimizeButton);
        update(NewGameButton);
        update(LoadButton);
        update(SaveButton);
        update(HelpButton);
        // The pause button is not shown on the idle screen, so it must not act there.
        if (GameInProgress) update(PauseButton);
        for (auto& s : StyleSwatches) s->HitTest(MouseX, MouseY);
        if (NumberPadOpen) {
            // Until the press that opened the pad is released, the pad sees the pointer
            // nowhere: it shows, but that press cannot arm a button.
            if (!LeftButtonDown) PadOpeningPress = false;
            const int x = PadOpeningPress ? kNowhere : MouseX;
            const int y = PadOpeningPress ? kNowhere : MouseY;
            for (auto& b : NumberButtons) b->Update(x, y);
        }
    } else if (state == Paused) {
        update(NewGameButton);
        update(LoadButton);
        update(SaveButton);
        update(HelpButton);
        if (GameInProgress) update(PauseButton);
        update(CloseButton);
        update(MinimizeButton);
        for (auto& s : StyleSwatches) s->HitTest(MouseX, MouseY);
    } else {
        return;
    }

    // Common tail of Playing and Paused.
    update(DifficultyPanel);
    update(SaveLoadPanel);
    update(HelpPanel);
    update(ConfirmPanel);
    if (AKeyboard.KeyPressed(kKeyEsc)) {
        if (ConfirmPanel->Visible && ConfirmKind == ConfirmExit)
            CloseForm();
        else
            CloseGame(nullptr);
    }
    update(PublisherButton);
}

int TGame::SplashBrightness() const {
    int v;
    if (SplashCounter < 255)
        v = SplashCounter;
    else if (SplashCounter <= 510)
        v = 255;
    else
        v = 765 - SplashCounter;
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

void TGame::GameTimerTimer() {
    if (GameState != Playing) return;
    auto& t = ElapsedTime;
    if (++t.Seconds >= 60) {
        t.Seconds = 0;
        if (++t.Minutes >= 60) {
            t.Minutes = 0;
            ++t.Hours;  // wraps from 255 to 0
        }
    }
    char text[16];
    std::snprintf(text, sizeof text, "%u:%02u:%02u", static_cast<unsigned>(t.Hours),
                  static_cast<unsigned>(t.Minutes), static_cast<unsigned>(t.Seconds));
    ElapsedTimeText = text;
}

void TGame::ResetElapsedTime() { ElapsedTime = TElapsedTime{}; }
