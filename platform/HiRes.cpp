#include "platform/HiRes.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/AssetArchive.h"
#include "platform/ImageHeader.h"
#include "platform/ImageList.h"

namespace {
constexpr std::string_view kSuffix = "@2x";

bool EndsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}
}  // namespace

std::string HiResSet::Folded(std::string_view key) {
    std::string out(key);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

void HiResSet::Load(const AssetArchive& archive) {
    Pictures.clear();
    Fonts.clear();
    for (const AssetRecord& r : archive.Records()) {
        if (!EndsWith(r.Key, kSuffix)) continue;
        const std::string base = Folded(std::string_view(r.Key).substr(0, r.Key.size() - kSuffix.size()));
        // A 2x picture whose sizes, header or data fail is not used; the 1x one is drawn.
        // Only a game at scale 2 loads the set, so only it pays for the check.
        if (r.Kind == "image@2x" &&
            ImageList::CheckImage(r.Width, r.Height, r.PatternWidth, r.PatternHeight, r.Data, nullptr) &&
            CheckImageData(r.Data, nullptr)) {
            Pictures[base] = Picture{static_cast<int>(r.PatternWidth), static_cast<int>(r.PatternHeight), &r.Data};
        } else if (r.Kind == "font@2x") {
            auto font = std::make_unique<BitmapFont>();
            std::string error;
            if (font->Parse(r.Data, &error) && CheckImageData(font->AtlasEncoded, nullptr)) Fonts[base] = std::move(font);
        }
    }
}

const HiResSet::Picture* HiResSet::PictureOf(std::string_view key) const {
    const auto it = Pictures.find(Folded(key));
    return it == Pictures.end() ? nullptr : &it->second;
}

const BitmapFont* HiResSet::FontOf(std::string_view key) const {
    const auto it = Fonts.find(Folded(key));
    return it == Fonts.end() ? nullptr : it->second.get();
}

int PickScale(int requested, const char* gdkScale, float dpi) {
    if (requested == 1 || requested == 2) return requested;
    if (gdkScale && *gdkScale) {
        char* end = nullptr;
        const long n = std::strtol(gdkScale, &end, 10);
        if (*end == '\0' && n >= 1) return n >= 2 ? 2 : 1;
    }
    return dpi >= 192.0f ? 2 : 1;
}

int FullScreenScale(int sw, int sh, int w, int h) { return sw >= 2 * w && sh >= 2 * h ? 2 : 1; }

ScreenBox WholeFit(int sw, int sh, int fw, int fh) {
    if (fw <= 0 || fh <= 0 || sw <= 0 || sh <= 0) return {};
    int w = fw, h = fh;
    if (sw < fw || sh < fh) {
        const double s = std::min(static_cast<double>(sw) / fw, static_cast<double>(sh) / fh);
        w = static_cast<int>(fw * s), h = static_cast<int>(fh * s);
    } else {
        const int k = std::min(sw / fw, sh / fh);
        w = fw * k, h = fh * k;
    }
    return {(sw - w) / 2, (sh - h) / 2, w, h};
}

ScreenBox PlaceWindow(const ScreenBox& usable, int w, int h) {
    // Within the area on each side where it fits; its top-left corner first where not.
    const auto along = [](int start, int room, int size) {
        const int centred = start + (room - size) / 2;
        return std::max(start, std::min(centred, start + room - size));
    };
    return {along(usable.X, usable.W, w), along(usable.Y, usable.H, h), w, h};
}
