#pragma once
#include <functional>
#include <string>

#include "platform/Canvas.h"
#include "platform/Color.h"
#include "platform/ImageList.h"

struct TLumRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// Base of everything a widget event can be raised by.
class TLumObject {
public:
    virtual ~TLumObject() = default;
};

// One pattern of one image, placed, tinted, optionally upside down, hit-testable.
class TLumSprite : public TLumObject {
public:
    // An unknown key leaves Image empty: such a sprite has no size and draws nothing.
    TLumSprite(const std::string& imageKey, int x, int y, const ImageList& images);

    virtual void SetPosition(int x, int y);
    bool HitTest(int x, int y);
    void Draw(Canvas& canvas) const;

    PatternImage* Image = nullptr;
    std::string ImageKey;
    double HalfWidth = 0, HalfHeight = 0;
    double X = 0, Y = 0;
    TLumRect Bounds;
    int Pattern = 0;
    int Width = 0, Height = 0;
    Color4 Tint = Color4All(kWhite);
    bool Flipped = false;
    bool Hovered = false;
};

// An event: a handler bound to the game form, called with the widget that raised it.
// An empty event is skipped.
using TNotifyEvent = std::function<void(TLumObject* sender)>;
