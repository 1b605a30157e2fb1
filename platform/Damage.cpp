#include "platform/Damage.h"

#include <algorithm>
#include <cmath>

#include "platform/Font.h"
#include "platform/ImageList.h"

PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::max(a.X, b.X), y0 = std::max(a.Y, b.Y);
    const int x1 = std::min(a.Right(), b.Right()), y1 = std::min(a.Bottom(), b.Bottom());
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

PixelRect Union(const PixelRect& a, const PixelRect& b) {
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    const int x0 = std::min(a.X, b.X), y0 = std::min(a.Y, b.Y);
    return {x0, y0, std::max(a.Right(), b.Right()) - x0, std::max(a.Bottom(), b.Bottom()) - y0};
}

bool Overlap(const PixelRect& a, const PixelRect& b) { return !Intersect(a, b).Empty(); }

namespace {

// Far outside any target, yet far from overflowing when a margin is added.
constexpr float kFar = 1e7f;

float Clamp(float v) { return v != v ? 0.0f : std::clamp(v, -kFar, kFar); }

// The whole pixels a float box touches, one pixel wider on every side.
PixelRect Around(float x0, float y0, float x1, float y1) {
    const int l = static_cast<int>(std::floor(Clamp(std::min(x0, x1)))) - 1;
    const int t = static_cast<int>(std::floor(Clamp(std::min(y0, y1)))) - 1;
    const int r = static_cast<int>(std::ceil(Clamp(std::max(x0, x1)))) + 1;
    const int b = static_cast<int>(std::ceil(Clamp(std::max(y0, y1)))) + 1;
    return {l, t, r - l, b - t};
}

PixelRect BoundsOf(const DrawCmd& c, std::string_view text, const ImageList& images,
                   const FontList& fonts) {
    switch (c.Kind) {
        case DrawKind::PictureOpaque:
        case DrawKind::PictureBlend: {
            if (c.Source >= images.Count()) return {};
            const PatternImage& img = *images[c.Source];
            return Around(c.X, c.Y, c.X + static_cast<float>(img.PatternWidth),
                          c.Y + static_cast<float>(img.PatternHeight));
        }
        case DrawKind::Rect: {
            // Whole numbers by construction; a negative size spans the other way.
            const int x = static_cast<int>(Clamp(c.X)), y = static_cast<int>(Clamp(c.Y));
            const int w = static_cast<int>(Clamp(c.X2)), h = static_cast<int>(Clamp(c.Y2));
            return {std::min(x, x + w), std::min(y, y + h), std::abs(w), std::abs(h)};
        }
        case DrawKind::Line:
            return Around(c.X, c.Y, c.X2, c.Y2);
        case DrawKind::Text: {
            const BitmapFont* f = fonts[c.Source];
            if (!f) return {};
            PixelRect r;
            float pen = c.X;
            for (unsigned char ch : text) {
                const Glyph& g = f->Glyphs[ch];
                if (!g.Present) continue;
                if (g.W > 0 && g.H > 0) {
                    const float x = pen + g.OffX, y = c.Y + g.OffY;
                    r = Union(r, Around(x, y, x + g.W, y + g.H));
                }
                pen += g.Advance + c.X2;
            }
            return r;
        }
    }
    return {};
}

bool SameCommand(const DrawList& a, size_t i, const DrawList& b, size_t j) {
    DrawCmd x = a.Cmds[i], y = b.Cmds[j];
    if (x.Kind == DrawKind::Text && a.TextOf(x) != b.TextOf(y)) return false;
    x.TextOffset = y.TextOffset = 0;  // where the text sits in the frame's buffer is no matter
    return x == y;
}

// Marks the commands of a[a0, a1) and b[b0, b1) that belong to a shortest edit script's
// common subsequence (Myers). False when more than `limit` edits would be needed.
bool MatchMiddle(const DrawList& a, size_t a0, size_t a1, const DrawList& b, size_t b0, size_t b1,
                 int limit, std::vector<char>& keptA, std::vector<char>& keptB) {
    const int n = static_cast<int>(a1 - a0), m = static_cast<int>(b1 - b0);
    const int max = std::min(n + m, limit);
    const int off = max + 1;
    std::vector<int> v(static_cast<size_t>(2 * max + 3), 0);
    std::vector<std::vector<int>> trace;
    auto same = [&](int x, int y) {
        return SameCommand(a, a0 + static_cast<size_t>(x), b, b0 + static_cast<size_t>(y));
    };
    for (int d = 0; d <= max; ++d) {
        trace.push_back(v);
        for (int k = -d; k <= d; k += 2) {
            int x = (k == -d || (k != d && v[off + k - 1] < v[off + k + 1])) ? v[off + k + 1]
                                                                             : v[off + k - 1] + 1;
            int y = x - k;
            while (x < n && y < m && same(x, y)) ++x, ++y;
            v[off + k] = x;
            if (x < n || y < m) continue;
            // Walk back through the rounds; each diagonal run is a stretch of matches.
            for (int e = d; e >= 0; --e) {
                const std::vector<int>& w = trace[static_cast<size_t>(e)];
                const int kk = x - y;
                const int pk = (kk == -e || (kk != e && w[off + kk - 1] < w[off + kk + 1])) ? kk + 1 : kk - 1;
                const int px = w[off + pk], py = px - pk;
                while (x > px && y > py) {
                    --x, --y;
                    keptA[a0 + static_cast<size_t>(x)] = 1;
                    keptB[b0 + static_cast<size_t>(y)] = 1;
                }
                x = px;
                y = py;
            }
            return true;
        }
    }
    return false;
}

long long Area(const PixelRect& r) { return static_cast<long long>(r.W) * r.H; }

// Adds r to a set of rectangles that do not overlap, merging it with any it touches or
// lies so close to that one box costs little more than two.
void AddMerged(std::vector<PixelRect>& set, PixelRect r) {
    constexpr long long kSlack = 1024;
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < set.size(); ++i) {
            const PixelRect u = Union(set[i], r);
            if (Overlap(set[i], r) || Area(u) <= Area(set[i]) + Area(r) + kSlack) {
                r = u;
                set.erase(set.begin() + static_cast<std::ptrdiff_t>(i));
                merged = true;
                break;
            }
        }
    }
    set.push_back(r);
}

}  // namespace

