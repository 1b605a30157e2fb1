#pragma once
#include <vector>

#include <SDL.h>

#include "platform/Damage.h"

class TextureCache;
class ImageList;
class FontList;

// Executes a frame's command list on an SDL renderer, inside one rectangle of the
// target: the rectangle is cleared to opaque black, then every command that reaches
// into it is drawn, clipped to it. Textured quads go through RenderCopy when their
// corners share one colour and through RenderGeometry otherwise; opaque pictures and
// lines without blending, everything else alpha-blended.
class Rasterizer {
public:
    Rasterizer(SDL_Renderer* renderer, TextureCache& textures, const ImageList& images,
               const FontList& fonts)
        : Ren(renderer), Textures(textures), Images(images), Fonts(fonts) {}
    void Draw(const DrawList& list, const PixelRect& clip);

private:
    // The first command reaching the clip is an untinted opaque picture covering all of
    // it, so clearing the clip first would be overwritten at once.
    bool CoveredByFirst(const DrawList& list, const PixelRect& clip);
    void DrawPicture(const DrawCmd& cmd);
    void DrawText(const DrawList& list, const DrawCmd& cmd);
    void DrawQuad(SDL_Texture* tex, const SDL_Rect& src, float x, float y, float w, float h,
                  const Color4& c, bool flipped, SDL_BlendMode blend);

    SDL_Renderer* Ren;
    TextureCache& Textures;
    const ImageList& Images;
    const FontList& Fonts;
};
