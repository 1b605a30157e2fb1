#include "platform/Rasterizer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <cstdlib>
#include <utility>

#include "platform/Font.h"
#include "platform/GlyphAtlas.h"
#include "platform/TextEngine.h"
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
    const float ox = static_cast<float>(View.OX), oy = static_cast<float>(View.OY), f = View.F;
    GeometryQuad(tex, src, ox + x * f, oy + y * f, ox + (x + w) * f, oy + (y + h) * f, c, flipped, blend);
}

void Rasterizer::GeometryQuad(SDL_Texture* tex, const SDL_Rect& src, float l, float t, float r, float b,
                              const Color4& c, bool flipped, SDL_BlendMode blend) {
    SDL_SetTextureBlendMode(tex, blend);
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    const float u0 = static_cast<float>(src.x) / tw, u1 = static_cast<float>(src.x + src.w) / tw;
    float v0 = static_cast<float>(src.y) / th, v1 = static_cast<float>(src.y + src.h) / th;
    if (flipped) std::swap(v0, v1);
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

namespace {
// A glyph's corner colours where a line's colour goes from top to bottom across the
// line's height: t0 and t1 are the glyph's top and bottom as parts of that height.
Color4 Shade(Color top, Color bottom, float t0, float t1) {
    if (top == bottom) return Color4All(top);
    const auto mix = [&](float t) {
        t = t < 0 ? 0 : t > 1 ? 1 : t;
        const auto ch = [&](unsigned a, unsigned b) {
            return static_cast<unsigned>(static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t + 0.5f);
        };
        return RGBA(ch(ColorR(top), ColorR(bottom)), ch(ColorG(top), ColorG(bottom)), ch(ColorB(top), ColorB(bottom)),
                    ch(ColorA(top), ColorA(bottom)));
    };
    const Color a = mix(t0), b = mix(t1);
    return Color4{{a, a, b, b}};
}

// A byte of a baked font's text as UTF-8: Latin-1, or on a page beyond it.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}
}  // namespace

void Rasterizer::DrawText(const DrawList& list, const DrawCmd& cmd) {
    const BitmapFont* font = Fonts[cmd.Source];
    if (!font) return;
    // The pen moves by the font's own advances, so text lays out alike at every scale.
    // At 1x and 2x each glyph's picture is the font baked at that size; at any other
    // scale the engine draws it at the device's own size, where it can.
    const BitmapFont* twice = Textures.HiResOf(*font);
    const float unit = twice ? 0.5f : 1.0f;
    if (View.F * unit != 1.0f && DrawEngineText(list, cmd, *font)) return;
    SDL_Texture* tex = Textures.Of(*font);
    if (!tex) return;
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
            DrawQuad(tex, src, pen + g.OffX * unit, cmd.Y + offY, g.W * unit, h,
                     Shade(top, bottom, offY / lh, (offY + h) / lh), false, SDL_BLENDMODE_BLEND);
        }
        pen += layout.Advance + cmd.X2;
    }
}

bool Rasterizer::DrawEngineText(const DrawList& list, const DrawCmd& cmd, const BitmapFont& font) {
    if (!Engine || !Atlas || !EngineFonts || font.Index < 0 ||
        static_cast<size_t>(font.Index) >= EngineFonts->size())
        return false;
    const EngineFont& ef = (*EngineFonts)[static_cast<size_t>(font.Index)];
    if (ef.Face < 0 || ef.Size <= 0) return false;
    // The characters as UTF-8, each with its pen in the scene as the baked font sets it.
    std::string text;
    std::vector<std::uint32_t> starts;  // byte offset of each character drawn
    std::vector<float> pens;
    float pen = cmd.X;
    for (unsigned char ch : list.TextOf(cmd)) {
        const Glyph& layout = font.Glyphs[ch];
        if (!layout.Present) continue;
        starts.push_back(static_cast<std::uint32_t>(text.size()));
        pens.push_back(pen);
        AppendUtf8(text, static_cast<char32_t>(ef.Page * 256 + ch));
        pen += layout.Advance + cmd.X2;
    }
    if (text.empty()) return true;
    // Each character on its own pen: no ligature may take the place of several.
    const TextStyle style{{ef.Face}, ef.Size * View.F, 0, false};
    const std::shared_ptr<const ShapedRun> run = Engine->Shape(text, style);
    if (!run || run->Glyphs.empty()) return false;
    const float f = View.F, ox = static_cast<float>(View.OX), oy = static_cast<float>(View.OY);
    const float lineTop = oy + cmd.Y * f;
    const float baseline = std::floor(lineTop + run->Ascent + 0.5f);
    const float lh = font.LineHeight > 0 ? font.LineHeight * f : 1;
    const Color top = cmd.Colors.c[0], bottom = cmd.Colors.c[1];
    std::uint32_t cluster = UINT32_MAX;
    float x = 0;
    for (const ShapedGlyph& g : run->Glyphs) {
        if (g.Cluster != cluster) {
            // A new character: its pen where the baked font puts it.
            cluster = g.Cluster;
            const auto it = std::upper_bound(starts.begin(), starts.end(), g.Cluster);
            const size_t i = it == starts.begin() ? 0 : static_cast<size_t>(it - starts.begin() - 1);
            x = ox + pens[i] * f;
        }
        GlyphAtlas::Slot slot;
        if (Atlas->Find(GlyphKey{g.Face, g.Glyph, run->Size64, 0}, &slot)) {
            const float l = std::floor(x + g.X + 0.5f) + static_cast<float>(slot.Left);
            const float t = baseline + std::floor(g.Y + 0.5f) - static_cast<float>(slot.Top);
            const float r = l + static_cast<float>(slot.Source.w), b = t + static_cast<float>(slot.Source.h);
            const Color4 c = Shade(top, bottom, (t - lineTop) / lh, (b - lineTop) / lh);
            if (Uniform(c))
                DrawQuadOnTarget(slot.Texture, slot.Source,
                                 SDL_Rect{static_cast<int>(l), static_cast<int>(t), slot.Source.w, slot.Source.h}, c,
                                 false, SDL_BLENDMODE_BLEND);
            else
                GeometryQuad(slot.Texture, slot.Source, l, t, r, b, c, false, SDL_BLENDMODE_BLEND);
        }
        x += g.Advance;
    }
    return true;
}
