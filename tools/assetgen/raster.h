// Pixels and the file formats the program's pictures use: 24-bit bottom-up .bmp and
// 16-colour .ico with AND masks for the resources, and .png for the desktop's icon theme.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

struct Rgb {
    uint8_t r, g, b;
};

// Linear mix of two colours, t in [0, 1].
Rgb Mix(Rgb a, Rgb b, double t);
// Adds light to a colour, clamping each channel.
Rgb Add(Rgb c, double r, double g, double b);

struct Image {
    int width, height;
    std::vector<Rgb> pixels;  // top row first

    Image(int w, int h, Rgb fill) : width(w), height(h), pixels(size_t(w) * h, fill) {}
    Rgb& at(int x, int y) { return pixels[size_t(y) * width + x]; }
    Rgb at(int x, int y) const { return pixels[size_t(y) * width + x]; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

// An icon image in the classic 16-colour palette: one palette index per pixel, and which
// pixels are transparent (AND mask set).
struct IconImage {
    int size;
    std::vector<uint8_t> index;  // top row first
    std::vector<bool> transparent;

    explicit IconImage(int s) : size(s), index(size_t(s) * s, 0), transparent(size_t(s) * s, true) {}
    void set(int x, int y, uint8_t colour)
    {
        index[size_t(y) * size + x] = colour;
        transparent[size_t(y) * size + x] = false;
    }
    bool opaque(int x, int y) const { return !transparent[size_t(y) * size + x]; }
};

// The sixteen colours of the classic palette, in palette order.
extern const Rgb kClassicPalette[16];
namespace classic {
enum : uint8_t {
    kBlack, kMaroon, kGreen, kOlive, kNavy, kPurple, kTeal, kSilver,
    kGray, kRed, kLime, kYellow, kBlue, kFuchsia, kAqua, kWhite
};
}  // namespace classic

std::vector<uint8_t> EncodeBmp24(const Image& image);
std::vector<uint8_t> EncodeIco4(const std::vector<IconImage>& images);
// An icon image as a palette PNG with its transparency, each pixel a scale x scale block
// (pixel art is enlarged so, never smoothed).
std::vector<uint8_t> EncodePng(const IconImage& icon, int scale);
// Throws std::runtime_error when the file cannot be written.
void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace assetgen
