// Fonts, text output and DrawText's formatting, and text outlines turned into a region by the
// DC's fill mode, in the font as created (width, weight, slant, a face that is missing).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/platform/GdiHelpers.h"

using gdi_test::MemoryCanvas;

namespace {

// A positive height asks for a cell of that height, a negative one for a character of that height
// without the internal leading. A width of 0 keeps the face's own proportions. The caller owns the
// font and must select it out of any DC before deleting it.
HFONT MakeFont(int height, int width = 0, int weight = FW_NORMAL, BOOL italic = FALSE, const char* face = "DejaVu Sans")
{
    return CreateFontA(height, width, 0, 0, weight, italic, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, face);
}

// Measures through a throwaway memory DC and puts the old font back before the DC goes, so the
// caller may delete the font right after the call.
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

// Creates fonts for the same number with both signs: h limits the whole cell, -h sets the
// character alone.
TEST_P(FontHeight, PositiveIsTheCellNegativeIsTheCharacter)
{
    const int h = GetParam();
    HFONT cell = MakeFont(h);
    const TEXTMETRICA byCell = MetricsOf(cell);
    EXPECT_LE(byCell.tmHeight, h);
    // Character sizes step in whole pixels, so a cell of exactly h may not exist. For h = 16 a
    // cell of 14 to 16 pixels passes, and 17 is already too tall.
    EXPECT_GE(byCell.tmHeight, h - 2);
    EXPECT_EQ(byCell.tmAscent + byCell.tmDescent, byCell.tmHeight);

    HFONT character = MakeFont(-h);
    const TEXTMETRICA byCharacter = MetricsOf(character);
    // For -16 the cell without its internal leading is exactly 16. The leading comes on top of
    // that, which is why the next check expects a taller cell than the one fitted into 16.
    EXPECT_EQ(byCharacter.tmHeight - byCharacter.tmInternalLeading, h);
    EXPECT_GT(byCharacter.tmHeight, byCell.tmHeight);
    DeleteObject(cell);
    DeleteObject(character);
}

INSTANTIATE_TEST_SUITE_P(Sizes, FontHeight, ::testing::Values(11, 13, 16, 30));

// A cell height gets the largest character whose cell fits it, in every face's proportions,
// far from the usual ones too: one pixel more no longer fits.
TEST(GdiFonts, ACellHeightGetsTheLargestCharacterWhoseCellFits)
{
    for (const char* face : {"DejaVu Sans", "宋体", "DejaVu Sans Mono"}) {
        for (int h : {4, 12, 15, 16, 30, 64}) {
            SCOPED_TRACE(std::string(face) + " " + std::to_string(h));
            HFONT cell = MakeFont(h, 0, FW_BOLD, FALSE, face);
            const TEXTMETRICA fits = MetricsOf(cell);
            EXPECT_LE(fits.tmHeight, h);
            // Recovers the character height that was chosen for the cell. If a cell of 15 has 3
            // pixels of leading, the character is 12, and the next font asks for -13, a size that
            // has to be met exactly. Its cell must then exceed h, or the first choice was not the
            // largest.
            const int character = fits.tmHeight - fits.tmInternalLeading;
            HFONT larger = MakeFont(-(character + 1), 0, FW_BOLD, FALSE, face);
            EXPECT_GT(MetricsOf(larger).tmHeight, h);
            DeleteObject(cell);
            DeleteObject(larger);
        }
    }
}

// A Windows face that is not installed draws as the face that stands for it, Chinese and all;
// so does the stock fixed font, whose face is Fixedsys.
TEST(GdiFonts, AWindowsFaceDrawsAsTheFaceThatStandsForIt)
{
    LOGFONTA fixedsys{};
    // GetObjectA returns the number of bytes it filled in. Starting from the stock font's own
    // description and replacing just the face name keeps height, weight and the rest equal, so a
    // differing pixel can come from the face alone.
    ASSERT_EQ(GetObjectA(GetStockObject(SYSTEM_FIXED_FONT), sizeof fixedsys, &fixedsys), int(sizeof fixedsys));
    std::strcpy(fixedsys.lfFaceName, "DejaVu Sans Mono");
    struct Pair {
        const char* name;
        HFONT windows;
        HFONT installed;
        // True when the windows handle is a stock object, which the loop must not delete because
        // it was not created here.
        bool stock;
    };
    // The created fonts exist before the loop starts, and each iteration deletes those of its own
    // pair.
    const Pair pairs[] = {
        {"宋体", MakeFont(-12, 0, FW_NORMAL, FALSE, "宋体"), MakeFont(-12, 0, FW_NORMAL, FALSE, "AR PL UMing CN"), false},
        {"Fixedsys", MakeFont(-12, 0, FW_NORMAL, FALSE, "Fixedsys"), MakeFont(-12, 0, FW_NORMAL, FALSE, "DejaVu Sans Mono"),
         false},
        {"stock fixed", static_cast<HFONT>(GetStockObject(SYSTEM_FIXED_FONT)), CreateFontIndirectA(&fixedsys), true},
    };
    // Written as bytes, two to each Chinese character, so strlen gives the byte count that
    // TextOutA takes.
    const char text[] = "Ab \xB0\xB4\xC5\xA5 0x1F";  // "按钮" in the program's code page
    for (const Pair& pair : pairs) {
        SCOPED_TRACE(pair.name);
        MemoryCanvas asWindows(160, 24), asInstalled(160, 24);
        SelectObject(asWindows, pair.windows);
        SelectObject(asInstalled, pair.installed);
        TextOutA(asWindows, 2, 2, text, int(std::strlen(text)));
        TextOutA(asInstalled, 2, 2, text, int(std::strlen(text)));
        // Two blank canvases would also compare equal. Requiring more than 60 pixels of ink across
        // makes sure that text was really drawn before the pixels are compared.
        const RECT ink = asWindows.InkBox();
        EXPECT_GT(ink.right - ink.left, 60);
        int differing = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 160; ++x)
                differing += GetPixel(asWindows, x, y) != GetPixel(asInstalled, x, y);
        EXPECT_EQ(differing, 0);
        // A font must not be deleted while a DC still has it selected, and both canvases live
        // until the end of the iteration, so a stock font takes its place first.
        SelectObject(asWindows, GetStockObject(SYSTEM_FONT));
        SelectObject(asInstalled, GetStockObject(SYSTEM_FONT));
        if (!pair.stock)
            DeleteObject(pair.windows);
        DeleteObject(pair.installed);
    }
}

