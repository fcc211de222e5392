// The main window's own caption, driven in-process: what a paint leaves on the window surface
// (read back through the window DC), the hover look under real non-client mouse moves, what
// each click does, the rectangles following the window, modal loops, and the faults.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "app/KorvaneApp.h"
#include "mainwnd/KorvaneDlg.h"
#include "platform/win32/resources.h"
#include "platform/win32/testing.h"
#include "res/resource.h"
#include "tests/fixtures/PeBuilder.h"
#include "tests/program/ProgramHarness.h"

namespace {

// Drives the main window inside the test process and checks its self-drawn caption by pixels,
// rectangles, message boxes and the messages handed on. A test passes a WatchedDlg and a callback
// to the harness; the callback gets the window, sends it mouse input or messages, and reads the
// surface back. Layout turns window metrics into expected positions, and the pixel helpers compare
// what is there with fresh drawings of the bitmaps and the icon. A Layout is a snapshot, so tests
// take a new one after the window moves or changes size.
constexpr COLORREF kBlue = RGB(0, 100, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// The main window as a test watches it: every message that reaches its default window
// procedure (what the message map leaves, and what the handlers pass on).
class WatchedDlg : public CKorvaneDlg {
public:
    // Grows as long as the dialog object lives and is not cleared, so counts are totals since
    // creation; a test that wants one step's share has to count at the right moment.
    std::vector<MSG> passedOn;
    // Runs ahead of the dialog's own OnInitDialog, when the window handle exists but nothing has
    // been set up or painted. May be left empty.
    std::function<void(WatchedDlg&)> beforeInit;

    // A count of zero for a message the test sent means a handler kept it to itself; that is how
    // the tests tell a swallowed click from one left to the system.
    int PassedOn(UINT message) const
    {
        int n = 0;
        for (const MSG& m : passedOn)
            n += m.message == message;
        return n;
    }

    // The default processing of `message` below the framework destroys the window.
    void DestroyDuringDefault(UINT message)
    {
        s_destroyOn = message;
        s_super = m_pfnSuper;
        m_pfnSuper = &DestroyingProc;
    }

protected:
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Recorded before the default processing, which may send further messages or destroy the
        // window; so an outer message stands ahead of those it causes, and m_hWnd is still the
        // window's.
        passedOn.push_back(MSG{m_hWnd, message, wParam, lParam, 0, {0, 0}});
        return CKorvaneDlg::DefWindowProc(message, wParam, lParam);
    }
    BOOL OnInitDialog() override
    {
        if (beforeInit)
            beforeInit(*this);
        return CKorvaneDlg::OnInitDialog();
    }

private:
    static LRESULT CALLBACK DestroyingProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // The real default work runs first and its result is kept across the destruction, so the
        // caller gets the true result although the window is gone.
        const LRESULT result = CallWindowProcA(s_super, hWnd, message, wParam, lParam);
        if (message == s_destroyOn)
            ::DestroyWindow(hWnd);
        return result;
    }
    // Static because a window procedure receives no object pointer; the values are therefore
    // shared by all WatchedDlg objects.
    static inline UINT s_destroyOn = 0;
    static inline WNDPROC s_super = nullptr;
};

// Where the caption's parts go for the window as it is now, in window coordinates.
struct Layout {
    explicit Layout(HWND main)
    {
        GetWindowRect(main, &window);
        W = window.right - window.left;
        H = window.bottom - window.top;
        cxF = GetSystemMetrics(SM_CXFRAME);
        cyF = GetSystemMetrics(SM_CYFRAME);
        cyS = GetSystemMetrics(SM_CYSIZE);
        POINT origin{0, 0};
        ClientToScreen(main, &origin);
        // The distance from the window's corner to the client area's corner. Client subtracts it,
        // so a point in the caption gets a negative y: with clientY 23, window row 8 becomes
        // client row -15.
        clientX = origin.x - window.left;
        clientY = origin.y - window.top;
    }
    // Each button is 19 pixels wide with a gap of 3, hence steps of 22 from the right frame. With
    // W 400 and cxF 4, close covers columns 377 to 395, the middle button 355 to 373 and minimise
    // 333 to 351.
    int CloseX() const { return W - cxF - 19; }
    int MiddleX() const { return W - cxF - 41; }
    int MinX() const { return W - cxF - 63; }
    // Measured from the outer right edge without the frame width, unlike the buttons: with W 400
    // the 32 pixel icon covers columns 265 to 296.
    int IconX() const { return W - 135; }
    int ButtonY() const { return cyF; }
    POINT Screen(int x, int y) const { return POINT{window.left + x, window.top + y}; }
    // A window point in the client coordinates the test's mouse takes.
    POINT Client(int x, int y) const { return POINT{x - clientX, y - clientY}; }
    // Right and bottom are exclusive, as in any RECT, so the size is added without subtracting
    // one. The result is in screen coordinates, the form in which the dialog keeps its button
    // rectangles.
    RECT ScreenRect(int x, int y, int size) const
    {
        return RECT{window.left + x, window.top + y, window.left + x + size, window.top + y + size};
    }

