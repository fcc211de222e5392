// The About window driven in-process: the popup and its text-shaped region, its two ends (the
// timer and ESC), the main window around it, and a client DC that cannot be had.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "about/AboutText.h"
#include "about/PEAbout.h"
#include "platform/win32/testing.h"
#include "res/resource.h"
#include "tests/platform/GdiHelpers.h"
#include "tests/program/ProgramHarness.h"

namespace {

constexpr UINT kAboutPeriod = 15000;
constexpr UINT kQuickPeriod = 60;

// Runs the About window's 15-second timer in a blink, and records every timer started.
class QuickTimers {
public:
    struct Started {
        UINT_PTR id;
        UINT ms;
    };
    std::vector<Started> started;

    QuickTimers()
    {
        // Keeps the period the program asked for and hands back the one to use, so a test can
        // check for 15000 ms and wait 60. Other periods pass unchanged. The hook holds this
        // object's address, which is why the destructor removes it.
        kv::testing::SetTimerPeriodHook([this](HWND, UINT_PTR id, UINT ms) {
            started.push_back({id, ms});
            return ms == kAboutPeriod ? kQuickPeriod : ms;
        });
    }
    ~QuickTimers() { kv::testing::SetTimerPeriodHook(nullptr); }
};

// Lets the GUI thread run until the window is hidden, at most a few seconds.
bool WaitUntilHidden(HWND hWnd)
{
    // At most 100 turns of 30 ms, about three seconds: far over the shortened period, yet a window
    // that stays up fails the test instead of hanging it.
    for (int i = 0; i < 100 && IsWindowVisible(hWnd); ++i)
        kv::testing::ProcessEvents(30);
    return !IsWindowVisible(hWnd);
}

// The outline font, as the About window asks for it.
HFONT OutlineFont()
{
    // A positive height is that of the character cell, so a line fills 30 pixel rows from its y.
    // The gap and box checks below count on that 30.
    return CreateFontA(30, 20, 0, 0, FW_HEAVY, TRUE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                       DEFAULT_QUALITY, FF_SWISS | DEFAULT_PITCH, "宋体");
}

// The eight lines as TextOut paints them in the outline font: where each line's ink is, and
// its extent.
struct PaintedText {
    int width, height;
    std::vector<bool> ink;
    std::vector<SIZE> extents;
    // Points outside give false before the index is formed, so the neighbour checks can run over
    // the edges. Pixels are stored row by row: at width 800, (5, 2) is entry 1605.
    bool At(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height && ink[size_t(y * width + x)]; }
};

PaintedText PaintTheLines(int width, int height)
{
    PaintedText painted{width, height, std::vector<bool>(size_t(width * height)), {}};
    gdi_test::MemoryCanvas canvas(width, height);
    HFONT font = OutlineFont();
    HGDIOBJ previous = SelectObject(canvas, font);
    SetBkMode(canvas, TRANSPARENT);
    for (const AboutTextLine& line : kAboutText) {
        const int length = int(std::strlen(line.text));
        TextOutA(canvas, line.x, line.y, line.text, length);
        SIZE extent{};
        GetTextExtentPoint32A(canvas, line.text, length, &extent);
        painted.extents.push_back(extent);
    }
    // A font still selected into a DC cannot be deleted, so the old one goes back first.
    SelectObject(canvas, previous);
    DeleteObject(font);
    // The text is in the DC's default black, so a red value below 128 means a pixel more than half
    // covered; fainter edge pixels do not count as ink.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            painted.ink[size_t(y * width + x)] = GetRValue(GetPixel(canvas, x, y)) < 128;
    return painted;
}

// A pixel inside a stroke: ink with ink all around it.
bool InsideStroke(const PaintedText& t, int x, int y)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (!t.At(x + dx, y + dy))
                return false;
    return true;
}

// Whether there is ink within one pixel up or down and two to either side, a 5 x 3 block. This is
// the slack with which region pixels are matched to painted ones; RegionBits::Near gives the same
// slack the other way round.
bool NearInk(const PaintedText& t, int x, int y)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            if (t.At(x + dx, y + dy))
                return true;
    return false;
}

