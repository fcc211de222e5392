// System metrics and colours of the classic look at 96 DPI, as the documentation gives them.
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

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

int GetSystemMetrics(int index)
{
    switch (index) {
    case SM_CXSCREEN:
    case SM_CYSCREEN: {
        const QScreen* screen = qApp ? QGuiApplication::primaryScreen() : nullptr;
        if (!screen)
            return index == SM_CXSCREEN ? 1024 : 768;
        const QRect geometry = screen->geometry();
        return index == SM_CXSCREEN ? geometry.width() : geometry.height();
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
    *static_cast<RECT*>(pv) = kv::win::ToRECT(kv::win::WorkArea());
    return TRUE;
}

namespace {

// A monitor's handle is its screen; a handle is checked against the screens there are now, so
// one kept past the screen's removal finds nothing.
HMONITOR HandleOf(const QScreen* screen)
{
    return reinterpret_cast<HMONITOR>(const_cast<QScreen*>(screen));
}

const QScreen* ScreenOf(HMONITOR monitor)
{
    if (!qApp || !monitor)
        return nullptr;
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (HandleOf(screen) == monitor)
            return screen;
    }
    return nullptr;
}

// The monitor that the rectangle covers most; one that it does not touch gets the nearest
// monitor, the primary one or none, as the flags ask.
HMONITOR MonitorOf(const QRect& rect, DWORD flags)
{
    if (!qApp)
        return nullptr;
    const QScreen* most = nullptr;
    qint64 mostArea = 0;
    const QScreen* nearest = nullptr;
    qint64 nearestDistance = 0;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect g = screen->geometry();
        const QRect common = g.intersected(rect);
        const qint64 area = qint64(common.width()) * common.height();
        if (!common.isEmpty() && area > mostArea) {
            most = screen;
            mostArea = area;
        }
        // The gap between the rectangle and the screen along each axis, edges exclusive.
        const qint64 dx = std::max({0, g.x() - (rect.x() + rect.width()), rect.x() - (g.x() + g.width())});
        const qint64 dy = std::max({0, g.y() - (rect.y() + rect.height()), rect.y() - (g.y() + g.height())});
        if (!nearest || dx * dx + dy * dy < nearestDistance) {
            nearest = screen;
            nearestDistance = dx * dx + dy * dy;
        }
    }
    if (most)
        return HandleOf(most);
    if (flags == MONITOR_DEFAULTTONEAREST)
        return HandleOf(nearest);
    if (flags == MONITOR_DEFAULTTOPRIMARY)
        return HandleOf(QGuiApplication::primaryScreen());
    return nullptr;
}

}  // namespace

HMONITOR MonitorFromPoint(POINT pt, DWORD flags)
{
    return MonitorOf(QRect(int(pt.x), int(pt.y), 1, 1), flags);
}

HMONITOR MonitorFromRect(LPCRECT rect, DWORD flags)
{
    if (!rect)
        return nullptr;
    // An empty rectangle still has a place: its corner.
    const QRect r(int(rect->left), int(rect->top), std::max(1, int(rect->right - rect->left)),
                  std::max(1, int(rect->bottom - rect->top)));
    return MonitorOf(r, flags);
}

HMONITOR MonitorFromWindow(HWND hWnd, DWORD flags)
{
    RECT rect;
    return GetWindowRect(hWnd, &rect) ? MonitorFromRect(&rect, flags) : nullptr;
}

BOOL GetMonitorInfoA(HMONITOR monitor, LPMONITORINFO info)
{
    const QScreen* screen = ScreenOf(monitor);
    if (!screen || !info || info->cbSize < sizeof(MONITORINFO))
        return FALSE;
    info->rcMonitor = kv::win::ToRECT(screen->geometry());
    info->rcWork = kv::win::ToRECT(screen->availableGeometry());
    info->dwFlags = screen == QGuiApplication::primaryScreen() ? MONITORINFOF_PRIMARY : 0;
    return TRUE;
}

namespace kv::win {

QRect WorkArea()
{
    const QScreen* screen = qApp ? QGuiApplication::primaryScreen() : nullptr;
    return screen ? screen->availableGeometry()
                  : QRect(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
}

QRect WorkAreaOfMonitor(HMONITOR monitor)
{
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoA(monitor, &info))
        return WorkArea();
    return QRect(QPoint(info.rcWork.left, info.rcWork.top), QPoint(info.rcWork.right - 1, info.rcWork.bottom - 1));
}

QPoint KeptOnWorkArea(const QRect& window, const QRect& area)
{
    QPoint pos = window.topLeft();
    // The right and bottom edges come back first, so a window larger than the work area
    // keeps its caption and its top-left corner on it.
    if (pos.x() + window.width() > area.x() + area.width())
        pos.setX(area.x() + area.width() - window.width());
    if (pos.y() + window.height() > area.y() + area.height())
        pos.setY(area.y() + area.height() - window.height());
    pos.setX(std::max(pos.x(), area.x()));
    pos.setY(std::max(pos.y(), area.y()));
    return pos;
}

QColor SystemColor(int index)
{
    const COLORREF c = GetSysColor(index);
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

}  // namespace kv::win
