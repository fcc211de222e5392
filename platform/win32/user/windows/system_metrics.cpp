// System metrics and colours of the classic look at 96 DPI, as the documentation gives them,
// and the screens (monitors and their work areas) as the host reports them.
#include <algorithm>
#include <optional>
#include <vector>

#include "platform/win32/user/windows/host_driver.h"
#include "platform/win32/user/windows/wm_internal.h"

namespace {

// The "Windows Standard" scheme: COLORREF values (0x00BBGGRR) by COLOR_ index.
constexpr COLORREF kSystemColors[] = {
    RGB(192, 192, 192),  // COLOR_SCROLLBAR
    RGB(0, 128, 128),    // COLOR_BACKGROUND
    RGB(0, 0, 128),      // COLOR_ACTIVECAPTION
    RGB(128, 128, 128),  // COLOR_INACTIVECAPTION
    RGB(192, 192, 192),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(0, 0, 0),        // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
    RGB(192, 192, 192),  // COLOR_ACTIVEBORDER
    RGB(192, 192, 192),  // COLOR_INACTIVEBORDER
    RGB(128, 128, 128),  // COLOR_APPWORKSPACE
    RGB(0, 0, 128),      // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(192, 192, 192),  // COLOR_BTNFACE
    RGB(128, 128, 128),  // COLOR_BTNSHADOW
    RGB(128, 128, 128),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(192, 192, 192),  // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
    RGB(0, 0, 0),        // COLOR_3DDKSHADOW
    RGB(223, 223, 223),  // COLOR_3DLIGHT
    RGB(0, 0, 0),        // COLOR_INFOTEXT
    RGB(255, 255, 225),  // COLOR_INFOBK
    RGB(180, 180, 180),  // 25, unused
    RGB(0, 0, 255),      // COLOR_HOTLIGHT
    RGB(16, 132, 208),   // COLOR_GRADIENTACTIVECAPTION
    RGB(181, 181, 181),  // COLOR_GRADIENTINACTIVECAPTION
};

}  // namespace

DWORD GetSysColor(int index)
{
    if (index < 0 || index >= int(std::size(kSystemColors)))
        return 0;
    return kSystemColors[index];
}

namespace {

using kv::win::Host;
using kv::win::HostInstalled;
using kv::win::HostScreen;

std::vector<HostScreen> Screens()
{
    return HostInstalled() ? Host().Screens() : std::vector<HostScreen>();
}

std::optional<HostScreen> PrimaryScreen()
{
    for (const HostScreen& screen : Screens()) {
        if (screen.primary)
            return screen;
    }
    return std::nullopt;
}

}  // namespace

int GetSystemMetrics(int index)
{
    switch (index) {
    case SM_CXSCREEN:
    case SM_CYSCREEN: {
        const std::optional<HostScreen> screen = PrimaryScreen();
        if (!screen)
            return index == SM_CXSCREEN ? 1024 : 768;
        const RECT& bounds = screen->bounds;
        return index == SM_CXSCREEN ? bounds.right - bounds.left : bounds.bottom - bounds.top;
    }
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
        return 16;
    case SM_CYCAPTION:
        return 19;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return 3;
    case SM_CXICON:
    case SM_CYICON:
        return 32;
    case SM_CXSIZE:
    case SM_CYSIZE:
        return 18;
    case SM_CXFRAME:
    case SM_CYFRAME:
        return 4;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return 16;
    default:
        return 0;
    }
}

BOOL SystemParametersInfoA(UINT action, UINT, LPVOID pv, UINT)
{
    if (action != SPI_GETWORKAREA || !pv)
        return FALSE;
    *static_cast<RECT*>(pv) = kv::win::WorkArea();
    return TRUE;
}

