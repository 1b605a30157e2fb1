#pragma once
#include <string>
#include <vector>

#include <SDL.h>

class PatternImage;
class BitmapFont;

// The device's textures: pictures and font atlases decoded on first use, kept by the
// index of their image or font. A picture that fails to decode is remembered as failed
// and draws nothing. For every pattern of a picture the cache also knows the smallest
// rectangle holding all pixels with any alpha, so blended drawing can skip the rest.
class TextureCache {
public:
    explicit TextureCache(SDL_Renderer* renderer = nullptr) : Ren(renderer) {}
    ~TextureCache() { Drop(); }
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    void SetRenderer(SDL_Renderer* renderer) {
        Drop();
        Ren = renderer;
    }
    // Frees every texture; they are decoded again when next asked for.
    void Drop();

    SDL_Texture* Of(const PatternImage& image);
    SDL_Texture* Of(const BitmapFont& font);
    // The visible part of a pattern, within the pattern; w == 0 when it is all clear.
    // nullptr when unknown (not decoded yet, or no alpha channel: all of it shows).
    const SDL_Rect* VisiblePart(const PatternImage& image, int pattern) const;

private:
    struct Slot {
        SDL_Texture* Tex = nullptr;
        bool Failed = false;
        std::vector<SDL_Rect> Visible;  // per pattern; empty when every pixel shows
    };
    SDL_Texture* TextureOf(std::vector<Slot>& slots, int index, const std::string& encoded,
                           const PatternImage* patterns);
    static void FindVisible(const PatternImage& image, SDL_Surface* pixels, Slot& slot);

    SDL_Renderer* Ren;
    std::vector<Slot> Images, Fonts;
};
