// Bitmaps and icons from resource bytes: the pixel formats the program's files use, files
// that lie about their sizes, and icons drawn with their masks at the size asked for.
#include <gtest/gtest.h>

#include "tests/platform/GdiHelpers.h"

using gdi_test::Bytes;
using gdi_test::MemoryCanvas;
using gdi_test::TestWindow;

namespace {

// Entries are used by index as well as by colour: the icon below paints with 9 (red) and 10
// (green), and the 1-bit bitmap uses entries 0 and 1, so the order must not change.
const std::vector<COLORREF> kPalette = {
    RGB(0, 0, 0),     RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0), RGB(0, 0, 128),   RGB(128, 0, 128),
    RGB(0, 128, 128), RGB(192, 192, 192), RGB(128, 128, 128), RGB(255, 0, 0), RGB(0, 255, 0), RGB(255, 255, 0),
    RGB(0, 0, 255),   RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255)};

// Reads a bitmap's pixels back through a memory DC.
COLORREF PixelOf(HBITMAP bitmap, int x, int y)
{
    HDC dc = CreateCompatibleDC(nullptr);
    // The old bitmap goes back before the DC is deleted, which leaves the caller's bitmap
    // unselected and free to be deleted.
    HGDIOBJ previous = SelectObject(dc, bitmap);
    const COLORREF c = GetPixel(dc, x, y);
    SelectObject(dc, previous);
    DeleteDC(dc);
    return c;
}

struct FormatCase {
    const char* name;
    int bitCount;
    bool topDown;
};

class BitmapFormat : public ::testing::TestWithParam<FormatCase> {};

// Rows are stored in multiples of 4 bytes. Five pixels take 15 bytes at 24 bits, 5 at 8 bits, 3 at
// 4 bits and 1 at 1 bit, padded to 16, 8, 4 and 4.
TEST_P(BitmapFormat, DecodesEveryPixelWithRowPadding)
{
    // Width 5: every format needs row padding.
    constexpr int kWidth = 5, kHeight = 3;
    const FormatCase& fc = GetParam();
    // Gives 2 colours at 1 bit and 16 at 4 bits. At 8 bits, 256 is capped to the 16 entries
    // kPalette has.
    const int colours = fc.bitCount == 24 ? 0 : std::min(16, 1 << fc.bitCount);
    const std::vector<COLORREF> palette(kPalette.begin(), kPalette.begin() + colours);
    // Neighbours across and down get different indexes, so a shifted row or column shows. With 16
    // colours, (4,2) gives (12 + 14) % 16 = 10. The max keeps the divisor above zero for 24 bits.
    auto index = [&](int x, int y) { return (x * 3 + y * 7) % std::max(colours, 1); };
    // Red follows the column (up to 200), green the row (up to 180), and blue stays 200, so
    // swapped channels or a flipped image fail.
    auto expected = [&](int x, int y) { return fc.bitCount == 24 ? RGB(x * 50, y * 90, 200) : kPalette[index(x, y)]; };
    // For palette formats the writer is handed the index itself, carried in a COLORREF.
    auto stored = [&](int x, int y) { return fc.bitCount == 24 ? expected(x, y) : COLORREF(index(x, y)); };
    // Keeps the ids of the cases apart: 24 bits gives 9224, or 9324 when top-down, and 1 bit gives
    // 9201.
    const int id = 9200 + fc.bitCount + (fc.topDown ? 100 : 0);
    gdi_test::RegisterBitmap(id, gdi_test::MakeBmp(kWidth, kHeight, fc.bitCount, palette, stored, fc.topDown));

    HBITMAP bitmap = LoadBitmapA(nullptr, MAKEINTRESOURCEA(id));
    ASSERT_NE(bitmap, nullptr);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            EXPECT_EQ(PixelOf(bitmap, x, y), expected(x, y)) << x << "," << y;
    DeleteObject(bitmap);
}

