// Decoding .bmp files and .ico files (device-independent bitmaps, uncompressed, 1 to 32 bits per
// pixel; PNG images inside icons). Every read goes through the byte view's checks.
#include <cstdint>

#include "platform/win32/byteview.h"
#include "platform/win32/user/gdi/gdi_internal.h"

namespace kv::win::gdi {
namespace {

// Turns the bytes of .bmp and .ico files into 32-bit QImages. DecodeBmpFile and DecodeIcoFile
// check the outer container and cut out a view that starts at the info header; DecodeDib then does
// the shared work of validating the header, locating palette, pixels and mask, and converting row
// by row. Sizes are proved against the view before the pixel loops start, so later offsets rest on
// those checks. A bad bitmap gives nullopt, while a bad icon entry is skipped and the others are
// kept.
constexpr int kMaxDimension = 16384;
constexpr uint32_t kBiRgb = 0;
constexpr size_t kInfoHeaderSize = 40;
constexpr size_t kFileHeaderSize = 14;
constexpr size_t kIconDirSize = 6;
constexpr size_t kIconEntrySize = 16;

using kv::ByteView;

// A DIB whose BITMAPINFOHEADER starts at offset 0 of dib. bitsAt: where the pixels start (0:
// right after the colour table). An icon image has a doubled height and an AND mask after the
// colour pixels; its transparency goes into the alpha channel.
std::optional<DecodedImage> DecodeDib(const ByteView& dib, uint64_t bitsAt, bool icon)
{
    if (!dib.Holds(0, kInfoHeaderSize))
        return std::nullopt;
    const uint32_t headerSize = dib.Get<uint32_t>(0);
    const int32_t width = dib.Get<int32_t>(4);
    const int32_t rawHeight = dib.Get<int32_t>(8);
    const int bitCount = dib.Get<uint16_t>(14);
    const uint32_t compression = dib.Get<uint32_t>(16);
    const uint32_t colorsUsed = dib.Get<uint32_t>(32);
    // Longer headers are accepted; their extra fields are ignored, but headerSize still decides
    // where the palette starts.
    if (headerSize < kInfoHeaderSize || !dib.Holds(0, headerSize) || compression != kBiRgb)
        return std::nullopt;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
        return std::nullopt;
    const bool topDown = !icon && rawHeight < 0;
    // An icon's stored height counts colour rows and mask rows, so 64 means 32. Widening before
    // negation matters because the negative of INT32_MIN does not fit in 32 bits.
    const int64_t height = icon ? rawHeight / 2 : (rawHeight < 0 ? -int64_t(rawHeight) : rawHeight);
    if (width <= 0 || width > kMaxDimension || height <= 0 || height > kMaxDimension)
        return std::nullopt;

    const uint64_t paletteAt = headerSize;
    uint64_t paletteCount = 0;
    if (bitCount <= 8) {
        // A count of 0 means the full table, 16 entries at 4 bits. Each entry takes four bytes.
        paletteCount = colorsUsed ? colorsUsed : (uint64_t(1) << bitCount);
        if (paletteCount > 256 || !dib.Holds(paletteAt, paletteCount * 4))
            return std::nullopt;
    }
    if (bitsAt == 0)
        bitsAt = paletteAt + paletteCount * 4;
    // Rows are padded to whole 32-bit words: 10 pixels at 24 bits are 240 bits, rounded up to 8
    // words or 32 bytes.
    const uint64_t stride = ((uint64_t(width) * bitCount + 31) / 32) * 4;
    // With both sides at most 16384 the product stays within 2^30 bytes, so it cannot overflow.
    if (!dib.Holds(bitsAt, stride * uint64_t(height)))
        return std::nullopt;
    const uint64_t maskAt = bitsAt + stride * uint64_t(height);
    const uint64_t maskStride = ((uint64_t(width) + 31) / 32) * 4;
    const bool hasMask = icon && dib.Holds(maskAt, maskStride * uint64_t(height));
    // A 32-bit icon can carry its transparency in the alpha channel and may lack the mask; lower
    // depths depend on it.
    if (icon && !hasMask && bitCount != 32)
        return std::nullopt;

    auto paletteColor = [&](uint32_t index) -> QRgb {
        // A file may declare fewer colours than its pixels use: with 16 entries, index 200 becomes
        // black instead of reading past the table.
        if (index >= paletteCount)
            return qRgb(0, 0, 0);
        const size_t at = size_t(paletteAt + index * 4);
        // Entries are stored blue, green, red, hence the reversed offsets.
        return qRgb(dib.Get<uint8_t>(at + 2), dib.Get<uint8_t>(at + 1), dib.Get<uint8_t>(at));
    };

    QImage image(int(width), int(height), icon ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull())
        return std::nullopt;
    bool anyAlpha = false;
    for (int y = 0; y < height; ++y) {
        // Rows are normally stored bottom-up: at height 32, output row 0 reads stored row 31.
        const size_t row = size_t(bitsAt + stride * uint64_t(topDown ? y : height - 1 - y));
        QRgb* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            switch (bitCount) {
            case 1:
                // The leftmost pixel is the highest bit: x = 10 reads byte 1 and shifts by 5.
                out[x] = paletteColor((dib.Get<uint8_t>(row + size_t(x) / 8) >> (7 - x % 8)) & 1);
                break;
            case 4:
                // Even x takes the high half of the byte, odd x the low half.
                out[x] = paletteColor((dib.Get<uint8_t>(row + size_t(x) / 2) >> (x % 2 ? 0 : 4)) & 0x0F);
                break;
            case 8:
                out[x] = paletteColor(dib.Get<uint8_t>(row + size_t(x)));
                break;
            case 16: {  // 5-5-5
                const uint16_t v = dib.Get<uint16_t>(row + size_t(x) * 2);
                // Scales 0..31 to 0..255 with rounding down: 31 gives 255 and 16 gives 131.
                out[x] = qRgb((v >> 10 & 31) * 255 / 31, (v >> 5 & 31) * 255 / 31, (v & 31) * 255 / 31);
                break;
            }
            case 24: {
                const size_t at = row + size_t(x) * 3;
                out[x] = qRgb(dib.Get<uint8_t>(at + 2), dib.Get<uint8_t>(at + 1), dib.Get<uint8_t>(at));
                break;
            }
            case 32: {
                const size_t at = row + size_t(x) * 4;
                const int alpha = icon ? dib.Get<uint8_t>(at + 3) : 255;
                // One non-zero alpha is enough to trust the channel. If all are zero, the mask
                // pass below decides instead.
                anyAlpha = anyAlpha || alpha != 0;
                out[x] = qRgba(dib.Get<uint8_t>(at + 2), dib.Get<uint8_t>(at + 1), dib.Get<uint8_t>(at), alpha);
                break;
            }
            }
        }
    }
    // Without an alpha channel, the AND mask says which pixels are transparent.
    if (icon && !anyAlpha && hasMask) {
        for (int y = 0; y < height; ++y) {
            // The mask is read bottom-up too, with one bit per pixel and its own stride.
            const size_t row = size_t(maskAt + maskStride * uint64_t(height - 1 - y));
            QRgb* out = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < width; ++x) {
                const bool transparent = (dib.Get<uint8_t>(row + size_t(x) / 8) >> (7 - x % 8)) & 1;
                // A set bit clears the pixel. The others are forced opaque, since a 32-bit image
                // that gets here has alpha 0 throughout.
                out[x] = transparent ? qRgba(0, 0, 0, 0) : (out[x] | 0xFF000000u);
            }
        }
    }
    // Reports the depth stored in the file, although the image itself has 32 bits per pixel.
    return DecodedImage{image, bitCount};
}

