// Device set-up, the renderer choice and presenting. The texture cache lives in
// TextureCache.cpp, the execution of a command list in Rasterizer.cpp, the search for
// what changed between two frames in Damage.cpp.
#include "platform/Device.h"

#include <SDL.h>
#include <glob.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Damage.h"
#include "platform/DesktopDpi.h"
#include "platform/HiRes.h"
#include "platform/ImageList.h"
#include "platform/PictureCodec.h"
#include "platform/QuietPointer.h"
#include "platform/Rasterizer.h"
#include "platform/TextureCache.h"
#include "platform/VideoStart.h"
#include "platform/WindowManager.h"

struct Device::Impl {
    Mode M = Mode::Window;
    int W = 800, H = 600;  // the scene's size; the target is S times as large
    int Requested = 1, S = 1;
    int WindowS = 1;         // the scale of the window; full screen may draw at another
    bool HasHiRes = false;   // 2x pictures are there to draw a 2x frame with
    SDL_Window* Win = nullptr;
    // GPU path: the window's renderer, drawing into Target, which keeps the frame.
    // Software path and offscreen mode: a software renderer on Frame, which keeps it.
    // In a window the frame is the window's own surface where it is the frame's size
    // (only the changed parts are then sent to the display); in full screen it is a
    // surface of its own, shown enlarged on the window's.
    SDL_Renderer* Ren = nullptr;
    SDL_Texture* Target = nullptr;
    SDL_Surface* Frame = nullptr;
    bool FrameIsWindow = false;  // Frame is the window's surface, not ours to free
    TextureCache Textures;
    bool Gpu = false;
    bool Windowed = true;
    // Full screen made by covering the display (no window manager to ask), and where
    // the window was before.
    bool Covering = false;
    int WindowedX = 0, WindowedY = 0;
    bool Dirty = true;
    bool VideoInit = false;
    int Frames = 0;
    std::string Name;
    DrawList Shown, Next;  // the list on the target, and the one being drawn
    SDL_Cursor* Cursor = nullptr;
    std::string CursorPng[2];  // at 1x and 2x (empty when there is none)
    QuietPointer Quiet;
    bool QuietRefused = false;  // the window cannot have a quiet part

    // How many screen pixels a scene pixel takes: the scale, or in full screen what
    // fits the desktop (the window's own size lags behind the switch).
    float ShownScale() const {
        int sw = 0, sh = 0;
        if (!Win || Windowed || !Desktop(sw, sh)) return static_cast<float>(S);
        return static_cast<float>(WholeFit(sw, sh, W * S, H * S).W) / W;
    }

    // The size of the desktop the window is on; false when unknown.
    bool Desktop(int& sw, int& sh) const {
        SDL_DisplayMode mode{};
        const int display = Win ? SDL_GetWindowDisplayIndex(Win) : -1;
        if (display < 0 || SDL_GetDesktopDisplayMode(display, &mode) != 0 || mode.w <= 0 || mode.h <= 0)
            return false;
        sw = mode.w, sh = mode.h;
        return true;
    }

    // Draws at another scale from the next frame on; back at the old one if the new
    // frame cannot be made.
    void Rescale(int s) {
        if (s == S || !Ren) return;
        const int old = S;
        S = s;
        Textures.SetScale(S);
        Shown = DrawList{};
        Dirty = true;
        if (Gpu) {
            if (!MakeTarget()) {
                S = old;
                Textures.SetScale(S);
                MakeTarget();
            }
            SDL_RenderSetLogicalSize(Ren, W, H);
            return;
        }
        if (!Frame) return;
        const Uint32 format = Frame->format->format;
        DropFrame();
        if (Win ? FollowWindow() : MakeFrame(format)) return;
        DropFrame();
        S = old;
        if (Win) FollowWindow(); else MakeFrame(format);
    }

    void DropFrame() {
        Textures.SetRenderer(nullptr);
        if (Ren) SDL_DestroyRenderer(Ren);
        Ren = nullptr;
        if (Frame && !FrameIsWindow) SDL_FreeSurface(Frame);
        Frame = nullptr;
        FrameIsWindow = false;
    }