INSTANTIATE_TEST_SUITE_P(Formats, BitmapFormat,
                         ::testing::Values(FormatCase{"rgb24", 24, false}, FormatCase{"rgb24TopDown", 24, true},
                                           FormatCase{"palette8", 8, false}, FormatCase{"palette4", 4, false},
                                           FormatCase{"palette1", 1, false}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// breakIt damages a built file in place, and the test then expects the load to return null.
struct BrokenCase {
    const char* name;
    std::function<void(Bytes&)> breakIt;
};

class BrokenBitmap : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenBitmap, IsRefused)
{
    Bytes bmp = gdi_test::MakeBmp(4, 4, 8, {RGB(1, 1, 1), RGB(2, 2, 2)}, [](int, int) { return COLORREF(1); });
    GetParam().breakIt(bmp);
    // The counter is shared by all cases in the process, so each registers under a new id, from
    // 9401 on, and cannot load the file of another.
    static int id = 9400;
    gdi_test::RegisterBitmap(++id, bmp);
    EXPECT_EQ(LoadBitmapA(nullptr, MAKEINTRESOURCEA(id)), nullptr);
}

void Set32(Bytes& b, size_t at, uint32_t v)
{
    // Writes v low byte first, as BMP fields are stored: 0xFFFFFF00 becomes 00 FF FF FF. The
    // caller must leave four bytes from at.
    for (int i = 0; i < 4; ++i)
        b[at + size_t(i)] = static_cast<unsigned char>(v >> (8 * i));
}

// Offsets are those of the BMP headers: 10 pixel offset, 14 header size, 18 width, 22 height, 30
// compression, 46 palette count. Some values also catch 32-bit sums that wrap: 0xFFFFFFF0 plus the
// 16 pixel bytes is 0.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenBitmap,
    ::testing::Values(BrokenCase{"truncatedPixels", [](Bytes& b) { b.resize(b.size() - 1); }},
                      BrokenCase{"truncatedHeader", [](Bytes& b) { b.resize(30); }},
                      BrokenCase{"notBm", [](Bytes& b) { b[0] = 'X'; }},
                      BrokenCase{"hugeHeight", [](Bytes& b) { Set32(b, 22, 0x7FFFFFFF); }},
                      BrokenCase{"zeroWidth", [](Bytes& b) { Set32(b, 18, 0); }},
                      BrokenCase{"compressed", [](Bytes& b) { Set32(b, 30, 1); }},
                      BrokenCase{"paletteBeyondTheEnd", [](Bytes& b) { Set32(b, 46, 200); }},
                      BrokenCase{"headerSizeBeyondTheEnd", [](Bytes& b) { Set32(b, 14, 0xFFFFFF00u); }},
                      BrokenCase{"bitsOffsetBeyondTheEnd", [](Bytes& b) { Set32(b, 10, 0xFFFFFFF0u); }}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// A 32x32 image, green with its right half transparent, and a 16x16 red one.
constexpr int kIconId = 9501;
// These must equal kPalette entries 10 and 9, the indexes the icon is built from.
constexpr COLORREF kIconGreen = RGB(0, 255, 0);
constexpr COLORREF kIconRed = RGB(255, 0, 0);

HICON TwoSizeIcon()
{
    // A static initialiser registers the icon once, however many tests ask for it. The pixel
    // functions return palette indexes, and -1 marks a transparent pixel.
    static const bool registered = [] {
        gdi_test::RegisterIcon(kIconId, gdi_test::MakeIco({{16, [](int, int) { return 9; }},
                                                          {32, [](int x, int) { return x < 16 ? 10 : -1; }}},
                                                         kPalette));
        return true;
    }();
    (void)registered;
    return LoadIconA(nullptr, MAKEINTRESOURCEA(kIconId));
}

TEST(GdiIcons, DrawIconExDrawsThe32PixelImageThroughItsMask)
{
    HICON icon = TwoSizeIcon();
    ASSERT_NE(icon, nullptr);
    TestWindow window(60, 50);
    HDC dc = GetWindowDC(window);
    // White underneath lets the transparent half be told from the green one.
    PatBlt(dc, 0, 0, 60, 50, WHITENESS);
    ASSERT_TRUE(DrawIconEx(dc, 4, 6, icon, 32, 32, 0, nullptr, DI_NORMAL));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(GetPixel(dc, 4 + x, 6 + y), x < 16 ? kIconGreen : RGB(255, 255, 255)) << x << "," << y;
    // The icon covers x 4 to 35 and y 6 to 37, so these are the first pixels left of it and below
    // it.
    EXPECT_EQ(GetPixel(dc, 3, 6), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 4, 38), RGB(255, 255, 255));
    ReleaseDC(window, dc);
}

TEST(GdiIcons, TheImageDrawnIsTheOneOfTheSizeAskedFor)
{
    HICON icon = TwoSizeIcon();
    MemoryCanvas canvas(40, 40);
    DrawIconEx(canvas, 0, 0, icon, 16, 16, 0, nullptr, DI_NORMAL);
    // The small image is opaque to its last pixel, (15,15). The large one shrunk to 16 would be
    // green or transparent there, not red.
    EXPECT_EQ(GetPixel(canvas, 15, 15), kIconRed);
    EXPECT_EQ(GetPixel(canvas, 16, 16), RGB(255, 255, 255));
    // DrawIcon draws at the system icon size, 32x32.
    DrawIcon(canvas, 0, 0, icon);
    // This pixel was red after the first draw, so green shows that the other image was painted
    // over it.
    EXPECT_EQ(GetPixel(canvas, 0, 0), kIconGreen);
    EXPECT_EQ(GetPixel(canvas, 15, 31), kIconGreen);
    EXPECT_EQ(GetPixel(canvas, 15, 32), RGB(255, 255, 255));
}

TEST(GdiIcons, LoadIconSharesOneIconPerIdAndKnowsTheApplicationIcon)
{
    EXPECT_EQ(TwoSizeIcon(), TwoSizeIcon());
    EXPECT_EQ(LoadIconA(nullptr, MAKEINTRESOURCEA(9599)), nullptr);
    HICON application = LoadIconA(nullptr, IDI_APPLICATION);
    ASSERT_NE(application, nullptr);
    MemoryCanvas canvas(32, 32);
    DrawIcon(canvas, 0, 0, application);
    const RECT ink = canvas.InkBox();
    // Only a width above 16 is asked of the application icon, so its artwork may change.
    EXPECT_GT(ink.right - ink.left, 16);
}

}  // namespace
