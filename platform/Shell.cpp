#include "platform/Shell.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>

#include "platform/Files.h"
#include "platform/VideoStart.h"
#include "platform/X11Clipboard.h"

extern char** environ;

namespace {
// An Internet shortcut is a few lines; anything longer is not one.
constexpr std::size_t kMaxShortcutBytes = 64 * 1024;
}  // namespace

std::string Shell::ShortcutUrl(const std::string& contents) {
    size_t pos = 0;
    while (pos < contents.size()) {
        size_t end = contents.find_first_of("\r\n", pos);
        if (end == std::string::npos) end = contents.size();
        std::string line = contents.substr(pos, end - pos);
        pos = end + 1;
        if (line.rfind("URL=", 0) != 0) continue;
        std::string url = line.substr(4);
        while (!url.empty() && (url.back() == ' ' || url.back() == '\t')) url.pop_back();
        const bool web = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
        // A control character or space could smuggle a second argument to the opener.
        for (unsigned char c : url)
            if (c <= ' ' || c == 0x7F) return {};
        return web ? url : std::string();
    }
    return {};
}

bool Shell::Open(const std::string& path) {
    std::string target = Files::Latin1ToUtf8(path);
    if (target.size() >= 4 && target.compare(target.size() - 4, 4, ".url") == 0) {
        std::string contents;
        if (!Files::ReadFile(target, contents, nullptr, kMaxShortcutBytes)) return false;
        target = ShortcutUrl(contents);
        if (target.empty()) return false;
    }
    // The path goes to the opener as one argument; no shell sees it.
    char prog[] = "xdg-open";
    std::string arg = target;
    if (!arg.empty() && arg[0] == '-') arg = "./" + arg;
    char* argv[] = {prog, arg.data(), nullptr};
    Reap();
    pid_t pid = 0;
    if (posix_spawnp(&pid, prog, nullptr, nullptr, argv, environ) != 0) return false;
    Children.push_back(pid);
    return true;
}

void Shell::Reap() {
    std::erase_if(Children, [](int pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

// Whatever still runs when the game ends is left to finish on its own.
Shell::~Shell() { Reap(); }

void Shell::Message(const std::string& title, const std::string& text) {
    const std::string t = Files::Latin1ToUtf8(title), m = Files::Latin1ToUtf8(text);
    std::fprintf(stderr, "%s: %s\n", t.c_str(), m.c_str());
    if (DisplayAvailable()) ShowBox(t, m);
}

bool Shell::DisplayAvailable() {
    // Start-up failures come before the window exists or after the device has shut
    // video down: bring video up for the question, and leave it as it was.
    const bool wasUp = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (!wasUp && !StartVideo(nullptr)) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool display = driver && std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0;
    if (!wasUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return display;
}

bool Shell::ShowBox(const std::string& title, const std::string& text) {
    // SDL shows a simple box without video initialised, straight on the display.
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) == 0;
}

namespace {
bool OnX11() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "x11") == 0;
}
}  // namespace

ClipboardRead Shell::ClipboardText() {
    ClipboardRead read;
    // Another program's text is asked for here; our own is SDL's, which holds it.
    if (OnX11() && ReadX11Clipboard(OwnClipboard, kMaxClipboardBytes, kClipboardWaitMs, read) ==
                       X11ClipboardAnswer::Read)
        return read;
    if (!SDL_HasClipboardText()) return read;
    char* text = SDL_GetClipboardText();
    read.Text = text ? text : "";
    SDL_free(text);
    if (read.Text.size() > kMaxClipboardBytes) {
        read.What = ClipboardRead::Outcome::TooLarge;
        read.Text.clear();
    }
    return read;
}

bool Shell::SetClipboardText(const std::string& text, std::string& error) {
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        error = SDL_GetError();
        return false;
    }
    OwnClipboard = 0;
    if (OnX11()) {
        // SDL asking who holds the clipboard, on its own connection, makes sure its claim
        // has reached the server before another connection asks (it answers from its
        // own copy, asking nobody).
        SDL_HasClipboardText();
        OwnClipboard = X11ClipboardOwner();
    }
    return true;
}
