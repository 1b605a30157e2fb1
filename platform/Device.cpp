#include "platform/Device.h"

#include <SDL.h>
#include <SDL_image.h>
#include <glob.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Font.h"
#include "platform/ImageList.h"

struct Device::Impl {
    Mode M = Mode::Window;
    int W = 800, H = 600;
    SDL_Window* Win = nullptr;
    SDL_Renderer* Ren = nullptr;
    SDL_Texture* Target = nullptr;   // window mode: every frame is drawn here first
    SDL_Surface* Surface = nullptr;  // offscreen mode: the software renderer draws here
    bool Windowed = true;
    bool Dirty = true;
    bool VideoInit = false;
    int Frames = 0;
    std::string Name;
    // Textures by image / font index; Failed marks pictures that could not be decoded.
    std::vector<SDL_Texture*> ImageTex, FontTex;
    std::vector<char> ImageFailed, FontFailed;
    // Per image, per pattern: the rectangle (within the pattern) that holds every pixel
    // with any alpha. Blended drawing skips the clear rest; an all-clear pattern is empty.
    std::vector<std::vector<SDL_Rect>> Visible;

    void DropTextures() {
        for (auto* t : ImageTex)
            if (t) SDL_DestroyTexture(t);
        for (auto* t : FontTex)
            if (t) SDL_DestroyTexture(t);
        ImageTex.clear();
        FontTex.clear();
        ImageFailed.clear();
        FontFailed.clear();
        Visible.clear();
    }

    SDL_Texture* Decode(const std::string& bytes, const PatternImage* patterns = nullptr) {
        if (bytes.empty()) return nullptr;
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        if (!rw) return nullptr;
        SDL_Surface* s = IMG_Load_RW(rw, 1);
        if (!s) return nullptr;
        if (patterns) FindVisible(*patterns, s);
        SDL_Texture* t = SDL_CreateTextureFromSurface(Ren, s);
        SDL_FreeSurface(s);
        return t;
    }

    void FindVisible(const PatternImage& img, SDL_Surface* s) {
        const auto i = static_cast<size_t>(img.Index);
        if (Visible.size() <= i) Visible.resize(i + 1);
        std::vector<SDL_Rect>& rects = Visible[i];
        const int pw = img.PatternWidth, ph = img.PatternHeight;
        const int cols = pw > 0 ? img.Width / pw : 1;
        rects.assign(static_cast<size_t>(img.PatternCount), SDL_Rect{0, 0, pw, ph});
        SDL_Surface* rgba = s->format->Amask ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        if (!rgba) return;  // no alpha channel: every pixel shows
        for (int p = 0; p < img.PatternCount; ++p) {
            const int ox = (p % (cols > 0 ? cols : 1)) * pw, oy = (p / (cols > 0 ? cols : 1)) * ph;
            int x0 = pw, y0 = ph, x1 = -1, y1 = -1;
            for (int y = 0; y < ph && oy + y < rgba->h; ++y) {
                const Uint8* row = static_cast<const Uint8*>(rgba->pixels) + (oy + y) * rgba->pitch;
                for (int x = 0; x < pw && ox + x < rgba->w; ++x) {
                    if (row[(ox + x) * 4 + 3] == 0) continue;
                    if (x < x0) x0 = x;
                    if (x > x1) x1 = x;
                    if (y < y0) y0 = y;
                    if (y > y1) y1 = y;
                }
            }
            rects[static_cast<size_t>(p)] = x1 < 0 ? SDL_Rect{0, 0, 0, 0} : SDL_Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
        }
        SDL_FreeSurface(rgba);
    }

    SDL_Texture* TextureOf(const PatternImage& img) {
        const auto i = static_cast<size_t>(img.Index);
        if (ImageTex.size() <= i) {
            ImageTex.resize(i + 1, nullptr);
            ImageFailed.resize(i + 1, 0);
        }
        if (!ImageTex[i] && !ImageFailed[i]) {
            ImageTex[i] = Decode(img.Encoded, &img);
            if (!ImageTex[i]) ImageFailed[i] = 1;
        }
        return ImageTex[i];
    }

    SDL_Texture* TextureOf(const BitmapFont& f) {
        const auto i = static_cast<size_t>(f.Index);
        if (FontTex.size() <= i) {
            FontTex.resize(i + 1, nullptr);
            FontFailed.resize(i + 1, 0);
        }
        if (!FontTex[i] && !FontFailed[i]) {
            FontTex[i] = Decode(f.AtlasEncoded);
            if (!FontTex[i]) FontFailed[i] = 1;
        }
        return FontTex[i];
    }

