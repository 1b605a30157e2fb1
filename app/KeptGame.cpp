// The continuing game and the settings: read at start-up, written as they change.
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/Game.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "sudoku/KeptGame.h"
#include "sudoku/Rules.h"

namespace {
constexpr const char* kKeptFile = "continue.game";
constexpr const char* kSettingsFile = "settings.ini";
// A kept game with its history is a few kilobytes; far more is no kept game.
constexpr std::size_t kMaxKeptBytes = 8u << 20;

bool WriteUserFile(const std::string& path, const std::string& text) {
    std::string error;
    if (path.empty()) return false;
    if (Paths::MakeFolderOf(path, &error) && Files::WriteFileAtomic(path, text, &error)) return true;
    std::fprintf(stderr, "sudoku: cannot write %s: %s\n", path.c_str(), error.c_str());
    return false;
}
}  // namespace

void TGame::ReadUserFiles() {
    std::string text, error;
    const std::string settings = Paths::ConfigFile(kSettingsFile);
    // Missing or unreadable: the defaults.
    if (!settings.empty() && Files::ReadFile(settings, text, nullptr, 64 * 1024)) Settings = ParseSettings(text);
    SettingsWritten = Settings;

    const std::string path = Paths::UserFile(kKeptFile);
    if (path.empty() || !Files::FileExists(path)) return;
    TKeptGame game;
    if (Files::ReadFile(path, text, &error, kMaxKeptBytes) && ParseKeptGame(text, game, error)) {
        // A solved board is over; it is not offered again.
        if (!IsSolved(game.Puzzle.Digits())) {
            Kept = std::move(game);
            KeptOffered = true;
        }
        return;
    }
    std::error_code ec;
    std::filesystem::rename(path, path + ".damaged", ec);
    KeptNotice = "The game left unfinished last time could not be read (" + Files::Utf8ToLatin1(error) +
                 "); it was set aside as " + std::string(kKeptFile) + ".damaged.";
}

void TGame::KeepGame() {
    const std::string path = Paths::UserFile(kKeptFile);
    if (path.empty()) return;
    KeptStamp = {Puzzle.Revision(), GameSerial, Won};
    if (Won) {
        std::error_code ec;
        std::filesystem::remove(path, ec);
        return;
    }
    TKeptGame game;
    if (OwnPuzzle) {
        // The board being typed is no game yet; the one it covers is kept.
        if (!OwnPuzzleHadGame) return;
        game.Puzzle = OwnPuzzleBefore;
    } else if (GameInProgress()) {
        game.Puzzle = Puzzle;
    } else {
        return;
    }
    game.Record = GameRecord;
    game.Hinted = GameHinted;
    WriteUserFile(path, FormatKeptGame(game));
}

void TGame::KeepWhatChanged() {
    if (!Started) return;
    if (KeptStamp != TKeptStamp{Puzzle.Revision(), GameSerial, Won}) KeepGame();
    if (Settings != SettingsWritten) {
        SettingsWritten = Settings;
        WriteUserFile(Paths::ConfigFile(kSettingsFile), FormatSettings(Settings));
    }
}

void TGame::ContinueGame(TLumObject*) {
    if (!KeptOffered) return;
    KeptOffered = false;
    StartPuzzle(Kept.Puzzle);
    GameRecord = Kept.Record;
    GameHinted = Kept.Hinted;
    Sound.Play(SoundClick);
}

void TGame::Ask(const std::string& text, std::function<void()> yes, std::function<void()> no) {
    AskOptionButton->Visible = false;
    AskQuestion(text, [this, yes = std::move(yes)] {
        ShowPanel(PanelId::None);
        EnterPlaying();
        if (yes) yes();
    }, std::move(no));
}