    RECT window{};
    int W, H, cxF, cyF, cyS, clientX, clientY;
};

COLORREF WindowPixel(HWND main, int x, int y)
{
    // A window DC has its origin at the window's outer corner and covers the frame, so x and y are
    // window coordinates and need no conversion.
    const HDC dc = GetWindowDC(main);
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(main, dc);
    return c;
}

// How many of the 19 x 19 pixels at (x, y) of the window differ from the bitmap resource.
int BitmapMismatches(HWND main, UINT bitmapId, int x, int y)
{
    const HDC window = GetWindowDC(main);
    const HDC memory = CreateCompatibleDC(window);
    const HBITMAP bitmap = LoadBitmapA(nullptr, MAKEINTRESOURCEA(bitmapId));
    const HGDIOBJ old = SelectObject(memory, bitmap);
    int mismatches = 0;
    for (int py = 0; py < 19; ++py)
        for (int px = 0; px < 19; ++px)
            mismatches += GetPixel(window, x + px, y + py) != GetPixel(memory, px, py);
    // The bitmap has to be out of the DC before it is deleted, since GDI does not delete a
    // selected bitmap.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(main, window);
    // A bitmap that did not load gives -1, so a check for 0 mismatches fails instead of passing on
    // an empty comparison. Otherwise the result runs from 0 to 361.
    return bitmap ? mismatches : -1;
}

// The icon as DrawIconEx paints it on black, compared where it is not black; returns the
// number of opaque pixels compared, or -1 at the first mismatch.
int IconPixelsShown(HWND main, HICON icon, int x, int y)
{
    const HDC window = GetWindowDC(main);
    const HDC memory = CreateCompatibleDC(window);
    // Made compatible with the window DC, not the memory DC: a new memory DC holds a monochrome
    // bitmap, and a copy of that format would lose the icon's colours.
    const HBITMAP bitmap = CreateCompatibleBitmap(window, 32, 32);
    const HGDIOBJ old = SelectObject(memory, bitmap);
    PatBlt(memory, 0, 0, 32, 32, BLACKNESS);
    DrawIconEx(memory, 0, 0, icon, 32, 32, 0, nullptr, DI_NORMAL);
    int opaque = 0;
    for (int py = 0; py < 32 && opaque >= 0; ++py) {
        for (int px = 0; px < 32; ++px) {
            const COLORREF expected = GetPixel(memory, px, py);
            // Black may be the background showing through, so it proves nothing and is skipped;
            // black pixels of the icon itself go uncompared too.
            if (expected == RGB(0, 0, 0))
                continue;
            if (GetPixel(window, x + px, y + py) != expected) {
                // The negative count also ends the outer loop through its condition, since break
                // leaves only the inner one.
                opaque = -1;
                break;
            }
            ++opaque;
        }
    }
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(main, window);
    return opaque;
}

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

void MoveMouseTo(HWND main, const Layout& l, int x, int y) { kv::testing::MouseMove(main, l.Client(x, y)); }
void ClickAt(HWND main, const Layout& l, int x, int y) { kv::testing::MouseClick(main, l.Client(x, y)); }

