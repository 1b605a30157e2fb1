#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/Damage.h"
#include "platform/HiRes.h"
#include "platform/SceneView.h"

class Canvas;
class ImageList;
class FontList;
class HiResSet;
class PatternImage;
class QuietPointer;
class TextEngine;
struct EngineFont;
struct SDL_Window;

// The drawing device: a target of any size drawn from a canvas' command list laid out
// in the scene's own pixels (800x600): the scene is enlarged to fit the target and
// centred, what spans it carried on to the target's edges (see SceneView, Rasterizer).
// The commands, the pointer and everything the game knows stay in scene pixels.
// Window mode: a borderless, resizable SDL window; full screen draws the scene as large
// as the screen holds it. Offscreen mode: SDL's software renderer on a memory surface,
// for tests and benchmarks; byte-identical output from run to run.
class Device {
public:
    enum class Mode { Window, Offscreen };
    Device();
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // False with a reason when no window, renderer or target can be made, or when SDL
    // fell back to a display-less driver in window mode.
    bool Initialize(Mode mode, int width, int height, const std::string& title,
                    std::string* error);
    void Finalize();
    bool Initialized() const;
    // Set before Initialize: the window's scale, 0.8 to 4; 0 lets it take the
    // desktop's (see PickScale). Offscreen: the frame is the scene times the scale
    // (0 means 1), or of the size given to SetOffscreenSize.
    void SetScale(float scale);
    void SetOffscreenSize(int w, int h);
    // Set before Initialize: where the window was when the game last ended; used when
    // it is still on a screen.
    void SetRememberedWindow(const ScreenBox& box);
    // The window's place and size now, when it is a plain window (not full screen, not
    // maximised); false otherwise.
    bool WindowBox(ScreenBox& box) const;
    // Resizes the window to the scene at this scale (kept inside the screen), keeping
    // its centre where it can.
    void ResizeToScale(float scale);
    // Where, in scene pixels, a press moves the window. The display server then moves
    // it (and resizes it by its border) where a window manager can be asked to; false
    // from MovedByTheDesktop means the game must move it itself (DragWindow).
    void SetDragAreas(const std::vector<PixelRect>& areas);
    // A double click on a drag area maximises the window or restores it.
    bool MovedByTheDesktop() const;
    // The scale the window would start at on this desktop.
    float DesktopScale() const;
    // Target pixels per scene pixel now.
    float Scale() const;
    const SceneView& View() const;
    // Pictures and fonts made for scale 2, drawn from above the scene's own size
    // instead of enlarging the 1x pixels. The set must outlive the device's use of it.
    void UseHiRes(const HiResSet* set);
    // Text at a scale no baked font was made for is drawn from these faces, at the
    // device's size (fonts: by font index; see EngineFont). The engine must outlive the
    // device's use of it.
    void UseTextEngine(TextEngine* engine, std::vector<EngineFont> fonts);
    // Frees the decoded pixels of a picture that is no longer shown (a full-screen
    // picture holds 1.9 MB of them); drawing it again decodes it again.
    void Forget(const PatternImage& image);
    Mode CurrentMode() const;

    bool Windowed() const;
    // Switches windowed / full-screen at once. Without a window manager to ask, the
    // window covers its display itself.
    void SetWindowed(bool windowed);
    // Centres the window in its screen's usable area, whole where it fits and with its
    // top-left corner in it where not; a full-screen window stays.
    void CenterWindow();
    // Drops every texture; they are made again from the lists when next drawn.
    void Reset();

    // Brings the target up to the canvas' list and shows it: only where the list draws
    // differently from the frame on the target is it rasterised (cleared to opaque
    // black, then every command reaching there, clipped), and on the software path only
    // those parts reach the window. A window of a new size is laid out and drawn anew.
    // Nothing is drawn while the window is minimised or hidden. True when anything was
    // drawn.
    bool Present(const Canvas& canvas, const ImageList& images, const FontList& fonts);
    // Forces the next Present to draw everything (window exposed, resized, device reset).
    void Invalidate();
    // True when Present would draw nothing for this canvas: the target already shows
    // its list, or the window cannot be seen now.
    bool ShowsSame(const Canvas& canvas, const ImageList& images, const FontList& fonts);
    // The window is there to draw on (not minimised or hidden).
    bool Showing() const;
    // Maps a window point to the scene's pixel under it.
    void WindowToTarget(int& x, int& y) const;
    // The same, for places read from the display server's own events.
    void WindowPointToTarget(int& x, int& y) const;

    // PNG of the last drawn target; false on failure.
    bool SaveScreenshot(const std::string& path) const;
    // RGBA of one pixel of the last drawn offscreen target, in target pixels (tests); 0
    // when out of range.
    unsigned PixelAt(int x, int y) const;
    // The two targets hold the same colours at every pixel (tests; software targets).
    bool SamePixels(const Device& other) const;

    // The pointer drawn by the display server from our own picture (PNG bytes at 1x
    // and, when there is one, at 2x), as large as the frame is shown, its hot spot at
    // the top left: a pointer move then changes nothing in the frame. False without a
    // window or when the driver refuses a colour cursor; the game then draws its own.
    bool UseSystemCursor(const std::string& png1x, const std::string& png2x);
    bool SystemCursor() const;
    // Where, in target pixels, a pointer move may change the frame. With the display
    // server drawing the pointer, moves anywhere else are not even sent to the program
    // (X11); a drawn pointer needs them all. Cheap to call every frame.
    void SetLiveAreas(const std::vector<PixelRect>& live);
    // The part of the window that keeps moves from the program (its events are read
    // with the window's).
    const QuietPointer& Quiet() const;
    // Tests: the offscreen device behaves as if the display server drew the pointer.
    void AssumeSystemCursor() { AssumedCursor = true; }

    SDL_Window* Window() const;
    std::string RendererName() const;
    int FramesDrawn() const;
    std::size_t TexturesHeld() const;

private:
    bool Open(Mode mode, int width, int height, const std::string& title, std::string* error);
    // A scene rectangle as the window pixels it covers as drawn, whole pixels outwards.
    PixelRect TargetToWindow(const PixelRect& r) const;
    bool AssumedCursor = false;
    struct Impl;
    std::unique_ptr<Impl> P;
};
