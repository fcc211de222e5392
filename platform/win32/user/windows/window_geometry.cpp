// Window positions and sizes: screen coordinates for top-level windows, the parent's client
// coordinates for child windows. Moves and resizes send WM_MOVE and WM_SIZE, and a resized
// window is repainted whole.
#include <QGuiApplication>

#include "platform/win32/user/windows/wm_internal.h"

namespace kv::win {
namespace {

QRect ScreenRect()
{
    return QRect(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
}

void SetTopMost(WindowRecord& rec, bool topMost)
{
    if (bool(rec.exStyle & WS_EX_TOPMOST) == topMost)
        return;
    if (topMost)
        rec.exStyle |= WS_EX_TOPMOST;
    else
        rec.exStyle &= ~DWORD(WS_EX_TOPMOST);
    const bool visible = rec.widget->isVisible();
    rec.widget->setWindowFlag(Qt::WindowStaysOnTopHint, topMost);
    if (visible)
        rec.widget->show();  // changing the flags hides a toolkit window
}

void ChangeZOrder(WindowRecord& rec, HWND after)
{
    if (!rec.widget)
        return;
    if (after == HWND_TOPMOST || after == HWND_NOTOPMOST || after == HWND_TOP) {
        if (!rec.parent && after != HWND_TOP)
            SetTopMost(rec, after == HWND_TOPMOST);
        if (rec.parent)
            rec.widget->raise();
        else
            Host().Raise(rec.hwnd);
    } else if (after == HWND_BOTTOM) {
        if (rec.parent || QGuiApplication::platformName() != QStringLiteral("offscreen"))
            rec.widget->lower();
    } else if (const WindowRecord* other = FindWindowRecord(after); other && other->widget && rec.parent) {
        rec.widget->stackUnder(other->widget);
    }
    if (!rec.parent)
        RaiseTopMostWindows();
}

LPARAM ClientSizeParam(const WindowRecord& rec)
{
    const QSize size = rec.top ? ClientRectInWindow(rec).size() : rec.widget->size();
    return MAKELPARAM(size.width(), size.height());
}

}  // namespace
}  // namespace kv::win

using namespace kv::win;

BOOL GetWindowRect(HWND hWnd, LPRECT rect)
{
    const WindowRecord* rec = FindWindowRecord(hWnd);
    if (!rec || !rect)
        return FALSE;
    if (!rec->widget)
        *rect = ToRECT(ScreenRect());
    else if (rec->top)
        *rect = ToRECT(rec->widget->geometry());
    else
        *rect = ToRECT(QRect(ClientOriginOnScreen(*rec), rec->widget->size()));
    return TRUE;
}

BOOL GetClientRect(HWND hWnd, LPRECT rect)
{
    const WindowRecord* rec = FindWindowRecord(hWnd);
    if (!rec || !rect)
        return FALSE;
    QSize size = ScreenRect().size();
    if (rec->top)
        size = ClientRectInWindow(*rec).size();
    else if (rec->widget)
        size = rec->widget->size();
    *rect = RECT{0, 0, size.width(), size.height()};
    return TRUE;
}

BOOL ScreenToClient(HWND hWnd, LPPOINT pt)
{
    const WindowRecord* rec = FindWindowRecord(hWnd);
    if (!rec || !pt)
        return FALSE;
    const QPoint origin = rec->widget ? ClientOriginOnScreen(*rec) : QPoint();
    pt->x -= origin.x();
    pt->y -= origin.y();
    return TRUE;
}

BOOL ClientToScreen(HWND hWnd, LPPOINT pt)
{
    const WindowRecord* rec = FindWindowRecord(hWnd);
    if (!rec || !pt)
        return FALSE;
    const QPoint origin = rec->widget ? ClientOriginOnScreen(*rec) : QPoint();
    pt->x += origin.x();
    pt->y += origin.y();
    return TRUE;
}

BOOL MoveWindow(HWND hWnd, int x, int y, int width, int height, BOOL repaint)
{
    return SetWindowPos(hWnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL SetWindowPos(HWND hWnd, HWND after, int x, int y, int cx, int cy, UINT flags)
{
    WindowRecord* rec = FindWindowRecord(hWnd);
    if (!rec || !rec->widget)
        return FALSE;
    QWidget* widget = rec->widget;
    const QRect old = widget->geometry();
    const QPoint pos = (flags & SWP_NOMOVE) ? old.topLeft() : QPoint(x, y);
    const QSize size = (flags & SWP_NOSIZE) ? old.size() : QSize(std::max(0, cx), std::max(0, cy));
    const bool moved = pos != old.topLeft();
    const bool resized = size != old.size();

    if (!(flags & SWP_NOZORDER))
        ChangeZOrder(*rec, after);
    if (rec->top) {
        rec->top->reportedPos = POINT{pos.x(), pos.y()};
        rec->top->reportedSize = SIZE{size.width(), size.height()};
    }
    if (moved || resized) {
        if (rec->top)
            SetTopLevelGeometry(*rec, QRect(pos, size));
        else
            widget->setGeometry(QRect(pos, size));
    }
    if (rec->top && (resized || (flags & SWP_FRAMECHANGED))) {
        ResizeSurface(*rec);
        LayoutTopLevel(*rec);
    }
    if (moved) {
        const QPoint origin = rec->top ? ClientOriginOnScreen(*rec) : pos;
        SendMessageA(hWnd, WM_MOVE, 0, PointToLParam(origin));
    }
    rec = FindWindowRecord(hWnd);
    if (rec && resized) {
        const WPARAM kind = (rec->style & WS_MINIMIZE) ? SIZE_MINIMIZED : (rec->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
        SendMessageA(hWnd, WM_SIZE, kind, ClientSizeParam(*rec));
    }
    rec = FindWindowRecord(hWnd);
    if (!rec)
        return TRUE;
    if (resized || (flags & SWP_FRAMECHANGED)) {
        // A new surface holds nothing yet: the frame is painted at once, the rest is owed.
        if (rec->top && IsWindowVisible(hWnd))
            SendMessageA(hWnd, WM_NCPAINT, 1, 0);
        InvalidateWindow(hWnd, false, true, true);
    }
    if (flags & SWP_SHOWWINDOW)
        ShowWindow(hWnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    else if (flags & SWP_HIDEWINDOW)
        ShowWindow(hWnd, SW_HIDE);
    else if (!(flags & SWP_NOACTIVATE) && IsTopLevel(*rec) && IsWindowVisible(hWnd))
        ActivateWindow(hWnd);
    return TRUE;
}