    // Software path in a window: draws on the window's surface where it is the frame's
    // size, else on a frame of its own. The surface changes when the window does (full
    // screen and back): the frame follows, and the next Present draws it all. False when
    // no frame can be made.
    bool FollowWindow() {
        SDL_Surface* ws = SDL_GetWindowSurface(Win);
        if (!ws) return false;
        const bool direct = ws->w == W * S && ws->h == H * S && ws->format->BytesPerPixel == 4;
        if (Ren && (direct ? FrameIsWindow && Frame == ws : !FrameIsWindow)) return true;
        DropFrame();
        Shown = DrawList{};
        Dirty = true;
        if (!direct) {
            const Uint32 format =
                ws->format->BytesPerPixel == 4 ? ws->format->format : static_cast<Uint32>(SDL_PIXELFORMAT_RGB888);
            return MakeFrame(format);
        }
        Frame = ws;
        FrameIsWindow = true;
        return Draws();
    }

    // (Re)makes the cursor at the size the frame is shown; false when it cannot.
    bool MakeCursor() {
        if (!Win || CursorPng[0].empty()) return false;
        const float scale = ShownScale();
        const std::string& png = scale >= 1.5f && !CursorPng[1].empty() ? CursorPng[1] : CursorPng[0];
        SDL_Surface* picture = ImageList::Decode(png);
        if (!picture) return false;
        // The 1x picture's size, as large as the scene is shown.
        int w = picture->w, h = picture->h;
        if (&png == &CursorPng[1]) w /= 2, h /= 2;
        w = std::max(1, static_cast<int>(w * scale + 0.5f));
        h = std::max(1, static_cast<int>(h * scale + 0.5f));
        if (w != picture->w || h != picture->h) {
            SDL_Surface* sized = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
            if (sized) {
                SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_NONE);
                SDL_BlitScaled(picture, nullptr, sized, nullptr);
            }
            SDL_FreeSurface(picture);
            picture = sized;
            if (!picture) return false;
        }
        // X takes a cursor's colours as premultiplied by alpha, and SDL hands them over
        // as they are: without this the pointer's soft edge would come out lighter.
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver && !std::strcmp(driver, "x11")) {
            SDL_Surface* argb = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(picture);
            picture = argb;
            if (!picture) return false;
            SDL_PremultiplyAlpha(picture->w, picture->h, SDL_PIXELFORMAT_ARGB8888, picture->pixels, picture->pitch,
                                 SDL_PIXELFORMAT_ARGB8888, picture->pixels, picture->pitch);
        }
        SDL_Cursor* made = SDL_CreateColorCursor(picture, 0, 0);
        SDL_FreeSurface(picture);
        if (!made) return false;
        SDL_SetCursor(made);
        if (Cursor) SDL_FreeCursor(Cursor);
        Cursor = made;
        SDL_ShowCursor(SDL_ENABLE);
        return true;
    }

    bool MakeTarget() {
        if (!Gpu) return true;
        if (Target) SDL_DestroyTexture(Target);
        // No alpha channel: opaque pictures write alpha too, and the frame is shown as is.
        Target = SDL_CreateTexture(Ren, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, W * S, H * S);
        if (Target) SDL_SetTextureBlendMode(Target, SDL_BLENDMODE_NONE);
        return Target != nullptr;
    }

    bool MakeFrame(Uint32 format) {
        Frame = SDL_CreateRGBSurfaceWithFormat(0, W * S, H * S, 32, format);
        return Frame && Draws();
    }

    // A software renderer on Frame.
    bool Draws() {
        Ren = SDL_CreateSoftwareRenderer(Frame);
        Textures.SetRenderer(Ren);
        Textures.SetScale(S);
        // The commands are in scene pixels; the renderer multiplies them out.
        return Ren != nullptr && SDL_RenderSetScale(Ren, static_cast<float>(S), static_cast<float>(S)) == 0;
    }

    // Full screen on or off. A window manager makes the window full screen when SDL
    // asks; on a bare X server nobody would, while SDL would take the window as full
    // screen and draw for a screen it does not cover: the window covers its display
    // itself then, and SDL knows its size at once.
    void ShowFullScreen(bool full) {
        if (full && !Covering && !WindowManagerDoesFullScreen(Win)) {
            SDL_Rect r{};
            const int display = SDL_GetWindowDisplayIndex(Win);
            if (display >= 0 && SDL_GetDisplayBounds(display, &r) == 0 && r.w > 0 && r.h > 0) {
                SDL_GetWindowPosition(Win, &WindowedX, &WindowedY);
                SDL_SetWindowPosition(Win, r.x, r.y);
                SDL_SetWindowSize(Win, r.w, r.h);
                Covering = true;
                return;
            }
        }
        if (!full && Covering) {
            SDL_SetWindowSize(Win, W * WindowS, H * WindowS);
            SDL_SetWindowPosition(Win, WindowedX, WindowedY);
            Covering = false;
            return;
        }
        if (!Covering) SDL_SetWindowFullscreen(Win, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }

    // Where the frame lies in a window surface of sw x sh.
    SDL_Rect Letterbox(int sw, int sh) const {
        const ScreenBox box = WholeFit(sw, sh, W * S, H * S);
        return SDL_Rect{box.X, box.Y, box.W, box.H};
    }

    // Software path: shows the changed parts of the frame drawn on the window's
    // surface, or the whole frame of its own enlarged onto it.
    void ShowOnWindow(const std::vector<PixelRect>& damage) {
        if (FrameIsWindow) {
            std::vector<SDL_Rect> rects;
            rects.reserve(damage.size());
            for (const PixelRect& d : damage) rects.push_back(SDL_Rect{d.X * S, d.Y * S, d.W * S, d.H * S});
            SDL_UpdateWindowSurfaceRects(Win, rects.data(), static_cast<int>(rects.size()));
            return;
        }
        SDL_Surface* ws = SDL_GetWindowSurface(Win);
        if (!ws) return;
        // Full screen: the whole frame between black bars, as it is or enlarged by a
        // whole number.
        SDL_FillRect(ws, nullptr, SDL_MapRGB(ws->format, 0, 0, 0));
        SDL_Rect dst = Letterbox(ws->w, ws->h);
        if (dst.w == Frame->w && dst.h == Frame->h)
            SDL_BlitSurface(Frame, nullptr, ws, &dst);
        else
            SDL_BlitScaled(Frame, nullptr, ws, &dst);
        SDL_UpdateWindowSurface(Win);
    }
};