TEST(GdiFonts, AWidthStretchesTheAverageCharacterAndTheLogicalFontReadsBack)
{
    HFONT natural = MakeFont(30, 0, FW_HEAVY, TRUE);
    HFONT wide = MakeFont(30, 20, FW_HEAVY, TRUE);
    // The two ranges do not meet: the stretched font must average 18 to 22 pixels and the natural
    // one less than 18. A width that was ignored would therefore fail one of the checks.
    EXPECT_NEAR(MetricsOf(wide).tmAveCharWidth, 20, 2);
    EXPECT_LT(MetricsOf(natural).tmAveCharWidth, 18);

    LOGFONTA lf{};
    ASSERT_EQ(GetObjectA(wide, sizeof lf, &lf), int(sizeof lf));
    EXPECT_EQ(lf.lfHeight, 30);
    // GetObjectA gives back the width that was requested, not the average measured above, which
    // may be off by a pixel or two.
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
    // DT_NOCLIP is the control. The same title then runs past x = 200, which shows that the end at
    // 80 comes from clipping and not from the length of the text.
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
        // The text starts at y = 5, so its ink may reach one line height below that. A wrapped
        // second line would go lower. The height is that of the system font, which a new DC starts
        // with.
        EXPECT_LT(ink.bottom, 5 + MetricsOf(static_cast<HFONT>(GetStockObject(SYSTEM_FONT))).tmHeight + 1);
    }
}