bool IsPng(const ByteView& bytes)
{
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!bytes.Holds(0, sizeof kSignature))
        return false;
    for (size_t i = 0; i < sizeof kSignature; ++i)
        if (bytes.Get<uint8_t>(i) != kSignature[i])
            return false;
    return true;
}

}  // namespace

std::optional<DecodedImage> DecodeBmpFile(const unsigned char* data, size_t size)
{
    const ByteView file(data, size);
    if (!file.Holds(0, kFileHeaderSize + kInfoHeaderSize) || file.Get<uint8_t>(0) != 'B' || file.Get<uint8_t>(1) != 'M')
        return std::nullopt;
    const ByteView dib = file.Sub(kFileHeaderSize, file.Size() - kFileHeaderSize);
    // bfOffBits counts from the file's start; a value that cannot be right is ignored.
    const uint32_t offBits = file.Get<uint32_t>(10);
    // Rebased from the file to the info header: 1078 becomes 1064. Values below 54 would point
    // into the headers and become 0, which makes DecodeDib start after the colour table.
    const uint64_t bitsAt = offBits >= kFileHeaderSize + kInfoHeaderSize ? offBits - kFileHeaderSize : 0;
    return DecodeDib(dib, bitsAt, false);
}

std::vector<DecodedImage> DecodeIcoFile(const unsigned char* data, size_t size)
{
    std::vector<DecodedImage> images;
    const ByteView file(data, size);
    // The second word is the resource type: 1 for icons, while cursors use 2 and are rejected.
    if (!file.Holds(0, kIconDirSize) || file.Get<uint16_t>(0) != 0 || file.Get<uint16_t>(2) != 1)
        return images;
    const size_t count = file.Get<uint16_t>(4);
    // The whole directory must fit, so the loop can read its entries without further checks.
    if (!file.Holds(kIconDirSize, count * kIconEntrySize))
        return images;
    for (size_t i = 0; i < count; ++i) {
        const size_t entry = kIconDirSize + i * kIconEntrySize;
        const uint32_t length = file.Get<uint32_t>(entry + 8);
        const uint32_t offset = file.Get<uint32_t>(entry + 12);
        // A damaged entry is skipped, so positions in the result may differ from those in the
        // directory. The length limit keeps the int conversion for QImage valid.
        if (!file.Holds(offset, length) || length > uint32_t(INT32_MAX))
            continue;
        const ByteView image = file.Sub(offset, length);
        if (IsPng(image)) {
            QImage png = QImage::fromData(image.Base(), int(image.Size()), "PNG");
            // PNG images are listed as 32-bit whatever depth they were stored with, matching the
            // converted format.
            if (!png.isNull())
                images.push_back({png.convertToFormat(QImage::Format_ARGB32), 32});
        } else if (auto dib = DecodeDib(image, 0, true)) {
            images.push_back(std::move(*dib));
        }
    }
    return images;
}

}  // namespace kv::win::gdi
