// The sayings of the idle and pause screens.
#include "app/Game.h"

namespace {

// Line n of a text whose lines end in CR, each perhaps followed by LF; empty when the
// text has fewer lines.
std::string LineOf(const std::string& s, int n) {
    std::size_t start = 0;
    for (int i = 0; i < n; ++i) {
        const std::size_t cr = s.find('\r', start);
        if (cr == std::string::npos) return {};
        start = cr + 1;
        if (start < s.size() && s[start] == '\n') ++start;
    }
    const std::size_t end = s.find('\r', start);
    return s.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace

// Only the first 33 sayings can come up; the record is read afresh each time.
void TGame::ChooseSaying() {
    const std::string s = ASDb1.ReadText("wisdom.txt");
    Rng.Reseed();
    SayingText = LineOf(s, Rng.Below(33));
    if (SayingTextBox) SayingTextBox->SetText(SayingText);
}
