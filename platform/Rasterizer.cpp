#include "platform/Rasterizer.h"

#include <cmath>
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

void Rasterizer::Draw(const DrawList& list, const PixelRect& clip) {
    if (clip.Empty()) return;
    const SDL_Rect r{clip.X, clip.Y, clip.W, clip.H};
    SDL_RenderSetClipRect(Ren, &r);
    // The software renderer's fill costs as much as the rest of a cursor's frame.
    if (!CoveredByFirst(list, clip)) {
        SDL_SetRenderDrawBlendMode(Ren, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(Ren, 0, 0, 0, 255);
        SDL_RenderFillRect(Ren, &r);
    }
    for (size_t i = 0; i < list.Cmds.size(); ++i) {
        if (!Overlap(list.Bounds[i], clip)) continue;
        const DrawCmd& cmd = list.Cmds[i];
        switch (cmd.Kind) {
            case DrawKind::PictureOpaque:
            case DrawKind::PictureBlend:
                DrawPicture(cmd);
                break;
            case DrawKind::Rect: {
                SDL_SetRenderDrawBlendMode(Ren, SDL_BLENDMODE_BLEND);
                const SDL_Rect q{static_cast<int>(cmd.X), static_cast<int>(cmd.Y),
                                 static_cast<int>(cmd.X2), static_cast<int>(cmd.Y2)};
                const SDL_Color f = ToSdl(cmd.Colors.c[0]), o = ToSdl(cmd.Colors.c[1]);
                SDL_SetRenderDrawColor(Ren, f.r, f.g, f.b, f.a);
                SDL_RenderFillRect(Ren, &q);
                SDL_SetRenderDrawColor(Ren, o.r, o.g, o.b, o.a);
                SDL_RenderDrawRect(Ren, &q);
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
        return Intersect(area, clip) == clip;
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

void Rasterizer::DrawQuad(SDL_Texture* tex, const SDL_Rect& src, float x, float y, float w,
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
