// The frame loop, the process step of every state, the splash and the game clock.
#include <algorithm>
#include <cstdio>

#include "app/Game.h"


int TGame::Idle() {
    const int steps = ATimer.NextFrame(MainForm.InputWaiting());
    for (int i = 0; i < steps && !MainForm.IsClosed(); ++i) ATimerProcess();
    if (GameTimer.Due()) {
        GameTimerTimer();
        // The device rests after seconds of silence: a look each second is enough.
        Sound.Rest(GameClock->Now());
    }
    // A moved pointer shows when a step has moved the cursor; until then the frame
    // would be the last one again.
    if (steps == 0 && MainForm.OnlyPointerMoved()) return 0;
    MainForm.FrameSeen();
    LumInput.FramesPassed = ATimer.FramesPassed();
    DrawFrame();
    LumInput.FramesPassed = 1;
    return steps;
}

void TGame::ATimerTimer(int steps) {
    for (int i = 0; i < steps && !MainForm.IsClosed(); ++i) ATimerProcess();
    DrawFrame();
}

void TGame::DrawFrame() {
    ACanvas.BeginFrame();
    if (!ADevice.Initialized()) return;
    ADeviceRender();
    ADevice.Present(ACanvas, AImages, AFonts);
}

bool TGame::StepsWanted() const {
    // The splash counts steps; a held button repeats a scroll arrow and arms buttons;
    // the polled keys need a step to see them go down and up.
    return GameState == Splash || LeftButtonDown || AKeyboard.Busy();
}

const TLumEditBox* TGame::BlinkingCaret() const {
    if (!SaveLoadPanel || !SaveLoadPanel->Visible) return nullptr;
    for (const auto& box : SaveLoadPanel->EditBoxes)
        if (box->Focused && box->BlinkPeriod > 0) return box.get();
    return nullptr;
}

double TGame::WaitTime(bool inputWaiting) {
    const double now = GameClock->Now();
    // The clock's second is kept in every state, so a resumed game ticks in phase.
    double at = GameTimer.NextAt();
    if (inputWaiting || StepsWanted())
        at = std::min(at, ATimer.NextStepAt());
    else
        ATimer.Rest();
    if (HintShown.On && HintShown.Until > now) at = std::min(at, HintShown.Until);
    if (const TLumEditBox* box = BlinkingCaret())
        at = std::min(at, ATimer.FramesAt(box->BlinkPeriod - box->BlinkCount));
    return std::max(0.0, at - now);
}

void TGame::ATimerProcess() {
    AKeyboard.Poll();
    CursorSprite->SetPosition(MouseX, MouseY);
    if (ProcessMessage()) return;

    // A handler that changes the state does not stop this step's list.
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

    if (AKeyboard.KeyPressed(kKeyEsc)) {
        if (state == Solved)
            EnterPlaying();
        else if (ConfirmPanel->Visible && ConfirmKind == ConfirmExit)
            CloseForm();
        else
            CloseGame(nullptr);
    }

    // From the top down: a press and its release reach the topmost widget under the
    // pointer and no other.
    const std::span<const ShownItem> shown = ShownIn(state);
    bool taken = false;
    for (auto it = shown.rbegin(); it != shown.rend() && !MainForm.IsClosed(); ++it)
        if (ShowsNow(it->When)) taken = PollShown(it->What, taken);
}

bool TGame::PollButton(TLumButton& button, bool taken) {
    const bool over = !taken && button.Visible && InsideRect(button.Bounds, MouseX, MouseY);
    button.Update(over ? MouseX : kNowhere, over ? MouseY : kNowhere);
    return taken || over;
}

bool TGame::PollPanel(TLumForm& panel, bool taken) {
    const bool over = !taken && panel.Visible && InsideRect(panel.Background.Bounds, MouseX, MouseY);
    panel.Update(taken ? kNowhere : MouseX, taken ? kNowhere : MouseY);
    return taken || over;
}

bool TGame::PollShown(Shown what, bool taken) {
    switch (what) {
    case Shown::CloseButton: return PollButton(*CloseButton, taken);
    case Shown::MinimizeButton: return PollButton(*MinimizeButton, taken);
    case Shown::NewGameButton: return PollButton(*NewGameButton, taken);
    case Shown::LoadButton: return PollButton(*LoadButton, taken);
    case Shown::SaveButton: return PollButton(*SaveButton, taken);
    case Shown::HelpButton: return PollButton(*HelpButton, taken);
    case Shown::MarkModeButton: return PollButton(*MarkModeButton, taken);
    case Shown::PauseButton: return PollButton(*PauseButton, taken);
    case Shown::PublisherButton: return PollButton(*PublisherButton, taken);
    case Shown::Swatches: {
        bool over = false;
        for (auto& s : StyleSwatches) over = s->HitTest(taken ? kNowhere : MouseX, taken ? kNowhere : MouseY) || over;
        return taken || over;
    }
    case Shown::NumberPad: return PollNumberPad(taken);
    case Shown::DifficultyPanel: return PollPanel(*DifficultyPanel, taken);
    case Shown::SaveLoadPanel: return PollPanel(*SaveLoadPanel, taken);
    case Shown::HelpPanel: return PollPanel(*HelpPanel, taken);
    case Shown::ConfirmPanel: return PollPanel(*ConfirmPanel, taken);
    default: return taken;  // pictures and texts take no pointer
    }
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
    Puzzle.Tick();  // hours wrap from 255 to 0
    ShowElapsedTime();
}

void TGame::ShowElapsedTime() {
    const auto& t = Puzzle.Time();
    char text[16];
    std::snprintf(text, sizeof text, "%u:%02u:%02u", static_cast<unsigned>(t.Hours),
                  static_cast<unsigned>(t.Minutes), static_cast<unsigned>(t.Seconds));
    ElapsedTimeText = text;
}
