// Fonts, text output and DrawText's formatting, and text outlines turned into a region.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/platform/GdiHelpers.h"

using gdi_test::MemoryCanvas;

namespace {

HFONT MakeFont(int height, int width = 0, int weight = FW_NORMAL, BOOL italic = FALSE, const char* face = "DejaVu Sans")
{
    return CreateFontA(height, width, 0, 0, weight, italic, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, face);
}

TEXTMETRICA MetricsOf(HFONT font)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, font);
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    SelectObject(dc, previous);
    DeleteDC(dc);
    return tm;
}

class FontHeight : public ::testing::TestWithParam<int> {};

TEST_P(FontHeight, PositiveIsTheCellNegativeIsTheCharacter)
{
    const int h = GetParam();
    HFONT cell = MakeFont(h);
    const TEXTMETRICA byCell = MetricsOf(cell);
    EXPECT_LE(byCell.tmHeight, h);
    EXPECT_GE(byCell.tmHeight, h - 2);
    EXPECT_EQ(byCell.tmAscent + byCell.tmDescent, byCell.tmHeight);

    HFONT character = MakeFont(-h);
    const TEXTMETRICA byCharacter = MetricsOf(character);
    EXPECT_EQ(byCharacter.tmHeight - byCharacter.tmInternalLeading, h);
    EXPECT_GT(byCharacter.tmHeight, byCell.tmHeight);
    DeleteObject(cell);
    DeleteObject(character);
}

INSTANTIATE_TEST_SUITE_P(Sizes, FontHeight, ::testing::Values(11, 13, 16, 30));

TEST(GdiFonts, AWidthStretchesTheAverageCharacterAndTheLogicalFontReadsBack)
{
    HFONT natural = MakeFont(30, 0, FW_HEAVY, TRUE);
    HFONT wide = MakeFont(30, 20, FW_HEAVY, TRUE);
    EXPECT_NEAR(MetricsOf(wide).tmAveCharWidth, 20, 2);
    EXPECT_LT(MetricsOf(natural).tmAveCharWidth, 18);

    LOGFONTA lf{};
    ASSERT_EQ(GetObjectA(wide, sizeof lf, &lf), int(sizeof lf));
    EXPECT_EQ(lf.lfHeight, 30);
    EXPECT_EQ(lf.lfWidth, 20);
    EXPECT_EQ(lf.lfWeight, FW_HEAVY);
    EXPECT_EQ(lf.lfItalic, 1);
    EXPECT_STREQ(lf.lfFaceName, "DejaVu Sans");
    DeleteObject(natural);
    DeleteObject(wide);
}

TEST(GdiText, DrawTextWithFormatZeroIsCutAtTheRectanglesRightEdge)
{
    const char* title = "A title much longer than the rectangle it is drawn in";
    for (UINT format : {UINT(0), UINT(DT_NOCLIP)}) {
        MemoryCanvas canvas(400, 40);
        SetBkMode(canvas, TRANSPARENT);
        RECT rc{10, 5, 80, 35};
        DrawTextA(canvas, title, -1, &rc, format);
        const RECT ink = canvas.InkBox();
        EXPECT_GE(ink.left, 10);
        if (format == 0)
            EXPECT_EQ(ink.right, 80) << "cut at the edge, not wrapped and not shortened";
        else
            EXPECT_GT(ink.right, 200);
        EXPECT_LT(ink.bottom, 5 + MetricsOf(static_cast<HFONT>(GetStockObject(SYSTEM_FONT))).tmHeight + 1);
    }
}

