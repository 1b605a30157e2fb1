#include "platform/ImageList.h"

#include <SDL.h>
#include <SDL_image.h>
#include <strings.h>

#include <fstream>
#include <sstream>

PatternImage* ImageList::Find(std::string_view key) const {
    for (const auto& img : Items)
        if (img->Key.size() == key.size() &&
            strncasecmp(img->Key.data(), key.data(), key.size()) == 0)
            return img.get();
    return nullptr;
}

PatternImage* ImageList::Add(std::string key, int width, int height, int patternWidth,
                             int patternHeight, std::string encoded) {
    auto img = std::make_unique<PatternImage>();
    img->Key = std::move(key);
    img->Index = Count();
    img->Width = width;
    img->Height = height;
    img->PatternWidth = patternWidth > 0 ? patternWidth : width;
    img->PatternHeight = patternHeight > 0 ? patternHeight : height;
    const int cols = img->PatternWidth > 0 ? width / img->PatternWidth : 0;
    const int rows = img->PatternHeight > 0 ? height / img->PatternHeight : 0;
    img->PatternCount = cols * rows > 0 ? cols * rows : 1;
    img->Encoded = std::move(encoded);
    Items.push_back(std::move(img));
    return Items.back().get();
}

bool ImageList::AddPictureFile(const std::string& key, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    std::string bytes = ss.str();
    if (bytes.empty()) return false;
    // Decode once to prove the picture is sound and learn its size; the device decodes
    // it again when it is first drawn, so nothing stays in memory twice.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return false;
    SDL_Surface* s = IMG_Load_RW(rw, 1);
    if (!s) return false;
    const int w = s->w, h = s->h;
    SDL_FreeSurface(s);
    Add(key, w, h, w, h, std::move(bytes));
    return true;
}
