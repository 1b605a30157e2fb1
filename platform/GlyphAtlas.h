#pragma once
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "platform/TextEngine.h"

// The text engine's glyphs in a few textures of one renderer: white, alpha = coverage,
// blended, so a colour mod tints them. Glyphs are packed on shelves as they are first
// asked for; when every page is full the pages start over empty.
class GlyphAtlas {
public:
    // A glyph's place: its texture, its rectangle there, and its bitmap's bearings
    // (drawn at pen x + Left, baseline - Top). Good until the next Find, Drop or
    // SetRenderer.
    struct Slot {
        SDL_Texture* Texture = nullptr;
        SDL_Rect Source{};
        int Left = 0, Top = 0;
    };

    explicit GlyphAtlas(TextEngine& engine, SDL_Renderer* renderer = nullptr, int pageSize = 1024, int maxPages = 4);
    ~GlyphAtlas() { Drop(); }
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // Another renderer (or the same one made again): every page is dropped first. The
    // pages belong to the renderer, so drop them before it is destroyed.
    void SetRenderer(SDL_Renderer* renderer) {
        Drop();
        Ren = renderer;
    }
    // The renderer drawn with now: a new one drops every page first.
    void SetRendererIfOther(SDL_Renderer* renderer) {
        if (renderer != Ren) SetRenderer(renderer);
    }
    // Frees every page; glyphs are packed again when next asked for.
    void Drop();

    // False for a blank glyph (nothing to draw) and when it cannot be placed: no
    // renderer, or a texture that cannot be made. A glyph larger than a page gets a page
    // of its own size.
    bool Find(const GlyphKey& key, Slot* out);

    int Pages() const { return static_cast<int>(Sheets.size()); }
    // Counts the times the pages started over or were dropped: slots taken before are stale.
    unsigned Generation() const { return Gen; }

private:
    struct Shelf {
        int Y = 0, H = 0, X = 0;
    };
    struct Page {
        SDL_Texture* Tex = nullptr;
        int W = 0, H = 0;
        std::vector<Shelf> Shelves;
    };
    // A free w x h rectangle on a page, or false when no page has one.
    bool Pack(int w, int h, int* page, SDL_Rect* at);
    bool PackOn(Page& page, int w, int h, SDL_Rect* at);
    bool NewPage(int w, int h);

    TextEngine& Engine;
    SDL_Renderer* Ren;
    int PageSize, MaxPages;
    unsigned Gen = 0;
    std::vector<Page> Sheets;
    std::unordered_map<GlyphKey, Slot, GlyphKeyHash> Placed;
};
