// What each game state shows, in draw order: later entries lie over earlier ones. The
// render step walks a list front to back; the process step walks it from the top down
// and hands the pointer to the first widget under it only.
#include "app/Game.h"

namespace {

using enum Shown;
constexpr ShownWhen InGame = ShownWhen::InGame;
constexpr ShownWhen Idle = ShownWhen::Idle;

constexpr ShownItem kSplash[] = {{SplashPicture}};

constexpr ShownItem kPlaying[] = {
    {ScreenFrame},
    {CloseButton}, {MinimizeButton}, {NewGameButton}, {LoadButton}, {SaveButton}, {HelpButton},
    {MarkModeButton, InGame},
    {Swatches},
    {Board, InGame}, {Saying, Idle},
    {WrongText, InGame}, {Time, InGame}, {PauseButton, InGame},
    {DifficultyPanel}, {SaveLoadPanel}, {HelpPanel}, {ConfirmPanel},
    {PublisherButton},
    // The open pad lies over everything it meets, for the eye and for the pointer.
    {NumberPad, InGame},
};

constexpr ShownItem kPaused[] = {
    {ScreenFrame},
    {PauseText, InGame}, {Saying, InGame}, {Time, InGame}, {PauseButton, InGame},
    {NewGameButton}, {LoadButton}, {SaveButton}, {HelpButton}, {CloseButton}, {MinimizeButton},
    {Swatches},
    {DifficultyPanel}, {SaveLoadPanel}, {HelpPanel}, {ConfirmPanel},
    {PublisherButton},
};

constexpr ShownItem kSolved[] = {
    {WinScreen}, {CloseButton}, {MinimizeButton}, {ConfirmPanel},
};

}  // namespace

std::span<const ShownItem> ShownIn(std::uint8_t state) {
    switch (state) {
    case TGame::Splash: return kSplash;
    case TGame::Playing: return kPlaying;
    case TGame::Paused: return kPaused;
    case TGame::Solved: return kSolved;
    default: return {};
    }
}

bool TGame::ShowsNow(ShownWhen when) const {
    switch (when) {
    case ShownWhen::InGame: return GameInProgress;
    case ShownWhen::Idle: return !GameInProgress;
    default: return true;
    }
}
