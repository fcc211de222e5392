// Device contexts and the objects selected into them: fills and block transfers on a window's
// surface and in memory, and the life of a selected object.
#include <gtest/gtest.h>

#include "tests/platform/GdiHelpers.h"

using gdi_test::MemoryCanvas;
using gdi_test::TestWindow;

namespace {

constexpr COLORREF kCaptionBlue = RGB(0, 100, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

struct FillCase {
    DWORD rop;
    COLORREF expected;
};

// The blue brush is selected in every case, so BLACKNESS and WHITENESS also show that they ignore
// it.
class PatBltFill : public ::testing::TestWithParam<FillCase> {};

TEST_P(PatBltFill, FillsExactlyTheRectangleOnTheWindowSurface)
{
    TestWindow window(120, 80);
    HDC dc = GetWindowDC(window);
    ASSERT_NE(dc, nullptr);
    // A known background first, in a colour none of the cases paints.
    HBRUSH grey = CreateSolidBrush(RGB(90, 90, 90));
    HGDIOBJ original = SelectObject(dc, grey);
    ASSERT_TRUE(PatBlt(dc, 0, 0, 120, 80, PATCOPY));
    HBRUSH blue = CreateSolidBrush(kCaptionBlue);
    SelectObject(dc, blue);

    ASSERT_TRUE(PatBlt(dc, 10, 20, 30, 5, GetParam().rop));
    // The fill covers x 10 to 39 and y 20 to 24. The loop looks two pixels further on each side,
    // where the grey must be untouched.
    for (int y = 18; y < 27; ++y)
        for (int x = 8; x < 42; ++x) {
            const bool inside = x >= 10 && x < 40 && y >= 20 && y < 25;
            EXPECT_EQ(GetPixel(dc, x, y), inside ? GetParam().expected : RGB(90, 90, 90)) << x << "," << y;
        }

    // Puts the first brush back before the deletes, since a brush still selected would live on in
    // the DC.
    SelectObject(dc, original);
    DeleteObject(blue);
    DeleteObject(grey);
    ReleaseDC(window, dc);
}

INSTANTIATE_TEST_SUITE_P(Rops, PatBltFill,
                         ::testing::Values(FillCase{PATCOPY, kCaptionBlue}, FillCase{BLACKNESS, kBlack},
                                           FillCase{WHITENESS, kWhite}));

TEST(GdiDrawing, ClientDcPaintsAtTheClientOriginAndStaysInsideTheClientArea)
{
    TestWindow window(160, 120, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE);
    RECT windowRect;
    GetWindowRect(window, &windowRect);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    // GetWindowDC counts from the window's corner and GetDC from the client area's, so this offset
    // turns client positions into positions in windowDc.
    const int dx = origin.x - windowRect.left, dy = origin.y - windowRect.top;
    ASSERT_GT(dy, 0) << "a captioned window has its client area below the caption";

    HDC windowDc = GetWindowDC(window);
    PatBlt(windowDc, 0, 0, 160, 120, WHITENESS);
    HDC clientDc = GetDC(window);
    ASSERT_NE(clientDc, nullptr);
    // Reaches above and left of the client area: only the client part is painted.
    PatBlt(clientDc, -5, -5, 8, 8, BLACKNESS);
    ReleaseDC(window, clientDc);

    // The 8x8 square from (-5, -5) covers client positions up to 2, so 0 to 2 are black and 3 is
    // white. The pixels just left of and above the client origin must have kept their white.
    EXPECT_EQ(GetPixel(windowDc, dx, dy), kBlack);
    EXPECT_EQ(GetPixel(windowDc, dx + 2, dy + 2), kBlack);
    EXPECT_EQ(GetPixel(windowDc, dx + 3, dy + 3), kWhite);
    EXPECT_EQ(GetPixel(windowDc, dx - 1, dy), kWhite);
    EXPECT_EQ(GetPixel(windowDc, dx, dy - 1), kWhite);
    ReleaseDC(window, windowDc);
}

TEST(GdiDrawing, SelectObjectReturnsWhatWasSelectedBefore)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HBRUSH first = CreateSolidBrush(RGB(1, 2, 3));
    HBRUSH second = CreateSolidBrush(RGB(4, 5, 6));
    // A new DC starts with the stock white brush and the system font. Brush, font and bitmap are
    // held separately, so selecting a font below returns the old font and leaves the brush alone.
    EXPECT_EQ(SelectObject(dc, first), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(SelectObject(dc, second), first);
    EXPECT_EQ(SelectObject(dc, GetStockObject(SYSTEM_FIXED_FONT)), GetStockObject(SYSTEM_FONT));

    // A fresh memory DC holds a 1x1 monochrome bitmap.
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 8, 8);
    HGDIOBJ initial = SelectObject(dc, bitmap);
    BITMAP info{};
    ASSERT_EQ(GetObjectA(initial, sizeof info, &info), int(sizeof info));
    EXPECT_EQ(info.bmWidth, 1);
    EXPECT_EQ(info.bmHeight, 1);
    EXPECT_EQ(info.bmBitsPixel, 1);
    EXPECT_EQ(SelectObject(dc, initial), bitmap);

    // second is still selected here and has to be replaced before it is deleted.
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(first);
    DeleteObject(second);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

TEST(GdiDrawing, AnObjectDeletedWhileSelectedStaysUsableUntilDeselected)
{
    MemoryCanvas canvas(8, 8);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HGDIOBJ original = SelectObject(canvas, red);
    // Reports success although the canvas still holds the brush; the brush itself goes only when
    // it is deselected.
    EXPECT_TRUE(DeleteObject(red));

    PatBlt(canvas, 0, 0, 4, 4, PATCOPY);
    EXPECT_EQ(GetPixel(canvas, 1, 1), RGB(255, 0, 0));

    // The old handle is still returned, and this call is what ends the brush's life.
    EXPECT_EQ(SelectObject(canvas, original), red);
    // Deselected: now it is gone.
    EXPECT_FALSE(DeleteObject(red));
    EXPECT_EQ(SelectObject(canvas, red), nullptr);
}

TEST(GdiDrawing, StockObjectsSurviveDeleteObject)
{
    MemoryCanvas canvas(4, 4);
    // The canvas starts white, so a black pixel after the fill proves that the brush still paints
    // after DeleteObject.
    HGDIOBJ black = GetStockObject(BLACK_BRUSH);
    DeleteObject(black);
    HGDIOBJ original = SelectObject(canvas, black);
    ASSERT_NE(original, nullptr);
    PatBlt(canvas, 0, 0, 4, 4, PATCOPY);
    EXPECT_EQ(GetPixel(canvas, 3, 3), kBlack);
    SelectObject(canvas, original);
}

TEST(GdiDrawing, BitBltCopiesALoadedBitmapPixelForPixel)
{
    constexpr int kId = 9101;
    // No channel passes 255: the largest values are 18 * 13 = 234 and 36 * 6 = 216. Each pixel has
    // its own colour, so a shifted, flipped or channel-swapped copy is noticed, and the odd width
    // makes rows need padding.
    auto colour = [](int x, int y) { return RGB(x * 13, y * 13, (x + y) * 6); };
    gdi_test::RegisterBitmap(kId, gdi_test::MakeBmp(19, 19, 24, {}, colour));
    HBITMAP bitmap = LoadBitmapA(nullptr, MAKEINTRESOURCEA(kId));
    ASSERT_NE(bitmap, nullptr);
    BITMAP info{};
    GetObjectA(bitmap, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 19);
    EXPECT_EQ(info.bmHeight, 19);

    TestWindow window(60, 40);
    HDC windowDc = GetWindowDC(window);
    PatBlt(windowDc, 0, 0, 60, 40, WHITENESS);
    HDC memory = CreateCompatibleDC(windowDc);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    ASSERT_TRUE(BitBlt(windowDc, 7, 5, 19, 19, memory, 0, 0, SRCCOPY));
    // Takes the bitmap out of the DC so that DeleteObject really frees it. The window keeps its
    // own copy of the pixels, which is what gets read below.
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);

    for (int y = 0; y < 19; ++y)
        for (int x = 0; x < 19; ++x)
            ASSERT_EQ(GetPixel(windowDc, 7 + x, 5 + y), colour(x, y)) << x << "," << y;
    // The copy covers x 7 to 25 and y 5 to 23; these are the pixels just left of it, right of it
    // and below it.
    EXPECT_EQ(GetPixel(windowDc, 6, 5), kWhite);
    EXPECT_EQ(GetPixel(windowDc, 26, 23), kWhite);
    EXPECT_EQ(GetPixel(windowDc, 7, 24), kWhite);
    ReleaseDC(window, windowDc);
}

TEST(GdiDrawing, ADcOfADestroyedWindowPaintsNothingAndDoesNotCrash)
{
    HDC dc;
    {
        // The inner scope destroys the window while its DC is still held, so the calls below use a
        // DC without a surface.
        TestWindow window(20, 20);
        dc = GetWindowDC(window);
    }
    EXPECT_EQ(GetPixel(dc, 1, 1), CLR_INVALID);
    PatBlt(dc, 0, 0, 20, 20, BLACKNESS);
    // Releasing still succeeds, even with no window given, so the DC handle outlives its window
    // until this call.
    EXPECT_EQ(ReleaseDC(nullptr, dc), 1);
}

}  // namespace