namespace {
// A GPU shows up as a DRM render node; without one OpenGL can only be a software
// rasteriser, which costs more than SDL's own software renderer.
bool HasRenderNode() {
    glob_t g{};
    const bool found = glob("/dev/dri/renderD*", 0, nullptr, &g) == 0 && g.gl_pathc > 0;
    globfree(&g);
    return found;
}

std::string GlRendererString() {
    using GetString = const unsigned char* (*)(unsigned);
    auto fn = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* s = fn ? fn(0x1F01 /* GL_RENDERER */) : nullptr;
    return s ? reinterpret_cast<const char*>(s) : "";
}
}  // namespace

Device::Device() : P(std::make_unique<Impl>()) {}
Device::~Device() { Finalize(); }

bool Device::Initialize(Mode mode, int width, int height, const std::string& title,
                        std::string* error) {
    Finalize();
    P->M = mode;
    P->W = width;
    P->H = height;
    P->S = P->Requested == 2 ? 2 : 1;
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        Finalize();
        return false;
    };
    if (mode == Mode::Offscreen) {
        if (!P->MakeFrame(SDL_PIXELFORMAT_RGB888)) return fail(SDL_GetError());
        P->Name = "software (offscreen)";
        P->Dirty = true;
        return true;
    }

    const bool tryGl = HasRenderNode();
    if (!tryGl) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    std::string why;
    if (!StartVideo(&why)) return fail(why);
    P->VideoInit = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    // Without a display SDL falls back to a driver that shows nothing: that is no device.
    if (!driver || !std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy"))
        return fail("there is no display to show a window on");
    // The desktop's setting first; the display's own measure only without one.
    float dpi = std::strcmp(driver, "x11") == 0 ? XftDpi() : 0;
    float ddpi = 0, vdpi = 0;
    if (dpi <= 0 && SDL_GetDisplayDPI(0, &ddpi, &dpi, &vdpi) != 0) dpi = 0;
    P->S = PickScale(P->Requested, std::getenv("GDK_SCALE"), dpi);
    P->WindowS = P->S;

    Uint32 flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_SHOWN;
    if (tryGl) flags |= SDL_WINDOW_OPENGL;
    // Centred, but whole on the screen where it fits and its top strip on it where not.
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    if (SDL_Rect usable{}; SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        const ScreenBox at = PlaceWindow({usable.x, usable.y, usable.w, usable.h}, width * P->S, height * P->S);
        x = at.X, y = at.Y;
    }
    P->Win = SDL_CreateWindow(title.c_str(), x, y, width * P->S, height * P->S, flags);
    if (!P->Win) return fail(SDL_GetError());

    if (tryGl) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        P->Ren = SDL_CreateRenderer(P->Win, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        if (P->Ren) {
            const std::string gl = GlRendererString();
            if (gl.find("llvmpipe") != std::string::npos || gl.find("softpipe") != std::string::npos) {
                SDL_DestroyRenderer(P->Ren);
                P->Ren = nullptr;
            } else {
                P->Gpu = true;
                P->Name = "opengl (" + gl + ")";
                P->Textures.SetRenderer(P->Ren);
                P->Textures.SetScale(P->S);
                // Pointer events arrive in scene pixels at any scale and in full screen.
                SDL_RenderSetLogicalSize(P->Ren, width, height);
                // Full screen enlarges by whole numbers only, between bars.
                SDL_RenderSetIntegerScale(P->Ren, SDL_TRUE);
                if (!P->MakeTarget()) return fail(SDL_GetError());
            }
        }
    }
    if (!P->Gpu) {
        // Software: the frame is drawn on the window's own surface, so a frame that
        // changed in a few places is sent to the display in those only.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (!P->FollowWindow()) return fail(SDL_GetError());
        P->Name = "software (window surface)";
    }
    std::fprintf(stderr, "sudoku: renderer %s, scale %d\n", P->Name.c_str(), P->S);
    P->Windowed = true;
    P->Dirty = true;
    return true;
}

