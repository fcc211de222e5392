// Screens: which monitor a point, a rectangle or a window belongs to, by the flags for one that
// lies on none, and what GetMonitorInfoA tells of it; the whole factor the program is drawn at
// for a desktop's scale. (Dialogs on a second monitor and the program at 2x are checked on a
// real display: smoke/monitors_smoke.sh, smoke/scale_smoke.sh.)
#include <gtest/gtest.h>

#include <QtGlobal>
#include <map>
#include <string>

#include "platform/win32/user.h"
#include "platform/win32/user/windows/wm_internal.h"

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

TEST(DesktopScale, TheFactorIsTheNearestWholeOneWithHalvesGoingUp)
{
    const struct {
        double dpi;
        int factor;
    } cases[] = {{0, 1}, {72, 1}, {96, 1}, {120, 1}, {143, 1}, {144, 2}, {192, 2}, {239, 2}, {240, 3}, {288, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(kv::win::WholeScaleOf(c.dpi), c.factor) << c.dpi << " DPI";
}

// The toolkit's variables before and after: a scale the user gave the toolkit wins over the
// desktop's, GDK_SCALE is the desktop's whole factor. (The test runs without X resources.)
TEST(DesktopScale, TheUsersOwnToolkitScaleWinsOverTheDesktops)
{
    const char* const names[] = {"QT_ENABLE_HIGHDPI_SCALING", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
                                 "GDK_SCALE", "QT_FONT_DPI"};
    using Env = std::map<std::string, std::string>;
    const struct {
        Env before;
        Env after;
    } cases[] = {
        {{}, {{"QT_ENABLE_HIGHDPI_SCALING", "0"}}},
        {{{"GDK_SCALE", "2"}}, {{"QT_ENABLE_HIGHDPI_SCALING", "0"}, {"GDK_SCALE", "2"}, {"QT_SCALE_FACTOR", "2"}}},
        {{{"GDK_SCALE", "0"}}, {{"QT_ENABLE_HIGHDPI_SCALING", "0"}, {"GDK_SCALE", "0"}}},
        {{{"GDK_SCALE", "2"}, {"QT_SCALE_FACTOR", "3"}},
         {{"QT_ENABLE_HIGHDPI_SCALING", "0"}, {"GDK_SCALE", "2"}, {"QT_SCALE_FACTOR", "3"}}},
        {{{"GDK_SCALE", "2"}, {"QT_SCREEN_SCALE_FACTORS", "1.5"}},
         {{"QT_ENABLE_HIGHDPI_SCALING", "0"}, {"GDK_SCALE", "2"}, {"QT_SCREEN_SCALE_FACTORS", "1.5"}}},
        {{{"GDK_SCALE", "2"}, {"QT_ENABLE_HIGHDPI_SCALING", "1"}}, {{"GDK_SCALE", "2"}, {"QT_ENABLE_HIGHDPI_SCALING", "1"}}},
    };
    Env saved;
    for (const char* name : names) {
        if (qEnvironmentVariableIsSet(name))
            saved[name] = qgetenv(name).toStdString();
    }
    for (const auto& c : cases) {
        for (const char* name : names)
            qunsetenv(name);
        for (const auto& [name, value] : c.before)
            qputenv(name.c_str(), QByteArray::fromStdString(value));
        kv::win::FollowDesktopScale();
        Env after;
        for (const char* name : names) {
            if (qEnvironmentVariableIsSet(name))
                after[name] = qgetenv(name).toStdString();
        }
        EXPECT_EQ(after, c.after) << "GDK_SCALE " << (c.before.count("GDK_SCALE") ? c.before.at("GDK_SCALE") : "-");
    }
    for (const char* name : names)
        qunsetenv(name);
    for (const auto& [name, value] : saved)
        qputenv(name.c_str(), QByteArray::fromStdString(value));
}

}  // namespace