TEST(GdiText, CalcRectMeasuresLinesAsTheyWouldBeDrawn)
{
    // Ten pixels square is enough, since DT_CALCRECT measures and draws nothing.
    MemoryCanvas canvas(10, 10);
    HGDIOBJ previous = SelectObject(canvas, GetStockObject(SYSTEM_FIXED_FONT));
    TEXTMETRICA tm{};
    GetTextMetricsA(canvas, &tm);
    SIZE word{};
    GetTextExtentPoint32A(canvas, "abcd", 4, &word);

    // The rectangle starts away from the origin, so the checks compare its width and height rather
    // than its right and bottom edges.
    RECT single{5, 5, 500, 500};
    EXPECT_EQ(DrawTextA(canvas, "abcd", 4, &single, DT_CALCRECT | DT_SINGLELINE), tm.tmHeight);
    EXPECT_EQ(single.right - single.left, word.cx);
    EXPECT_EQ(single.bottom - single.top, tm.tmHeight);

    RECT lines{0, 0, 500, 500};
    // "\r\n" counts as one line break, as the single "\n" does, which makes three lines. The width
    // is that of the longest, "abcd".
    DrawTextA(canvas, "abcd\r\nab\nabc", -1, &lines, DT_CALCRECT);
    EXPECT_EQ(lines.bottom, 3 * tm.tmHeight);
    EXPECT_EQ(lines.right, word.cx);

    // Room for one word and a half: each word goes on its own line.
    RECT wrapped{0, 0, word.cx * 3 / 2, 0};
    // With letters 8 pixels wide a word takes 32 and the rectangle offers 48. Two words with their
    // space would need 72, so each break falls after one word. The result shrinks to 32: the space
    // at the break does not count.
    DrawTextA(canvas, "abcd abcd abcd", -1, &wrapped, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_EQ(wrapped.bottom, 3 * tm.tmHeight);
    EXPECT_EQ(wrapped.right, word.cx);
    SelectObject(canvas, previous);
}

TEST(GdiText, CentringMovesTheTextByHalfTheSpareRoom)
{
    // Each call paints on a canvas of its own, so the ink box holds the text of that one format.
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
    // Comparing two ink boxes cancels the blank margin between the cell's edge and the glyph,
    // which is the same in both. What remains is the shift itself, halved in whole pixels: an
    // extent of 15 leaves 185, and the text moves by 92.
    EXPECT_EQ(centred.left - plain.left, (200 - extent.cx) / 2);
    EXPECT_EQ(centred.top - plain.top, (60 - extent.cy) / 2);
}

TEST(GdiText, AnOpaqueBackgroundFillsTheTextCell)
{
    MemoryCanvas canvas(200, 40);
    SIZE extent{};
    GetTextExtentPoint32A(canvas, "iii", 3, &extent);
    SetBkColor(canvas, RGB(255, 0, 0));
    // The test sets no mode before this point. It relies on a new DC being opaque, so a different
    // default stops it here.
    ASSERT_EQ(GetBkMode(canvas), OPAQUE);
    TextOutA(canvas, 10, 10, "iii", 3);
    EXPECT_EQ(GetPixel(canvas, 10, 10), RGB(255, 0, 0));
    // The filled cell is half-open: the pixel at extent - 1 is still red, and the ones at the
    // extent itself, checked next, are white to the right and below.
    EXPECT_EQ(GetPixel(canvas, 10 + extent.cx - 1, 10 + extent.cy - 1), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(canvas, 10 + extent.cx, 10), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(canvas, 10, 10 + extent.cy), RGB(255, 255, 255));

    SetBkMode(canvas, TRANSPARENT);
    // Wipes out the red cell and the letters, so the last check sees what the transparent output
    // alone leaves at the corner.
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
    // The extents of the growing prefixes give the places of the letters: H ends at h.cx, the O
    // starts at hSpace.cx and ends at all.cx, each counted from x = 50.
    GetTextExtentPoint32A(canvas, "H", 1, &h);
    GetTextExtentPoint32A(canvas, "H ", 2, &hSpace);
    GetTextExtentPoint32A(canvas, "H O", 3, &all);
    ASSERT_TRUE(TextOutA(canvas, 50, 30, "H O", 3));
    // The font can go before the path is closed, because the outlines were recorded when TextOutA
    // ran.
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
    // COMPLEXREGION means more than one rectangle, as two separate letters must give. A region
    // made of the text cell would be a single rectangle.
    EXPECT_EQ(GetRgnBox(rgn, &box), COMPLEXREGION);
    EXPECT_GE(box.left, 50);
    EXPECT_LE(box.right, 50 + all.cx);
    EXPECT_GE(box.top, 30);
    EXPECT_LE(box.bottom, 30 + tm.tmHeight);
    // Halfway up, the row crosses the strokes of the H and the open middle of the O, so one row
    // serves all three checks below.
    const int midY = (box.top + box.bottom) / 2;
    bool stemFound = false;
    for (int x = 50; x < 50 + h.cx; ++x)
        stemFound = stemFound || PtInRegion(rgn, x, midY);
    EXPECT_TRUE(stemFound);
    // Between the letters, and the hole of the O.
    EXPECT_FALSE(PtInRegion(rgn, 50 + (h.cx + hSpace.cx) / 2, midY));
    // The middle of the O's cell. If "H " measures 30 and the whole text 54, this is x = 50 + 42 =
    // 92. The inner contour must leave this point out of the region.
    EXPECT_FALSE(PtInRegion(rgn, 50 + (hSpace.cx + all.cx) / 2, midY));
    DeleteObject(rgn);
    DeleteObject(font);
}

// The region of text drawn in a path bracket with the given font, on a fresh memory DC.
struct PathText {
    // Must end in a zero, since RegionOfPath measures it with strlen.
    const char* text;
    int x = 10, y = 10;
    int fillMode = 0;  // 0: the DC's default
};

// The lines all go into one path, so overlapping outlines meet in the same fill. The caller owns
// the returned region, which outlives the canvas, and still owns the font, which is selected out
// before the canvas is destroyed.
HRGN RegionOfPath(HFONT font, const std::vector<PathText>& lines)
{
    MemoryCanvas canvas(600, 120);
    HGDIOBJ previous = SelectObject(canvas, font);
    BeginPath(canvas);
    SetBkMode(canvas, TRANSPARENT);
    for (const PathText& line : lines) {
        // The mode belongs to the DC, so a line with 0 keeps what an earlier line set.
        // PathToRegion fills the whole path by the mode in force when it is called, not line by
        // line.
        if (line.fillMode)
            SetPolyFillMode(canvas, line.fillMode);
        TextOutA(canvas, line.x, line.y, line.text, int(std::strlen(line.text)));
    }
    EndPath(canvas);
    SelectObject(canvas, previous);
    return PathToRegion(canvas);
}

// An empty region gives an empty box, which lets AreaOf count zero pixels without a special case.
RECT BoxOf(HRGN rgn)
{
    RECT box{};
    GetRgnBox(rgn, &box);
    return box;
}

// Tests each pixel of the bounding box and adds up the results, so it relies on PtInRegion
// returning 1 for a hit.
long AreaOf(HRGN rgn)
{
    const RECT box = BoxOf(rgn);
    long area = 0;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x)
            area += PtInRegion(rgn, x, y);
    return area;
}