void Device::Finalize() {
    if (!P) return;
    P->Textures.SetRenderer(nullptr);
    if (P->Target) SDL_DestroyTexture(P->Target);
    P->Target = nullptr;
    P->DropFrame();
    if (P->Cursor) SDL_FreeCursor(P->Cursor);
    P->Cursor = nullptr;
    P->Quiet.Detach();  // before its parent goes
    P->QuietRefused = false;
    P->Covering = false;
    if (P->Win) SDL_DestroyWindow(P->Win);
    P->Win = nullptr;
    if (P->VideoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    P->VideoInit = false;
    P->Gpu = false;
    P->Shown = DrawList{};
}

bool Device::Initialized() const { return P->Ren != nullptr; }
void Device::SetScale(int scale) { P->Requested = scale; }
int Device::Scale() const { return P->S; }
void Device::Forget(const PatternImage& image) { P->Textures.Forget(image); }

void Device::UseHiRes(const HiResSet* set) {
    P->HasHiRes = set && !set->Empty();
    P->Textures.UseHiRes(set);
    P->Dirty = true;
}
Device::Mode Device::CurrentMode() const { return P->M; }
bool Device::Windowed() const { return P->Windowed; }

int Device::ScaleInFullScreen() const {
    int sw = 0, sh = 0;
    if (!P->Win || !P->Desktop(sw, sh)) return P->WindowS;
    return std::max(P->WindowS, FullScreenScale(sw, sh, P->W, P->H));
}

void Device::CenterWindow() {
    if (!P->Win || (SDL_GetWindowFlags(P->Win) & SDL_WINDOW_FULLSCREEN)) return;
    SDL_Rect usable{};
    const int display = SDL_GetWindowDisplayIndex(P->Win);
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
        SDL_SetWindowPosition(P->Win, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        return;
    }
    int w = 0, h = 0;
    SDL_GetWindowSize(P->Win, &w, &h);
    const ScreenBox at = PlaceWindow({usable.x, usable.y, usable.w, usable.h}, w, h);
    SDL_SetWindowPosition(P->Win, at.X, at.Y);
}

void Device::SetWindowed(bool windowed) {
    P->Windowed = windowed;
    if (P->Win) P->ShowFullScreen(!windowed);
    // Full screen draws with the 2x pictures where the desktop holds a 2x frame whole.
    const int full = ScaleInFullScreen();
    P->Rescale(windowed ? P->WindowS : (full > 1 && !P->HasHiRes ? P->WindowS : full));
    // The pointer keeps its size against the frame; the one made before stays if a
    // new one cannot be made.
    if (P->Cursor) P->MakeCursor();
    P->Dirty = true;
}

bool Device::UseSystemCursor(const std::string& png1x, const std::string& png2x) {
    P->CursorPng[0] = png1x;
    P->CursorPng[1] = png2x;
    return P->MakeCursor();
}

bool Device::SystemCursor() const { return P->Cursor != nullptr || AssumedCursor; }

void Device::SetLiveAreas(const std::vector<PixelRect>& live) {
    // A drawn pointer changes the frame wherever it goes: every move must come.
    if (!P->Win || !P->Cursor) {
        P->Quiet.Detach();
        return;
    }
    if (!P->Quiet.Attached()) {
        // Asked once: not X11, or no input shapes, stays so.
        if (P->QuietRefused) return;
        if (!P->Quiet.Attach(P->Win)) {
            P->QuietRefused = true;
            return;
        }
    }
    int ww = 0, wh = 0;
    SDL_GetWindowSize(P->Win, &ww, &wh);
    std::vector<PixelRect> inWindow;
    inWindow.reserve(live.size());
    for (const PixelRect& r : live) inWindow.push_back(TargetToWindow(r));
    P->Quiet.SetLive(ww, wh, inWindow);
}

const QuietPointer& Device::Quiet() const { return P->Quiet; }

PixelRect Device::TargetToWindow(const PixelRect& r) const {
    if (!P->Win) return r;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(P->Win, &ww, &wh);
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (P->Gpu) {
        int wx0 = 0, wy0 = 0, wx1 = 0, wy1 = 0;
        SDL_RenderLogicalToWindow(P->Ren, static_cast<float>(r.X), static_cast<float>(r.Y), &wx0, &wy0);
        SDL_RenderLogicalToWindow(P->Ren, static_cast<float>(r.Right()), static_cast<float>(r.Bottom()), &wx1, &wy1);
        // Whole pixels come back: one more on each side for what was cut off.
        x0 = wx0 - 1.0f, y0 = wy0 - 1.0f, x1 = wx1 + 1.0f, y1 = wy1 + 1.0f;
    } else {
        SDL_Rect box{0, 0, P->W * P->S, P->H * P->S};
        if (ww != box.w || wh != box.h) box = P->Letterbox(ww, wh);
        if (box.w <= 0 || box.h <= 0) return r;
        const float sx = static_cast<float>(box.w) / static_cast<float>(P->W);
        const float sy = static_cast<float>(box.h) / static_cast<float>(P->H);
        x0 = box.x + r.X * sx, y0 = box.y + r.Y * sy;
        x1 = box.x + r.Right() * sx, y1 = box.y + r.Bottom() * sy;
    }
    // Outwards: a pixel only partly in the area is in it.
    const int left = static_cast<int>(std::floor(x0)), top = static_cast<int>(std::floor(y0));
    return PixelRect{left, top, static_cast<int>(std::ceil(x1)) - left, static_cast<int>(std::ceil(y1)) - top};
}

void Device::Reset() {
    P->Textures.Drop();
    if (P->Ren) {
        P->MakeTarget();
        if (P->Gpu) SDL_RenderSetLogicalSize(P->Ren, P->W, P->H);
    }
    P->Dirty = true;
}

void Device::Invalidate() { P->Dirty = true; }

bool Device::Showing() const {
    if (!P->Ren) return false;
    return !P->Win || !(SDL_GetWindowFlags(P->Win) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN));
}

