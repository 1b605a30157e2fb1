#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct SDL_Surface;

// One image of the list: equal-sized patterns laid out in rows, left to right,
// top to bottom. Pixels stay encoded (PNG or JPEG) until the device first draws it.
class PatternImage {
public:
    std::string Key;
    int Index = 0;  // position in the list; the device keys its textures by it
    int Width = 0, Height = 0;
    int PatternWidth = 0, PatternHeight = 0;
    int PatternCount = 1;
    std::string Encoded;  // file bytes as stored
};

class ImageList {
public:
    // More patterns than any art of the game has; beyond it a record is damaged.
    static constexpr int kMaxPatterns = 1024;

    // The sizes an image declares are sane: sides within the picture limit, patterns
    // at least 1x1 and no larger than the image, at most kMaxPatterns of them. A
    // pattern size of 0 stands for the whole image. False with the reason otherwise.
    static bool CheckSizes(long long width, long long height, long long patternWidth,
                           long long patternHeight, std::string* why);
    // CheckSizes with the pattern size set (1 or more), and the picture's own header
    // (PNG or JPEG) declares the same size. Nothing is decoded.
    static bool CheckImage(long long width, long long height, long long patternWidth,
                           long long patternHeight, std::string_view encoded, std::string* why);

    // Decodes a PNG or JPEG whose header is sane, with the decoder its header names
    // and no other; nullptr when the header fails, decoding fails or the pixels do not
    // have the size the header declared. The caller frees the surface.
    static SDL_Surface* Decode(std::string_view bytes);

    // Case-insensitive lookup; nullptr when absent.
    PatternImage* Find(std::string_view key) const;
    // nullptr when the sizes fail CheckSizes; the list is then unchanged.
    PatternImage* Add(std::string key, int width, int height, int patternWidth, int patternHeight,
                      std::string encoded);
    // Adds a whole picture file (PNG or JPEG) as a one-pattern image of width x height;
    // a picture of another size is scaled to it once, here. False when the file is
    // missing, too large, not a sane picture or cannot be decoded; the list is then
    // unchanged.
    bool AddPictureFile(const std::string& key, const std::string& path, int width, int height);
    int Count() const { return static_cast<int>(Items.size()); }
    PatternImage* operator[](int i) const { return Items[static_cast<size_t>(i)].get(); }

    std::vector<std::unique_ptr<PatternImage>> Items;
};