// The bands, the seven lines, the icon, the three buttons and the title, for the window as
// it is now.
void ExpectCaptionAsPainted(HWND main, const std::string& size)
{
    SCOPED_TRACE(size);
    const Layout l(main);
    const int W = l.W, H = l.H, cxF = l.cxF, cyF = l.cyF, cyS = l.cyS;
    // The first row below the band. With cyF 4 and cyS 18 it is 37, so row 36 is the last blue
    // one.
    const int band = cyF + cyS + 15;

    struct Point {
        const char* what;
        int x, y;
        bool blue;
    };
    // Mostly pairs on either side of an edge, so a band one pixel too wide or too narrow fails.
    // The borders reach one pixel further in than the frame metric: with cxF 4, column 4 is blue
    // and column 5 is not.
    const Point bands[] = {
        {"band, left", cxF + 5, cyF + 4, true},
        {"band, over the client area", cxF + 5, band - 1, true},
        {"band, left of the right-hand block", W - 152 + cxF, cyF + 20, true},
        {"below the band", cxF + 5, band, false},
        {"left border", cxF, H / 2, true},
        {"inside the left border", cxF + 1, H / 2, false},
        {"bottom border", W / 2, H - cyF - 1, true},
        {"above the bottom border", W / 2, H - cyF - 2, false},
        {"right border", W - cxF - 1, H / 2, true},
        {"inside the right border", W - cxF - 2, H / 2, false},
        {"window corner", 0, H - 1, true},
    };
    for (const Point& p : bands)
        EXPECT_EQ(WindowPixel(main, p.x, p.y) == kBlue, p.blue) << p.what << " at " << p.x << "," << p.y;
    ASSERT_GT(l.clientY, 0);
    EXPECT_GT(band, l.clientY) << "the band reaches into the client area";

    struct Line {
        int x, y, width, height;
    };
    // The first three end at column W - 151 + cxF, just before the vertical line. That line spans
    // rows cyF + 2 to cyF + 33, so the horizontal one at cyF + 34 starts directly beneath it.
    const Line lines[] = {
        {cxF, cyF + 2, W - 150, 1},           {cxF, cyF + 7, W - 150, 1},       {cxF, cyF + 12, W - 150, 1},
        {W - 90, cyF + 24, 85, 1},            {W - 90, cyF + 29, 85, 1},        {W - 150 + cxF, cyF + 34, 145 - cxF, 1},
        {W - 150 + cxF, cyF + 2, 1, 32},
    };
    for (const Line& line : lines) {
        const int lastX = line.x + line.width - 1, lastY = line.y + line.height - 1;
        EXPECT_EQ(WindowPixel(main, line.x, line.y), kWhite) << "line from " << line.x << "," << line.y;
        EXPECT_EQ(WindowPixel(main, lastX, lastY), kWhite) << "line to " << lastX << "," << lastY;
        // The middle of a horizontal line is probed just above and below; a vertical line is
        // probed beside itself, ten rows down, clear of the horizontal lines that meet it.
        if (line.height == 1) {
            const int mid = line.x + line.width / 2;
            EXPECT_NE(WindowPixel(main, mid, line.y - 1), kWhite) << "one pixel high at " << line.y;
            EXPECT_NE(WindowPixel(main, mid, line.y + 1), kWhite) << "one pixel high at " << line.y;
        } else {
            EXPECT_NE(WindowPixel(main, line.x + 1, line.y + 10), kWhite) << "one pixel wide";
        }
    }
    // Lines 5 to 7 end at the vertical line; lines 8 and 9 end short of the right border.
    EXPECT_EQ(WindowPixel(main, W - 91, cyF + 24), kBlue);
    // The lines that start at W - 90 are 85 long and so end at W - 6; this is the first pixel past
    // the end, as W - 91 is the last before the start.
    EXPECT_EQ(WindowPixel(main, W - 5, cyF + 24), kBlue);

    const HICON icon = static_cast<CKorvaneDlg*>(CWnd::FromHandlePermanent(main))->m_hIcon;
    EXPECT_GT(IconPixelsShown(main, icon, l.IconX(), cyF), 100) << "the 32 x 32 icon";
    EXPECT_EQ(BitmapMismatches(main, IDB_CLOSE, l.CloseX(), cyF), 0);
    EXPECT_EQ(BitmapMismatches(main, IDB_MAXIMIZE, l.MiddleX(), cyF), 0);
    EXPECT_EQ(BitmapMismatches(main, IDB_MIN, l.MinX(), cyF), 0);

    // The title: its first white pixels lie inside its rectangle, in the lower part of the band.
    int left = W, top = H;
    // The scan starts below the line at cyF + 12 and stops left of the vertical line, so white
    // found here belongs to the title. With cyS 18 the first row is cyF + 14.
    for (int y = cyF + cyS - 4; y < cyF + cyS + 30; ++y) {
        for (int x = cxF + 1; x < W - 160; ++x) {
            if (WindowPixel(main, x, y) == kWhite) {
                left = std::min(left, x);
                top = std::min(top, y);
            }
        }
    }
    // If no white pixel was found, left and top still hold W and H, and the upper limits below
    // fail.
    EXPECT_GE(left, cxF + 30);
    EXPECT_LE(left, cxF + 34);
    EXPECT_GE(top, cyF + cyS);
    EXPECT_LE(top, cyF + cyS + 6);
}

