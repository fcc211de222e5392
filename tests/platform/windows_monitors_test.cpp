// Monitors: which monitor a point, a rectangle or a window belongs to, by the flags for one
// that lies on none, and what GetMonitorInfoA tells of it. (Dialogs on a second monitor are
// checked on a real display with two monitors: smoke/monitors_smoke.sh.)
#include <gtest/gtest.h>

#include "platform/win32/user.h"

namespace {

RECT PrimaryScreen()
{
    return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

TEST(Monitors, APlaceOffEveryMonitorGetsTheOneTheFlagsAskFor)
{
    const RECT screen = PrimaryScreen();
    const HMONITOR primary = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTONULL);
    ASSERT_NE(primary, nullptr);
    const struct {
        POINT point;
        DWORD flags;
        HMONITOR expected;
    } cases[] = {
        {{screen.right - 1, screen.bottom - 1}, MONITOR_DEFAULTTONULL, primary},
        {{screen.right, screen.bottom}, MONITOR_DEFAULTTONULL, nullptr},  // right and bottom are outside
        {{-5000, -5000}, MONITOR_DEFAULTTONULL, nullptr},
        {{-5000, -5000}, MONITOR_DEFAULTTOPRIMARY, primary},
        {{screen.right + 5000, 10}, MONITOR_DEFAULTTONEAREST, primary},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MonitorFromPoint(c.point, c.flags), c.expected) << c.point.x << "," << c.point.y << " flags " << c.flags;
        const RECT rect{c.point.x, c.point.y, c.point.x + 1, c.point.y + 1};
        EXPECT_EQ(MonitorFromRect(&rect, c.flags), c.expected) << c.point.x << "," << c.point.y << " flags " << c.flags;
    }
    // A rectangle that overlaps the screen by one pixel belongs to it.
    const RECT overlapping{-100, -100, 1, 1};
    EXPECT_EQ(MonitorFromRect(&overlapping, MONITOR_DEFAULTTONULL), primary);
}

TEST(Monitors, MonitorInfoIsTheScreenAndItsWorkAreaAndRefusesWhatItCannotFill)
{
    const HMONITOR primary = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetMonitorInfoA(primary, &info));
    const RECT screen = PrimaryScreen();
    EXPECT_EQ(info.rcMonitor.left, screen.left);
    EXPECT_EQ(info.rcMonitor.top, screen.top);
    EXPECT_EQ(info.rcMonitor.right, screen.right);
    EXPECT_EQ(info.rcMonitor.bottom, screen.bottom);
    RECT workArea;
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &workArea, 0));
    EXPECT_EQ(info.rcWork.left, workArea.left);
    EXPECT_EQ(info.rcWork.top, workArea.top);
    EXPECT_EQ(info.rcWork.right, workArea.right);
    EXPECT_EQ(info.rcWork.bottom, workArea.bottom);
    EXPECT_EQ(info.dwFlags, DWORD(MONITORINFOF_PRIMARY));

    MONITORINFO small{};
    small.cbSize = sizeof small - 1;
    EXPECT_FALSE(GetMonitorInfoA(primary, &small));
    int notAScreen = 0;
    EXPECT_FALSE(GetMonitorInfoA(reinterpret_cast<HMONITOR>(&notAScreen), &info));
    EXPECT_FALSE(GetMonitorInfoA(nullptr, &info));
    EXPECT_EQ(MonitorFromWindow(nullptr, MONITOR_DEFAULTTOPRIMARY), nullptr);  // no such window
}

}  // namespace
