// Measures the game's start-up in a real X window: time from exec to the window being
// mapped and to the first presented frame, peak resident memory, and CPU use on a
// still screen and with the pointer moving. Usage: startprobe <run folder> [runs]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {
double Now() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

double CpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t close = s.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream rest(s.substr(close + 2));
    std::string f;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> f; ++i) {
        if (i == 14) utime = std::stol(f);
        if (i == 15) stime = std::stol(f);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

long PeakKiB(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

bool AnyLit(Display* d, Window w) {
    XImage* img = XGetImage(d, w, 0, 0, 16, 16, AllPlanes, ZPixmap);
    if (!img) return false;
    bool lit = false;
    for (int y = 0; y < 16 && !lit; ++y)
        for (int x = 0; x < 16 && !lit; ++x) lit = (XGetPixel(img, x, y) & 0xFFFFFF) != 0;
    XDestroyImage(img);
    return lit;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

int IgnoreErrors(Display*, XErrorEvent*) { return 0; }
}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <run folder> [runs]\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "no display\n");
        return 2;
    }
    XSetErrorHandler(IgnoreErrors);
    const Window root = DefaultRootWindow(d);
    std::vector<double> mapped, first, peak, idle, moving;
    for (int run = 0; run < runs; ++run) {
        XWarpPointer(d, None, root, 0, 0, 0, 0, 0, 0);
        XSelectInput(d, root, SubstructureNotifyMask);
        XSync(d, True);
        const double t0 = Now();
        const pid_t pid = fork();
        if (pid == 0) {
            if (chdir(dir.c_str()) != 0) _exit(127);
            execl("./sudoku", "sudoku", static_cast<char*>(nullptr));
            _exit(127);
        }
        Window win = 0;
        double tMap = 0, tFirst = 0;
        while (Now() - t0 < 10000 && !tFirst) {
            while (XPending(d)) {
                XEvent e;
                XNextEvent(d, &e);
                if (e.type == MapNotify && !win) {
                    win = e.xmap.window;
                    tMap = Now() - t0;
                }
            }
            if (win && AnyLit(d, win)) tFirst = Now() - t0;
            if (!tFirst) usleep(200);
        }
        XSelectInput(d, root, 0);
        usleep(1000 * 1000);
        const long kib = PeakKiB(pid);
        // The still screen is the idle screen after the splash (about 6.4 s).
        while (Now() - t0 < 7500) usleep(10000);
        const double c0 = CpuSeconds(pid);
        usleep(5000 * 1000);
        const double c1 = CpuSeconds(pid);
        // Pointer moving across the window at about 200 moves a second.
        int wx = 0, wy = 0;
        Window child;
        if (win) XTranslateCoordinates(d, win, root, 0, 0, &wx, &wy, &child);
        const double m0 = CpuSeconds(pid);
        const double start = Now();
        for (int i = 0; Now() - start < 3000; ++i) {
            XWarpPointer(d, None, root, 0, 0, 0, 0, wx + 100 + (i * 7) % 600, wy + 100 + (i * 3) % 400);
            XFlush(d);
            usleep(5000);
        }
        const double m1 = CpuSeconds(pid);
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        mapped.push_back(tMap);
        first.push_back(tFirst);
        peak.push_back(static_cast<double>(kib) / 1024.0);
        idle.push_back((c1 - c0) / 5.0 * 100.0);
        moving.push_back((m1 - m0) / 3.0 * 100.0);
        std::printf("run %d: mapped %.1f ms, first frame %.1f ms, peak %.1f MiB, still %.1f%% cpu, pointer moving %.1f%% cpu\n",
                    run + 1, tMap, tFirst, static_cast<double>(kib) / 1024.0, idle.back(), moving.back());
    }
    std::printf("median of %d: mapped %.1f ms, first frame %.1f ms, peak %.1f MiB, still %.1f%% cpu, pointer moving %.1f%% cpu\n",
                runs, Median(mapped), Median(first), Median(peak), Median(idle), Median(moving));
    XCloseDisplay(d);
    return 0;
}