struct CaptionTest : ::testing::Test {
    ProgramHarness h;
    WatchedDlg dlg;
};

}  // namespace

TEST_F(CaptionTest, PaintsBandsLinesIconButtonsAndTitleWhereTheirCoordinatesSayAtTwoSizes)
{
    h.Run(dlg, [&](HWND main) {
        kv::testing::ProcessEvents();
        ExpectCaptionAsPainted(main, "as the template makes it");

        const Layout before(main);
        SetWindowPos(main, nullptr, 0, 0, before.W + 90, before.H - 70, SWP_NOMOVE | SWP_NOZORDER);
        kv::testing::ProcessEvents();
        // Without this, a refused resize would let the second pass repeat the first and prove
        // nothing about positions tied to the right and bottom edges.
        ASSERT_EQ(Layout(main).W, before.W + 90);
        ExpectCaptionAsPainted(main, "wider and lower");
    });
}

TEST_F(CaptionTest, TheBandStaysAboveTheDialogsControlsAtTheTopOfTheClientArea)
{
    h.Run(dlg, [&](HWND main) {
        const Layout l(main);
        // Covers the first 40 client rows over the full width, so it competes with the part of the
        // band that reaches into the client area and also extends below it.
        const HWND control = CreateWindowExA(0, "BUTTON", "", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, 0, l.W, 40,
                                             main, nullptr, nullptr, nullptr);
        ASSERT_NE(control, nullptr);
        InvalidateRect(main, nullptr, TRUE);
        kv::testing::ProcessEvents();
        const int band = l.cyF + l.cyS + 15;
        EXPECT_EQ(kv::testing::ShownPixel(main, POINT{l.cxF + 5, band - 1}), kBlue) << "over the control";
        EXPECT_EQ(kv::testing::ShownPixel(main, POINT{l.IconX() + 16, band - 1}),
                  WindowPixel(main, l.IconX() + 16, band - 1))
            << "the icon's lower part over the control";
        EXPECT_NE(kv::testing::ShownPixel(main, POINT{l.cxF + 5, band + 1}), kBlue) << "the control below the band";
        DestroyWindow(control);
    });
}

TEST_F(CaptionTest, CloseAndMinimiseLightUpUnderThePointerAndTheMiddleButtonDoesNot)
{
    h.Run(dlg, [&](HWND main) {
        kv::testing::ProcessEvents();
        const Layout l(main);
        const int y = l.ButtonY() + 9;
        struct Step {
            const char* where;
            int x, y;
            UINT close, min;
        };
        // The order matters: each step must also undo the look left by the one before. Going from
        // minimise to the middle button, for instance, has to put the plain minimise bitmap back.
        // The last step tests near the button's corner instead of its centre.
        const Step steps[] = {
            {"over close", l.CloseX() + 9, y, IDB_CLOSE_HOT, IDB_MIN},
            {"caption outside the buttons", l.cxF + 20, l.cyF + 5, IDB_CLOSE, IDB_MIN},
            {"over minimise", l.MinX() + 9, y, IDB_CLOSE, IDB_MIN_HOT},
            {"over the middle button", l.MiddleX() + 9, y, IDB_CLOSE, IDB_MIN},
            {"over close again", l.CloseX() + 2, l.ButtonY() + 2, IDB_CLOSE_HOT, IDB_MIN},
        };
        for (const Step& s : steps) {
            MoveMouseTo(main, l, s.x, s.y);
            EXPECT_EQ(BitmapMismatches(main, s.close, l.CloseX(), l.ButtonY()), 0) << s.where;
            EXPECT_EQ(BitmapMismatches(main, s.min, l.MinX(), l.ButtonY()), 0) << s.where;
            EXPECT_EQ(BitmapMismatches(main, IDB_MAXIMIZE, l.MiddleX(), l.ButtonY()), 0) << s.where;
        }
        // Counted before the move into the client area below, which is not a non-client move.
        EXPECT_EQ(dlg.PassedOn(WM_NCMOUSEMOVE), int(std::size(steps))) << "every move is passed on";

        // Leaving straight into the client area keeps the hover look until the next caption paint.
        MoveMouseTo(main, l, l.W / 2, l.H / 2);
        EXPECT_EQ(BitmapMismatches(main, IDB_CLOSE_HOT, l.CloseX(), l.ButtonY()), 0);
        // A wParam of 1 asks for the whole frame to be painted. The pointer is in the client area
        // by now, so the plain bitmap returns.
        SendMessageA(main, WM_NCPAINT, 1, 0);
        EXPECT_EQ(BitmapMismatches(main, IDB_CLOSE, l.CloseX(), l.ButtonY()), 0);
    });
}

