#include "Scale.h"

std::vector<ManifestEntry> TwiceAsLarge(const std::vector<ManifestEntry>& entries) {
    std::vector<ManifestEntry> out;
    for (const ManifestEntry& e : entries) {
        // A font file serves every size as it is.
        if (e.Type == ManifestEntry::Kind::Text || e.Type == ManifestEntry::Kind::FontFile) continue;
        ManifestEntry twice = e;
        twice.Key += kTwiceSuffix;
        twice.PixelSize *= 2;
        twice.PatternW *= 2;
        twice.PatternH *= 2;
        out.push_back(std::move(twice));
    }
    return out;
}

void MarkTwiceAsLarge(std::vector<AssetRecord>* records) {
    for (AssetRecord& r : *records) r.Kind += kTwiceSuffix;
}
