#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Font.h"

class AssetArchive;

// The archive's pictures and fonts made for twice the size (records "<key>@2x" of kind
// "image@2x" / "font@2x"), found by the key of their 1x form. The device draws from
// them at scale 2; whatever has no 2x form is drawn from its 1x pixels, enlarged.
class HiResSet {
public:
    struct Picture {
        int PatternWidth = 0, PatternHeight = 0;
        const std::string* Encoded = nullptr;  // the archive's bytes
    };
    // Takes every 2x record; a damaged font is left out (its 1x form is used). The
    // archive must outlive the set.
    void Load(const AssetArchive& archive);
    // Case-insensitive; nullptr when there is no 2x form.
    const Picture* PictureOf(std::string_view key) const;
    const BitmapFont* FontOf(std::string_view key) const;
    bool Empty() const { return Pictures.empty() && Fonts.empty(); }

private:
    static std::string Folded(std::string_view key);
    std::map<std::string, Picture> Pictures;
    std::map<std::string, std::unique_ptr<BitmapFont>> Fonts;
};

// The whole-number scale to draw at: the one asked for (1 or 2) when given, else from
// the desktop: GDK_SCALE when it is a whole number, else 2 at 192 dpi and above (the
// X resource Xft.dpi, or the display's own), else 1.
int PickScale(int requested, const char* gdkScale, float dpi);

// Full screen: the scale to draw a w x h scene at on a screen of sw x sh, 2 where the
// twice-as-large frame fits whole, else 1.
int FullScreenScale(int sw, int sh, int w, int h);
// Where a frame of fw x fh lies on a screen of sw x sh: centred, enlarged by the
// largest whole number that fits (pixels stay sharp), between bars; only a frame larger
// than the screen is shrunk to fit.
struct ScreenBox {
    int X = 0, Y = 0, W = 0, H = 0;
    bool operator==(const ScreenBox&) const = default;
};
ScreenBox WholeFit(int sw, int sh, int fw, int fh);
// Where a window of w x h starts in a screen's usable area: centred, moved inside the
// area; a window larger than the area keeps its top-left corner in it, so its top strip
// (where it is dragged) is on the screen.
ScreenBox PlaceWindow(const ScreenBox& usable, int w, int h);
