#pragma once
#include <vector>

#include "platform/SceneView.h"

// What a press at a window pixel does to the window: nothing (the game gets it), move
// it, or resize it by an edge or a corner.
enum class WindowHit { Normal, Drag, Top, TopRight, Right, BottomRight, Bottom, BottomLeft, Left, TopLeft };

// The window's border, in window pixels, that resizes it.
constexpr int kWindowBorder = 6;

// The window's border (`border` pixels wide, corners `corner` pixels along each edge)
// resizes when `resizable`; a press in one of the scene's drag areas, as drawn (carried
// on into a margin beside the scene), moves the window.
WindowHit HitAt(const SceneView& view, const std::vector<PixelRect>& dragAreas, bool resizable, int x, int y,
                int border = kWindowBorder, int corner = 16);