namespace {

// The monitor that the rectangle (right and bottom exclusive, not empty) covers most; one that
// it does not touch gets the nearest monitor, the primary one or none, as the flags ask.
HMONITOR MonitorOf(const RECT& rect, DWORD flags)
{
    HMONITOR most = nullptr;
    long long mostArea = 0;
    HMONITOR nearest = nullptr;
    long long nearestDistance = 0;
    HMONITOR primary = nullptr;
    for (const HostScreen& screen : Screens()) {
        const RECT& g = screen.bounds;
        if (screen.primary)
            primary = screen.monitor;
        const long long commonWidth = (long long)std::min(g.right, rect.right) - std::max(g.left, rect.left);
        const long long commonHeight = (long long)std::min(g.bottom, rect.bottom) - std::max(g.top, rect.top);
        const long long area = commonWidth * commonHeight;
        if (commonWidth > 0 && commonHeight > 0 && area > mostArea) {
            most = screen.monitor;
            mostArea = area;
        }
        // The gap between the rectangle and the screen along each axis, edges exclusive.
        const long long dx = std::max({0LL, (long long)g.left - rect.right, (long long)rect.left - g.right});
        const long long dy = std::max({0LL, (long long)g.top - rect.bottom, (long long)rect.top - g.bottom});
        if (!nearest || dx * dx + dy * dy < nearestDistance) {
            nearest = screen.monitor;
            nearestDistance = dx * dx + dy * dy;
        }
    }
    if (most)
        return most;
    if (flags == MONITOR_DEFAULTTONEAREST)
        return nearest;
    if (flags == MONITOR_DEFAULTTOPRIMARY)
        return primary;
    return nullptr;
}

}  // namespace

HMONITOR MonitorFromPoint(POINT pt, DWORD flags)
{
    return MonitorOf(RECT{pt.x, pt.y, pt.x + 1, pt.y + 1}, flags);
}

HMONITOR MonitorFromRect(LPCRECT rect, DWORD flags)
{
    if (!rect)
        return nullptr;
    // An empty rectangle still has a place: its corner.
    return MonitorOf(RECT{rect->left, rect->top, rect->left + std::max(LONG(1), rect->right - rect->left),
                          rect->top + std::max(LONG(1), rect->bottom - rect->top)},
                     flags);
}

HMONITOR MonitorFromWindow(HWND hWnd, DWORD flags)
{
    RECT rect;
    return GetWindowRect(hWnd, &rect) ? MonitorFromRect(&rect, flags) : nullptr;
}

BOOL GetMonitorInfoA(HMONITOR monitor, LPMONITORINFO info)
{
    if (!monitor || !info || info->cbSize < sizeof(MONITORINFO))
        return FALSE;
    // A handle is checked against the screens there are now: one kept past its screen's
    // removal finds nothing.
    for (const HostScreen& screen : Screens()) {
        if (screen.monitor == monitor) {
            info->rcMonitor = screen.bounds;
            info->rcWork = screen.workArea;
            info->dwFlags = screen.primary ? MONITORINFOF_PRIMARY : 0;
            return TRUE;
        }
    }
    return FALSE;
}

namespace kv::win {

RECT WorkArea()
{
    if (const std::optional<HostScreen> screen = PrimaryScreen())
        return screen->workArea;
    return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

RECT WorkAreaOfMonitor(HMONITOR monitor)
{
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoA(monitor, &info))
        return WorkArea();
    return info.rcWork;
}

POINT KeptOnWorkArea(const RECT& window, const RECT& area)
{
    const LONG width = window.right - window.left, height = window.bottom - window.top;
    POINT pos{window.left, window.top};
    // The right and bottom edges come back first, so a window larger than the work area
    // keeps its caption and its top-left corner on it.
    if (pos.x + width > area.right)
        pos.x = area.right - width;
    if (pos.y + height > area.bottom)
        pos.y = area.bottom - height;
    pos.x = std::max(pos.x, area.left);
    pos.y = std::max(pos.y, area.top);
    return pos;
}

}  // namespace kv::win
