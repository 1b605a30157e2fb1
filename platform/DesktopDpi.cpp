/*
 * Gets the desktop's dpi by scanning the X display's resource text line by line; every failure
 * ends as 0, on which Device asks SDL for the display's own measure.
 */
#include "platform/DesktopDpi.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

#ifdef SUDOKU_HAVE_X11
#include <X11/Xlib.h>
#endif

float XftDpiFromResources(const char* resources) {
    if (!resources) return 0;
    for (const char* line = resources; *line;) {
        const char* end = std::strchr(line, '\n');
        const std::size_t len = end ? static_cast<std::size_t>(end - line) : std::strlen(line);
        constexpr std::string_view kName = "Xft.dpi:";
        if (len > kName.size() && std::strncmp(line, kName.data(), kName.size()) == 0) {
            const char* v = line + kName.size();
            char* stop = nullptr;
            // Skips blanks after the colon: "Xft.dpi: 192" gives 192, while "abc" leaves stop at v
            // and gives 0.
            const float dpi = std::strtof(v, &stop);
            if (stop != v && dpi > 0 && dpi < 10000) return dpi;
            return 0;
        }
        if (!end) break;
        line = end + 1;
    }
    return 0;
}

float XftDpi() {
#ifdef SUDOKU_HAVE_X11
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) return 0;
    Display* d = XOpenDisplay(nullptr);
    if (!d) return 0;
    // The text belongs to the display, so it is parsed before the close frees it.
    const float dpi = XftDpiFromResources(XResourceManagerString(d));
    XCloseDisplay(d);
    return dpi;
#else
    return 0;
#endif
}
