/*
 * Paints the night picture in layers, back to front, into one image: sky, stars, moon, skyline and
 * frame. Each layer reads or overwrites what is already there, so the order of the calls decides
 * what hides what. Sky, Stars and Skyline also draw from one shared random sequence, so one draw
 * more or less in an early layer changes everything random that follows. No outside state enters,
 * which makes the result repeatable.
 */
#include <cmath>
#include <cstdint>

#include "assets.h"

namespace assetgen {

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 533;
constexpr int kFrame = 10;

// A fixed pseudo-random sequence, so the picture is the same at every run.
struct Random {
    // Must not start at zero: shifts and exclusive-ors of zero give zero, and the sequence would
    // never leave it.
    uint64_t state;
    uint32_t next()
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return uint32_t(state >> 16);
    }
    // Uses 24 bits divided by 2 to the 24th, so the result can be 0 but stays below 1.
    double unit() { return (next() & 0xFFFFFF) / double(0x1000000); }
    // Gives 0 to n - 1; n must be positive, since zero would divide by zero.
    int below(int n) { return int(next() % uint32_t(n)); }
};

void Light(Image& img, int x, int y, double amount, Rgb tint)
{
    // Points outside the picture are dropped here, so star arms and antenna lights near an edge
    // need no check of their own.
    if (!img.contains(x, y) || amount <= 0)
        return;
    img.at(x, y) = Add(img.at(x, y), tint.r * amount, tint.g * amount, tint.b * amount);
}

void Sky(Image& img, Random& rnd)
{
    const Rgb zenith{3, 5, 20}, horizon{34, 36, 84};
    for (int y = 0; y < kHeight; ++y) {
        const double t = std::pow(y / double(kHeight), 1.6);
        for (int x = 0; x < kWidth; ++x) {
            Rgb c = Mix(zenith, horizon, t);
            // A faint band of the galaxy across the sky, from lower left to upper right.
            const double d = std::abs((x * 0.42 + y) - 360.0) / 90.0;
            const double haze = std::exp(-d * d) * (0.6 + 0.4 * rnd.unit());
            c = Add(c, 14 * haze, 14 * haze, 24 * haze);
            const double grain = (rnd.unit() - 0.5) * 3;
            img.at(x, y) = Add(c, grain, grain, grain);
        }
    }
}

void Stars(Image& img, Random& rnd)
{
    const Rgb tints[] = {{255, 255, 255}, {200, 215, 255}, {255, 235, 200}};
    for (int i = 0; i < 1400; ++i) {
        const int x = rnd.below(kWidth), y = rnd.below(kHeight - 120);
        const double b = std::pow(rnd.unit(), 3.0);  // mostly faint, a few bright
        const Rgb tint = tints[rnd.below(3)];
        Light(img, x, y, 0.25 + 0.75 * b, tint);
        // The cube makes this rarer than it looks: b passes 0.35 when the draw exceeds about 0.70,
        // some 3 stars in 10, and 0.7 when it exceeds about 0.89.
        if (b > 0.35) {  // the bright ones glow and twinkle
            const int arm = b > 0.7 ? 3 : 1;
            for (int k = 1; k <= arm; ++k) {
                const double a = 0.5 * b / k;
                Light(img, x + k, y, a, tint);
                Light(img, x - k, y, a, tint);
                Light(img, x, y + k, a, tint);
                Light(img, x, y - k, a, tint);
            }
        }
    }
}

