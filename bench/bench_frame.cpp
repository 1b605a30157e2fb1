// CPU time to draw the game's busiest frames on the offscreen device: the board with
// conflicts and the open pad, and a panel over the pause screen. Each frame is forced
// to rasterise (a repeated frame would otherwise be skipped); the counters give the
// per-frame median and 99th percentile. The commonest frames, the pointer moving with
// only the cursor or a button's hover changing, are drawn as the loop draws them: the
// process step, then only what changed. SUDOKU_RUN_DIR names the run folder when it
// is not ../run beside this program.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Game.h"

namespace {

class StillClock : public Clock {
public:
    double Now() override { return T; }
    void Sleep(double s) override { T += s; }
    double T = 0;
};

double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

std::filesystem::path RunFolder() {
    if (const char* dir = std::getenv("SUDOKU_RUN_DIR")) return dir;
    char exe[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return "build/run";
    return std::filesystem::path(std::string(exe, static_cast<std::size_t>(n))).parent_path().parent_path() / "run";
}

// A game on the offscreen device, started in the run folder and past the splash.
struct BenchGame {
    StillClock Clk;
    std::unique_ptr<TGame> G;
    std::filesystem::path OldDir = std::filesystem::current_path();

    bool Start(benchmark::State& state) {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        std::error_code ec;
        std::filesystem::current_path(RunFolder(), ec);
        TGameOptions o;
        o.DeviceMode = Device::Mode::Offscreen;
        o.GameClock = &Clk;
        o.PinSeed = true;
        o.Seed = 7;
        G = std::make_unique<TGame>(o);
        if (ec || !G->FormCreate()) {
            state.SkipWithError("the game did not start (is the run folder built?)");
            return false;
        }
        G->EnterPlaying();  // past the splash
        return true;
    }
    ~BenchGame() {
        G.reset();
        std::error_code ec;
        std::filesystem::current_path(OldDir, ec);
    }

    void Send(InputEvent::Kind kind, int x, int y, int button = 0) {
        G->MainForm.Post(InputEvent::Mouse(kind, x, y, button));
        G->MainForm.Deliver(*G);
    }
    void MoveTo(int x, int y) { Send(InputEvent::Kind::MouseMove, x, y); }
    // Clicks as the frame loop sees them: move, step, press, step, release, step.
    void Click(int x, int y) {
        MoveTo(x, y);
        G->ATimerTimer(1);
        Send(InputEvent::Kind::MouseDown, x, y, kButtonLeft);
        G->ATimerTimer(1);
        Send(InputEvent::Kind::MouseUp, x, y, kButtonLeft);
        G->ATimerTimer(1);
    }
};

// The per-frame median and 99th percentile as counters.
void ReportFrameTimes(benchmark::State& state, std::vector<double>& ms) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
}

void DrawFrames(benchmark::State& state, BenchGame& b) {
    std::vector<double> ms;
    for (auto _ : state) {
        b.G->ADevice.Invalidate();
        const double t0 = ThreadCpuMs();
        b.G->ATimerTimer(0);
        ms.push_back(ThreadCpuMs() - t0);
    }
    ReportFrameTimes(state, ms);
}

// The board full of digits with many repeats marked, the pad open on a cell.
void BM_FrameBoardConflictsPad(benchmark::State& state) {
    BenchGame b;
    if (!b.Start(state)) return;
    b.G->Startgame(1);
    int padCol = -1, padRow = -1;
    for (int c = 0; c < 9; ++c)
        for (int r = 0; r < 9; ++r) {
            if (b.G->Puzzle.Fixed(c, r)) continue;
            if (padCol < 0 && c >= 1 && c <= 7 && r >= 1 && r <= 7) {
                padCol = c, padRow = r;
                continue;
            }
            b.G->SelectedCol = c;
            b.G->SelectedRow = r;
            b.G->SetNumber(1 + (c + r) % 3);  // plenty of repeats
        }
    TPuzzle timed = b.G->Puzzle;
    timed.SetTime({1, 23, 44});
    b.G->StartPuzzle(timed);
    b.Click(170 + 50 * padCol + 25, 75 + 50 * padRow + 25);
    b.G->GameTimerTimer();
    b.MoveTo(400, 300);
    if (!b.G->ScreenState().Pad) state.SkipWithError("the pad did not open");
    DrawFrames(state, b);
}

// The help panel, the largest text, over the pause screen with its saying and time.
void BM_FramePanelOverPause(benchmark::State& state) {
    BenchGame b;
    if (!b.Start(state)) return;
    b.G->Startgame(2);
    b.G->GameTimerTimer();
    b.G->PausedGame(nullptr);
    b.G->OpenHelp(nullptr);
    b.MoveTo(400, 300);
    DrawFrames(state, b);
}

// Pencil marks in every empty cell, all nine each (the most small text a board can
// show), with the selection's highlights and frame.
void BM_FrameBoardFullOfMarks(benchmark::State& state) {
    BenchGame b;
    if (!b.Start(state)) return;
    b.G->Startgame(1);
    TPuzzle marked = b.G->Puzzle;
    for (int c = 0; c < 9; ++c)
        for (int r = 0; r < 9; ++r) marked.Place(c, r, marked.Digit(c, r), kAllMarks);
    b.G->StartPuzzle(marked);
    b.G->SelectedCol = b.G->SelectedRow = 4;
    b.MoveTo(400, 300);
    DrawFrames(state, b);
}

// Frames that follow the pointer between points a and b, one process step each.
void MovingFrames(benchmark::State& state, BenchGame& b, int ax, int ay, int bx, int by) {
    std::vector<double> ms;
    bool atA = false;
    for (auto _ : state) {
        atA = !atA;
        b.MoveTo(atA ? ax : bx, atA ? ay : by);
        const double t0 = ThreadCpuMs();
        b.G->ATimerTimer(1);
        ms.push_back(ThreadCpuMs() - t0);
    }
    ReportFrameTimes(state, ms);
}

// The pointer moving inside one cell of a board: only the cursor changes.
void BM_FrameCursorOnly(benchmark::State& state) {
    BenchGame b;
    if (!b.Start(state)) return;
    b.G->Startgame(1);
    b.G->ATimerTimer(1);
    MovingFrames(state, b, 180, 85, 195, 100);
}

// The pointer moving onto a side button and off it: its hover and the cursor change.
void BM_FrameHover(benchmark::State& state) {
    BenchGame b;
    if (!b.Start(state)) return;
    b.G->Startgame(1);
    b.G->ATimerTimer(1);
    const TLumButton& button = *b.G->NewGameButton;
    const int x = static_cast<int>(button.X + button.HalfWidth);
    const int y = static_cast<int>(button.Y + button.HalfHeight);
    MovingFrames(state, b, x, y, 400, 300);
}

// A still frame: recorded and compared, but neither rasterised nor presented.
void BM_FrameStillBoard(benchmark::State& state) {
    BenchGame b;
    if (!b.Start(state)) return;
    b.G->Startgame(1);
    b.G->ATimerTimer(0);
    for (auto _ : state) b.G->ATimerTimer(0);
}

}  // namespace

BENCHMARK(BM_FrameBoardConflictsPad)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FrameBoardFullOfMarks)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FramePanelOverPause)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FrameStillBoard)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameCursorOnly)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_FrameHover)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
