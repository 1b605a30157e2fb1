#pragma once
#include <string>
#include <vector>

#include <SDL.h>

class PatternImage;
class BitmapFont;
class HiResSet;

// The device's textures: pictures and font atlases decoded on first use, kept by the
// index of their image or font. A picture that fails to decode is remembered as failed
// and draws nothing. For every pattern of a picture the cache also knows the smallest
// rectangle holding all pixels with any alpha, so blended drawing can skip the rest.
// At scale 2 a picture or font with a 2x form in the hi-res set is decoded from that
// instead; its texture then holds twice as many pixels per scene pixel.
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
    // The scale drawn at and the 2x forms to use there; textures are made again.
    void SetScale(int scale) {
        Drop();
        Scale = scale;
    }
    void UseHiRes(const HiResSet* set) {
        Drop();
        Hi = set;
    }

    // Frees one picture's texture (a background no longer shown); it is decoded again
    // if it is drawn again.
    void Forget(const PatternImage& image);
    SDL_Texture* Of(const PatternImage& image);
    // Textures held now (tests).
    std::size_t Held() const;
    SDL_Texture* Of(const BitmapFont& font);
    // The visible part of a pattern, within the pattern, in texture pixels; w == 0 when
    // it is all clear. nullptr when unknown (not decoded yet, or no alpha channel: all
    // of it shows).
    const SDL_Rect* VisiblePart(const PatternImage& image, int pattern) const;
    // Texture pixels per scene pixel of a decoded picture: 2 for a 2x form, else 1.
    int PixelsPerPoint(const PatternImage& image) const;
    // The 2x form of a font that Of() draws from, or nullptr when it uses the font itself.
    const BitmapFont* HiResOf(const BitmapFont& font) const;

private:
    struct Slot {
        SDL_Texture* Tex = nullptr;
        bool Failed = false;
        int Scale = 1;  // texture pixels per scene pixel
        std::vector<SDL_Rect> Visible;  // per pattern; empty when every pixel shows
    };
    SDL_Texture* TextureOf(std::vector<Slot>& slots, int index, const std::string& encoded,
                           const PatternImage* patterns, int scale);
    // A software renderer's texture with the picture decoded straight into it, the
    // patterns' visible parts found there; nullptr when the picture does not decode.
    SDL_Texture* DecodeIntoOwnSurface(const std::string& encoded, const PatternImage* patterns, Slot& slot);
    bool Software() const;
    static void FindVisible(const PatternImage& image, SDL_Surface* pixels, Slot& slot);

    SDL_Renderer* Ren;
    int Scale = 1;
    const HiResSet* Hi = nullptr;
    std::vector<Slot> Images, Fonts;
};
