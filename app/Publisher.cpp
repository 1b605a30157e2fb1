// The publisher's logo button.
#include "app/Game.h"
#include "platform/Files.h"

void TGame::TOVRS(TLumObject*) {
    if (!Files::FileExists("website.url")) return;
    MinimizeGame(nullptr);
    GameShell->Open("website.url");
    if (GameInProgress) PausedGame(nullptr);
}
