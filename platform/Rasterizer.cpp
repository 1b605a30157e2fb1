#include "platform/Rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "platform/Font.h"
#include "platform/ImageList.h"
#include "platform/TextureCache.h"

namespace {
SDL_Color ToSdl(Color c) {
    return SDL_Color{static_cast<Uint8>(ColorR(c)), static_cast<Uint8>(ColorG(c)),
                     static_cast<Uint8>(ColorB(c)), static_cast<Uint8>(ColorA(c))};
}
bool Uniform(const Color4& c) { return c.c[0] == c.c[1] && c.c[1] == c.c[2] && c.c[2] == c.c[3]; }
}  // namespace

void Rasterizer::FillTarget(const SDL_Rect& r, Color c, SDL_BlendMode blend) {
    if (r.w <= 0 || r.h <= 0) return;
    SDL_SetRenderDrawBlendMode(Ren, blend);
    const SDL_Color k = ToSdl(c);
    SDL_SetRenderDrawColor(Ren, k.r, k.g, k.b, blend == SDL_BLENDMODE_NONE ? 255 : k.a);
    SDL_RenderFillRect(Ren, &r);
}

void Rasterizer::Draw(const DrawList& list, const PixelRect& clip) {
    if (clip.Empty()) return;
    const PixelRect on = View.ToTarget(clip);
    if (on.Empty()) return;
    const SDL_Rect r{on.X, on.Y, on.W, on.H};
    SDL_RenderSetClipRect(Ren, &r);
    // The software renderer's fill costs as much as the rest of a cursor's frame.
    if (!CoveredByFirst(list, clip)) FillTarget(r, RGBA(0, 0, 0, 255), SDL_BLENDMODE_NONE);
    const int t = View.Stroke();
    for (size_t i = 0; i < list.Cmds.size(); ++i) {
        if (!Overlap(list.Bounds[i], clip)) continue;
        const DrawCmd& cmd = list.Cmds[i];
        switch (cmd.Kind) {
            case DrawKind::PictureOpaque:
            case DrawKind::PictureBlend:
                DrawPicture(cmd);
                break;
            case DrawKind::Rect: {
                const PixelRect q = View.ToTarget(PixelRect{static_cast<int>(cmd.X), static_cast<int>(cmd.Y),
                                                            static_cast<int>(cmd.X2), static_cast<int>(cmd.Y2)});
                if (q.Empty()) break;
                FillTarget(SDL_Rect{q.X, q.Y, q.W, q.H}, cmd.Colors.c[0], SDL_BLENDMODE_BLEND);
                if (t == 1) {
                    const SDL_Color o = ToSdl(cmd.Colors.c[1]);
                    SDL_SetRenderDrawColor(Ren, o.r, o.g, o.b, o.a);
                    const SDL_Rect e{q.X, q.Y, q.W, q.H};
                    SDL_RenderDrawRect(Ren, &e);
                    break;
                }
                // Thicker outlines as four bands inside the edges, no pixel twice.
                const int tw = std::min(t, q.W), th = std::min(t, q.H);
                const Color o = cmd.Colors.c[1];
                FillTarget(SDL_Rect{q.X, q.Y, q.W, th}, o, SDL_BLENDMODE_BLEND);
                FillTarget(SDL_Rect{q.X, q.Bottom() - th, q.W, q.H > th ? th : 0}, o, SDL_BLENDMODE_BLEND);
                FillTarget(SDL_Rect{q.X, q.Y + th, tw, q.H - 2 * th}, o, SDL_BLENDMODE_BLEND);
                FillTarget(SDL_Rect{q.Right() - tw, q.Y + th, q.W > tw ? tw : 0, q.H - 2 * th}, o,
                           SDL_BLENDMODE_BLEND);
                break;
            }
            case DrawKind::Line: {
                // Lines in this game use one colour at both ends.
                const Color k = cmd.Colors.c[0];
                const int x1 = View.X(cmd.X), y1 = View.Y(cmd.Y), x2 = View.X(cmd.X2), y2 = View.Y(cmd.Y2);
                if (t > 1 && (x1 == x2 || y1 == y2)) {
                    // Both end pixels belong to the line, as with a one-pixel line.
                    FillTarget(SDL_Rect{std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) + t, std::abs(y2 - y1) + t},
                               k, SDL_BLENDMODE_NONE);
                    break;
                }
                SDL_SetRenderDrawBlendMode(Ren, SDL_BLENDMODE_NONE);
                const SDL_Color c = ToSdl(k);
                SDL_SetRenderDrawColor(Ren, c.r, c.g, c.b, 255);
                SDL_RenderDrawLine(Ren, x1, y1, x2, y2);
                break;
            }
            case DrawKind::Text:
                DrawText(list, cmd);
                break;
        }
    }
    SDL_RenderSetClipRect(Ren, nullptr);
}

