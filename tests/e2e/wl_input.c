// A pointer and a keyboard for the Wayland end-to-end test. The compositor's headless
// seat has neither, so they are made through the wlr virtual-pointer and the virtual-
// keyboard protocols, and kept for the whole session: a seat that lost its keyboard
// between two keys (as with a typing tool that ends after each) takes it from the game
// too, and keys sent before the game has it back are lost.
//
//   wl_input WIDTH HEIGHT
//
// WIDTH and HEIGHT are the extent of the output layout, in its own coordinates. Prints
// "ready" once both devices exist, then reads commands from stdin, one a line:
//   move X Y        the pointer to (X, Y) of the layout
//   press, release  the left button down, up
//   key KEY...      each key pressed, held a tenth of a second, released; KEY is a key
//                   name (Escape, F11, Return, y; ctrl, alt, shift) or names joined by
//                   + (ctrl+s)
//   type TEXT       the characters of TEXT (the rest of the line) typed one by one
// and answers each with "ok" once the compositor has handled it, or "error: ..." for
// a line it cannot do. Ends at the end of its input, or with status 1 when the
// connection fails.
#define _GNU_SOURCE
#include <errno.h>
#include <linux/input-event-codes.h>
#include <stdbool.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

static struct wl_display* display;
static struct wl_seat* seat;
static struct zwlr_virtual_pointer_manager_v1* pointer_manager;
static struct zwp_virtual_keyboard_manager_v1* keyboard_manager;
static struct zwlr_virtual_pointer_v1* pointer;
static struct zwp_virtual_keyboard_v1* keyboard;
static struct xkb_keymap* keymap;
static uint32_t shift_code;  // the left Shift key, pressed for a key's second level
static long extent_w, extent_h;

static void global(void* data, struct wl_registry* registry, uint32_t name, const char* interface,
                   uint32_t version) {
    (void)data, (void)version;
    if (!seat && strcmp(interface, wl_seat_interface.name) == 0)
        seat = wl_registry_bind(registry, name, &wl_seat_interface, 1);
    else if (strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        pointer_manager = wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1);
    else if (strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0)
        keyboard_manager = wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1);
}

static void global_remove(void* data, struct wl_registry* registry, uint32_t name) {
    (void)data, (void)registry, (void)name;
}

static const struct wl_registry_listener registry_listener = {global, global_remove};

static uint32_t now_ms(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (uint32_t)(ts.tv_sec * 1000 + ts.tv_nsec / 1000000);
}

static void pause_ms(long ms) {
    struct timespec ts = {ms / 1000, (ms % 1000) * 1000000};
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

// Everything sent so far handled by the compositor; false when the connection failed.
static bool sync_display(void) {
    if (wl_display_roundtrip(display) >= 0) return true;
    fprintf(stderr, "wl_input: the connection failed: %s\n", strerror(wl_display_get_error(display)));
    return false;
}

// A whole number in [0, limit], or -1.
static long parse(const char* text, long limit) {
    if (!text) return -1;
    char* end = NULL;
    errno = 0;
    const long v = strtol(text, &end, 10);
    if (errno || end == text || *end || v < 0 || v > limit) return -1;
    return v;
}

// The US keymap, handed to the compositor; false when it cannot be made.
static bool send_keymap(void) {
    struct xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    const struct xkb_rule_names names = {"evdev", "pc105", "us", "", ""};
    keymap = context ? xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS) : NULL;
    if (context) xkb_context_unref(context);
    char* text = keymap ? xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1) : NULL;
    if (!text) return false;
    const size_t size = strlen(text) + 1;
    const int fd = memfd_create("keymap", MFD_CLOEXEC);
    bool ok = fd >= 0 && write(fd, text, size) == (ssize_t)size;
    free(text);
    if (ok) zwp_virtual_keyboard_v1_keymap(keyboard, XKB_KEYMAP_FORMAT_TEXT_V1, fd, (uint32_t)size);
    if (fd >= 0) close(fd);
    return ok;
}

// The key (an evdev code) that gives keysym `sym`, and whether Shift is needed for it.
static bool key_for(xkb_keysym_t sym, uint32_t* code, bool* shift) {
    for (xkb_keycode_t k = xkb_keymap_min_keycode(keymap); k <= xkb_keymap_max_keycode(keymap); ++k) {
        for (xkb_level_index_t level = 0; level < 2; ++level) {
            const xkb_keysym_t* syms = NULL;
            if (xkb_keymap_key_get_syms_by_level(keymap, k, 0, level, &syms) == 1 && syms[0] == sym) {
                *code = k - 8;
                *shift = level == 1;
                return true;
            }
        }
    }
    return false;
}

static bool named_key(const char* name, uint32_t* code, bool* shift) {
    // The modifiers by the short names the X11 scripts give them.
    static const char* const aliases[][2] = {{"ctrl", "Control_L"}, {"alt", "Alt_L"}, {"shift", "Shift_L"}};
    for (size_t i = 0; i < sizeof aliases / sizeof aliases[0]; ++i)
        if (strcmp(name, aliases[i][0]) == 0) name = aliases[i][1];
    xkb_keysym_t sym = xkb_keysym_from_name(name, XKB_KEYSYM_NO_FLAGS);
    if (sym == XKB_KEY_NoSymbol) sym = xkb_keysym_from_name(name, XKB_KEYSYM_CASE_INSENSITIVE);
    return sym != XKB_KEY_NoSymbol && key_for(sym, code, shift);
}

