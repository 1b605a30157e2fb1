#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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
    // Case-insensitive lookup; nullptr when absent.
    PatternImage* Find(std::string_view key) const;
    PatternImage* Add(std::string key, int width, int height, int patternWidth, int patternHeight,
                      std::string encoded);
    // Adds a whole picture file (JPEG/PNG) as a one-pattern image. False when the file
    // is missing or cannot be decoded; the list is then unchanged.
    bool AddPictureFile(const std::string& key, const std::string& path);
    int Count() const { return static_cast<int>(Items.size()); }
    PatternImage* operator[](int i) const { return Items[static_cast<size_t>(i)].get(); }

    std::vector<std::unique_ptr<PatternImage>> Items;
};
