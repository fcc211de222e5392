/*
 * Turns pictures held in memory into the bytes of .bmp, .ico and .png files and writes bytes to
 * disk. Each encoder builds its whole file in a vector and returns it, and WriteFile takes such a
 * vector. The BMP and ICO encoders share the little-endian writers, the info header and the row
 * stride; the PNG encoder has its own big-endian writers and packs its pixels with zlib. Both icon
 * encoders write out the one constant palette, so an index means the same colour in either format.
 */
#include "raster.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

#include <zlib.h>

namespace assetgen {

namespace {

// Clamps before rounding, so the cast cannot wrap: 300 gives 255 and -5 gives 0. Halves round up,
// 127.5 to 128.
uint8_t Clamp(double v) { return uint8_t(std::lround(std::clamp(v, 0.0, 255.0))); }

// Low byte first; bits above the sixteenth are dropped.
void Put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// BITMAPINFOHEADER, uncompressed.
void PutInfoHeader(std::vector<uint8_t>& out, int width, int height, int bitCount, uint32_t imageSize,
                   uint32_t pixelsPerMetre)
{
    Put32(out, 40);
    Put32(out, uint32_t(width));
    // A positive height declares the rows bottom-up, which is why the encoders below loop from the
    // last row to the first.
    Put32(out, uint32_t(height));
    Put16(out, 1);
    Put16(out, uint32_t(bitCount));
    Put32(out, 0);  // BI_RGB
    Put32(out, imageSize);
    Put32(out, pixelsPerMetre);
    Put32(out, pixelsPerMetre);
    Put32(out, 0);
    Put32(out, 0);
}

// Bytes per row, rounded up to a multiple of four as BMP rows require: 5 pixels of 24 bits are 120
// bits, (120 + 31) / 32 = 4 words, so 16 bytes for 15 of pixels.
size_t Stride(int width, int bitCount) { return size_t((width * bitCount + 31) / 32) * 4; }

}  // namespace

// The order must match the enum in namespace classic, whose values are used as indices into this
// table.
const Rgb kClassicPalette[16] = {
    {0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0}, {0, 0, 128},   {128, 0, 128},
    {0, 128, 128},   {192, 192, 192}, {128, 128, 128}, {255, 0, 0}, {0, 255, 0}, {255, 255, 0},
    {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255},
};

// The channel differences are computed as int, so a falling channel works too; a t outside [0, 1]
// extrapolates and is then clamped.
Rgb Mix(Rgb a, Rgb b, double t)
{
    return Rgb{Clamp(a.r + (b.r - a.r) * t), Clamp(a.g + (b.g - a.g) * t), Clamp(a.b + (b.b - a.b) * t)};
}

Rgb Add(Rgb c, double r, double g, double b) { return Rgb{Clamp(c.r + r), Clamp(c.g + g), Clamp(c.b + b)}; }

std::vector<uint8_t> EncodeBmp24(const Image& image)
{
    const size_t stride = Stride(image.width, 24);
    const uint32_t imageSize = uint32_t(stride * image.height);
    std::vector<uint8_t> out;
    // 54 is the 14-byte file header plus the 40-byte info header, and so also the offset of the
    // pixels written below.
    out.reserve(54 + imageSize);
    // BITMAPFILEHEADER
    out.push_back('B');
    out.push_back('M');
    Put32(out, 54 + imageSize);
    Put32(out, 0);
    Put32(out, 54);
    PutInfoHeader(out, image.width, image.height, 24, imageSize, 2835);  // 72 dpi
    for (int y = image.height - 1; y >= 0; --y) {  // bottom-up
        const size_t rowStart = out.size();
        for (int x = 0; x < image.width; ++x) {
            const Rgb c = image.at(x, y);
            out.push_back(c.b);
            out.push_back(c.g);
            out.push_back(c.r);
        }
        // Pads the row with zeros to the stride; without this the next row would start at the
        // wrong byte.
        out.resize(rowStart + stride, 0);
    }
    return out;
}

// The image bodies are built first, because the directory in front of them needs their sizes and
// offsets.
std::vector<uint8_t> EncodeIco4(const std::vector<IconImage>& images)
{
    std::vector<std::vector<uint8_t>> bodies;
    for (const IconImage& icon : images) {
        const size_t xorStride = Stride(icon.size, 4);
        const size_t andStride = Stride(icon.size, 1);
        std::vector<uint8_t> body;
        // An icon's header counts the XOR and AND bitmaps together: twice the height.
        PutInfoHeader(body, icon.size, icon.size * 2, 4, uint32_t((xorStride + andStride) * icon.size), 0);
        // Colour table entries are blue, green, red and a zero byte.
        for (const Rgb& c : kClassicPalette) {
            body.push_back(c.b);
            body.push_back(c.g);
            body.push_back(c.r);
            body.push_back(0);
        }
        for (int y = icon.size - 1; y >= 0; --y) {
            std::vector<uint8_t> row(xorStride, 0);
            for (int x = 0; x < icon.size; ++x) {
                // Transparent pixels are black in the XOR image so that the screen shows through.
                const uint8_t v = icon.opaque(x, y) ? icon.index[size_t(y) * icon.size + x] : 0;
                // Two pixels share a byte, the left one in the high half: indices 9 and 12 give
                // 0x9C. An index must stay below 16 or it would spill into its neighbour.
                row[x / 2] |= uint8_t((x % 2 == 0) ? v << 4 : v);
            }
            body.insert(body.end(), row.begin(), row.end());
        }
        // The AND mask has one bit per pixel, set where transparent, leftmost pixel in the top
        // bit: x = 10 sets 0x20 in byte 1.
        for (int y = icon.size - 1; y >= 0; --y) {
            std::vector<uint8_t> row(andStride, 0);
            for (int x = 0; x < icon.size; ++x)
                if (!icon.opaque(x, y))
                    row[x / 8] |= uint8_t(0x80 >> (x % 8));
            body.insert(body.end(), row.begin(), row.end());
        }
        bodies.push_back(std::move(body));
    }

    std::vector<uint8_t> out;
    Put16(out, 0);  // ICONDIR
    Put16(out, 1);
    Put16(out, uint32_t(images.size()));
    // The first body follows the 6-byte directory header and the 16-byte entries: with two images,
    // at 38.
    uint32_t offset = uint32_t(6 + 16 * images.size());
    for (size_t i = 0; i < images.size(); ++i) {  // ICONDIRENTRY
        // A size of 256 becomes 0 in this byte, which is how the format spells 256.
        out.push_back(uint8_t(images[i].size));
        out.push_back(uint8_t(images[i].size));
        out.push_back(16);
        out.push_back(0);
        Put16(out, 1);
        Put16(out, 4);
        Put32(out, uint32_t(bodies[i].size()));
        Put32(out, offset);
        offset += uint32_t(bodies[i].size());
    }
    // Same order as the entries, since their offsets were summed that way.
    for (const auto& body : bodies)
        out.insert(out.end(), body.begin(), body.end());
    return out;
}

namespace {

void PutBig32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(v >> shift));
}

