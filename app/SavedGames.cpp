// Saved games and the save/load panel.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Game.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "sudoku/SaveFormat.h"

namespace {

// A saved game is under 400 bytes; anything far larger is not one.
constexpr std::size_t kMaxSaveFileBytes = 64 * 1024;

constexpr const char* kSaveEnding = ".sud";

// The one place a game's name becomes a path; empty for a name no file can have.
std::string SavePath(const std::string& name) {
    const std::string folder = Paths::SavesFolder();
    if (folder.empty() || name.find('/') != std::string::npos || name.find('\0') != std::string::npos) return {};
    return folder + "/" + Files::Latin1ToUtf8(name) + kSaveEnding;
}

// The saves folder as the player can find it, for messages.
std::string FolderForMessage() {
    const std::string folder = Paths::SavesFolder();
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(folder, ec);
    return Files::Utf8ToLatin1(ec ? folder : full.lexically_normal().string());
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

// Characters that leave ink: not blanks, control codes or the soft hyphen.
bool Inked(unsigned char c) { return (c > 0x20 && c < 0x7F) || (c > 0xA0 && c != 0xAD); }

// What a row shows for a name that would draw as an empty row; empty for any other
// name. Blanks become middle dots and control codes their ^-form or hex code, so two
// such names never look alike.
std::string BlankNameCaption(const std::string& name) {
    if (std::any_of(name.begin(), name.end(), [](char c) { return Inked(static_cast<unsigned char>(c)); }))
        return {};
    if (name.empty()) return "(no name)";
    std::string shown;
    for (char ch : name) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c == ' ') {
            shown += '\xB7';
        } else if (c < 0x20 || c == 0x7F) {
            shown += '^';
            shown += static_cast<char>(c ^ 0x40);
        } else {
            static const char hex[] = "0123456789ABCDEF";
            shown += "<";
            shown += hex[c >> 4];
            shown += hex[c & 15];
            shown += ">";
        }
    }
    return "(blank: " + shown + ")";
}

// The games the panel can load: regular files named <name>.sud whose name has a
// Latin-1 form, sorted. Temporaries left by a save that was killed are removed first.
std::vector<std::string> SavedGameNames() {
    const std::string folder = Paths::SavesFolder();
    Files::RemoveStaleTemporaries(folder, kSaveEnding);
    const std::string ending = kSaveEnding;
    std::vector<std::string> names;
    for (const std::string& entry : Files::FolderEntries(folder)) {
        if (entry.size() < ending.size() || entry.compare(entry.size() - ending.size(), ending.size(), ending) != 0)
            continue;
        bool lossless = false;
        const std::string name = Files::Utf8ToLatin1(entry.substr(0, entry.size() - ending.size()), &lossless);
        if (!lossless || SavePath(name) != folder + "/" + entry) continue;
        if (!Files::FileExists(SavePath(name))) continue;  // a folder, a dangling link
        names.push_back(name);
    }
    std::sort(names.begin(), names.end(), NameBefore);
    return names;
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
    TLumListBox& list = *SaveLoadPanel->ListBoxes[0];
    list.Clear();
    for (const std::string& name : SavedGameNames()) list.AddItem(name, BlankNameCaption(name));
    OpenPanel(PanelId::SaveLoad);
    ShowSaveLoadPanel();
}

void TGame::ShowSaveLoadPanel() {
    ShowPanel(PanelId::SaveLoad);
    SaveLoadPanel->EditBoxes[0]->Focus();
}

// The pointer is where the last mouse event put it, in game coordinates.
void TGame::MouseWheel(int delta) {
    if (Screen.Panel == PanelId::SaveLoad && !Screen.Message)
        SaveLoadPanel->ListBoxes[0]->Wheel(delta, Pointer.X, Pointer.Y);
}

void TGame::CloseSLmenu(TLumObject*) { ClosePanel(true); }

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
    bool inFolder = false;  // the folder had its say in the failure
    if (!Paths::MakeSavesFolder(&error)) {
        error = Files::Utf8ToLatin1(error);  // the folder's name is shown in the game's own text
    } else if (path.empty()) {
        error = "a name cannot hold \"/\"";
    } else if (Files::FileExists(path) && !OverwriteConfirmed) {
        PendingSaveName = name;
        ConfirmKind = ConfirmOverwrite;
        ConfirmPanel->Texts[0]->Text = "Rewrite file?";
        TScreenState next = Screen;
        next.Up = ScreenId::Paused;
        next.Panel = PanelId::Confirm;
        SetScreen(next);
        return;
    } else {
        // Written beside the old file and renamed over it: a failed save keeps the old one.
        if (Files::WriteFileAtomic(path, FormatSavedGame(SavedGameOf(Puzzle)), &error)) error.clear();
        else if (error.empty()) error = "write error";
        inFolder = true;
    }
    OverwriteConfirmed = false;

    if (!error.empty()) {
        ShowMessage("Could not save " + name + (inFolder ? " in " + FolderForMessage() : "") + ": " + error);
        // After a Yes the question goes away; the player is back at the panel to try another name.
        if (Screen.Panel == PanelId::Confirm) ShowSaveLoadPanel();
        return;
    }
    SetScreen({.Up = ScreenId::Playing});
}

void TGame::LoadGameFile(const std::string& name) {
    const std::string path = SavePath(name);
    if (path.empty() || !Files::FileExists(path)) {
        ShowMessage(name.empty() ? std::string("Type the name of a saved game, or choose one from the list.")
                                 : "There is no saved game named \"" + name + "\".");
        return;
    }

    // The whole file is checked before anything of the game changes.
    std::string data, error;
    TSavedGame game;
    if (!Files::ReadFile(path, data, &error, kMaxSaveFileBytes) || !ParseSavedGame(data, game, error)) {
        ShowMessage("Could not load " + name + ": " + error);
        return;
    }

    // The whole game is the file's: givens, solution, marks, time; no history.
    LeaveGame();
    StartPuzzle(LoadedPuzzle(game));
}
