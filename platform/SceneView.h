#pragma once
#include "platform/Damage.h"

// Where the scene (laid out in its own pixels, 800x600) lies on a target of any size:
// enlarged by F, centred, the rest of the target beside it. Edges are snapped to whole
// target pixels the same way everywhere, so neighbouring pictures meet without a seam.
struct SceneView {
    int SceneW = 800, SceneH = 600;
    int TargetW = 800, TargetH = 600;
    float F = 1;
    int OX = 0, OY = 0;

    // The largest factor at which the whole scene fits the target.
    static SceneView Fit(int sceneW, int sceneH, int targetW, int targetH);
    // Exactly F times the scene, no margin (offscreen frames).
    static SceneView Exact(int sceneW, int sceneH, float f);

    // The target pixel edge of a scene coordinate.
    int X(float sx) const;
    int Y(float sy) const;
    // A scene rectangle in target pixels; a side on the scene's border reaches the
    // target's, so what spans the scene also spans the margins beside it.
    PixelRect ToTarget(const PixelRect& scene) const;
    // The scene pixel under a target pixel (outside the scene too).
    void ToScene(int& x, int& y) const;
    // The width of a one-pixel scene line: whole target pixels, at least one.
    int Stroke() const;
    bool operator==(const SceneView&) const = default;
};