bool Rasterizer::CoveredByFirst(const DrawList& list, const PixelRect& clip) {
    for (size_t i = 0; i < list.Cmds.size(); ++i) {
        if (!Overlap(list.Bounds[i], clip)) continue;
        const DrawCmd& cmd = list.Cmds[i];
        if (cmd.Kind != DrawKind::PictureOpaque || !Uniform(cmd.Colors) || cmd.Source >= Images.Count() ||
            cmd.X != std::floor(cmd.X) || cmd.Y != std::floor(cmd.Y))
            return false;
        const PatternImage& img = *Images[cmd.Source];
        if (!Textures.Of(img)) return false;  // a picture that failed draws nothing
        const PixelRect area{static_cast<int>(cmd.X), static_cast<int>(cmd.Y), img.PatternWidth, img.PatternHeight};
        // Where the clip reaches into a margin, the picture is carried there only if it
        // reaches that border of the scene.
        const PixelRect widened = View.ToTarget(area), want = View.ToTarget(clip);
        return Intersect(area, clip) == clip && Intersect(widened, want) == want;
    }
    return false;
}

void Rasterizer::DrawPicture(const DrawCmd& cmd) {
    if (cmd.Source >= Images.Count()) return;
    const PatternImage& img = *Images[cmd.Source];
    SDL_Texture* tex = Textures.Of(img);
    if (!tex) return;
    // k texture pixels per scene pixel: a 2x picture fills the same scene rectangle.
    const int k = Textures.PixelsPerPoint(img);
    const float unit = 1.0f / static_cast<float>(k);
    const int cols = img.PatternWidth > 0 && img.Width / img.PatternWidth > 0 ? img.Width / img.PatternWidth : 1;
    const bool opaque = cmd.Kind == DrawKind::PictureOpaque;
    const int p = opaque ? 0 : cmd.Pattern;
    const SDL_Rect src{(p % cols) * img.PatternWidth * k, (p / cols) * img.PatternHeight * k,
                       img.PatternWidth * k, img.PatternHeight * k};
    if (!cmd.Flipped) DrawMargins(tex, src, cmd, img.PatternWidth, img.PatternHeight);
    if (!opaque && Uniform(cmd.Colors)) {
        if (const SDL_Rect* v = Textures.VisiblePart(img, p)) {
            // Blending a clear pixel changes nothing: draw only the visible part.
            if (v->w == 0) return;
            const SDL_Rect part{src.x + v->x, src.y + v->y, v->w, v->h};
            const int dy = cmd.Flipped ? src.h - v->y - v->h : v->y;
            DrawQuad(tex, part, cmd.X + static_cast<float>(v->x) * unit, cmd.Y + static_cast<float>(dy) * unit,
                     static_cast<float>(v->w) * unit, static_cast<float>(v->h) * unit, cmd.Colors,
                     cmd.Flipped, SDL_BLENDMODE_BLEND);
            return;
        }
    }
    DrawQuad(tex, src, cmd.X, cmd.Y, static_cast<float>(img.PatternWidth),
             static_cast<float>(img.PatternHeight), cmd.Colors, cmd.Flipped,
             opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

void Rasterizer::DrawMargins(SDL_Texture* tex, const SDL_Rect& src, const DrawCmd& cmd, int w, int h) {
    const float k = static_cast<float>(src.w) / static_cast<float>(w > 0 ? w : 1);
    const SDL_BlendMode blend = cmd.Kind == DrawKind::PictureOpaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    const int x0 = View.X(cmd.X), x1 = View.X(cmd.X + static_cast<float>(w));
    const int y0 = View.Y(cmd.Y), y1 = View.Y(cmd.Y + static_cast<float>(h));
    const int left = View.X(0), right = View.X(static_cast<float>(View.SceneW));
    const int top = View.Y(0), bottom = View.Y(static_cast<float>(View.SceneH));
    // The texture column or row at a scene coordinate, inside the pattern.
    const auto at = [&](float scene, float origin, int size, int base) {
        const int i = static_cast<int>((scene - origin) * k);
        return base + std::clamp(i, 0, size - 1);
    };
    if (cmd.X <= 0 && x1 > left && left > 0)
        DrawQuadOnTarget(tex, SDL_Rect{at(0, cmd.X, src.w, src.x), src.y, 1, src.h}, SDL_Rect{0, y0, left, y1 - y0},
                         cmd.Colors, false, blend);
    if (cmd.X + static_cast<float>(w) >= static_cast<float>(View.SceneW) && x0 < right && right < View.TargetW)
        DrawQuadOnTarget(tex,
                         SDL_Rect{at(static_cast<float>(View.SceneW) - 0.5f, cmd.X, src.w, src.x), src.y, 1, src.h},
                         SDL_Rect{right, y0, View.TargetW - right, y1 - y0}, cmd.Colors, false, blend);
    if (cmd.Y <= 0 && y1 > top && top > 0)
        DrawQuadOnTarget(tex, SDL_Rect{src.x, at(0, cmd.Y, src.h, src.y), src.w, 1}, SDL_Rect{x0, 0, x1 - x0, top},
                         cmd.Colors, false, blend);
    if (cmd.Y + static_cast<float>(h) >= static_cast<float>(View.SceneH) && y0 < bottom && bottom < View.TargetH)
        DrawQuadOnTarget(tex,
                         SDL_Rect{src.x, at(static_cast<float>(View.SceneH) - 0.5f, cmd.Y, src.h, src.y), src.w, 1},
                         SDL_Rect{x0, bottom, x1 - x0, View.TargetH - bottom}, cmd.Colors, false, blend);
}

void Rasterizer::DrawQuad(SDL_Texture* tex, const SDL_Rect& src, float x, float y, float w, float h,
                          const Color4& c, bool flipped, SDL_BlendMode blend) {
    if (Uniform(c)) {
        const int x0 = View.X(x), y0 = View.Y(y);
        DrawQuadOnTarget(tex, src, SDL_Rect{x0, y0, View.X(x + w) - x0, View.Y(y + h) - y0}, c, flipped, blend);
        return;
    }
    // Corners differ: per-vertex colours through geometry, at the exact place.
    SDL_SetTextureBlendMode(tex, blend);
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    const float u0 = static_cast<float>(src.x) / tw, u1 = static_cast<float>(src.x + src.w) / tw;
    float v0 = static_cast<float>(src.y) / th, v1 = static_cast<float>(src.y + src.h) / th;
    if (flipped) std::swap(v0, v1);
    const float ox = static_cast<float>(View.OX), oy = static_cast<float>(View.OY), f = View.F;
    const float l = ox + x * f, t = oy + y * f, r = ox + (x + w) * f, b = oy + (y + h) * f;
    SDL_Vertex v[4] = {
        {{l, t}, ToSdl(c.c[0]), {u0, v0}},
        {{r, t}, ToSdl(c.c[1]), {u1, v0}},
        {{r, b}, ToSdl(c.c[2]), {u1, v1}},
        {{l, b}, ToSdl(c.c[3]), {u0, v1}},
    };
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(Ren, tex, v, 4, idx, 6);
}

void Rasterizer::DrawQuadOnTarget(SDL_Texture* tex, const SDL_Rect& src, const SDL_Rect& dst, const Color4& c,
                                  bool flipped, SDL_BlendMode blend) {
    if (dst.w <= 0 || dst.h <= 0) return;
    if (!Uniform(c)) {
        // Only margins come here, from a picture's edge: its colours at each end.
        const Color4 one = Color4All(c.c[0]);
        return DrawQuadOnTarget(tex, src, dst, one, flipped, blend);
    }
    SDL_SetTextureBlendMode(tex, blend);
    const SDL_Color k = ToSdl(c.c[0]);
    SDL_SetTextureColorMod(tex, k.r, k.g, k.b);
    SDL_SetTextureAlphaMod(tex, blend == SDL_BLENDMODE_NONE ? 255 : k.a);
    SDL_RenderCopyEx(Ren, tex, &src, &dst, 0.0, nullptr, flipped ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
}

void Rasterizer::DrawText(const DrawList& list, const DrawCmd& cmd) {
    const BitmapFont* font = Fonts[cmd.Source];
    if (!font) return;
    SDL_Texture* tex = Textures.Of(*font);
    if (!tex) return;
    // The pen moves by the font's own advances, so text lays out alike at every scale;
    // at 2x each glyph's picture comes from the font baked at twice the size.
    const BitmapFont* twice = Textures.HiResOf(*font);
    const float unit = twice ? 0.5f : 1.0f;
    const Color top = cmd.Colors.c[0], bottom = cmd.Colors.c[1];
    const float lh = font->LineHeight > 0 ? font->LineHeight : 1;
    float pen = cmd.X;
    for (unsigned char ch : list.TextOf(cmd)) {
        const Glyph& layout = font->Glyphs[ch];
        if (!layout.Present) continue;
        const Glyph& g = twice ? twice->Glyphs[ch] : layout;
        if (g.Present && g.W > 0 && g.H > 0) {
            const SDL_Rect src{g.AtlasX, g.AtlasY, g.W, g.H};
            const float offY = g.OffY * unit, h = g.H * unit;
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
                const Color a = mix(offY / lh), b = mix((offY + h) / lh);
                c = Color4{{a, a, b, b}};
            }
            DrawQuad(tex, src, pen + g.OffX * unit, cmd.Y + offY, g.W * unit, h, c, false, SDL_BLENDMODE_BLEND);
        }
        pen += layout.Advance + cmd.X2;
    }
}