bool Device::Present(const Canvas& canvas, const ImageList& images, const FontList& fonts) {
    if (!P->Ren) return false;
    if (!Showing()) {
        P->Dirty = true;  // draw at once when it shows again
        return false;
    }
    if (P->Win && !P->Gpu && !P->FollowWindow()) {
        P->Dirty = true;
        return false;
    }
    // A frame recorded just as the one before (a pointer moved over nothing that
    // answers it) needs neither measuring nor drawing.
    if (!P->Dirty && canvas.SameAsPrevious()) return false;
    MeasureCommands(canvas, images, fonts, P->Next);
    const PixelRect screen{0, 0, P->W, P->H};
    const std::vector<PixelRect> damage =
        P->Dirty ? std::vector<PixelRect>{screen} : FindDamage(P->Shown, P->Next, screen);
    if (damage.empty()) return false;

    if (P->Target) {
        SDL_SetRenderTarget(P->Ren, P->Target);
        SDL_RenderSetScale(P->Ren, static_cast<float>(P->S), static_cast<float>(P->S));
    }
    Rasterizer raster(P->Ren, P->Textures, images, fonts);
    for (const PixelRect& r : damage) raster.Draw(P->Next, r);
    std::swap(P->Shown, P->Next);
    if (P->Gpu) {
        // A GPU presents whole frames: the kept target, scaled to the window.
        SDL_SetRenderTarget(P->Ren, nullptr);
        SDL_SetRenderDrawColor(P->Ren, 0, 0, 0, 255);
        SDL_RenderClear(P->Ren);
        SDL_RenderCopy(P->Ren, P->Target, nullptr, nullptr);
        SDL_RenderPresent(P->Ren);
    } else {
        SDL_RenderFlush(P->Ren);
        if (P->Win) P->ShowOnWindow(damage);
    }
    P->Dirty = false;
    ++P->Frames;
    return true;
}

