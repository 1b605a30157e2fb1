#include "platform/SceneView.h"

#include <algorithm>
#include <cmath>

SceneView SceneView::Fit(int sceneW, int sceneH, int targetW, int targetH) {
    SceneView v;
    v.SceneW = std::max(1, sceneW), v.SceneH = std::max(1, sceneH);
    v.TargetW = std::max(1, targetW), v.TargetH = std::max(1, targetH);
    v.F = std::min(static_cast<float>(v.TargetW) / static_cast<float>(v.SceneW),
                   static_cast<float>(v.TargetH) / static_cast<float>(v.SceneH));
    v.OX = (v.TargetW - v.X(static_cast<float>(v.SceneW))) / 2;
    v.OY = (v.TargetH - v.Y(static_cast<float>(v.SceneH))) / 2;
    return v;
}

SceneView SceneView::Exact(int sceneW, int sceneH, float f) {
    SceneView v;
    v.SceneW = std::max(1, sceneW), v.SceneH = std::max(1, sceneH);
    v.F = f > 0 ? f : 1;
    v.TargetW = std::max(1, v.X(static_cast<float>(v.SceneW)));
    v.TargetH = std::max(1, v.Y(static_cast<float>(v.SceneH)));
    return v;
}

int SceneView::X(float sx) const { return OX + static_cast<int>(std::floor(sx * F + 1e-3f)); }
int SceneView::Y(float sy) const { return OY + static_cast<int>(std::floor(sy * F + 1e-3f)); }

PixelRect SceneView::ToTarget(const PixelRect& r) const {
    const int x0 = r.X <= 0 ? 0 : X(static_cast<float>(r.X));
    const int y0 = r.Y <= 0 ? 0 : Y(static_cast<float>(r.Y));
    const int x1 = r.Right() >= SceneW ? TargetW : X(static_cast<float>(r.Right()));
    const int y1 = r.Bottom() >= SceneH ? TargetH : Y(static_cast<float>(r.Bottom()));
    return PixelRect{x0, y0, x1 - x0, y1 - y0};
}

void SceneView::ToScene(int& x, int& y) const {
    // The scene pixel whose snapped edges hold the target pixel, as drawn.
    const auto back = [this](int t, int origin, auto edge) {
        int s = static_cast<int>(std::floor(static_cast<float>(t - origin) / F));
        while (edge(static_cast<float>(s + 1)) <= t) ++s;
        while (edge(static_cast<float>(s)) > t) --s;
        return s;
    };
    x = back(x, OX, [this](float s) { return X(s); });
    y = back(y, OY, [this](float s) { return Y(s); });
}

int SceneView::Stroke() const { return std::max(1, static_cast<int>(std::floor(F + 0.5f))); }