// The region's pixels, read once.
struct RegionBits {
    int width, height;
    std::vector<bool> bits;
    // Asks GDI once per pixel. Near looks at up to 15 pixels for each one it is asked about, so
    // the checks work on this copy, which no longer needs the region.
    RegionBits(HRGN rgn, int w, int h) : width(w), height(h), bits(size_t(w * h))
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                bits[size_t(y * w + x)] = PtInRegion(rgn, x, y);
    }
    bool At(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height && bits[size_t(y * width + x)]; }
    bool Near(int x, int y) const
    {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (At(x + dx, y + dy))
                    return true;
        return false;
    }
};

// GetWindowRgn copies into a region that must already exist, so an empty one is made first. ERROR
// means the window has no region, and null is returned; otherwise the caller deletes the result.
HRGN ShapeOf(HWND hWnd)
{
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    if (GetWindowRgn(hWnd, rgn) == ERROR) {
        DeleteObject(rgn);
        return nullptr;
    }
    return rgn;
}

RECT WindowRectOf(HWND hWnd)
{
    RECT rc{};
    GetWindowRect(hWnd, &rc);
    return rc;
}

TEST(AboutWindow, IsACaptionlessTopMostPopupOwnedByTheHiddenMainWindow)
{
    ProgramHarness h;
    h.Run([&](HWND main) {
        POINT mainClient{0, 0};
        ClientToScreen(main, &mainClient);
        EXPECT_TRUE(h.Press(main, IDC_ABOUT, [&](HWND about) {
            EXPECT_FALSE(IsWindowVisible(main));
            EXPECT_TRUE(IsWindowVisible(about));
            EXPECT_EQ(GetWindow(about, GW_OWNER), main);
            EXPECT_FALSE(IsWindowEnabled(main)) << "the owner of a modal dialog is disabled";

            const LONG style = GetWindowLongA(about, GWL_STYLE);
            EXPECT_TRUE(style & WS_POPUP);
            EXPECT_EQ(style & (WS_CAPTION | WS_BORDER | WS_THICKFRAME), 0);
            EXPECT_TRUE(GetWindowLongA(about, GWL_EXSTYLE) & WS_EX_TOPMOST);

            // At the template's (0, 0) in the owner's client area, moved back onto the work
            // area where it would run off it (the dialog manager does); client and window
            // coordinates coincide.
            const RECT window = WindowRectOf(about);
            POINT origin{0, 0};
            ClientToScreen(about, &origin);
            RECT area{};
            SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
            const LONG width = window.right - window.left, height = window.bottom - window.top;
            // The inner min pulls the right edge in, then the outer max has the last word for the
            // left edge. With a work area of 0 to 1024 and a width of 800, an owner at 300 gives
            // min(300, 224) = 224; with an area 640 wide, min gives -160 and max puts it back to
            // 0.
            EXPECT_EQ(window.left, std::max(area.left, std::min(mainClient.x, area.right - width)));
            EXPECT_EQ(window.top, std::max(area.top, std::min(mainClient.y, area.bottom - height)));
            EXPECT_EQ(origin.x, window.left);
            EXPECT_EQ(origin.y, window.top);
            RECT client{};
            GetClientRect(about, &client);
            EXPECT_EQ(client.right, window.right - window.left);
            EXPECT_EQ(client.bottom, window.bottom - window.top);

            // The picture control takes the photograph's own size.
            HWND picture = GetWindow(about, GW_CHILD);
            ASSERT_NE(picture, nullptr);
            const RECT photo = WindowRectOf(picture);
            EXPECT_EQ(photo.left, window.left);
            EXPECT_EQ(photo.top, window.top);
            EXPECT_EQ(photo.right - photo.left, 800);
            EXPECT_EQ(photo.bottom - photo.top, 533);
        }));
        EXPECT_TRUE(IsWindowVisible(main));
        EXPECT_TRUE(IsWindowEnabled(main));
    });
}

