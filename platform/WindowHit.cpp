#include "platform/WindowHit.h"

WindowHit HitAt(const SceneView& view, const std::vector<PixelRect>& dragAreas, bool resizable, int x, int y,
                int border, int corner) {
    const int w = view.TargetW, h = view.TargetH;
    if (x < 0 || y < 0 || x >= w || y >= h) return WindowHit::Normal;
    if (resizable) {
        const bool left = x < border, right = x >= w - border, top = y < border, bottom = y >= h - border;
        const bool nearLeft = x < corner, nearRight = x >= w - corner, nearTop = y < corner, nearBottom = y >= h - corner;
        if ((top && nearLeft) || (left && nearTop)) return WindowHit::TopLeft;
        if ((top && nearRight) || (right && nearTop)) return WindowHit::TopRight;
        if ((bottom && nearLeft) || (left && nearBottom)) return WindowHit::BottomLeft;
        if ((bottom && nearRight) || (right && nearBottom)) return WindowHit::BottomRight;
        if (top) return WindowHit::Top;
        if (bottom) return WindowHit::Bottom;
        if (left) return WindowHit::Left;
        if (right) return WindowHit::Right;
    }
    // As drawn: an area at the scene's border reaches on into the margin beside it.
    for (const PixelRect& area : dragAreas) {
        const PixelRect r = view.ToTarget(area);
        if (x >= r.X && x < r.Right() && y >= r.Y && y < r.Bottom()) return WindowHit::Drag;
    }
    return WindowHit::Normal;
}