TEST(GdiPaths, PathToRegionFillsByTheDcsFillModeAlternateByDefault)
{
    MemoryCanvas canvas(10, 10);
    EXPECT_EQ(GetPolyFillMode(canvas), ALTERNATE);
    // The setter returns the mode it replaces. The value 0 therefore marks a refusal, and the
    // refused call below leaves WINDING in place.
    EXPECT_EQ(SetPolyFillMode(canvas, WINDING), ALTERNATE);
    EXPECT_EQ(SetPolyFillMode(canvas, 7), 0) << "not a fill mode";
    EXPECT_EQ(GetPolyFillMode(canvas), WINDING);

    // The same outline twice: alternate filling cancels it out, winding keeps it.
    HFONT font = MakeFont(40, 0, FW_BOLD);
    HRGN once = RegionOfPath(font, {{"H"}});
    // A point inside the doubled H lies within two identical outlines. Counting crossings gives an
    // even number, which is outside for alternate filling. The winding number is 2, which is not
    // zero and so inside.
    HRGN alternate = RegionOfPath(font, {{"H"}, {"H"}});
    HRGN winding = RegionOfPath(font, {{"H", 10, 10, WINDING}, {"H"}});
    // Guards the comparison with winding below, which two empty regions would also satisfy.
    EXPECT_GT(AreaOf(once), 100);
    EXPECT_EQ(AreaOf(alternate), 0);
    EXPECT_EQ(AreaOf(winding), AreaOf(once));
    for (HRGN r : {once, alternate, winding})
        DeleteObject(r);
    DeleteObject(font);
}