TEST(AboutWindow, ItsRegionIsTheShapeOfTheEightLines)
{
    ProgramHarness h;
    h.Run([&](HWND main) {
        EXPECT_TRUE(h.Press(main, IDC_ABOUT, [&](HWND about) {
            HRGN shape = ShapeOf(about);
            ASSERT_NE(shape, nullptr) << "the window has a region";
            const RECT window = WindowRectOf(about);
            // The region is in window coordinates and the canvas stands for the client area; the
            // two can be compared because this window has no frame, so both start at the same
            // corner.
            const PaintedText text = PaintTheLines(window.right - window.left, window.bottom - window.top);
            const RegionBits region(shape, text.width, text.height);

            // The region and the painted text cover the same pixels, give or take the one
            // pixel by which painting and outlines differ at the edges of a stroke.
            long inRegion = 0, regionNearInk = 0, inInk = 0, inkNearRegion = 0;
            // Counts both ways, as either alone can be fooled: a region missing a whole line still
            // lies near ink, and a region covering the full rectangle still holds all the ink.
            for (int y = 0; y < text.height; ++y)
                for (int x = 0; x < text.width; ++x) {
                    if (region.At(x, y)) {
                        ++inRegion;
                        regionNearInk += NearInk(text, x, y);
                    }
                    if (text.At(x, y)) {
                        ++inInk;
                        inkNearRegion += region.Near(x, y);
                    }
                }
            ASSERT_GT(inRegion, 10000);
            // Of 20000 region pixels, 19601 have to lie near ink.
            EXPECT_GT(double(regionNearInk) / double(inRegion), 0.98) << regionNearInk << " of " << inRegion;
            EXPECT_GT(double(inkNearRegion) / double(inInk), 0.98) << inkNearRegion << " of " << inInk;

            for (int i = 0; i < kAboutLineCount; ++i) {
                const AboutTextLine& line = kAboutText[i];
                const SIZE extent = text.extents[size_t(i)];
                // Inside the strokes of every line.
                int strokes = 0, strokesIn = 0;
                for (int y = line.y; y < line.y + extent.cy; ++y)
                    for (int x = line.x; x < line.x + extent.cx; ++x)
                        if (InsideStroke(text, x, y)) {
                            ++strokes;
                            strokesIn += region.Near(x, y);
                        }
                // Without this floor, a line that was not painted would pass the next check as 0
                // equal to 0. That check allows no strays, unlike the ratios above.
                EXPECT_GT(strokes, 100) << "line " << i + 1;
                EXPECT_EQ(strokesIn, strokes) << "line " << i + 1;
                // Left of the line and right of it.
                for (int y = line.y; y < line.y + extent.cy; ++y) {
                    EXPECT_FALSE(region.At(line.x - 4, y)) << "line " << i + 1;
                    EXPECT_FALSE(region.At(line.x + extent.cx + 8, y)) << "line " << i + 1;
                }
            }
            // Between the lines: 30-pixel cells, 40 pixels apart, and 80 before the last.
            for (int x = 0; x < text.width; ++x) {
                for (int i = 0; i + 1 < kAboutLineCount; ++i) {
                    // Two rows below a line's cell: the line at y 30 fills rows up to 59, so row
                    // 62 is tested, and the next line starts at 70.
                    const int gap = kAboutText[i].y + 30 + 2;
                    EXPECT_FALSE(region.At(x, gap)) << x << ", " << gap;
                }
                // The last step is 80, from 270 to 350, so 320 lies in the wider gap, clear of
                // both lines.
                EXPECT_FALSE(region.At(x, 320));
            }
            // Between the letters: the space after "Korvane" in the first two lines.
            for (int i = 0; i < 2; ++i) {
                const AboutTextLine& line = kAboutText[i];
                ASSERT_EQ(std::strncmp(line.text, "Korvane ", 8), 0);
                HDC dc = CreateCompatibleDC(nullptr);
                HFONT font = OutlineFont();
                HGDIOBJ previous = SelectObject(dc, font);
                SIZE word{}, wordSpace{};
                GetTextExtentPoint32A(dc, line.text, 7, &word);
                GetTextExtentPoint32A(dc, line.text, 8, &wordSpace);
                SelectObject(dc, previous);
                DeleteObject(font);
                DeleteDC(dc);
                // The first width ends where the space starts, the second where it ends, so their
                // mean is the middle of the space: widths of 140 and 160 give 150 from the line's
                // start.
                const int middle = line.x + (word.cx + wordSpace.cx) / 2;
                for (int y = line.y; y < line.y + 30; ++y)
                    EXPECT_FALSE(region.At(middle, y)) << "line " << i + 1 << ", y " << y;
            }

            // The region's box is the eight lines' box.
            RECT box{};
            EXPECT_EQ(GetRgnBox(shape, &box), COMPLEXREGION);
            int right = 0;
            for (int i = 0; i < kAboutLineCount; ++i)
                right = std::max<int>(right, kAboutText[i].x + text.extents[size_t(i)].cx);
            // Ink starts at the cell's edge or a little inside, hence a range at left and top. The
            // bottom must pass 370, which takes in the last line, and may not pass the end of its
            // cell at 380.
            EXPECT_GE(box.left, 50);
            EXPECT_LE(box.left, 50 + 6);
            EXPECT_GE(box.top, 30);
            EXPECT_LE(box.top, 30 + 8);
            EXPECT_GT(box.bottom, 350 + 20);
            EXPECT_LE(box.bottom, 350 + 30);
            EXPECT_NEAR(box.right, right, 8);
            DeleteObject(shape);
        }));
    });
}

