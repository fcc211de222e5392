// The About window on a real display (run under Xvfb, without a window manager): what lies at
// a point of the screen, asked of the display server, is the About window over its letters and
// whatever lies below it between them, even when a window is shown or activated after it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "platform/win32/testing.h"
#include "res/resource.h"
#include "tests/program/ProgramHarness.h"

namespace {

bool OnADisplay()
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    return platform && std::strcmp(platform, "xcb") == 0;
}

// The window of ours at a screen point (a child counts as its parent here), or nullptr.
HWND TopWindowAt(POINT screen)
{
    HWND hit = WindowFromPoint(screen);
    while (hit && (GetWindowLongA(hit, GWL_STYLE) & WS_CHILD))
        hit = GetParent(hit);
    return hit;
}

// A point of the About window's first line well inside a letter, and one in the gap below
// that line, both on screen.
struct Points {
    POINT letter{};
    POINT gap{};
};

Points PointsOf(HWND about)
{
    Points points;
    HRGN shape = CreateRectRgn(0, 0, 0, 0);
    EXPECT_NE(GetWindowRgn(about, shape), ERROR);
    RECT window{};
    GetWindowRect(about, &window);
    auto inside = [&](int x, int y) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (!PtInRegion(shape, x + dx, y + dy))
                    return false;
        return true;
    };
    for (int y = 30; y < 60 && !points.letter.x; ++y)
        for (int x = 50; x < 400 && !points.letter.x; ++x)
            if (inside(x, y))
                points.letter = POINT{window.left + x, window.top + y};
    DeleteObject(shape);
    points.gap = POINT{window.left + 300, window.top + 65};
    return points;
}

HWND ShowPlainWindowOver(HWND about)
{
    static const char* const kClass = [] {
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "KvLaterWindow";
        RegisterClassA(&wc);
        return "KvLaterWindow";
    }();
    RECT window{};
    GetWindowRect(about, &window);
    return CreateWindowExA(0, kClass, "later", WS_POPUP | WS_VISIBLE, window.left, window.top, 400, 200, nullptr,
                           nullptr, nullptr, nullptr);
}

TEST(AboutWindowOnScreen, StaysAboveWindowsShownAndActivatedAfterItAndLetsThemShowBetweenItsLetters)
{
    if (!OnADisplay())
        GTEST_SKIP() << "needs a display: runs under Xvfb";
    ProgramHarness h;
    h.Run([&](HWND main) {
        EXPECT_TRUE(h.Press(main, IDC_ABOUT, [&](HWND about) {
            kv::testing::ProcessEvents(200);
            const Points at = PointsOf(about);
            ASSERT_NE(at.letter.x, 0) << "no letter in the first line";
            EXPECT_EQ(TopWindowAt(at.letter), about);
            EXPECT_EQ(TopWindowAt(at.gap), nullptr) << "the desktop, between the lines";

            HWND later = ShowPlainWindowOver(about);
            ASSERT_NE(later, nullptr);
            kv::testing::ProcessEvents(200);
            EXPECT_EQ(TopWindowAt(at.letter), about) << "above a window shown after it";
            EXPECT_EQ(TopWindowAt(at.gap), later) << "which shows between the letters";

            SetActiveWindow(later);
            kv::testing::ProcessEvents(200);
            EXPECT_EQ(TopWindowAt(at.letter), about) << "above a window activated after it";

            ShowWindow(main, SW_SHOW);  // as the timer's handler does while the window is up
            kv::testing::ProcessEvents(200);
            EXPECT_EQ(TopWindowAt(at.letter), about) << "above the main window shown again";
            DestroyWindow(later);
        }));
    });
}

}  // namespace