TEST(GdiText, CalcRectMeasuresLinesAsTheyWouldBeDrawn)
{
    MemoryCanvas canvas(10, 10);
    HGDIOBJ previous = SelectObject(canvas, GetStockObject(SYSTEM_FIXED_FONT));
    TEXTMETRICA tm{};
    GetTextMetricsA(canvas, &tm);
    SIZE word{};
    GetTextExtentPoint32A(canvas, "abcd", 4, &word);

    RECT single{5, 5, 500, 500};
    EXPECT_EQ(DrawTextA(canvas, "abcd", 4, &single, DT_CALCRECT | DT_SINGLELINE), tm.tmHeight);
    EXPECT_EQ(single.right - single.left, word.cx);
    EXPECT_EQ(single.bottom - single.top, tm.tmHeight);

    RECT lines{0, 0, 500, 500};
    DrawTextA(canvas, "abcd\r\nab\nabc", -1, &lines, DT_CALCRECT);
    EXPECT_EQ(lines.bottom, 3 * tm.tmHeight);
    EXPECT_EQ(lines.right, word.cx);

    // Room for one word and a half: each word goes on its own line.
    RECT wrapped{0, 0, word.cx * 3 / 2, 0};
    DrawTextA(canvas, "abcd abcd abcd", -1, &wrapped, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_EQ(wrapped.bottom, 3 * tm.tmHeight);
    EXPECT_EQ(wrapped.right, word.cx);
    SelectObject(canvas, previous);
}

TEST(GdiText, CentringMovesTheTextByHalfTheSpareRoom)
{
    auto inkOf = [](UINT format) {
        MemoryCanvas canvas(200, 60);
        SetBkMode(canvas, TRANSPARENT);
        RECT rc{0, 0, 200, 60};
        DrawTextA(canvas, "Hi", 2, &rc, format);
        return canvas.InkBox();
    };
    MemoryCanvas probe(1, 1);
    SIZE extent{};
    GetTextExtentPoint32A(probe, "Hi", 2, &extent);
    const RECT plain = inkOf(DT_SINGLELINE);
    const RECT centred = inkOf(DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    EXPECT_EQ(centred.left - plain.left, (200 - extent.cx) / 2);
    EXPECT_EQ(centred.top - plain.top, (60 - extent.cy) / 2);
}

TEST(GdiText, AnOpaqueBackgroundFillsTheTextCell)
{
    MemoryCanvas canvas(200, 40);
    SIZE extent{};
    GetTextExtentPoint32A(canvas, "iii", 3, &extent);
    SetBkColor(canvas, RGB(255, 0, 0));
    ASSERT_EQ(GetBkMode(canvas), OPAQUE);
    TextOutA(canvas, 10, 10, "iii", 3);
    EXPECT_EQ(GetPixel(canvas, 10, 10), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(canvas, 10 + extent.cx - 1, 10 + extent.cy - 1), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(canvas, 10 + extent.cx, 10), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(canvas, 10, 10 + extent.cy), RGB(255, 255, 255));

    SetBkMode(canvas, TRANSPARENT);
    PatBlt(canvas, 0, 0, 200, 40, WHITENESS);
    TextOutA(canvas, 10, 10, "iii", 3);
    EXPECT_EQ(GetPixel(canvas, 10, 10), RGB(255, 255, 255));
}

TEST(GdiPaths, TextOutInAPathBracketGivesTheGlyphOutlinesAsARegion)
{
    MemoryCanvas canvas(300, 80);
    HFONT font = MakeFont(30, 0, FW_BOLD);
    const TEXTMETRICA tm = MetricsOf(font);
    ASSERT_TRUE(BeginPath(canvas));
    SetBkMode(canvas, TRANSPARENT);
    HGDIOBJ previous = SelectObject(canvas, font);
    SIZE h{}, hSpace{}, all{};
    GetTextExtentPoint32A(canvas, "H", 1, &h);
    GetTextExtentPoint32A(canvas, "H ", 2, &hSpace);
    GetTextExtentPoint32A(canvas, "H O", 3, &all);
    ASSERT_TRUE(TextOutA(canvas, 50, 30, "H O", 3));
    SelectObject(canvas, previous);
    EXPECT_EQ(PathToRegion(canvas), nullptr) << "the path is still open";
    ASSERT_TRUE(EndPath(canvas));
    HRGN rgn = PathToRegion(canvas);
    ASSERT_NE(rgn, nullptr);
    EXPECT_EQ(PathToRegion(canvas), nullptr) << "the path went into the region";

    // Nothing was painted.
    const RECT ink = canvas.InkBox();
    EXPECT_EQ(ink.right, 0);

    RECT box{};
    EXPECT_EQ(GetRgnBox(rgn, &box), COMPLEXREGION);
    EXPECT_GE(box.left, 50);
    EXPECT_LE(box.right, 50 + all.cx);
    EXPECT_GE(box.top, 30);
    EXPECT_LE(box.bottom, 30 + tm.tmHeight);
    const int midY = (box.top + box.bottom) / 2;
    bool stemFound = false;
    for (int x = 50; x < 50 + h.cx; ++x)
        stemFound = stemFound || PtInRegion(rgn, x, midY);
    EXPECT_TRUE(stemFound);
    // Between the letters, and the hole of the O.
    EXPECT_FALSE(PtInRegion(rgn, 50 + (h.cx + hSpace.cx) / 2, midY));
    EXPECT_FALSE(PtInRegion(rgn, 50 + (hSpace.cx + all.cx) / 2, midY));
    DeleteObject(rgn);
    DeleteObject(font);
}

}  // namespace

TEST(GdiFonts, TheStockFixedFontIsFixedPitchAtTheClassicSize)
{
    MemoryCanvas canvas(10, 10);
    const HGDIOBJ previous = SelectObject(canvas, GetStockObject(SYSTEM_FIXED_FONT));
    TEXTMETRICA tm{};
    ASSERT_TRUE(GetTextMetricsA(canvas, &tm));
    SIZE narrow{}, wide{};
    GetTextExtentPoint32A(canvas, "iiiiiiii", 8, &narrow);
    GetTextExtentPoint32A(canvas, "WWWWWWWW", 8, &wide);
    // Fixedsys: cells of 8 x 15 pixels, every character as wide as the others.
    EXPECT_EQ(tm.tmHeight, 15);
    EXPECT_EQ(tm.tmAveCharWidth, 8);
    EXPECT_EQ(narrow.cx, wide.cx);
    EXPECT_EQ(wide.cx, 8 * tm.tmAveCharWidth);
    SelectObject(canvas, previous);
}
