// The publisher's logo button.
#include "app/Game.h"
#include "platform/Files.h"

// Opens the publisher's site from "website.url". A running game is paused while the
// player is away; a game already paused, or behind a panel, stays paused.
void TGame::TOVRS(TLumObject*) {
    if (!Files::FileExists("website.url")) return;
    MinimizeGame(nullptr);
    GameShell->Open("website.url");
    if (GameInProgress && GameState == Playing) PausedGame(nullptr);
}