void Moon(Image& img)
{
    const double cx = 640, cy = 118, r = 44;
    const Rgb lit{238, 234, 212};
    struct Crater {
        double x, y, r;
    } craters[] = {{-14, -10, 9}, {12, 6, 12}, {-6, 18, 6}, {18, -18, 5}, {-22, 10, 5}};
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const double d = std::hypot(x - cx, y - cy);
            if (d > r) {  // halo
                const double glow = 0.5 * std::exp(-(d - r) / 45.0);
                img.at(x, y) = Add(img.at(x, y), 90 * glow, 95 * glow, 120 * glow);
                // Leaving here also keeps d within r below, so the square root never gets a
                // negative number.
                continue;
            }
            double shade = 0.78 + 0.22 * std::sqrt(1 - (d / r) * (d / r));  // darker limb
            for (const Crater& c : craters)
                if (std::hypot(x - cx - c.x, y - cy - c.y) < c.r)
                    shade -= 0.07;
            // Within the last pixel of the radius the moon fades into the sky: d = 43.5 gives an
            // even mix, d = 44 none of the moon.
            const double edge = std::min(1.0, r - d);  // soft rim
            Rgb moon{uint8_t(lit.r * shade), uint8_t(lit.g * shade), uint8_t(lit.b * shade)};
            img.at(x, y) = Mix(img.at(x, y), moon, edge);
        }
    }
}

void Skyline(Image& img, Random& rnd)
{
    const int base = kHeight - kFrame;
    // Distant hills first, a little lighter than the buildings before them.
    const Rgb hills{16, 18, 38};
    for (int x = 0; x < kWidth; ++x) {
        const int top = base - 120 - int(25 * std::sin(x / 140.0) + 12 * std::sin(x / 47.0 + 1.3));
        for (int y = top; y < base; ++y)
            img.at(x, y) = hills;
    }
    const Rgb wall{7, 8, 15};
    const Rgb window{232, 192, 96};
    int x = kFrame - 10;
    while (x < kWidth) {
        // At least 24 wide, so x grows on each round and the loop ends. Widths run to 71 and
        // heights from 50 to 199.
        const int w = 24 + rnd.below(48);
        const int h = 50 + rnd.below(150);
        const int top = base - h;
        for (int y = top; y < base; ++y)
            for (int i = x; i < x + w && i < kWidth; ++i)
                if (i >= 0)
                    img.at(i, y) = wall;
        if (rnd.below(4) == 0) {  // an antenna with its red light
            const int ax = x + w / 2;
            for (int y = top - 22; y < top; ++y)
                if (ax >= 0 && ax < kWidth)
                    img.at(ax, y) = wall;
            Light(img, ax, top - 23, 0.9, Rgb{255, 40, 30});
        }
        // Windows are 3 by 4 pixels on a grid of 7 by 8, which leaves 4 pixels of wall between
        // them; about 18 in 100 are lit.
        for (int wy = top + 6; wy + 4 < base - 4; wy += 8) {
            for (int wx = x + 4; wx + 3 < x + w - 3; wx += 7) {
                if (rnd.below(100) >= 18)
                    continue;
                const double level = 0.55 + 0.45 * rnd.unit();
                for (int j = 0; j < 4; ++j)
                    for (int i = 0; i < 3; ++i)
                        if (img.contains(wx + i, wy + j))
                            img.at(wx + i, wy + j) =
                                Rgb{uint8_t(window.r * level), uint8_t(window.g * level), uint8_t(window.b * level)};
            }
        }
        x += w + rnd.below(6);
    }
}

void Frame(Image& img)
{
    const Rgb paper{234, 230, 218}, line{150, 146, 136};
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // Distance to the nearest edge: 0 to 9 is paper, 10 the thin line. The skyline's last
            // row, 522, has distance 10, so the line covers its foot.
            const int d = std::min(std::min(x, kWidth - 1 - x), std::min(y, kHeight - 1 - y));
            if (d < kFrame)
                img.at(x, y) = paper;
            else if (d == kFrame)
                img.at(x, y) = line;
        }
    }
}

}  // namespace

Image NightPhoto()
{
    Image img(kWidth, kHeight, Rgb{0, 0, 0});
    Random rnd{0x4B6F7276616E65ull};
    Sky(img, rnd);
    Stars(img, rnd);
    Moon(img);
    Skyline(img, rnd);
    Frame(img);
    return img;
}

}  // namespace assetgen