void MeasureCommands(const Canvas& canvas, const ImageList& images, const FontList& fonts,
                     DrawList& out) {
    out.Cmds = canvas.Commands();
    out.Chars = canvas.TextBuffer();
    out.Bounds.resize(out.Cmds.size());
    for (size_t i = 0; i < out.Cmds.size(); ++i)
        out.Bounds[i] = BoundsOf(out.Cmds[i], out.TextOf(out.Cmds[i]), images, fonts);
}

std::vector<PixelRect> FindDamage(const DrawList& before, const DrawList& after,
                                  const PixelRect& target) {
    const size_t na = before.Cmds.size(), nb = after.Cmds.size();
    size_t pre = 0;
    while (pre < na && pre < nb && SameCommand(before, pre, after, pre)) ++pre;
    size_t suf = 0;
    while (suf < na - pre && suf < nb - pre && SameCommand(before, na - 1 - suf, after, nb - 1 - suf))
        ++suf;
    std::vector<char> keptA(na, 0), keptB(nb, 0);
    // Beyond this many edits the frames share little: every command in between counts.
    constexpr int kEditLimit = 96;
    MatchMiddle(before, pre, na - suf, after, pre, nb - suf, kEditLimit, keptA, keptB);

    std::vector<PixelRect> rects;
    auto add = [&](const PixelRect& b) {
        const PixelRect r = Intersect(b, target);
        if (!r.Empty()) AddMerged(rects, r);
    };
    for (size_t i = pre; i < na - suf; ++i)
        if (!keptA[i]) add(before.Bounds[i]);
    for (size_t j = pre; j < nb - suf; ++j)
        if (!keptB[j]) add(after.Bounds[j]);
    // Many scattered pieces: one box is cheaper to draw than the bookkeeping.
    constexpr size_t kMaxRects = 24;
    if (rects.size() > kMaxRects) {
        PixelRect all;
        for (const PixelRect& r : rects) all = Union(all, r);
        rects.assign(1, all);
    }
    return rects;
}
