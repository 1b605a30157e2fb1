// The sayings of the idle and pause screens.
#include "app/Game.h"

void TGame::ChooseSaying() {
    const std::string s = ASDb1.ReadText("wisdom.txt");
    Rng.Reseed();
    const int n = Rng.Below(33);
    // Line n: behind the n-th carriage return (and a line feed right after it).
    std::size_t start = 0;
    for (int i = 0; i < n && start != std::string::npos; ++i) {
        start = s.find('\r', start);
        if (start != std::string::npos) {
            ++start;
            if (start < s.size() && s[start] == '\n') ++start;
        }
    }
    if (start == std::string::npos) {
        SayingText.clear();
    } else {
        const std::size_t end = s.find('\r', start);
        SayingText = s.substr(start, end == std::string::npos ? std::string::npos : end - start);
    }
    if (SayingTextBox) SayingTextBox->SetText(SayingText);
}