TEST_F(CaptionTest, TheIconGreetsWithoutPassingTheClickOnOrStartingAMove)
{
    h.Run(dlg, [&](HWND main) {
        kv::testing::ProcessEvents();
        const Layout l(main);
        const POINT icon = l.Client(l.IconX() + 16, l.cyF + 8);
        // A drag, not a plain click: had the press reached the default procedure, the system's
        // move loop would have carried the window 40 right and 25 down.
        kv::testing::MouseDrag(main, icon, POINT{icon.x + 40, icon.y + 25});
        ASSERT_EQ(h.boxes.size(), 1u);
        EXPECT_EQ(h.boxes[0].text, "欢迎使用Korvane文件分析器");
        EXPECT_EQ(h.boxes[0].caption, "Welcome");
        EXPECT_EQ(h.boxes[0].type, UINT(MB_OK));
        EXPECT_EQ(h.boxes[0].owner, main);
        EXPECT_EQ(dlg.PassedOn(WM_NCLBUTTONDOWN), 0);
        EXPECT_TRUE(SameRect(Layout(main).window, l.window)) << "the window did not move";
        EXPECT_TRUE(IsWindowVisible(main));
    });
}

TEST_F(CaptionTest, MinimiseSendsScMinimizeWithThePointAndTheMiddleButtonGetsTheDefault)
{
    h.Run(dlg, [&](HWND main) {
        kv::testing::ProcessEvents();
        const Layout l(main);
        ClickAt(main, l, l.MiddleX() + 9, l.ButtonY() + 9);
        EXPECT_EQ(dlg.PassedOn(WM_NCLBUTTONDOWN), 1) << "the middle button is the system's";
        EXPECT_FALSE(IsIconic(main));
        EXPECT_FALSE(IsZoomed(main));

        // Off the button's centre and with different offsets in x and y, so a fixed point or
        // swapped coordinates in the message would show up.
        const POINT at = l.Screen(l.MinX() + 5, l.ButtonY() + 12);
        ClickAt(main, l, l.MinX() + 5, l.ButtonY() + 12);
        EXPECT_TRUE(IsIconic(main));
        // Still the one from the middle button: the press on minimise was handled without being
        // passed on.
        EXPECT_EQ(dlg.PassedOn(WM_NCLBUTTONDOWN), 1);
        bool sent = false;
        for (const MSG& m : dlg.passedOn) {
            // The exact comparison works because the command is sent with its low four bits clear;
            // the system uses those bits for itself in this message.
            if (m.message == WM_SYSCOMMAND && m.wParam == SC_MINIMIZE) {
                sent = true;
                EXPECT_EQ(GET_X_LPARAM(m.lParam), at.x);
                EXPECT_EQ(GET_Y_LPARAM(m.lParam), at.y);
            }
        }
        EXPECT_TRUE(sent);
        ShowWindow(main, SW_RESTORE);
    });
}

TEST_F(CaptionTest, WhileZoomedTheMiddleButtonShowsRestoreAndOtherClicksAreIgnored)
{
    h.Run(dlg, [&](HWND main) {
        ShowWindow(main, SW_MAXIMIZE);
        kv::testing::ProcessEvents();
        ASSERT_TRUE(IsZoomed(main));
        const Layout l(main);
        EXPECT_EQ(BitmapMismatches(main, IDB_RESTORE, l.MiddleX(), l.ButtonY()), 0);
        ClickAt(main, l, l.MiddleX() + 9, l.ButtonY() + 9);
        ClickAt(main, l, l.cxF + 40, l.cyF + 8);
        // Covers both clicks, the one on the middle button and the one on the bare caption. The
        // next check shows that the restore picture does not restore the window either.
        EXPECT_EQ(dlg.PassedOn(WM_NCLBUTTONDOWN), 0);
        EXPECT_TRUE(IsZoomed(main));
        ShowWindow(main, SW_RESTORE);
        kv::testing::ProcessEvents();
        // Needs a fresh Layout because restoring changed the width; the row depends only on a
        // system metric, so the old one still serves.
        EXPECT_EQ(BitmapMismatches(main, IDB_MAXIMIZE, Layout(main).MiddleX(), l.ButtonY()), 0);
    });
}

