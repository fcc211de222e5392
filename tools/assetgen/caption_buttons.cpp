/*
 * Draws a caption button by working out each pixel on its own, with nothing carried over from one
 * pixel to the next. CaptionButton measures how far three nested rounded squares cover the pixel,
 * builds a body colour from gradient, glow and glyph, and blends the layers from the outside in.
 * Curves and the diagonal cross go through Coverage for soft edges, while bars and window frames
 * are tested at the pixel centre and stay sharp.
 */
#include <cmath>

#include "assets.h"
#include "shapes.h"

namespace assetgen {

namespace {

constexpr int kSize = 19;
// Outside the rounded corners: a light blue that blends into the caption blue (0, 100, 255).
constexpr Rgb kCorner{40, 125, 255};
constexpr Rgb kWhite{255, 255, 255};

struct Palette {
    Rgb top, bottom, edge;
};

Palette PaletteOf(ButtonFill fill)
{
    switch (fill) {
    case ButtonFill::RedOrange:
        return {{255, 165, 120}, {214, 58, 22}, {140, 30, 10}};
    case ButtonFill::OrangeYellow:
        return {{255, 238, 150}, {240, 152, 24}, {160, 96, 8}};
    case ButtonFill::Blue:
    default:
        return {{125, 175, 255}, {12, 72, 228}, {0, 45, 160}};
    }
}

bool InFrame(double x, double y, double left, double top, double right, double bottom, double topThickness)
{
    const bool outer = x >= left && x < right && y >= top && y < bottom;
    // The hole is one unit in from the left, right and bottom, but topThickness from the top,
    // which gives the thick title bar. Maximise, 5 to 14 with thickness 2, fills rows 5 and 6 and
    // leaves columns 6 to 12 of rows 7 to 12 open.
    const bool hole = x >= left + 1 && x < right - 1 && y >= top + topThickness && y < bottom - 1;
    return outer && !hole;
}

bool InsideRect(double x, double y, double left, double top, double right, double bottom)
{
    return x >= left && x < right && y >= top && y < bottom;
}

// How much of pixel (x, y) the white glyph covers.
double GlyphCoverage(ButtonGlyph glyph, int px, int py)
{
    switch (glyph) {
    case ButtonGlyph::Close:
        return Coverage(px, py, [](double x, double y) {
            return DistanceToSegment(x, y, 5.6, 5.6, 13.4, 13.4) < 1.15 ||
                   DistanceToSegment(x, y, 13.4, 5.6, 5.6, 13.4) < 1.15;
        });
    case ButtonGlyph::Minimise:
        // Fills columns 5 to 11 of rows 12 and 13, below the middle of the button.
        return InsideRect(px + 0.5, py + 0.5, 5, 12, 12, 14) ? 1.0 : 0.0;
    case ButtonGlyph::Maximise:
        return InFrame(px + 0.5, py + 0.5, 5, 5, 14, 14, 2) ? 1.0 : 0.0;
    case ButtonGlyph::Restore:
    default: {
        const double x = px + 0.5, y = py + 0.5;
        // The front window hides the part of the back window behind it.
        if (InsideRect(x, y, 5, 8, 12, 15))
            return InFrame(x, y, 5, 8, 12, 15, 2) ? 1.0 : 0.0;
        return InFrame(x, y, 8, 4, 15, 11, 2) ? 1.0 : 0.0;
    }
    }
}

}  // namespace

Image CaptionButton(ButtonFill fill, ButtonGlyph glyph)
{
    const Palette pal = PaletteOf(fill);
    Image img(kSize, kSize, kCorner);
    for (int py = 0; py < kSize; ++py) {
        for (int px = 0; px < kSize; ++px) {
            const double edge = Coverage(px, py, [](double x, double y) {
                return InRoundedRect(x, y, 0, 0, kSize, kSize, 4.5);
            });
            const double border = Coverage(px, py, [](double x, double y) {
                return InRoundedRect(x, y, 1, 1, kSize - 1, kSize - 1, 3.5);
            });
            const double inner = Coverage(px, py, [](double x, double y) {
                return InRoundedRect(x, y, 2, 2, kSize - 2, kSize - 2, 2.5);
            });
            // Gradient from top to bottom, with a soft highlight towards the upper left.
            const double t = (py - 2) / double(kSize - 5);
            // Row 2 gives t = 0 and row 16 gives 14 / 14 = 1; the clamp holds the two rows beyond
            // each end at the end colours.
            Rgb body = Mix(pal.top, pal.bottom, std::clamp(t, 0.0, 1.0));
            const double glow = std::max(0.0, 1.0 - std::hypot(px - 6.0, py - 5.0) / 9.0);
            body = Add(body, 40 * glow, 40 * glow, 40 * glow);
            body = Mix(body, kWhite, GlyphCoverage(glyph, px, py));

            // The order matters: each layer covers the middle of the one before, leaving a ring
            // about one pixel wide of the dark edge and then of white.
            Rgb c = Mix(kCorner, pal.edge, edge);
            c = Mix(c, kWhite, border);
            c = Mix(c, body, inner);
            img.at(px, py) = c;
        }
    }
    return img;
}

}  // namespace assetgen