bool Device::ShowsSame(const Canvas& canvas, const ImageList& images, const FontList& fonts) {
    if (!Showing()) return true;  // nothing can be shown now; showing again redraws
    if (P->Dirty) return false;
    MeasureCommands(canvas, images, fonts, P->Next);
    return FindDamage(P->Shown, P->Next, PixelRect{0, 0, P->W, P->H}).empty();
}

void Device::WindowToTarget(int& x, int& y) const {
    if (!P->Win || P->Gpu) return;  // the GPU renderer maps the pointer itself
    // The window's size, not its surface: asking for the surface may make it anew
    // under the frame being drawn on it.
    int ww = 0, wh = 0;
    SDL_GetWindowSize(P->Win, &ww, &wh);
    if (ww <= 0 || wh <= 0) return;
    if (ww == P->W * P->S && wh == P->H * P->S) {
        x /= P->S;
        y /= P->S;
        return;
    }
    const SDL_Rect box = P->Letterbox(ww, wh);
    if (box.w <= 0 || box.h <= 0) return;
    x = static_cast<int>((static_cast<long long>(x - box.x) * P->W) / box.w);
    y = static_cast<int>((static_cast<long long>(y - box.y) * P->H) / box.h);
}

void Device::WindowPointToTarget(int& x, int& y) const {
    if (!P->Gpu || !P->Ren) return WindowToTarget(x, y);
    float lx = 0, ly = 0;
    SDL_RenderWindowToLogical(P->Ren, x, y, &lx, &ly);
    x = static_cast<int>(std::floor(lx));
    y = static_cast<int>(std::floor(ly));
}

bool Device::SaveScreenshot(const std::string& path) const {
    if (!P->Ren) return false;
    if (P->Frame) return PictureCodec::SavePng(P->Frame, path);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, P->W * P->S, P->H * P->S, 32, SDL_PIXELFORMAT_RGB888);
    if (!s) return false;
    SDL_SetRenderTarget(P->Ren, P->Target);
    const bool ok = SDL_RenderReadPixels(P->Ren, nullptr, SDL_PIXELFORMAT_RGB888, s->pixels, s->pitch) == 0 &&
                    PictureCodec::SavePng(s, path);
    SDL_SetRenderTarget(P->Ren, nullptr);
    SDL_FreeSurface(s);
    return ok;
}

unsigned Device::PixelAt(int x, int y) const {
    if (!P->Frame || x < 0 || y < 0 || x >= P->Frame->w || y >= P->Frame->h) return 0;
    const auto* row = static_cast<const Uint8*>(P->Frame->pixels) + y * P->Frame->pitch;
    Uint32 pixel;
    std::memcpy(&pixel, row + x * 4, 4);
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(pixel, P->Frame->format, &r, &g, &b);
    return RGBA(r, g, b, 255);
}

bool Device::SamePixels(const Device& other) const {
    const SDL_Surface *a = P->Frame, *b = other.P->Frame;
    if (!a || !b || a->w != b->w || a->h != b->h || a->format->format != b->format->format) return false;
    const Uint32 rgb = a->format->Rmask | a->format->Gmask | a->format->Bmask;
    for (int y = 0; y < a->h; ++y) {
        const auto* ra = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(a->pixels) + y * a->pitch);
        const auto* rb = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(b->pixels) + y * b->pitch);
        for (int x = 0; x < a->w; ++x)
            if ((ra[x] ^ rb[x]) & rgb) return false;
    }
    return true;
}

SDL_Window* Device::Window() const { return P->Win; }
std::string Device::RendererName() const { return P->Name; }
int Device::FramesDrawn() const { return P->Frames; }
std::size_t Device::TexturesHeld() const { return P->Textures.Held(); }