TEST_F(CaptionTest, ADragFromTheCaptionMovesTheWindowTheButtonsFollowAndCloseRunsTheClosePath)
{
    bool hiddenByTheClosePath = false;
    const INT_PTR result = h.Run(dlg, [&](HWND main) {
        kv::testing::ProcessEvents();
        const Layout l(main);
        const RECT closeBefore = dlg.m_rcClose;
        // The dialog holds its rectangles in screen coordinates, so they go stale as soon as the
        // window moves and have to be worked out again.
        EXPECT_TRUE(SameRect(closeBefore, l.ScreenRect(l.CloseX(), l.ButtonY(), 19)));
        EXPECT_TRUE(SameRect(dlg.m_rcMin, l.ScreenRect(l.MinX(), l.ButtonY(), 19)));
        EXPECT_TRUE(SameRect(dlg.m_rcIcon, l.ScreenRect(l.IconX(), l.cyF, 32)));

        const POINT from = l.Client(l.cxF + 60, l.cyF + 8);
        kv::testing::MouseDrag(main, from, POINT{from.x + 30, from.y + 20});
        const Layout moved(main);
        EXPECT_EQ(moved.window.left, l.window.left + 30);
        EXPECT_EQ(moved.window.top, l.window.top + 20);
        EXPECT_EQ(dlg.PassedOn(WM_NCLBUTTONDOWN), 1);
        EXPECT_GE(dlg.PassedOn(WM_MOVE), 1);
        EXPECT_TRUE(SameRect(dlg.m_rcClose, moved.ScreenRect(moved.CloseX(), moved.ButtonY(), 19)));
        EXPECT_EQ(BitmapMismatches(main, IDB_CLOSE, moved.CloseX(), moved.ButtonY()), 0);

        // The old place of the close button is caption now; the new one closes.
        ClickAt(main, moved, l.CloseX() - 30 + 9, 1);
        // That click fell 30 columns left of the button's new place, in row 1. With cyF 4 this is
        // screen row 21 from the old top, inside the old button's rows 4 to 22, so a rectangle
        // left behind would have closed the window.
        ASSERT_TRUE(IsWindowVisible(main));
        ClickAt(main, moved, moved.CloseX() + 9, moved.ButtonY() + 9);
        // Read inside the callback, while the handle still exists; after Run returns, a hidden
        // window could not be told from a destroyed one.
        hiddenByTheClosePath = IsWindow(main) && !IsWindowVisible(main);
    });
    EXPECT_TRUE(hiddenByTheClosePath) << "the closing animation hides the window";
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_GE(dlg.PassedOn(WM_CLOSE), 1) << "WM_CLOSE went on to the dialog manager";
}

TEST_F(CaptionTest, BeforeTheFirstPaintNoPointIsInAnyButton)
{
    dlg.beforeInit = [&](WatchedDlg& d) {
        for (const RECT* rc : {&d.m_rcClose, &d.m_rcMin, &d.m_rcIcon})
            EXPECT_TRUE(IsRectEmpty(rc));
        RECT window{};
        GetWindowRect(d.m_hWnd, &window);
        // The origin would lie in a zeroed rectangle if its edges counted as inside; the last
        // point is where the close button will later be. All three presses must reach the default
        // procedure.
        const POINT points[] = {{0, 0}, {window.left, window.top}, {window.right - 10, window.top + 10}};
        for (const POINT& p : points)
            d.SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(p.x, p.y));
        EXPECT_EQ(d.PassedOn(WM_NCLBUTTONDOWN), int(std::size(points)));
    };
    const INT_PTR result = h.Run(dlg, [&](HWND main) {});
    EXPECT_TRUE(h.boxes.empty());
    EXPECT_EQ(result, IDCANCEL);
}

