// Saved games and the save/load panel.
#include <sstream>

#include "app/Game.h"
#include "platform/Files.h"
#include "sudoku/Rules.h"

namespace {
std::string SavePath(const std::string& name) { return "Saves/" + Files::Latin1ToUtf8(name) + ".sud"; }
}  // namespace

void TGame::LoadClick(TLumObject*) {
    NumberPadOpen = false;
    SaveLoadPanel->Buttons[1]->SetCaption("Load");
    SaveLoadPanel->Texts[0]->Text = "Load Sudoku:";
    OpenSaveLoad();
    Sound.Play(SoundClick);
}

void TGame::SaveClick(TLumObject*) {
    NumberPadOpen = false;
    SaveLoadPanel->Buttons[1]->SetCaption("Save");
    SaveLoadPanel->Texts[0]->Text = "Save Sudoku:";
    OpenSaveLoad();
    Sound.Play(SoundClick);
}

void TGame::OpenSaveLoad() {
    CloseAllPanels();
    TLumListBox& list = *SaveLoadPanel->ListBoxes[0];
    list.Clear();
    for (const std::string& entry : Files::FolderEntries("Saves")) {
        if (entry == "Thumbs.db") continue;
        const std::string name = Files::Utf8ToLatin1(entry);
        list.AddItem(name.size() > 4 ? name.substr(0, name.size() - 4) : std::string());
    }
    SaveLoadPanel->Visible = true;
    if (GameInProgress) GameState = Paused;
    PauseButton->Enabled = false;
    Sound.Play(SoundClick);
}

void TGame::CloseSLmenu(TLumObject*) {
    SaveLoadPanel->Visible = false;
    EnterPlaying();
    PauseButton->Enabled = true;
    Sound.Play(SoundClick);
    NumberPadOpen = false;
}

void TGame::SelToLoad(TLumObject*) {
    SaveLoadPanel->EditBoxes[0]->SetText(SaveLoadPanel->ListBoxes[0]->GetSelected());
    Sound.Play(SoundClick);
}

void TGame::LoadSave(TLumObject*) {
    NumberPadOpen = false;
    const std::string& mode = SaveLoadPanel->Buttons[1]->Caption;
    const std::string name = SaveLoadPanel->EditBoxes[0]->Text;
    if (mode == "Load")
        LoadGameFile(name);
    else if (mode == "Save")
        SaveGameFile(name);
    Sound.Play(SoundClick);
}

void TGame::SaveGameFile(const std::string& name) {
    const std::string path = SavePath(name);
    if (Files::FileExists(path) && !OverwriteConfirmed) {
        PendingSaveName = name;
        ConfirmKind = ConfirmOverwrite;
        ConfirmPanel->Texts[0]->Text = "Rewrite file?";
        SaveLoadPanel->Visible = false;
        ConfirmPanel->Visible = true;
        GameState = Paused;
        PauseButton->Enabled = false;
        return;
    }
    std::string text;
    for (int pass = 0; pass < 2; ++pass)
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c < 9; ++c) {
                if (c) text += ' ';
                const TCell& cell = *Board[c][r];
                text += pass == 0 ? std::to_string(cell.Value) : (cell.Fixed ? "-1" : "0");
            }
            text += "\r\n";
        }
    text += std::to_string(ElapsedTime.Hours) + ' ' + std::to_string(ElapsedTime.Minutes) + ' ' +
            std::to_string(ElapsedTime.Seconds) + "\r\n" + DifficultyName + "\r\n";
    std::string error;
    const bool written = Files::WriteFileAtomic(path, text, &error);
    OverwriteConfirmed = false;
    if (!written) {
        GameShell->Message(AppTitle, error);
        return;
    }
    SaveLoadPanel->Visible = false;
    EnterPlaying();
    GameInProgress = true;
    SaveButton->Enabled = true;
    PauseButton->Enabled = true;
}

void TGame::LoadGameFile(const std::string& name) {
    const std::string path = SavePath(name);
    if (!Files::FileExists(path)) return;
    std::string data, error;
    if (!Files::ReadFile(path, data, &error)) {
        GameShell->Message(AppTitle, error);
        return;
    }
    std::istringstream in(data);
    const auto next = [&in] {
        int v = 0;
        if (!(in >> v)) v = 0;
        return v;
    };
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) Board[c][r]->Value = next();
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) {
            const int f = next();
            if (f == -1 || f == 0) Board[c][r]->SetFixed(f == -1);
            Board[c][r]->ShowValue();
        }
    ElapsedTime.Hours = static_cast<std::uint8_t>(next());
    ElapsedTime.Minutes = static_cast<std::uint8_t>(next());
    ElapsedTime.Seconds = static_cast<std::uint8_t>(next());
    in >> std::ws;
    std::getline(in, DifficultyName);
    if (!DifficultyName.empty() && DifficultyName.back() == '\r') DifficultyName.pop_back();
    SaveLoadPanel->Visible = false;
    EnterPlaying();
    GameInProgress = true;
    FullBoardWrong = false;
    SaveButton->Enabled = true;
    PauseButton->Enabled = true;
    MarkBoardConflicts();
}