TEST(GdiFonts, SongTiIsTheSongFaceWithHalfWidthLettersAndFullWidthCharacters)
{
    // The length passed on is in bytes, so two Chinese characters count as 4, the same as "iiii".
    auto extentOf = [](HFONT font, const char* text) {
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ previous = SelectObject(dc, font);
        SIZE size{};
        GetTextExtentPoint32A(dc, text, int(std::strlen(text)), &size);
        SelectObject(dc, previous);
        DeleteDC(dc);
        return size.cx;
    };
    for (int width : {0, 20}) {
        HFONT song = MakeFont(30, width, FW_HEAVY, TRUE, "宋体");
        // All three texts are four bytes long. In this face a byte takes one cell, so the three
        // widths should agree.
        const LONG narrow = extentOf(song, "iiii"), wide = extentOf(song, "WWWW"), chinese = extentOf(song, "按按");
        EXPECT_EQ(narrow, wide) << "every Latin letter is one cell wide";
        EXPECT_EQ(chinese, narrow) << "a Chinese character is two";
        if (width) {
            // Four letters at a requested width of 20 should measure 80. The tolerance of 4 allows
            // one pixel of rounding to each letter.
            EXPECT_NEAR(narrow, 4 * width, 4);
        }
        DeleteObject(song);
    }
    // A proportional face for comparison, so the test tells the faces apart.
    HFONT sans = MakeFont(30, 0, FW_NORMAL, FALSE, "DejaVu Sans");
    EXPECT_LT(extentOf(sans, "iiii"), extentOf(sans, "WWWW"));
    DeleteObject(sans);
}

// The expected face is described by how its widths compare, so the test needs no name for the
// fallback that was chosen.
struct MissingFaceCase {
    // Also becomes the suffix of the test's name, so it must be unique and hold just letters,
    // digits and underscores.
    const char* name;
    BYTE charSet;
    BYTE pitchAndFamily;
    bool lettersAlike;     // every Latin letter as wide as any other
    bool songCharacters;   // a Chinese character as wide as two letters
};

class MissingFace : public ::testing::TestWithParam<MissingFaceCase> {};

// A face that is not installed: the font mapper goes by the character set, then the pitch and
// family, as Windows does.
TEST_P(MissingFace, FallsBackByCharacterSetThenPitchAndFamily)
{
    const MissingFaceCase& c = GetParam();
    HFONT font = CreateFontA(30, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, c.charSet, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, c.pitchAndFamily, "No Such Face");
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, font);
    // Measures in whatever font the DC holds, so the calls must come after the font is selected
    // and before it is taken out.
    auto width = [dc](const char* text) {
        SIZE size{};
        GetTextExtentPoint32A(dc, text, int(std::strlen(text)), &size);
        return size.cx;
    };
    const LONG narrow = width("iiii"), wide = width("WWWW"), chinese = width("按按");
    // The flag is compared with the result, so a false flag is a demand too: the proportional
    // fallback fails if its letters turn out equally wide.
    EXPECT_EQ(narrow == wide, c.lettersAlike) << narrow << " " << wide;
    EXPECT_EQ(chinese == narrow, c.songCharacters) << chinese << " " << narrow;
    // Chinese text must have a width even under ANSI_CHARSET, where the fallback is not the Song
    // face.
    EXPECT_GT(chinese, 0);
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(font);
}

