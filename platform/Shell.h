#pragma once
#include <string>
#include <vector>

// What reading the clipboard gave: its text (empty when it holds none), or why not.
struct ClipboardRead {
    enum class Outcome {
        Text,
        TooLarge,  // more text than any puzzle needs (kMaxClipboardBytes)
        NoAnswer,  // the program that holds it did not answer
    };
    Outcome What = Outcome::Text;
    std::string Text;  // UTF-8
};

// The desktop shell: open a document, show a message. Tests subclass it to record.
class Shell {
public:
    virtual ~Shell();
    // Opens a document with the desktop's handler (xdg-open, path as one argument, no
    // shell). A ".url" file is read for its URL= line; only http/https is opened.
    // Returns false when nothing was started.
    virtual bool Open(const std::string& path);
    // The message on stderr, and in a message box whenever there is a display to show
    // it on (video need not be up: start-up failures come before the window).
    virtual void Message(const std::string& title, const std::string& text);
    // The desktop's clipboard as UTF-8 text, or why there is none to read.
    virtual ClipboardRead ClipboardText();
    // Puts UTF-8 text on the clipboard; false with the reason in `error`.
    virtual bool SetClipboardText(const std::string& text, std::string& error);
    // Text longer than this is not read: no puzzle comes near it.
    static constexpr std::size_t kMaxClipboardBytes = 1 << 20;
    // How long the clipboard's owner has to answer.
    static constexpr int kClipboardWaitMs = 1000;

    // Reads the URL= line of an Internet shortcut; empty unless http:// or https://.
    static std::string ShortcutUrl(const std::string& fileContents);

protected:
    // A display-less video driver (dummy, offscreen) or none at all is no display.
    virtual bool DisplayAvailable();
    // Shows the box (UTF-8 texts) and waits until it is closed; false when it failed.
    virtual bool ShowBox(const std::string& title, const std::string& text);

private:
    // Openers still running. A browser started in the foreground must not block the
    // game, so they are reaped later, without waiting.
    void Reap();
    std::vector<int> Children;
    // The X window SDL made the clipboard's owner for our own text (0: none).
    unsigned long OwnClipboard = 0;
};