TEST_F(CaptionTest, WhileADetailViewRunsTheCaptionKeepsItsColoursAndFollowsTheWindow)
{
    kv::fixtures::TempDir dir;
    const std::string path = kv::fixtures::SampleDll().Write(dir.File("sample.dll"));
    const INT_PTR result = h.Run(dlg, [&](HWND main) {
        h.Browse(main, path);
        kv::testing::ProcessEvents();
        const Layout l(main);
        bool opened = h.Press(main, IDC_MORE_DOS, [&](HWND view) {
            kv::testing::ProcessEvents();
            bool deactivated = false;
            // Deactivation is when the default processing would draw an inactive caption, so the
            // pixel checks that follow mean something only if it took place.
            for (const MSG& m : dlg.passedOn)
                deactivated = deactivated || (m.message == WM_NCACTIVATE && m.wParam == FALSE);
            EXPECT_TRUE(deactivated) << "the main window was told it is inactive";
            EXPECT_EQ(WindowPixel(main, l.cxF + 5, l.cyF + 4), kBlue);
            EXPECT_EQ(BitmapMismatches(main, IDB_CLOSE, l.CloseX(), l.ButtonY()), 0);

            // Moved without activation, so the view stays the active window and the rectangles
            // have to follow through the move alone.
            SetWindowPos(main, nullptr, l.window.left + 40, l.window.top + 30, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            const Layout moved(main);
            EXPECT_TRUE(SameRect(dlg.m_rcClose, moved.ScreenRect(moved.CloseX(), moved.ButtonY(), 19)));
            EXPECT_TRUE(SameRect(dlg.m_rcMin, moved.ScreenRect(moved.MinX(), moved.ButtonY(), 19)));
            EXPECT_TRUE(SameRect(dlg.m_rcIcon, moved.ScreenRect(moved.IconX(), moved.cyF, 32)));
        });
        ASSERT_TRUE(opened);
        kv::testing::ProcessEvents();
        // The earlier Layout describes the place before the move inside the view, so the click
        // needs new measurements.
        const Layout moved(main);
        ClickAt(main, moved, moved.CloseX() + 9, moved.ButtonY() + 9);
    });
    EXPECT_EQ(result, IDCANCEL) << "the moved close button still closes";
}

TEST_F(CaptionTest, ALongTitleIsCutAtTheRightBorderAndNotWrapped)
{
    h.Run(dlg, [&](HWND main) {
        std::string title;
        // 120 characters, with a space after every nine marks, so a title drawn with word wrapping
        // would have places to break.
        for (int i = 0; i < 12; ++i)
            title += "######### ";
        SetWindowTextA(main, title.c_str());
        kv::testing::ProcessEvents();
        const Layout l(main);
        const int top = l.cyF + l.cyS;
        int rightPart = 0, beyond = 0, secondLine = 0;
        for (int y = top; y < top + 30; ++y) {
            // The frame columns at the far right, where text running past its rectangle would
            // leave white pixels.
            for (int x = l.W - l.cxF; x < l.W; ++x)
                beyond += WindowPixel(main, x, y) == kWhite;
            for (int x = l.W - 20; x < l.W - l.cxF; ++x)
                rightPart += y > l.ButtonY() + 19 && y != l.cyF + 24 && y != l.cyF + 29 &&
                             WindowPixel(main, x, y) == kWhite;
        }
        // Rows a second line of text would reach. The columns stop short of the right-hand block,
        // whose white lines would otherwise be counted.
        for (int y = top + 17; y < top + 30; ++y)
            for (int x = l.cxF + 30; x < l.W - 160; ++x)
                secondLine += WindowPixel(main, x, y) == kWhite;
        EXPECT_GT(rightPart, 0) << "the title runs up to the right border";
        EXPECT_EQ(beyond, 0) << "and is cut there";
        EXPECT_EQ(secondLine, 0) << "it is not wrapped";
    });
}

TEST_F(CaptionTest, WithoutAWindowDcNothingIsPaintedAndTheMessagesStillGoOn)
{
    h.Run(dlg, [&](HWND main) {
        kv::testing::ProcessEvents();
        const Layout l(main);
        kv::testing::SetWindowDcUnavailable(true);
        SendMessageA(main, WM_NCPAINT, 1, 0);
        MoveMouseTo(main, l, l.CloseX() + 9, l.ButtonY() + 9);
        ClickAt(main, l, l.cxF + 40, l.cyF + 8);
        // Has to come before the pixel checks, because WindowPixel and BitmapMismatches need a
        // window DC themselves.
        kv::testing::SetWindowDcUnavailable(false);
        // One move is the explicit one, the other comes with the click.
        EXPECT_EQ(dlg.PassedOn(WM_NCMOUSEMOVE), 2);
        EXPECT_EQ(dlg.PassedOn(WM_NCLBUTTONDOWN), 1);
        EXPECT_NE(WindowPixel(main, l.cxF + 5, l.cyF + 4), kBlue) << "the system's caption, not covered";
        EXPECT_NE(BitmapMismatches(main, IDB_CLOSE_HOT, l.CloseX(), l.ButtonY()), 0);
        SendMessageA(main, WM_NCPAINT, 1, 0);
        EXPECT_EQ(WindowPixel(main, l.cxF + 5, l.cyF + 4), kBlue);
    });
}

TEST_F(CaptionTest, ABitmapThatFailsToLoadLeavesItsPlaceToTheBand)
{
    // The registration outlives this test, so the good bitmap is kept and put back at the end;
    // otherwise later tests would get the broken one.
    const BinaryResource good = FindBitmapResource(IDB_CLOSE);
    static const unsigned char kBroken[] = {'B', 'M', 0x10, 0, 0, 0};
    // Done before the dialog runs, so the first paint already meets the failure.
    RegisterBitmapResource(IDB_CLOSE, BinaryResource{kBroken, sizeof(kBroken)});
    h.Run(dlg, [&](HWND main) {
        kv::testing::ProcessEvents();
        const Layout l(main);
        EXPECT_EQ(WindowPixel(main, l.CloseX() + 9, l.ButtonY() + 9), kBlue);
        EXPECT_EQ(WindowPixel(main, l.CloseX(), l.ButtonY()), kBlue);
        EXPECT_EQ(BitmapMismatches(main, IDB_MIN, l.MinX(), l.ButtonY()), 0);
        // The hover repaint of the other button goes on as well.
        MoveMouseTo(main, l, l.MinX() + 9, l.ButtonY() + 9);
        EXPECT_EQ(BitmapMismatches(main, IDB_MIN_HOT, l.MinX(), l.ButtonY()), 0);
    });
    RegisterBitmapResource(IDB_CLOSE, good);
}

TEST_F(CaptionTest, AWindowDestroyedDuringDefaultProcessingIsNotPaintedAndTheResultStands)
{
    // Both start with values the checks below reject, so the test fails if the callback does not
    // get this far.
    LRESULT result = 0;
    bool alive = true;
    h.Run(dlg, [&](HWND main) {
        kv::testing::ProcessEvents();
        // Armed only after the window is up, since activation during opening would otherwise
        // destroy it too early.
        dlg.DestroyDuringDefault(WM_NCACTIVATE);
        result = SendMessageA(main, WM_NCACTIVATE, TRUE, 0);
        alive = IsWindow(main);
    });
    EXPECT_FALSE(alive);
    EXPECT_EQ(result, TRUE);
}

namespace {

// What the real Welcome box found while it was up, read from a timer that runs in its loop.
struct DuringTheBox {
    HWND main = nullptr;
    HWND box = nullptr;
    bool deactivated = false;
    COLORREF band = 0;
    int closeMismatches = -1;
};
// A timer procedure gets no user pointer, so the test hands over its objects through these. They
// are valid only while the test's Run is in progress.
DuringTheBox* g_during = nullptr;
WatchedDlg* g_watched = nullptr;

void CALLBACK LookAtTheBox(HWND hWnd, UINT, UINT_PTR id, DWORD)
{
    // A window timer repeats until it is killed; a second tick would look and press Return again.
    KillTimer(hWnd, id);
    DuringTheBox& d = *g_during;
    d.box = GetActiveWindow();
    for (const MSG& m : g_watched->passedOn)
        d.deactivated = d.deactivated || (m.message == WM_NCACTIVATE && m.wParam == FALSE);
    const Layout l(d.main);
    d.band = WindowPixel(d.main, l.cxF + 5, l.cyF + 4);
    d.closeMismatches = BitmapMismatches(d.main, IDB_CLOSE, l.CloseX(), l.ButtonY());
    // Return presses the box's default button and so ends its loop; without it the click that
    // opened the box would not return.
    kv::testing::KeyPress(d.box, VK_RETURN);
}

}  // namespace

TEST_F(CaptionTest, WhileTheRealWelcomeBoxIsUpTheCaptionKeepsItsColours)
{
    kv::testing::SetMessageBoxHook(nullptr);  // the toolkit's own box this time
    DuringTheBox during;
    g_during = &during;
    g_watched = &dlg;
    h.Run(dlg, [&](HWND main) {
        kv::testing::ProcessEvents();
        during.main = main;
        const Layout l(main);
        // Set before the click, because the click does not return until the box is closed; the
        // box's own message loop delivers the tick.
        SetTimer(main, 77, 50, &LookAtTheBox);
        ClickAt(main, l, l.IconX() + 16, l.cyF + 8);
        EXPECT_TRUE(IsWindowEnabled(main)) << "the box ended";
    });
    // Cleared once the dialog has ended, as during is a local and the pointer would otherwise
    // outlive it.
    g_during = nullptr;
    g_watched = nullptr;
    EXPECT_NE(during.box, nullptr);
    EXPECT_NE(during.box, during.main);
    EXPECT_TRUE(during.deactivated) << "the main window was told it is inactive";
    EXPECT_EQ(during.band, kBlue);
    EXPECT_EQ(during.closeMismatches, 0);
}
