// Saved games and the save/load panel.
#include <algorithm>
#include <string>
#include <vector>

#include "app/Game.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "sudoku/SaveFormat.h"

namespace {

// A saved game is under 400 bytes; anything far larger is not one.
constexpr std::size_t kMaxSaveFileBytes = 64 * 1024;

// The one place a game's name becomes a path; empty for a name no file can have.
std::string SavePath(const std::string& name) {
    const std::string folder = Paths::SavesFolder();
    if (folder.empty() || name.find('/') != std::string::npos || name.find('\0') != std::string::npos) return {};
    return folder + "/" + Files::Latin1ToUtf8(name) + ".sud";
}

// Latin-1 letters folded to lower case, for the list's order.
unsigned char Folded(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return static_cast<unsigned char>(c + 32);
    return c;
}

// Case ignored; names equal but for case keep a fixed order among themselves.
bool NameBefore(const std::string& a, const std::string& b) {
    const auto less = [](char x, char y) {
        return Folded(static_cast<unsigned char>(x)) < Folded(static_cast<unsigned char>(y));
    };
    if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), less)) return true;
    if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), less)) return false;
    return a < b;
}

// Every entry of the folder but "Thumbs.db", its name less its last four characters.
std::vector<std::string> SavedGameRows() {
    std::vector<std::string> rows;
    for (const std::string& entry : Files::FolderEntries(Paths::SavesFolder())) {
        if (entry == "." || entry == ".." || entry == "Thumbs.db") continue;
        const std::string name = Files::Utf8ToLatin1(entry);
        rows.push_back(name.size() > 4 ? name.substr(0, name.size() - 4) : std::string());
    }
    std::sort(rows.begin(), rows.end(), NameBefore);
    return rows;
}

}  // namespace

// The action button's caption is the panel's mode. Both side buttons click twice: once
// here, once in OpenSaveLoad.
void TGame::OpenSaveLoadAs(const char* mode, const char* title) {
    ClosePad();
    SaveLoadPanel->Buttons[1]->SetCaption(mode);
    SaveLoadPanel->Texts[0]->Text = title;
    OpenSaveLoad();
    Sound.Play(SoundClick);
}

void TGame::LoadClick(TLumObject*) { OpenSaveLoadAs("Load", "Load Sudoku:"); }

void TGame::SaveClick(TLumObject*) { OpenSaveLoadAs("Save", "Save Sudoku:"); }

void TGame::OpenSaveLoad() {
    // The name box keeps its focus while the panel is hidden; a key typed meanwhile (an
    // Enter above all, which would save or load at once) is not meant for it.
    CharPending = false;
    TLumListBox& list = *SaveLoadPanel->ListBoxes[0];
    list.Clear();
    for (const std::string& row : SavedGameRows()) list.AddItem(row);
    OpenPanel(*SaveLoadPanel);
}

void TGame::CloseSLmenu(TLumObject*) { ClosePanel(*SaveLoadPanel, true); }

void TGame::SelToLoad(TLumObject*) {
    SaveLoadPanel->EditBoxes[0]->SetText(SaveLoadPanel->ListBoxes[0]->GetSelected());
    Sound.Play(SoundClick);
}

void TGame::LoadSave(TLumObject*) {
    ClosePad();
    const std::string mode = SaveLoadPanel->Buttons[1]->Caption;
    const std::string name = SaveLoadPanel->EditBoxes[0]->Text;  // as typed, not trimmed
    if (mode == "Load")
        LoadGameFile(name);
    else if (mode == "Save")
        SaveGameFile(name);
    Sound.Play(SoundClick);
}

void TGame::SaveGameFile(const std::string& name) {
    const std::string path = SavePath(name);
    std::string error;
    if (!Paths::MakeSavesFolder(&error)) {
        error = Files::Utf8ToLatin1(error);  // the folder's name is shown in the game's own text
    } else if (path.empty()) {
        error = "a name cannot hold \"/\"";
    } else if (Files::FileExists(path) && !OverwriteConfirmed) {
        PendingSaveName = name;
        ConfirmKind = ConfirmOverwrite;
        ConfirmPanel->Texts[0]->Text = "Rewrite file?";
        GameState = Paused;
        ShowPanel(ConfirmPanel.get());
        return;
    } else {
        TSavedGame game;
        for (std::size_t c = 0; c < 9; ++c)
            for (std::size_t r = 0; r < 9; ++r) {
                game.Value[c][r] = Board[c][r]->Value;
                game.Fixed[c][r] = Board[c][r]->Fixed;
                game.Marks[c][r] = Board[c][r]->Marks;
            }
        game.Hours = ElapsedTime.Hours;
        game.Minutes = ElapsedTime.Minutes;
        game.Seconds = ElapsedTime.Seconds;
        game.DifficultyName = DifficultyName;
        // Written beside the old file and renamed over it: a failed save keeps the old one.
        if (Files::WriteFileAtomic(path, FormatSavedGame(game), &error)) error.clear();
        else if (error.empty()) error = "write error";
    }
    OverwriteConfirmed = false;

    if (!error.empty()) {
        GameShell->Message(AppTitle, "Could not save " + name + ": " + error);
        // After a Yes the question goes away; the player is back at the panel to try another name.
        if (ConfirmPanel->Visible) ShowPanel(SaveLoadPanel.get());
        return;
    }
    EnterPlaying();
    ShowPanel(nullptr);
    GameInProgress = true;
    SaveButton->Enabled = true;
}

void TGame::LoadGameFile(const std::string& name) {
    const std::string path = SavePath(name);
    if (path.empty() || !Files::FileExists(path)) return;

    // The whole file is checked before anything of the game changes.
    std::string data, error;
    TSavedGame game;
    if (!Files::ReadFile(path, data, &error, kMaxSaveFileBytes) || !ParseSavedGame(data, game, error)) {
        GameShell->Message(AppTitle, "Could not load " + name + ": " + error);
        return;
    }

    for (std::size_t c = 0; c < 9; ++c)
        for (std::size_t r = 0; r < 9; ++r) {
            TCell& cell = *Board[c][r];
            cell.Value = game.Value[c][r];
            cell.SetFixed(game.Fixed[c][r]);
            cell.Marks = game.Marks[c][r];
            cell.ShowValue();
        }
    ResetPlay();
    ElapsedTime.Hours = game.Hours;
    ElapsedTime.Minutes = game.Minutes;
    ElapsedTime.Seconds = game.Seconds;
    DifficultyName = game.DifficultyName;

    EnterPlaying();
    ShowPanel(nullptr);
    GameInProgress = true;
    FullBoardWrong = false;
    SaveButton->Enabled = true;
    MarkBoardConflicts();
}
