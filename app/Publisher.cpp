// The publisher's logo button.
#include "app/Game.h"
#include "platform/Files.h"
#include "platform/Paths.h"

// Opens the publisher's site from "website.url". A running game is paused while the
// player is away; a game already paused, or behind a panel, stays paused.
void TGame::TOVRS(TLumObject*) {
    const std::string shortcut = Paths::DataFile("website.url");
    if (!Files::FileExists(shortcut)) return;
    MinimizeGame(nullptr);
    GameShell->Open(shortcut);
    if (Screen.Up == ScreenId::Playing) PausedGame(nullptr);
}
