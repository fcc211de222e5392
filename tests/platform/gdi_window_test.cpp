// Regions, a window's shape, and the synchronous show and hide animation.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/win32/testing.h"
#include "platform/win32/user/host/host_internal.h"
#include "tests/platform/GdiHelpers.h"

using gdi_test::TestWindow;

namespace {

// type is expected twice, from CombineRgn and again from GetRgnBox on the result. The two points
// tell apart shapes that share a bounding box.
struct CombineCase {
    const char* name;
    int mode;
    int type;
    RECT box;
    POINT inside;
    POINT outside;
};

class CombineRegions : public ::testing::TestWithParam<CombineCase> {};

// a = (0,0)-(10,10), b = (5,5)-(15,15)
TEST_P(CombineRegions, GivesTheShapeOfTheOperation)
{
    const CombineCase& c = GetParam();
    HRGN a = CreateRectRgn(0, 0, 10, 10);
    HRGN b = CreateRectRgn(5, 5, 15, 15);
    // CombineRgn writes into a region that already exists, so an empty one is made to receive the
    // result.
    HRGN out = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(CombineRgn(out, a, b, c.mode), c.type);
    RECT box{};
    EXPECT_EQ(GetRgnBox(out, &box), c.type);
    EXPECT_EQ(box.left, c.box.left);
    EXPECT_EQ(box.top, c.box.top);
    EXPECT_EQ(box.right, c.box.right);
    EXPECT_EQ(box.bottom, c.box.bottom);
    EXPECT_TRUE(PtInRegion(out, c.inside.x, c.inside.y));
    EXPECT_FALSE(PtInRegion(out, c.outside.x, c.outside.y));
    for (HRGN r : {a, b, out})
        DeleteObject(r);
}

// Or and xor have the same box and type, so the points decide. (12,2) is in the box but in neither
// square, (12,12) is in b alone, and (7,7) is in both. For copy, (10,0) shows that the right edge
// is exclusive.
INSTANTIATE_TEST_SUITE_P(
    Modes, CombineRegions,
    ::testing::Values(CombineCase{"and", RGN_AND, SIMPLEREGION, {5, 5, 10, 10}, {9, 9}, {4, 4}},
                      CombineCase{"or", RGN_OR, COMPLEXREGION, {0, 0, 15, 15}, {14, 14}, {12, 2}},
                      CombineCase{"xor", RGN_XOR, COMPLEXREGION, {0, 0, 15, 15}, {12, 12}, {7, 7}},
                      CombineCase{"diff", RGN_DIFF, COMPLEXREGION, {0, 0, 10, 10}, {2, 2}, {7, 7}},
                      CombineCase{"copy", RGN_COPY, SIMPLEREGION, {0, 0, 10, 10}, {9, 0}, {10, 0}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

QWidget* WidgetOf(HWND hWnd)
{
    return kv::win::FrameOf(*kv::win::FindWindowRecord(hWnd));
}

TEST(GdiWindowShape, SetWindowRgnShapesTheWindowUntilRemoved)
{
    TestWindow window(100, 60);
    HRGN shape = CreateRectRgn(10, 10, 30, 20);
    HRGN second = CreateRectRgn(40, 10, 50, 20);
    // The target may also be a source, so shape grows into the union of both rectangles and second
    // can be deleted.
    CombineRgn(shape, shape, second, RGN_OR);
    DeleteObject(second);
    ASSERT_TRUE(SetWindowRgn(window, shape, TRUE));  // the system owns shape now

    // GetWindowRgn fills a region the caller supplies and keeps, so copy is deleted here while
    // shape is not.
    HRGN copy = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetWindowRgn(window, copy), COMPLEXREGION);
    EXPECT_TRUE(PtInRegion(copy, 45, 15));
    // x = 35 lies in the gap between the rectangles, which end at 30 and start at 40.
    EXPECT_FALSE(PtInRegion(copy, 35, 15));
    // QRegion takes a width and height where CreateRectRgn takes edges: (10,10)-(30,20) becomes
    // 10, 10, 20, 10.
    EXPECT_EQ(WidgetOf(window)->mask(), QRegion(10, 10, 20, 10) | QRegion(40, 10, 10, 10));

    // A null region takes the shape away, after which GetWindowRgn reports ERROR, its answer for a
    // window without one.
    ASSERT_TRUE(SetWindowRgn(window, nullptr, TRUE));
    EXPECT_EQ(GetWindowRgn(window, copy), ERROR);
    EXPECT_TRUE(WidgetOf(window)->mask().isEmpty());
    DeleteObject(copy);
}

TEST(GdiWindowShape, TheSystemOwnsTheRegionOnlyWhenItWasApplied)
{
    TestWindow window(100, 60);
    HRGN applied = CreateRectRgn(0, 0, 10, 10);
    ASSERT_TRUE(SetWindowRgn(window, applied, FALSE));
    EXPECT_FALSE(DeleteObject(applied)) << "the window owns it now";

    // A region that cannot be applied stays the caller's, and the window keeps its rectangle.
    HWND gone = nullptr;
    {
        // The inner scope ends the window's life and leaves gone as a handle to a window that no
        // longer exists.
        TestWindow closed(10, 10);
        gone = closed;
    }
    HRGN kept = CreateRectRgn(0, 0, 20, 20);
    EXPECT_FALSE(SetWindowRgn(gone, kept, TRUE));
    // The refused region must still be usable, and deleting it at the end must succeed, which
    // shows that ownership did not pass.
    EXPECT_TRUE(PtInRegion(kept, 5, 5));

    TestWindow plain(100, 60);
    // Two bad handles follow: one of a region already deleted, and one of a live object of another
    // kind. Neither may give the window a shape.
    HRGN stale = CreateRectRgn(0, 0, 5, 5);
    DeleteObject(stale);
    EXPECT_FALSE(SetWindowRgn(plain, stale, TRUE));
    EXPECT_FALSE(SetWindowRgn(plain, reinterpret_cast<HRGN>(window.operator HWND()), TRUE)) << "not a region";
    HRGN none = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetWindowRgn(plain, none), ERROR);
    EXPECT_TRUE(WidgetOf(plain)->mask().isEmpty());
    EXPECT_TRUE(DeleteObject(kept));
    DeleteObject(none);
}

TEST(GdiAnimateWindow, ShowsAndHidesAsAskedAndLeavesNoMaskBehind)
{
    // Created without WS_VISIBLE, the window starts hidden, which the first animation needs:
    // showing a visible window returns FALSE.
    TestWindow window(120, 80, WS_POPUP);
    ASSERT_FALSE(IsWindowVisible(window));

    EXPECT_TRUE(AnimateWindow(window, 200, AW_CENTER));
    // Visibility is checked with no events processed in between, since AnimateWindow returns only
    // when the animation is over.
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_TRUE(WidgetOf(window)->mask().isEmpty());
    EXPECT_FALSE(AnimateWindow(window, 200, AW_CENTER)) << "already visible";

    EXPECT_TRUE(AnimateWindow(window, 200, AW_HIDE | AW_CENTER));
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_FALSE(AnimateWindow(window, 200, AW_HIDE | AW_CENTER)) << "already hidden";
}

TEST(GdiAnimateWindow, PutsTheWindowsShapeBackAfterwards)
{
    TestWindow window(120, 80, WS_POPUP);
    // The region is not deleted here because the window takes it over once it is applied.
    SetWindowRgn(window, CreateRectRgn(5, 5, 60, 40), FALSE);
    EXPECT_TRUE(AnimateWindow(window, 100, AW_CENTER));
    // The edges (5,5)-(60,40) make a width of 55 and a height of 35. The same mask must be back
    // after hiding as well.
    EXPECT_EQ(WidgetOf(window)->mask(), QRegion(5, 5, 55, 35));
    EXPECT_TRUE(AnimateWindow(window, 100, AW_HIDE | AW_CENTER));
    EXPECT_EQ(WidgetOf(window)->mask(), QRegion(5, 5, 55, 35));
}

}  // namespace

namespace {

// Takes edges relative to the parent and turns them into a size: {100, 60, 180, 80} becomes 80 x
// 20. The child is destroyed with its parent.
HWND CreateChild(const char* cls, HWND parent, RECT at)
{
    return CreateWindowExA(0, cls, "text", WS_CHILD | WS_VISIBLE, at.left, at.top, at.right - at.left,
                           at.bottom - at.top, parent, nullptr, nullptr, nullptr);
}

}  // namespace

// What a DC painted, and no more, is shown again: the controls under the rest of the window
// are not repainted. Nor is anything when the window erases what shows no paint, or when a
// window it owns comes.
TEST(GdiWindowSurface, ShowsAgainOnlyWhatWasPainted)
{
    TestWindow window(200, 120);
    CreateChild("STATIC", window, RECT{100, 60, 180, 80});
    // Lets the first painting of the window and its label finish, so that it is not counted as a
    // repaint later.
    kv::testing::ProcessEvents();
    // One point inside the label and one on bare window, both well away from the painted corner.
    const POINT label{140, 70};
    const POINT plain{50, 100};
    const HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    // What repaints after `change`, seen before anything else (a look at the window) repaints.
    const auto repaintsAfter = [&](const std::function<void()>& change, std::vector<POINT> points) {
        // Tracking starts right before the change and stops once the answers are read, which come
        // back in the order of the points.
        kv::testing::TrackRepaints(window);
        change();
        kv::testing::ProcessEvents();
        std::vector<bool> seen;
        for (POINT p : points)
            seen.push_back(kv::testing::Repainted(p));
        kv::testing::TrackRepaints(nullptr);
        return seen;
    };

    const RECT corner{2, 2, 12, 12};
    EXPECT_EQ(repaintsAfter(
                  [&] {
                      // The paint goes through a DC and is shown after its release, when the
                      // events are processed.
                      HDC dc = GetWindowDC(window);
                      FillRect(dc, &corner, black);
                      ReleaseDC(window, dc);
                  },
                  {POINT{5, 5}, label, plain}),
              (std::vector<bool>{true, false, false}));
    // Looking at the window can itself repaint it, so the pixel is read only after the repaints
    // have been recorded.
    EXPECT_EQ(kv::testing::ShownPixel(window, POINT{5, 5}), RGB(0, 0, 0));

    // The corner is erased with the rest of the client area: only it shows again; a second
    // erase finds nothing to show.
    const auto erase = [&] { DefWindowProcA(window, WM_ERASEBKGND, 0, 0); };
    EXPECT_EQ(repaintsAfter(erase, {POINT{5, 5}, label, plain}), (std::vector<bool>{true, false, false}));
    EXPECT_NE(kv::testing::ShownPixel(window, POINT{5, 5}), RGB(0, 0, 0));
    EXPECT_EQ(repaintsAfter(erase, {POINT{5, 5}, label, plain}), (std::vector<bool>{false, false, false}));

    // Paint not yet shown (its DC is still held) is erased all the same.
    HDC dc = GetDC(window);
    const RECT middle{40, 40, 50, 50};
    FillRect(dc, &middle, black);
    // The erase comes while dc is still held. After the release the black square must not turn up.
    erase();
    ReleaseDC(window, dc);
    kv::testing::ProcessEvents();
    EXPECT_NE(kv::testing::ShownPixel(window, POINT{45, 45}), RGB(0, 0, 0));

    HWND owned = nullptr;
    EXPECT_EQ(repaintsAfter(
                  [&] {
                      // With WS_POPUP the window passed here becomes the owner, not a parent, so
                      // the new window is no part of its surface.
                      owned = CreateWindowExA(0, "KvGdiTestWindow", "owned", WS_POPUP | WS_VISIBLE, 300, 20, 50, 50,
                                              window, nullptr, nullptr, nullptr);
                  },
                  {label, plain}),
              (std::vector<bool>{false, false}));
    // Destroyed here, before its owner goes at the end of the test.
    DestroyWindow(owned);
}

// The caption's title is drawn when the window's surface is next painted, read or shown, and
// not at all when paint covers all of it first: what shows is as if it had been drawn at once.
TEST(GdiWindowSurface, ACaptionTitleShowsUnlessPaintedOverWhole)
{
    TestWindow window(300, 120, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE);
    kv::testing::ProcessEvents();
    RECT rcWindow{};
    GetWindowRect(window, &rcWindow);
    POINT client{0, 0};
    ClientToScreen(window, &client);
    const int width = rcWindow.right - rcWindow.left;
    const int top = client.y - rcWindow.top;  // the frame and caption above the client area
    const auto band = [&] {
        std::vector<COLORREF> pixels;
        for (int y = 0; y < top; ++y)
            for (int x = 0; x < width; ++x)
                pixels.push_back(kv::testing::ShownPixel(window, POINT{x, y}));
        return pixels;
    };
    const auto repaintCaption = [&] { DefWindowProcA(window, WM_NCPAINT, 1, 0); };
    SetWindowTextA(window, "");
    repaintCaption();
    kv::testing::ProcessEvents();
    const std::vector<COLORREF> untitled = band();
    SetWindowTextA(window, "WWWWWWWWWWWWWWWW");
    repaintCaption();
    kv::testing::ProcessEvents();
    const std::vector<COLORREF> titled = band();
    std::vector<POINT> ink;
    for (size_t i = 0; i < titled.size(); ++i)
        if (titled[i] != untitled[i])
            ink.push_back(POINT{LONG(i % width), LONG(i / width)});
    ASSERT_FALSE(ink.empty());
    const LONG middle = (ink.front().x + ink.back().x) / 2;

    // Read back through a window DC at once: the title is there.
    repaintCaption();
    gdi_test::MemoryCanvas copy(width, top);
    HDC dc = GetWindowDC(window);
    BitBlt(copy, 0, 0, width, top, dc, 0, 0, SRCCOPY);
    ReleaseDC(window, dc);
    for (POINT p : ink)
        EXPECT_EQ(GetPixel(copy, p.x, p.y), titled[p.y * width + p.x]) << p.x << "," << p.y;

    // Black over the left part of the title, right after the caption is painted: black there,
    // the title's own pixels on the right.
    struct Cover {
        const char* what;
        RECT rect;
    };
    const Cover covers[] = {{"part of the title", RECT{0, 0, middle, top}}, {"the whole caption", RECT{0, 0, width, top}}};
    for (const Cover& cover : covers) {
        SCOPED_TRACE(cover.what);
        repaintCaption();
        dc = GetWindowDC(window);
        FillRect(dc, &cover.rect, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        ReleaseDC(window, dc);
        kv::testing::ProcessEvents();
        for (POINT p : ink) {
            const bool covered = PtInRect(&cover.rect, p);
            EXPECT_EQ(kv::testing::ShownPixel(window, p), covered ? RGB(0, 0, 0) : titled[p.y * width + p.x])
                << p.x << "," << p.y;
        }
    }
}
