// The program block: one game form, its message loop, and the exit hooks.
#include <unistd.h>

#include <climits>
#include <string>

#include "app/Game.h"
#include "platform/Files.h"

namespace {
// Started from elsewhere (a desktop launcher, a shell in another folder): the game's
// files lie beside the executable.
void ChangeToGameFolder() {
    if (Files::FileExists(TGame::ArchiveFile)) return;
    char exe[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return;
    std::string dir(exe, static_cast<std::size_t>(n));
    const std::size_t slash = dir.rfind('/');
    if (slash == std::string::npos) return;
    dir.resize(slash == 0 ? 1 : slash);
    if (chdir(dir.c_str()) != 0) return;
}
}  // namespace

int main() {
    ChangeToGameFolder();
    TGame game;
    if (!game.FormCreate()) {
        game.FormDestroy();
        return 1;
    }
    game.MainForm.Run(game);
    game.FormDestroy();
    return 0;
}
