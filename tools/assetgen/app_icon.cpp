#include <cmath>

#include "assets.h"
#include "shapes.h"

namespace assetgen {

using namespace classic;

namespace {

// The emblem is drawn on a 32-unit grid and sampled at pixel centres, so the 16-pixel image
// is the same picture at half the size. Outlines are the pixels of a shape that touch a
// pixel outside it, so they stay one pixel wide at either size.
struct Emblem {
    double s;  // pixels per unit

    bool Page(double x, double y) const
    {
        x /= s, y /= s;
        // The page without its top-right corner, which is folded over.
        return x >= 3 && x < 23 && y >= 1 && y < 30 && (x - 17) < (y - 1);
    }
    bool Fold(double x, double y) const
    {
        x /= s, y /= s;
        return x >= 17 && x < 23 && y >= 1 && y < 7 && (x - 17) < (y - 1);
    }
    double Lens(double x, double y) const { return std::hypot(x / s - 19.5, y / s - 18.5); }
    bool Handle(double x, double y) const { return DistanceToSegment(x / s, y / s, 24.5, 23.5, 29.5, 29.5) < 2.2; }
};

template <class Inside>
bool IsEdge(int px, int py, Inside inside)
{
    const double x = px + 0.5, y = py + 0.5;
    return inside(x, y) && (!inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1));
}

}  // namespace

IconImage AppIcon(int size)
{
    const Emblem e{size / 32.0};
    IconImage icon(size);
    const auto page = [&](double x, double y) { return e.Page(x, y); };
    const auto fold = [&](double x, double y) { return e.Fold(x, y); };
    const auto handle = [&](double x, double y) { return e.Handle(x, y); };

    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            const double x = px + 0.5, y = py + 0.5;
            if (e.Page(x, y))
                icon.set(px, py, IsEdge(px, py, page) ? kBlack : kWhite);
            if (e.Fold(x, y))
                icon.set(px, py, IsEdge(px, py, fold) ? kBlack : kSilver);
        }
    }

    // Lines of text on the page, left of the magnifier.
    const int textRows[] = {6, 9, 12, 15, 18, 21, 24};
    const int textEnds[] = {15, 19, 12, 13, 11, 12, 14};
    for (size_t i = 0; i < sizeof textRows / sizeof textRows[0]; ++i) {
        if (size < 32 && i % 2 == 1)
            continue;  // half as many lines at half the size
        const int row = int(textRows[i] * e.s);
        for (int px = int(6 * e.s); px < int(textEnds[i] * e.s); ++px)
            icon.set(px, row, kNavy);
    }

    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            const double x = px + 0.5, y = py + 0.5;
            if (e.Handle(x, y) && e.Lens(x, y) > 6.5)
                icon.set(px, py, IsEdge(px, py, handle) ? kBlack : kMaroon);
            const double r = e.Lens(x, y);
            if (r < 7.6) {
                uint8_t c = r >= 5.4 ? kNavy : kAqua;
                // A glint on the glass, upper left.
                const double gx = x / e.s - 19.5, gy = y / e.s - 18.5;
                if (r >= 2.2 && r < 3.9 && gx < -0.3 && gy < -0.3)
                    c = kWhite;
                if (r >= 7.0 || (r >= 5.4 && r < 6.0 && size >= 32))
                    c = kBlack;
                icon.set(px, py, c);
            }
        }
    }
    return icon;
}

}  // namespace assetgen