    bool MakeTarget() {
        if (M != Mode::Window) return true;
        if (Target) SDL_DestroyTexture(Target);
        // No alpha channel: opaque pictures write alpha too, and the frame is shown as is.
        Target = SDL_CreateTexture(Ren, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, W, H);
        if (Target) SDL_SetTextureBlendMode(Target, SDL_BLENDMODE_NONE);
        return Target != nullptr;
    }

    void Execute(const Canvas& canvas, const ImageList& images, const FontList& fonts);
    void DrawQuad(SDL_Texture* tex, const SDL_Rect& src, float x, float y, float w, float h,
                  const Color4& c, bool flipped, SDL_BlendMode blend);
    void DrawText(const Canvas& canvas, const DrawCmd& cmd, const BitmapFont& font);
};

namespace {
SDL_Color ToSdl(Color c) {
    return SDL_Color{static_cast<Uint8>(ColorR(c)), static_cast<Uint8>(ColorG(c)),
                     static_cast<Uint8>(ColorB(c)), static_cast<Uint8>(ColorA(c))};
}
bool Uniform(const Color4& c) { return c.c[0] == c.c[1] && c.c[1] == c.c[2] && c.c[2] == c.c[3]; }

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

void Device::Impl::DrawQuad(SDL_Texture* tex, const SDL_Rect& src, float x, float y, float w,
                            float h, const Color4& c, bool flipped, SDL_BlendMode blend) {
    SDL_SetTextureBlendMode(tex, blend);
    if (Uniform(c)) {
        const SDL_Color k = ToSdl(c.c[0]);
        SDL_SetTextureColorMod(tex, k.r, k.g, k.b);
        SDL_SetTextureAlphaMod(tex, blend == SDL_BLENDMODE_NONE ? 255 : k.a);
        const SDL_FRect dst{x, y, w, h};
        SDL_RenderCopyExF(Ren, tex, &src, &dst, 0.0, nullptr,
                          flipped ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
        return;
    }
    // Corners differ: per-vertex colours through geometry.
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    const float u0 = static_cast<float>(src.x) / tw, u1 = static_cast<float>(src.x + src.w) / tw;
    float v0 = static_cast<float>(src.y) / th, v1 = static_cast<float>(src.y + src.h) / th;
    if (flipped) std::swap(v0, v1);
    SDL_Vertex v[4] = {
        {{x, y}, ToSdl(c.c[0]), {u0, v0}},
        {{x + w, y}, ToSdl(c.c[1]), {u1, v0}},
        {{x + w, y + h}, ToSdl(c.c[2]), {u1, v1}},
        {{x, y + h}, ToSdl(c.c[3]), {u0, v1}},
    };
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(Ren, tex, v, 4, idx, 6);
}

void Device::Impl::DrawText(const Canvas& canvas, const DrawCmd& cmd, const BitmapFont& font) {
    SDL_Texture* tex = TextureOf(font);
    if (!tex) return;
    const std::string_view text = canvas.TextOf(cmd);
    const Color top = cmd.Colors.c[0], bottom = cmd.Colors.c[1];
    const float lh = font.LineHeight > 0 ? font.LineHeight : 1;
    float pen = cmd.X;
    for (unsigned char ch : text) {
        const Glyph& g = font.Glyphs[ch];
        if (!g.Present) continue;
        if (g.W > 0 && g.H > 0) {
            const SDL_Rect src{g.AtlasX, g.AtlasY, g.W, g.H};
            Color4 c = Color4All(top);
            if (top != bottom) {
                // Shade across the whole cell, so every glyph of a line matches.
                auto mix = [&](float t) {
                    t = t < 0 ? 0 : t > 1 ? 1 : t;
                    auto ch2 = [&](unsigned a, unsigned b) {
                        return static_cast<unsigned>(static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t + 0.5f);
                    };
                    return RGBA(ch2(ColorR(top), ColorR(bottom)), ch2(ColorG(top), ColorG(bottom)),
                                ch2(ColorB(top), ColorB(bottom)), ch2(ColorA(top), ColorA(bottom)));
                };
                const Color a = mix(g.OffY / lh), b = mix((g.OffY + g.H) / lh);
                c = Color4{{a, a, b, b}};
            }
            DrawQuad(tex, src, pen + g.OffX, cmd.Y + g.OffY, g.W, g.H, c, false, SDL_BLENDMODE_BLEND);
        }
        pen += g.Advance + cmd.X2;
    }
}

void Device::Impl::Execute(const Canvas& canvas, const ImageList& images, const FontList& fonts) {
    for (const DrawCmd& cmd : canvas.Commands()) {
        switch (cmd.Kind) {
            case DrawKind::PictureOpaque:
            case DrawKind::PictureBlend: {
                if (cmd.Source >= images.Count()) break;
                const PatternImage& img = *images[cmd.Source];
                SDL_Texture* tex = TextureOf(img);
                if (!tex) break;
                const int cols = img.PatternWidth > 0 ? img.Width / img.PatternWidth : 1;
                const int p = cmd.Kind == DrawKind::PictureOpaque ? 0 : cmd.Pattern;
                const SDL_Rect src{(p % (cols > 0 ? cols : 1)) * img.PatternWidth,
                                   (p / (cols > 0 ? cols : 1)) * img.PatternHeight, img.PatternWidth,
                                   img.PatternHeight};
                const bool opaque = cmd.Kind == DrawKind::PictureOpaque;
                const auto vi = static_cast<size_t>(img.Index);
                if (!opaque && Uniform(cmd.Colors) && vi < Visible.size() &&
                    static_cast<size_t>(p) < Visible[vi].size()) {
                    // Blending a clear pixel changes nothing: draw only the visible part.
                    const SDL_Rect v = Visible[vi][static_cast<size_t>(p)];
                    if (v.w == 0) break;
                    const SDL_Rect part{src.x + v.x, src.y + v.y, v.w, v.h};
                    const int dy = cmd.Flipped ? img.PatternHeight - v.y - v.h : v.y;
                    DrawQuad(tex, part, cmd.X + static_cast<float>(v.x), cmd.Y + static_cast<float>(dy),
                             static_cast<float>(v.w), static_cast<float>(v.h), cmd.Colors, cmd.Flipped,
                             SDL_BLENDMODE_BLEND);
                    break;
                }
                DrawQuad(tex, src, cmd.X, cmd.Y, static_cast<float>(img.PatternWidth),
                         static_cast<float>(img.PatternHeight), cmd.Colors, cmd.Flipped,
                         opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                break;
            }
            case DrawKind::Rect: {
                SDL_SetRenderDrawBlendMode(Ren, SDL_BLENDMODE_BLEND);
                const SDL_Rect r{static_cast<int>(cmd.X), static_cast<int>(cmd.Y),
                                 static_cast<int>(cmd.X2), static_cast<int>(cmd.Y2)};
                SDL_Color f = ToSdl(cmd.Colors.c[0]), o = ToSdl(cmd.Colors.c[1]);
                SDL_SetRenderDrawColor(Ren, f.r, f.g, f.b, f.a);
                SDL_RenderFillRect(Ren, &r);
                SDL_SetRenderDrawColor(Ren, o.r, o.g, o.b, o.a);
                SDL_RenderDrawRect(Ren, &r);
                break;
            }
            case DrawKind::Line: {
                // Lines in this game use one colour at both ends.
                SDL_SetRenderDrawBlendMode(Ren, SDL_BLENDMODE_NONE);
                const SDL_Color k = ToSdl(cmd.Colors.c[0]);
                SDL_SetRenderDrawColor(Ren, k.r, k.g, k.b, 255);
                SDL_RenderDrawLineF(Ren, cmd.X, cmd.Y, cmd.X2, cmd.Y2);
                break;
            }
            case DrawKind::Text:
                if (const BitmapFont* f = fonts[cmd.Source]) DrawText(canvas, cmd, *f);
                break;
        }
    }
}

Device::Device() : P(std::make_unique<Impl>()) {}
Device::~Device() { Finalize(); }

bool Device::Initialize(Mode mode, int width, int height, const std::string& title,
                        std::string* error) {
    Finalize();
    P->M = mode;
    P->W = width;
    P->H = height;
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        Finalize();
        return false;
    };
    if (mode == Mode::Offscreen) {
        P->Surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
        if (!P->Surface) return fail(SDL_GetError());
        P->Ren = SDL_CreateSoftwareRenderer(P->Surface);
        if (!P->Ren) return fail(SDL_GetError());
        P->Name = "software (offscreen)";
        P->Dirty = true;
        return true;
    }

    const bool tryGl = HasRenderNode();
    if (!tryGl) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(SDL_GetError());
    P->VideoInit = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    // Without a display SDL falls back to a driver that shows nothing: that is no device.
    if (!driver || !std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy"))
        return fail("no display");

    Uint32 flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_SHOWN;
    if (tryGl) flags |= SDL_WINDOW_OPENGL;
    P->Win = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                              height, flags);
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
                P->Name = "opengl (" + gl + ")";
            }
        }
    }
    if (!P->Ren) {
        // The driver hint outranks the flags, so it must name the software renderer too.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        P->Ren = SDL_CreateRenderer(P->Win, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
        SDL_RendererInfo info{};
        if (P->Ren && SDL_GetRendererInfo(P->Ren, &info) == 0) P->Name = info.name;
    }
    if (!P->Ren) return fail(SDL_GetError());
    SDL_RenderSetLogicalSize(P->Ren, width, height);
    if (!P->MakeTarget()) return fail(SDL_GetError());
    std::fprintf(stderr, "sudoku: renderer %s\n", P->Name.c_str());
    P->Windowed = true;
    P->Dirty = true;
    return true;
}

