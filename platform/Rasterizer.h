#pragma once
#include <vector>

#include <SDL.h>

#include "platform/Damage.h"
#include "platform/SceneView.h"

class TextureCache;
class TextEngine;
class GlyphAtlas;
struct EngineFont;
class ImageList;
class FontList;
class BitmapFont;

// Executes a frame's command list on an SDL renderer, inside one rectangle of the
// scene: its pixels on the target are cleared to opaque black, then every command that
// reaches into it is drawn, clipped to it. Commands are in scene pixels and drawn
// through the view, edges snapped to whole target pixels; what spans the scene from
// edge to edge is carried on across the margins beside it (a picture by its edge
// pixels). Textured quads go through RenderCopy when their corners share one colour
// and through RenderGeometry otherwise; opaque pictures and lines without blending,
// everything else alpha-blended.
class Rasterizer {
public:
    Rasterizer(SDL_Renderer* renderer, const SceneView& view, TextureCache& textures, const ImageList& images,
               const FontList& fonts)
        : Ren(renderer), View(view), Textures(textures), Images(images), Fonts(fonts) {}
    void Draw(const DrawList& list, const PixelRect& clip);
    // Text at a scale no baked font was made for is drawn from the engine's glyphs,
    // rasterised at the device's size (fonts: by font index).
    void UseEngine(TextEngine* engine, GlyphAtlas* atlas, const std::vector<EngineFont>* fonts) {
        Engine = engine, Atlas = atlas, EngineFonts = fonts;
    }

private:
    // The first command reaching the clip is an untinted opaque picture covering all of
    // it, so clearing the clip first would be overwritten at once.
    bool CoveredByFirst(const DrawList& list, const PixelRect& clip);
    void DrawPicture(const DrawCmd& cmd);
    void DrawText(const DrawList& list, const DrawCmd& cmd);
    // True when it drew the text from the engine.
    bool DrawEngineText(const DrawList& list, const DrawCmd& cmd, const BitmapFont& font);
    // Corner colours through geometry, on target coordinates.
    void GeometryQuad(SDL_Texture* tex, const SDL_Rect& src, float l, float t, float r, float b, const Color4& c,
                      bool flipped, SDL_BlendMode blend);
    // A textured quad on the scene rectangle (x, y, w, h).
    void DrawQuad(SDL_Texture* tex, const SDL_Rect& src, float x, float y, float w, float h,
                  const Color4& c, bool flipped, SDL_BlendMode blend);
    // The same on target pixels.
    void DrawQuadOnTarget(SDL_Texture* tex, const SDL_Rect& src, const SDL_Rect& dst, const Color4& c,
                          bool flipped, SDL_BlendMode blend);
    // A picture spanning the scene: its edge rows or columns stretched over the margins.
    void DrawMargins(SDL_Texture* tex, const SDL_Rect& src, const DrawCmd& cmd, int w, int h);
    void FillTarget(const SDL_Rect& r, Color c, SDL_BlendMode blend);

    SDL_Renderer* Ren;
    SceneView View;
    TextEngine* Engine = nullptr;
    GlyphAtlas* Atlas = nullptr;
    const std::vector<EngineFont>* EngineFonts = nullptr;
    TextureCache& Textures;
    const ImageList& Images;
    const FontList& Fonts;
};