TEST(AboutWindow, TheTimerEndsItWithOkAndTheMainWindowIsShownBeforeItGoes)
{
    ProgramHarness h;
    h.Run([&](HWND main) {
        QuickTimers timers;
        // The dialog is opened here without the About button, which would have hidden the main
        // window, so the test hides it.
        ShowWindow(main, SW_HIDE);
        bool mainHiddenWhileUp = false;
        // This hook just looks and returns, so it is left to the timer to end the dialog.
        kv::testing::SetModalHook([&](HWND) { mainHiddenWhileUp = !IsWindowVisible(main); });
        CPEAbout about;
        EXPECT_EQ(about.DoModal(), IDOK);
        EXPECT_TRUE(mainHiddenWhileUp);
        ASSERT_EQ(timers.started.size(), 1u);
        EXPECT_EQ(timers.started[0].id, 1u);
        EXPECT_EQ(timers.started[0].ms, kAboutPeriod);
        // Shown by the timer's handler, before the object goes.
        EXPECT_TRUE(IsWindowVisible(main));
    });
}

TEST(AboutWindow, EscEndsItWithCancelAndTheMainWindowIsShownWhenTheObjectGoes)
{
    ProgramHarness h;
    h.Run([&](HWND main) {
        QuickTimers timers;
        ShowWindow(main, SW_HIDE);
        {
            kv::testing::SetModalHook([&](HWND about) { kv::testing::KeyPress(about, VK_ESCAPE); });
            // Declared in an inner block so that its destructor runs before the last check: the
            // main window is still hidden after DoModal returns and visible once the object is
            // gone.
            CPEAbout about;
            EXPECT_EQ(about.DoModal(), IDCANCEL);
            EXPECT_FALSE(IsWindowVisible(main));
        }
        EXPECT_TRUE(IsWindowVisible(main));
    });
}

TEST(AboutWindow, TheAboutButtonHidesTheMainWindowUntilTheTimerEndsIt)
{
    ProgramHarness h;
    h.Run([&](HWND main) {
        QuickTimers timers;
        HWND shown = nullptr;
        EXPECT_TRUE(h.Press(main, IDC_ABOUT, [&](HWND about) {
            shown = about;
            EXPECT_FALSE(IsWindowVisible(main));
            // Checked in here because Press ends a dialog that is still open, which would hide a
            // timer that did nothing.
            EXPECT_TRUE(WaitUntilHidden(about)) << "the timer ends it";
            EXPECT_TRUE(IsWindowVisible(main));
        }));
        EXPECT_FALSE(IsWindow(shown));
        EXPECT_TRUE(IsWindowVisible(main));
        EXPECT_EQ(GetActiveWindow(), main);
    });
}

TEST(AboutWindow, WithoutAClientDcItKeepsItsRectangleStartsNoTimerAndClosesOnEsc)
{
    ProgramHarness h;
    h.Run([&](HWND main) {
        QuickTimers timers;
        // Refused before the click, as the window asks for its DC while it opens, and allowed
        // again first thing in the callback. The call after Press covers a dialog that did not
        // open.
        kv::testing::RefuseClientDCs(true);
        EXPECT_TRUE(h.Press(main, IDC_ABOUT, [&](HWND about) {
            kv::testing::RefuseClientDCs(false);
            EXPECT_EQ(ShapeOf(about), nullptr) << "no region: the whole rectangle with the photograph";
            EXPECT_TRUE(timers.started.empty());
            // Three shortened periods, 180 ms: a running timer would have ended the window by
            // then.
            kv::testing::ProcessEvents(3 * kQuickPeriod);
            EXPECT_TRUE(IsWindowVisible(about)) << "no timer ends it";
            kv::testing::KeyPress(about, VK_ESCAPE);
            EXPECT_FALSE(IsWindowVisible(about));
        }));
        kv::testing::RefuseClientDCs(false);
        EXPECT_TRUE(IsWindowVisible(main));
    });
}

}  // namespace