static void send_key(uint32_t code, bool down) {
    zwp_virtual_keyboard_v1_key(keyboard, now_ms(), code,
                                down ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
}

// Keys pressed in order (after Shift when `shift`), held, released the other way round.
static void tap(const uint32_t* codes, int n, bool shift, long hold_ms) {
    if (shift) send_key(shift_code, true);
    for (int i = 0; i < n; ++i) send_key(codes[i], true);
    if (!sync_display()) exit(1);
    pause_ms(hold_ms);
    for (int i = n - 1; i >= 0; --i) send_key(codes[i], false);
    if (shift) send_key(shift_code, false);
    if (!sync_display()) exit(1);
}

// Up to 8 keys joined by +, tapped together. Names a key it does not know in `error`.
static bool chord(char* names, long hold_ms, char* error, size_t error_size) {
    uint32_t codes[8];
    int n = 0;
    bool need_shift = false;
    char* save = NULL;
    for (char* name = strtok_r(names, "+", &save); name; name = strtok_r(NULL, "+", &save)) {
        bool shift = false;
        if (n == 8 || !named_key(name, &codes[n], &shift)) {
            snprintf(error, error_size, "no key %s", name);
            return false;
        }
        need_shift |= shift;
        ++n;
    }
    tap(codes, n, need_shift, hold_ms);
    return true;
}

// Runs one command line; false with `error` set when it cannot.
static bool run(char* line, char* error, size_t error_size) {
    char* save = NULL;
    const char* command = strtok_r(line, " \t\r\n", &save);
    if (strcmp(command, "move") == 0) {
        const long x = parse(strtok_r(NULL, " \t\r\n", &save), extent_w);
        const long y = parse(strtok_r(NULL, " \t\r\n", &save), extent_h);
        if (x < 0 || y < 0) {
            snprintf(error, error_size, "move wants X in [0, %ld] and Y in [0, %ld]", extent_w, extent_h);
            return false;
        }
        zwlr_virtual_pointer_v1_motion_absolute(pointer, now_ms(), (uint32_t)x, (uint32_t)y, (uint32_t)extent_w,
                                                (uint32_t)extent_h);
        zwlr_virtual_pointer_v1_frame(pointer);
    } else if (strcmp(command, "press") == 0 || strcmp(command, "release") == 0) {
        zwlr_virtual_pointer_v1_button(pointer, now_ms(), BTN_LEFT,
                                       command[0] == 'p' ? WL_POINTER_BUTTON_STATE_PRESSED
                                                         : WL_POINTER_BUTTON_STATE_RELEASED);
        zwlr_virtual_pointer_v1_frame(pointer);
    } else if (strcmp(command, "key") == 0) {
        for (char* keys = strtok_r(NULL, " \t\r\n", &save); keys; keys = strtok_r(NULL, " \t\r\n", &save))
            if (!chord(keys, 100, error, error_size)) return false;
    } else if (strcmp(command, "type") == 0) {
        // The rest of the line as it is, one character (of US ASCII) after another.
        char* text = save ? save + strspn(save, " \t") : NULL;
        for (; text && *text && *text != '\n' && *text != '\r'; ++text) {
            uint32_t code = 0;
            bool shift = false;
            if (!key_for(xkb_utf32_to_keysym((uint32_t)(unsigned char)*text), &code, &shift)) {
                snprintf(error, error_size, "no key types '%c'", *text);
                return false;
            }
            tap(&code, 1, shift, 0);
            pause_ms(30);
        }
    } else {
        snprintf(error, error_size, "unknown command %s", command);
        return false;
    }
    return true;
}

int main(int argc, char** argv) {
    extent_w = argc == 3 ? parse(argv[1], 1L << 20) : -1;
    extent_h = argc == 3 ? parse(argv[2], 1L << 20) : -1;
    if (extent_w <= 0 || extent_h <= 0) {
        fprintf(stderr, "usage: %s WIDTH HEIGHT (the output layout's extent)\n", argv[0]);
        return 2;
    }
    display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "wl_input: no Wayland display to connect to (WAYLAND_DISPLAY=%s)\n",
                getenv("WAYLAND_DISPLAY") ? getenv("WAYLAND_DISPLAY") : "");
        return 1;
    }
    struct wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, NULL);
    wl_display_roundtrip(display);
    if (!seat || !pointer_manager || !keyboard_manager) {
        fprintf(stderr, "wl_input: the compositor offers no %s\n",
                !seat              ? wl_seat_interface.name
                : !pointer_manager ? zwlr_virtual_pointer_manager_v1_interface.name
                                   : zwp_virtual_keyboard_manager_v1_interface.name);
        return 1;
    }
    pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(pointer_manager, seat);
    keyboard = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(keyboard_manager, seat);
    bool shifted = false;
    if (!send_keymap() || !named_key("Shift_L", &shift_code, &shifted)) {
        fprintf(stderr, "wl_input: no US keymap (is xkb-data installed?)\n");
        return 1;
    }
    if (!sync_display()) return 1;
    setvbuf(stdout, NULL, _IOLBF, 0);
    printf("ready\n");

    char line[512], error[128];
    while (fgets(line, sizeof line, stdin)) {
        if (strspn(line, " \t\r\n") == strlen(line)) continue;
        error[0] = 0;
        const bool done = run(line, error, sizeof error);
        if (!sync_display()) return 1;
        if (done)
            printf("ok\n");
        else
            printf("error: %s\n", error[0] ? error : "cannot");
    }
    zwp_virtual_keyboard_v1_destroy(keyboard);
    zwlr_virtual_pointer_v1_destroy(pointer);
    zwlr_virtual_pointer_manager_v1_destroy(pointer_manager);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
