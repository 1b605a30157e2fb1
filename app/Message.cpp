// The game's own message dialog: what went wrong with a save or a load, or what a
// pasted or typed puzzle is worth, told over the running screen in the panels' look.
// While it shows it is the only thing that takes input; a click anywhere, Enter or Esc
// closes it.
#include <string>
#include <vector>

#include "app/Game.h"

namespace {
constexpr int kMessageLines = 4;
constexpr int kLineHeight = 18;
constexpr int kTextLeft = 14;
constexpr int kTextTop = 40;
constexpr Color kMessageText = RGBA(255, 255, 255, 255);

float Width(const BitmapFont& font, const std::string& s) { return font.TextExtent(s).W; }

// Words go to the next line when they do not fit; a word longer than a whole line (a
// folder's path) is broken where the line is full. Past the last line, "..." ends it.
std::vector<std::string> WrapMessage(const BitmapFont& font, const std::string& text, float width,
                                     int maxLines) {
    std::vector<std::string> lines(1);
    const auto put = [&](char c) {
        std::string& line = lines.back();
        if (!line.empty() && Width(font, line + c) > width) {
            lines.emplace_back();
            if (c == ' ') return;  // a break swallows its blank
        }
        lines.back() += c;
    };
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t end = text.find(' ', i);
        const std::string word = text.substr(i, end == std::string::npos ? std::string::npos : end - i);
        std::string& line = lines.back();
        const std::string joined = line.empty() ? word : line + ' ' + word;
        if (Width(font, joined) <= width) {
            line = joined;
        } else if (Width(font, word) <= width) {
            lines.push_back(word);
        } else {
            if (!line.empty()) put(' ');
            for (char c : word) put(c);
        }
        if (end == std::string::npos) break;
        i = end + 1;
    }
    if (static_cast<int>(lines.size()) > maxLines) {
        lines.resize(static_cast<std::size_t>(maxLines));
        std::string& last = lines.back();
        while (!last.empty() && Width(font, last + "...") > width) last.pop_back();
        last += "...";
    }
    return lines;
}

}  // namespace

void TGame::CreateMessagePanel() {
    MessagePanel = std::make_unique<TLumForm>("msgmenu.image", 0, 0, AImages);
    MessagePanel->SetTint(Color4All(kWhite));  // opaque: nothing behind shows through the text
    MessagePanel->AddText("Saved games", 10, 7, kMessageText, AFonts[1]);
    for (int i = 0; i < kMessageLines; ++i)
        MessagePanel->AddText("", kTextLeft, kTextTop + i * kLineHeight, kMessageText, AFonts[0]);
    const int w = MessagePanel->Background.Width;
    const int h = MessagePanel->Background.Height;
    TLumButton* ok = MessagePanel->AddButton("button1.image", "OK", 0, 0, AImages, AFonts[0]);
    ok->SetColors(RGBA(0, 0, 0, 255), RGBA(100, 100, 255, 255), RGBA(0, 0, 0, 255));
    ok->SetPosition(w - ok->Width - 12, h - ok->Height - 10);
    ok->OnClick = Handler(&TGame::CloseMessage);
    // Centred on the board.
    MessagePanel->MoveTo(395 - w / 2, 300 - h / 2);
    MessagePanel->Visible = false;
}

void TGame::ShowMessage(const std::string& text, const std::string& title) {
    MessageText = text;
    MessagePanel->Texts[0]->Text = title;
    const float width = static_cast<float>(MessagePanel->Background.Width - 2 * kTextLeft);
    const std::vector<std::string> lines = WrapMessage(*AFonts[0], text, width, kMessageLines);
    for (int i = 0; i < kMessageLines; ++i)
        MessagePanel->Texts[static_cast<std::size_t>(1 + i)]->Text =
            i < static_cast<int>(lines.size()) ? lines[static_cast<std::size_t>(i)] : std::string();
    MessagePressSeen = false;
    TScreenState next = Screen;
    next.Message = true;
    SetScreen(next);
}

void TGame::CloseMessage(TLumObject*) {
    if (!Screen.Message) return;
    MessagePressSeen = false;
    TScreenState next = Screen;
    next.Message = false;
    SetScreen(next);
    Sound.Play(SoundClick);
}

void TGame::MessagePointer(const TPointerEvent& e) {
    MessagePanel->Update(e.P);  // the OK button shows hover and press, and may close it
    if (!Screen.Message || e.Button != kButtonLeft) return;
    if (e.Press)
        MessagePressSeen = true;
    else if (MessagePressSeen)
        CloseMessage(nullptr);
}
