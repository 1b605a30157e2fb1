// screenshots: the README's pictures of the main screens, drawn by the real game form on
// the offscreen device with a pinned puzzle and a still clock, so they can be made again
// after any change to the art.   screenshots RUN_DIR OUT_DIR
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/Game.h"
#include "platform/Paths.h"

namespace fs = std::filesystem;

namespace {

class StillClock : public Clock {
public:
    double T = 100.0;
    double Now() override { return T; }
    void Sleep(double seconds) override { T += seconds > 0 ? seconds : 0; }
};

// Nothing is opened and no box is shown while pictures are made.
class QuietShell : public Shell {
public:
    bool Open(const std::string&) override { return false; }
    void Message(const std::string&, const std::string& text) override {
        std::fprintf(stderr, "screenshots: game says: %s\n", text.c_str());
    }
};

struct Shooter {
    TGame& G;
    fs::path Out;
    bool Ok = true;

    void Send(InputEvent::Kind kind, int x, int y, int button = 0) {
        G.MainForm.Post(InputEvent::Mouse(kind, x, y, button));
        G.MainForm.Deliver(G);
    }
    void PointAt(int x, int y) {
        Send(InputEvent::Kind::MouseMove, x, y);
        G.ATimerTimer(1);
    }
    void Shot(const std::string& name, int px, int py) {
        PointAt(px, py);
        G.ADevice.Invalidate();
        G.ATimerTimer(0);
        const fs::path file = Out / (name + ".png");
        if (!G.ADevice.SaveScreenshot(file.string())) {
            std::fprintf(stderr, "screenshots: cannot write %s\n", file.c_str());
            Ok = false;
        }
    }
    // Every player cell not holding its solution digit gets it, but the last one.
    void FillAllButOne(int& lastC, int& lastR) {
        lastC = lastR = -1;
        for (int c = 0; c < 9; ++c)
            for (int r = 0; r < 9; ++r)
                if (!G.Puzzle.Fixed(c, r) && G.Puzzle.Digit(c, r) != Solution(c, r)) {
                    if (lastC >= 0) {
                        G.SelectedCol = lastC;
                        G.SelectedRow = lastR;
                        G.SetNumber(Solution(lastC, lastR));
                    }
                    lastC = c;
                    lastR = r;
                }
    }
    int Solution(int c, int r) const { return G.Puzzle.Solution()[TPuzzle::Index(c, r)]; }
    // The game again with its clock at `time`.
    void SetTime(const TElapsedTime& time) {
        TPuzzle timed = G.Puzzle;
        timed.SetTime(time);
        G.StartPuzzle(timed);
    }
    void Click(int x, int y) {
        PointAt(x, y);
        Send(InputEvent::Kind::MouseDown, x, y, kButtonLeft);
        G.ATimerTimer(1);
        Send(InputEvent::Kind::MouseUp, x, y, kButtonLeft);
        G.ATimerTimer(1);
    }
};

int CellX(int c) { return 170 + 50 * c + 25; }
int CellY(int r) { return 75 + 50 * r + 25; }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: screenshots RUN_DIR OUT_DIR\n");
        return 2;
    }
    const fs::path run = fs::absolute(argv[1]), out = fs::absolute(argv[2]);
    fs::create_directories(out);
    // A few saved games for the load panel, in a scratch folder.
    const fs::path saves = fs::temp_directory_path() / ("sudoku-shots-" + std::to_string(::getpid()));
    fs::create_directories(saves);
    Paths::Use({run.string(), saves.string(), false});

    StillClock clock;
    QuietShell shell;
    TGameOptions options;
    options.DeviceMode = Device::Mode::Offscreen;
    options.GameClock = &clock;
    options.GameShell = &shell;
    options.PinSeed = true;
    options.Seed = 20261217;
    TGame game(options);
    if (!game.FormCreate()) return 1;
    Shooter s{game, out};

    game.EnterPlaying();  // past the splash
    s.Shot("idle", 640, 420);

    game.Startgame(1);
    for (const char* name : {"Sunday morning", "Train to the coast", "Hard one from Anna"}) {
        game.SaveClick(nullptr);
        game.SaveLoadPanel->EditBoxes[0]->SetText(name);
        game.LoadSave(nullptr);
    }
    game.Startgame(2);
    s.SetTime({0, 4, 27});
    game.GameTimerTimer();
    // A few digits in, one of them a repeat, and the pad open on an empty cell.
    int placed = 0;
    for (int c = 0; c < 9 && placed < 6; ++c)
        for (int r = 0; r < 9 && placed < 6; ++r)
            if (!game.Puzzle.Fixed(c, r) && game.Puzzle.Digit(c, r) == 0 && (c + r) % 3 == 0) {
                game.SelectedCol = c;
                game.SelectedRow = r;
                game.SetNumber(placed == 5 ? s.Solution(c, r) % 9 + 1 : s.Solution(c, r));
                ++placed;
            }
    int pc = -1, pr = -1;
    for (int c = 3; c < 6 && pc < 0; ++c)
        for (int r = 3; r < 6 && pc < 0; ++r)
            if (!game.Puzzle.Fixed(c, r) && game.Puzzle.Digit(c, r) == 0) pc = c, pr = r;
    if (pc >= 0) s.Click(CellX(pc), CellY(pr));
    s.Shot("board-pad", CellX(pc) + 40, CellY(pr) - 20);

    game.ClosePad();
    game.ApplyTheme(5);
    s.Shot("theme-blue", 700, 330);
    game.ApplyTheme(0);

    game.PausedGame(nullptr);
    s.Shot("pause", 700, 330);
    game.PausedGame(nullptr);

    game.LoadClick(nullptr);
    game.SaveLoadPanel->ListBoxes[0]->SelectedIndex = 1;
    game.SelToLoad(nullptr);
    s.Shot("load-panel", 540, 363);
    game.CloseSLmenu(nullptr);

    int lc = -1, lr = -1;
    s.FillAllButOne(lc, lr);
    s.SetTime({0, 12, 5});
    game.GameTimerTimer();
    game.SelectedCol = lc;
    game.SelectedRow = lr;
    game.SetNumber(s.Solution(lc, lr));
    s.Shot("win", 700, 330);

    game.FormDestroy();
    std::error_code ec;
    fs::remove_all(saves, ec);
    return s.Ok ? 0 : 1;
}
