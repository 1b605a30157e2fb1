// Start-up of a program's X window: the time from exec to its first window being mapped
// and to that window's first lit pixels, its resident memory some seconds later and its
// peak. The program is left running for the caller to measure further, or killed.
// Usage: startprobe [--runs N] [--settle S] [--keep PIDFILE] [--dir D] -- program [args]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {
// Starts a program several times under X and reports when its window was mapped, when it showed
// lit pixels and how much memory it used. Each run listens on the root window, forks, polls the
// mapped windows until one is lit, waits out the settle time and reads the process's status from
// /proc. The program is then terminated and reaped, except after the last run with --keep. Medians
// over the runs are printed at the end.
double Now() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// Matches the field as a line prefix, colon included; atol then skips the blanks and stops at the
// unit. "VmRSS:   20480 kB" gives 20480, which main prints as 20.0 MiB. A vanished process or
// absent field gives 0.
long StatusKiB(pid_t pid, const char* field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    const size_t n = std::strlen(field);
    while (std::getline(in, line))
        if (line.compare(0, n, field) == 0) return std::atol(line.c_str() + n);
    return 0;
}

bool AnyLit(Display* d, Window w) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable) return false;
    // Samples only a small square at the window's centre, which keeps polling cheap: an 800x600
    // window is read from (392, 292), 16 pixels each way.
    const int size = std::min({16, a.width, a.height});
    if (size <= 0) return false;
    XImage* img = XGetImage(d, w, a.width / 2 - size / 2, a.height / 2 - size / 2, size, size,
                            AllPlanes, ZPixmap);
    if (!img) return false;
    bool lit = false;
    // The mask drops the bits above the low 24, so a set top byte over black does not count as
    // lit.
    for (int y = 0; y < size && !lit; ++y)
        for (int x = 0; x < size && !lit; ++x) lit = (XGetPixel(img, x, y) & 0xFFFFFF) != 0;
    XDestroyImage(img);
    return lit;
}

// Sorts its own copy, leaving the caller's run order alone. An even count takes the upper middle
// value: 1, 2, 3, 4 gives 3.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// A window can vanish between its map event and the query on it. Xlib's default handler would end
// the probe; with this one the failed call returns zero or null, which AnyLit takes as not lit.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }
}  // namespace

int main(int argc, char** argv) {
    int runs = 5;
    double settle = 5;
    const char* keep = nullptr;
    const char* dir = nullptr;
    int i = 1;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (i + 1 >= argc) break;
        if (!std::strcmp(argv[i], "--runs")) runs = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--settle")) settle = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--keep")) keep = argv[++i];
        else if (!std::strcmp(argv[i], "--dir")) dir = argv[++i];
    }
    if (i + 1 >= argc || runs < 1) {
        std::fprintf(stderr, "usage: %s [--runs N] [--settle S] [--keep PIDFILE] [--dir D] -- program [args]\n", argv[0]);
        return 2;
    }
    char** program = argv + i + 1;
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "no display\n");
        return 2;
    }
    XSetErrorHandler(IgnoreErrors);
    const Window root = DefaultRootWindow(d);
    std::vector<double> mapped, first, rss, peak;
    for (int run = 0; run < runs; ++run) {
        // Selected before the fork so that an early map is not missed. XSync with True also
        // discards events left from the previous run.
        XSelectInput(d, root, SubstructureNotifyMask);
        XSync(d, True);
        const double t0 = Now();
        const pid_t pid = fork();
        if (pid == 0) {
            // The program's output would hold the caller's pipe open while it runs on.
            const int null = open("/dev/null", O_WRONLY);
            if (null >= 0) dup2(null, 1), dup2(null, 2);
            // _exit leaves without running the exit handlers or flushing the stdio buffers copied
            // from the parent.
            if (dir && chdir(dir) != 0) _exit(127);
            execvp(program[0], program);
            _exit(127);
        }
        std::vector<Window> maps;  // a toolkit may map helper windows first
        double tMap = 0, tFirst = 0;
        // Zero in tFirst means nothing lit yet, so the loop ends at the first lit window or after
        // ten seconds.
        while (Now() - t0 < 10000 && !tFirst) {
            while (XPending(d)) {
                XEvent e;
                XNextEvent(d, &e);
                if (e.type == MapNotify) {
                    if (maps.empty()) tMap = Now() - t0;
                    maps.push_back(e.xmap.window);
                }
            }
            for (Window w : maps)
                if (!tFirst && AnyLit(d, w)) tFirst = Now() - t0;
            if (!tFirst) usleep(200);
        }
        // The settle time counts from t0, not from the first frame: with 5 s and a frame at 1.2 s,
        // about 3.8 s remain.
        XSelectInput(d, root, 0);
        while (Now() - t0 < settle * 1000) usleep(10000);
        const double r = static_cast<double>(StatusKiB(pid, "VmRSS:")) / 1024.0;
        const double p = static_cast<double>(StatusKiB(pid, "VmHWM:")) / 1024.0;
        mapped.push_back(tMap);
        first.push_back(tFirst);
        rss.push_back(r);
        peak.push_back(p);
        std::printf("run %d: mapped %.1f ms, first lit frame %.1f ms, resident after %.0f s %.1f MiB, peak %.1f MiB\n",
                    run + 1, tMap, tFirst, settle, r, p);
        std::fflush(stdout);
        if (keep && run + 1 == runs) {
            std::ofstream(keep) << pid << "\n";
            break;
        }
        kill(pid, SIGTERM);
        // Waits for the old process to be gone, so it does not overlap the next run or stay a
        // zombie.
        waitpid(pid, nullptr, 0);
    }
    std::printf("median of %d: mapped %.1f ms, first lit frame %.1f ms, resident %.1f MiB, peak %.1f MiB\n",
                runs, Median(mapped), Median(first), Median(rss), Median(peak));
    XCloseDisplay(d);
    return 0;
}