// The second case asks for a proportional sans face and still expects the Song widths, because the
// character set outranks pitch and family. With ANSI_CHARSET the pitch decides between the last
// two.
INSTANTIATE_TEST_SUITE_P(
    Cases, MissingFace,
    ::testing::Values(MissingFaceCase{"chinese", GB2312_CHARSET, DEFAULT_PITCH | FF_DONTCARE, true, true},
                      MissingFaceCase{"chinese_swiss", GB2312_CHARSET, VARIABLE_PITCH | FF_SWISS, true, true},
                      MissingFaceCase{"fixed", ANSI_CHARSET, FIXED_PITCH | FF_MODERN, true, false},
                      MissingFaceCase{"swiss", ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, false, false}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(GdiPaths, OutlinesFollowTheFontsWidthWeightAndSlant)
{
    HFONT plain = MakeFont(30, 0, FW_NORMAL, FALSE, "宋体");
    HFONT wide = MakeFont(30, 20, FW_NORMAL, FALSE, "宋体");
    HFONT heavy = MakeFont(30, 0, FW_HEAVY, FALSE, "宋体");
    HFONT italic = MakeFont(30, 0, FW_NORMAL, TRUE, "宋体");
    const TEXTMETRICA natural = MetricsOf(plain);

    // A width stretches every glyph, the wide ones of the Song face too, by width / average.
    HRGN plainRgn = RegionOfPath(plain, {{"按可"}});
    HRGN wideRgn = RegionOfPath(wide, {{"按可"}});
    const RECT p = BoxOf(plainRgn), w = BoxOf(wideRgn);
    // If the natural average were 15, a width of 20 should stretch the ink to 1.33 times its size.
    // The margin of 0.08 absorbs rounding of the outlines to whole pixels. The height must not
    // change with it.
    EXPECT_NEAR(double(w.right - w.left) / double(p.right - p.left), 20.0 / natural.tmAveCharWidth, 0.08);
    EXPECT_EQ(w.bottom - w.top, p.bottom - p.top);

    // A heavy weight thickens the strokes of a face that has no heavy variant.
    HRGN heavyRgn = RegionOfPath(heavy, {{"按可"}});
    // The heavy strokes must cover at least a quarter more pixels than the plain ones, so a weight
    // that is quietly ignored fails.
    EXPECT_GT(AreaOf(heavyRgn), AreaOf(plainRgn) * 5 / 4);

    // Italic leans the glyph: the top of the bar lies right of its foot.
    auto middleOfRow = [](HRGN rgn, int y) {
        // Averages the x of the covered pixels in row y, which gives the middle of a single
        // stroke. A row without ink gives 0.0 instead of dividing by zero.
        const RECT box = BoxOf(rgn);
        long sum = 0, count = 0;
        for (int x = box.left; x < box.right; ++x)
            if (PtInRegion(rgn, x, y)) {
                sum += x;
                ++count;
            }
        return count ? double(sum) / double(count) : 0.0;
    };
    HRGN upright = RegionOfPath(plain, {{"|"}});
    HRGN leaning = RegionOfPath(italic, {{"|"}});
    const RECT u = BoxOf(upright), l = BoxOf(leaning);
    // The box's bottom is exclusive, so both rows lie one pixel inside the bar: for a box from 10
    // to 40 they are 11 and 38. This keeps ragged end rows out of the measurement.
    EXPECT_NEAR(middleOfRow(upright, u.top + 1), middleOfRow(upright, u.bottom - 2), 0.6);
    // The lean must exceed 0.15 of the height, so a bar 30 pixels tall has to shift by more than
    // 4.5 between the two rows.
    EXPECT_GT(middleOfRow(leaning, l.top + 1) - middleOfRow(leaning, l.bottom - 2), 0.15 * (l.bottom - l.top));

    for (HRGN r : {plainRgn, wideRgn, heavyRgn, upright, leaning})
        DeleteObject(r);
    for (HFONT f : {plain, wide, heavy, italic})
        DeleteObject(f);
}

TEST(GdiPaths, AFaceThatIsNotInstalledFallsBackAndStillGivesEveryGlyph)
{
    HFONT missing = MakeFont(30, 20, FW_HEAVY, TRUE, "No Such Face");
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, missing);
    SIZE extent{};
    // Seven bytes in the code page: two for each Chinese character and one for each Latin letter,
    // matching the seven cells used below.
    const char* text = "按ESC键";
    GetTextExtentPoint32A(dc, text, int(std::strlen(text)), &extent);
    SelectObject(dc, previous);
    DeleteDC(dc);

    HRGN rgn = RegionOfPath(missing, {{text}});
    ASSERT_NE(rgn, nullptr);
    RECT box{};
    EXPECT_EQ(GetRgnBox(rgn, &box), COMPLEXREGION);
    // Ink in the cell of every one of the five characters, the Chinese ones included.
    const int cell = extent.cx / 7;  // a Chinese character is two cells wide, a Latin one one
    // Positions and widths in cells. With cells of 20 pixels and the text at x = 10, the E in cell
    // 2 covers x = 50 to 69, and the last character covers cells 5 and 6.
    const int starts[] = {0, 2, 3, 4, 5};
    const int widths[] = {2, 1, 1, 1, 2};
    for (int i = 0; i < 5; ++i) {
        long ink = 0;
        for (int y = 10; y < 10 + extent.cy; ++y)
            for (int x = 10 + starts[i] * cell; x < 10 + (starts[i] + widths[i]) * cell; ++x)
                ink += PtInRegion(rgn, x, y);
        // Checked cell by cell, because a glyph missing from the fallback would not show in the
        // region's overall box.
        EXPECT_GT(ink, 40) << "character " << i;
    }
    DeleteObject(rgn);
    DeleteObject(missing);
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
    // Eight letters at 8 pixels make 64, so the average width is also the advance of each letter.
    EXPECT_EQ(wide.cx, 8 * tm.tmAveCharWidth);
    SelectObject(canvas, previous);
}

namespace {

// Small dialog text is laid out as GDI lays it out: each letter at the whole-pixel advance
// GetTextExtentPoint32 measures. A line painted at once and the same line painted letter by
// letter at the measured prefixes' widths give the same pixels, so the gaps between letters
// are what their advances say ("Characteristics", never "Characteristic s").
TEST(GdiText, SmallTextIsPaintedAtTheAdvancesItIsMeasuredBy)
{
    const std::string line = "Characteristics: SizeOfOptionalHeader korvane.exe AddressOfEntryPoint";
    struct Face {
        const char* face;
        int height;
    };
    // Small negative heights, where rounding an advance by one pixel shows plainly as a gap.
    for (const Face& f : {Face{"MS Shell Dlg", -11}, Face{"宋体", -12}}) {
        SCOPED_TRACE(f.face);
        HFONT font = CreateFontA(f.height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, f.face);
        MemoryCanvas whole(460, 20), letters(460, 20);
        for (HDC dc : {HDC(whole), HDC(letters)}) {
            SelectObject(dc, font);
            // An opaque background would let each single letter's cell paint over ink its
            // neighbour left there, and the canvases could differ for that reason alone.
            SetBkMode(dc, TRANSPARENT);
        }
        TextOutA(whole, 2, 2, line.c_str(), int(line.size()));
        for (size_t i = 0; i < line.size(); ++i) {
            SIZE prefix{};
            // Measures the i characters before this one. At i = 0 that is nothing, so the first
            // letter lands at x = 2. If "Ch" measures 14, the "a" goes to 16.
            GetTextExtentPoint32A(letters, line.c_str(), int(i), &prefix);
            TextOutA(letters, 2 + prefix.cx, 2, line.c_str() + i, 1);
        }
        int differing = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 460; ++x)
                differing += GetPixel(whole, x, y) != GetPixel(letters, x, y);
        EXPECT_EQ(differing, 0);
        // Both canvases still hold the font and outlive its deletion, so each gets a stock font
        // first.
        SelectObject(whole, GetStockObject(SYSTEM_FONT));
        SelectObject(letters, GetStockObject(SYSTEM_FONT));
        DeleteObject(font);
    }
}

}  // namespace
