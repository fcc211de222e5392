// System metrics and colours of the classic look at 96 DPI, as the documentation gives them.
#include <QGuiApplication>
#include <QScreen>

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

namespace kv::win {

QRect WorkArea()
{
    const QScreen* screen = qApp ? QGuiApplication::primaryScreen() : nullptr;
    return screen ? screen->availableGeometry()
                  : QRect(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
}

QPoint KeptOnWorkArea(const QRect& window)
{
    const QRect area = WorkArea();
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