void Device::Finalize() {
    if (!P) return;
    P->DropTextures();
    if (P->Target) SDL_DestroyTexture(P->Target);
    P->Target = nullptr;
    if (P->Ren) SDL_DestroyRenderer(P->Ren);
    P->Ren = nullptr;
    if (P->Surface) SDL_FreeSurface(P->Surface);
    P->Surface = nullptr;
    if (P->Win) SDL_DestroyWindow(P->Win);
    P->Win = nullptr;
    if (P->VideoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    P->VideoInit = false;
}

bool Device::Initialized() const { return P->Ren != nullptr; }
Device::Mode Device::CurrentMode() const { return P->M; }
bool Device::Windowed() const { return P->Windowed; }

void Device::SetWindowed(bool windowed) {
    P->Windowed = windowed;
    if (P->Win) SDL_SetWindowFullscreen(P->Win, windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    P->Dirty = true;
}

void Device::Reset() {
    P->DropTextures();
    if (P->Ren) {
        P->MakeTarget();
        if (P->Win) SDL_RenderSetLogicalSize(P->Ren, P->W, P->H);
    }
    P->Dirty = true;
}

void Device::Invalidate() { P->Dirty = true; }

bool Device::Present(const Canvas& canvas, const ImageList& images, const FontList& fonts) {
    if (!P->Ren) return false;
    if (P->Win) {
        const Uint32 f = SDL_GetWindowFlags(P->Win);
        if (f & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) {
            P->Dirty = true;  // draw at once when it shows again
            return false;
        }
    }
    if (!P->Dirty && canvas.SameAsPrevious()) return false;
    if (P->Target) SDL_SetRenderTarget(P->Ren, P->Target);
    SDL_SetRenderDrawBlendMode(P->Ren, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(P->Ren, 0, 0, 0, 255);
    SDL_RenderClear(P->Ren);
    P->Execute(canvas, images, fonts);
    if (P->Target) {
        SDL_SetRenderTarget(P->Ren, nullptr);
        SDL_SetRenderDrawColor(P->Ren, 0, 0, 0, 255);
        SDL_RenderClear(P->Ren);
        SDL_RenderCopy(P->Ren, P->Target, nullptr, nullptr);
    }
    SDL_RenderPresent(P->Ren);
    P->Dirty = false;
    ++P->Frames;
    return true;
}

bool Device::SaveScreenshot(const std::string& path) const {
    if (!P->Ren) return false;
    if (P->Surface) return IMG_SavePNG(P->Surface, path.c_str()) == 0;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, P->W, P->H, 32, SDL_PIXELFORMAT_RGB888);
    if (!s) return false;
    SDL_SetRenderTarget(P->Ren, P->Target);
    const bool ok = SDL_RenderReadPixels(P->Ren, nullptr, SDL_PIXELFORMAT_RGB888, s->pixels, s->pitch) == 0 &&
                    IMG_SavePNG(s, path.c_str()) == 0;
    SDL_SetRenderTarget(P->Ren, nullptr);
    SDL_FreeSurface(s);
    return ok;
}

unsigned Device::PixelAt(int x, int y) const {
    if (!P->Surface || x < 0 || y < 0 || x >= P->W || y >= P->H) return 0;
    const auto* row = static_cast<const Uint8*>(P->Surface->pixels) + y * P->Surface->pitch;
    Uint32 argb;
    std::memcpy(&argb, row + x * 4, 4);
    return RGBA((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF, 255);
}

SDL_Window* Device::Window() const { return P->Win; }
std::string Device::RendererName() const { return P->Name; }
int Device::FramesDrawn() const { return P->Frames; }