// The length counts the data alone, while the CRC covers type and data. The type's start is kept
// as an index because the inserts may move the buffer.
void PutChunk(std::vector<uint8_t>& out, const char type[5], const std::vector<uint8_t>& data)
{
    PutBig32(out, uint32_t(data.size()));
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBig32(out, uint32_t(crc32(0, out.data() + typeAt, uInt(out.size() - typeAt))));
}

}  // namespace

std::vector<uint8_t> EncodePng(const IconImage& icon, int scale)
{
    const uint32_t side = uint32_t(icon.size * scale);
    // Palette index 16 is the transparent one, after the sixteen classic colours.
    std::vector<uint8_t> palette, alpha(17, 255);
    for (const Rgb& c : kClassicPalette)
        palette.insert(palette.end(), {c.r, c.g, c.b});
    // This colour is never seen, as its alpha is 0; the entry must exist because pixels refer to
    // index 16.
    palette.insert(palette.end(), {0, 0, 0});
    alpha[16] = 0;

    std::vector<uint8_t> raw;  // each row: filter type 0, then one index per pixel
    for (uint32_t y = 0; y < side; ++y) {
        raw.push_back(0);
        for (uint32_t x = 0; x < side; ++x) {
            // Integer division repeats a source pixel scale times both ways: at scale 3, x = 3 to
            // 5 all read column 1.
            const int ix = int(x) / scale, iy = int(y) / scale;
            raw.push_back(icon.opaque(ix, iy) ? icon.index[size_t(iy) * icon.size + ix] : 16);
        }
    }
    // The worst-case size goes in as the buffer's capacity; compress2 replaces it with the real
    // size, to which the buffer is then cut.
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), 9) != Z_OK)
        throw std::runtime_error("cannot compress a PNG image");
    packed.resize(packedSize);

    std::vector<uint8_t> header;
    PutBig32(header, side);
    PutBig32(header, side);
    header.insert(header.end(), {8, 3, 0, 0, 0});  // 8-bit palette indices, no interlace

    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The order matters: PNG wants the palette before tRNS, and both before the pixel data.
    PutChunk(out, "IHDR", header);
    PutChunk(out, "PLTE", palette);
    PutChunk(out, "tRNS", alpha);
    PutChunk(out, "IDAT", packed);
    PutChunk(out, "IEND", {});
    return out;
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    // Binary mode keeps newline bytes from being translated. A failed open makes the write do
    // nothing, so the one check below covers both.
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!f)
        throw std::runtime_error("cannot write " + path);
}

}  // namespace assetgen
