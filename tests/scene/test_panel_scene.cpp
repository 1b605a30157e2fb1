// A panel holding every kind of widget, drawn by the software renderer on the offscreen
// device from the built archive, compared with a reference picture.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/AssetArchive.h"
#include "platform/Canvas.h"
#include "platform/Device.h"
#include "platform/Font.h"
#include "platform/ImageList.h"
#include "widgets/LumInt.h"

namespace {

constexpr Color kBlack = RGBA(0, 0, 0, 255);
constexpr Color kBlue = RGBA(100, 100, 255, 255);

bool LoadArchive(const std::string& path, ImageList& images, FontList& fonts, std::string* error) {
    AssetArchive archive;
    if (!archive.Open(path, error)) return false;
    for (const AssetRecord& r : archive.Records()) {
        if (r.Kind == "image") {
            images.Add(r.Key, r.Width, r.Height, r.PatternWidth, r.PatternHeight, r.Data);
        } else if (r.Kind == "font") {
            auto font = std::make_unique<BitmapFont>();
            if (!font->Parse(r.Data, error)) return false;
            font->Key = r.Key;
            font->Index = fonts.Count();
            fonts.Items.push_back(std::move(font));
        }
    }
    return true;
}

// Largest difference of one channel, and the pixels that differ by more than `slack`.
struct Difference {
    int Largest = 0;
    int Pixels = 0;
};

Difference Compare(const Device& device, SDL_Surface* reference, int slack) {
    Difference d;
    for (int y = 0; y < reference->h; ++y) {
        const auto* row = static_cast<const Uint8*>(reference->pixels) + y * reference->pitch;
        for (int x = 0; x < reference->w; ++x) {
            Uint32 argb;
            std::memcpy(&argb, row + x * 4, 4);
            const Color want =
                RGBA((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF, (argb >> 24) & 0xFF);
            const Color got = device.PixelAt(x, y);
            int worst = 0;
            for (int shift = 0; shift < 24; shift += 8)  // alpha of the target is not shown
                worst = std::max(worst, std::abs(int((want >> shift) & 0xFF) -
                                                 int((got >> shift) & 0xFF)));
            d.Largest = std::max(d.Largest, worst);
            if (worst > slack) ++d.Pixels;
        }
    }
    return d;
}

TEST(PanelScene, EveryKindOfChildDrawsAsInTheReference) {
    ImageList images;
    FontList fonts;
    std::string error;
    ASSERT_TRUE(LoadArchive(std::string(RUN_DIR) + "/data.asdb", images, fonts, &error)) << error;
    ASSERT_GE(fonts.Count(), 1);

    Device device;
    ASSERT_TRUE(device.Initialize(Device::Mode::Offscreen, 800, 600, "", &error)) << error;
    Canvas canvas;
    for (auto& f : fonts.Items) f->Target = &canvas;
    BitmapFont* font = fonts[0];

    // Built the way the game builds its save/load panel, plus a text box.
    TLumForm panel("sl_menu.image", 0, 0, images);
    panel.SetTint(Color4All(RGBA(255, 255, 255, 220)));
    panel.AddText("Load Sudoku:", 20, 10, kWhite, font);
    TLumEditBox* edit =
        panel.AddEditBox("editbox.image", "editbox_set.image", 20, 35, images, font);
    edit->SetOffset(5, 8);
    edit->CharLimit = 38;
    TLumListBox* list = panel.AddListBox("listbox.image", 20, 72, 50, 20, images, font);
    list->SetOffset(5, 5);
    list->SetColors(RGBA(0, 100, 100, 100), RGBA(0, 100, 225, 100));
    list->Clear();
    for (const char* name : {"monday", "a name long enough to be cut short by the list box today",
                             "tuesday", "hard one"})
        list->AddItem(name);
    TLumButton* load = panel.AddButton("button1.image", "Load", 335, 37, images, font);
    load->SetColors(kBlack, kBlue, kBlack);
    panel.AddButton("close2.image", "", 425, 5, images, font);
    TLumTextBox* text = panel.AddTextBox("fortext.image",
                                         "A text box wraps its words #13 and breaks lines "
                                         "where it is told.",
                                         0, 330, images, font);
    text->SetOffset(40, 14);  // as the game sets its saying box
    panel.MoveTo(150, 40);

    // The second item selected, then the edit box focused (a press elsewhere would take
    // the focus away) with a name typed, the pointer resting on the Load button.
    bool held = false;
    auto frame = [&](int x, int y, bool down) {
        TPointer p{x, y, down};
        p.Pressed = down && !held;
        p.Released = !down && held;
        held = down;
        panel.Update(p);
    };
    const int rowY = static_cast<int>(list->Background.Y) + 25;
    frame(static_cast<int>(list->Background.X) + 30, rowY, true);
    frame(static_cast<int>(list->Background.X) + 30, rowY, false);
    ASSERT_EQ(list->GetSelected(), "a name long enough to be cut short by the list box today");
    frame(static_cast<int>(edit->Background.X) + 10, static_cast<int>(edit->Background.Y) + 5,
          true);
    frame(static_cast<int>(edit->Background.X) + 10, static_cast<int>(edit->Background.Y) + 5,
          false);
    for (char c : std::string("my game")) panel.Type(c);
    frame(static_cast<int>(load->X) + 10, static_cast<int>(load->Y) + 10, false);
    ASSERT_EQ(load->Pattern, 1);

    // 100 draws bring the caret into its shown phase; the last one is presented.
    for (int i = 0; i < 100; ++i) {
        canvas.BeginFrame();
        panel.Draw(canvas);
    }
    ASSERT_TRUE(edit->CaretOn);
    device.Invalidate();
    ASSERT_TRUE(device.Present(canvas, images, fonts));

    const std::string actual = "panel_scene_actual.png";
    const std::string referencePath = std::string(TEST_DATA_DIR) + "/panel_scene.png";
    SDL_Surface* loaded = IMG_Load(referencePath.c_str());
    if (!loaded) {
        device.SaveScreenshot(actual);
        FAIL() << "no reference " << referencePath << "; this frame was written to " << actual;
    }
    SDL_Surface* reference = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(reference, nullptr);
    ASSERT_EQ(reference->w, 800);
    ASSERT_EQ(reference->h, 600);
    // Small slack for rounding in the rasteriser; any real change moves many pixels.
    const Difference d = Compare(device, reference, 8);
    SDL_FreeSurface(reference);
    if (d.Pixels > 20) {
        device.SaveScreenshot(actual);
        FAIL() << d.Pixels << " pixels differ (largest channel difference " << d.Largest
               << "); this frame was written to " << actual;
    }
}

}  // namespace
