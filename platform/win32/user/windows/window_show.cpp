// Showing, hiding, minimising, maximising and disabling windows. A minimised window keeps its
// place on screen (there may be no window manager or task bar to take it): its controls are
// hidden and its client area is the program's to paint, as a minimised window's icon once was.
#include <QGuiApplication>
#include <QScreen>

#include "platform/win32/startup.h"
#include "platform/win32/user/windows/wm_internal.h"

namespace kv::win {
namespace {

// What a newly shown (or newly restored) window is owed: its frame at once, its client area
// with the next paint pass.
void PaintShownWindow(HWND hWnd)
{
    const WindowRecord* rec = FindWindowRecord(hWnd);
    if (!rec)
        return;
    if (rec->top)
        SendMessageA(hWnd, WM_NCPAINT, 1, 0);
    InvalidateWindow(hWnd, false, true, true);
}

void SendSize(HWND hWnd, WPARAM kind)
{
    const WindowRecord* rec = FindWindowRecord(hWnd);
    if (!rec || !rec->top)
        return;
    const QSize client = ClientRectInWindow(*rec).size();
    SendMessageA(hWnd, WM_SIZE, kind, MAKELPARAM(client.width(), client.height()));
}

void Minimize(WindowRecord& rec)
{
    if (rec.style & WS_MINIMIZE)
        return;
    const HWND hWnd = rec.hwnd;
    rec.style |= WS_MINIMIZE | WS_VISIBLE;
    rec.client->hide();
    rec.widget->setWindowState(rec.widget->windowState() | Qt::WindowMinimized);
    TellWindowManagerBeforeShow(rec);
    rec.widget->show();
    EraseClientArea(hWnd);
    SendSize(hWnd, SIZE_MINIMIZED);
    PaintShownWindow(hWnd);
}

void Restore(WindowRecord& rec)
{
    const HWND hWnd = rec.hwnd;
    if (rec.style & WS_MINIMIZE) {
        rec.style &= ~DWORD(WS_MINIMIZE);
        rec.widget->setWindowState(rec.widget->windowState() & ~Qt::WindowMinimized);
        rec.client->show();
        EraseClientArea(hWnd);
        SendSize(hWnd, (rec.style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED);
        PaintShownWindow(hWnd);
    } else if (rec.style & WS_MAXIMIZE) {
        rec.style &= ~DWORD(WS_MAXIMIZE);
        const RECT normal = rec.top->normalGeometry;
        SetWindowPos(hWnd, nullptr, normal.left, normal.top, normal.right - normal.left, normal.bottom - normal.top,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
}

void Maximize(WindowRecord& rec)
{
    if (rec.style & WS_MINIMIZE)
        Restore(rec);
    if (rec.style & WS_MAXIMIZE)
        return;
    GetWindowRect(rec.hwnd, &rec.top->normalGeometry);
    rec.style |= WS_MAXIMIZE;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : rec.widget->geometry();
    SetWindowPos(rec.hwnd, nullptr, area.x(), area.y(), area.width(), area.height(),
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

BOOL ShowChild(WindowRecord& rec, int cmd)
{
    const HWND hWnd = rec.hwnd;
    const bool wasVisible = rec.style & WS_VISIBLE;
    const bool show = cmd != SW_HIDE;
    if (show == wasVisible)
        return wasVisible;
    SendMessageA(hWnd, WM_SHOWWINDOW, show, 0);
    WindowRecord* r = FindWindowRecord(hWnd);
    if (!r || !r->widget)
        return wasVisible;
    if (show) {
        r->style |= WS_VISIBLE;
        r->widget->show();
        InvalidateWindow(hWnd, false, true, true);
    } else {
        r->style &= ~DWORD(WS_VISIBLE);
        r->widget->hide();
    }
    return wasVisible;
}

}  // namespace

void RaiseTopMostWindows()
{
    for (HWND hWnd : TopLevelWindows()) {
        const WindowRecord* rec = FindWindowRecord(hWnd);
        if (rec && rec->widget && (rec->exStyle & WS_EX_TOPMOST) && rec->widget->isVisible())
            Host().Raise(hWnd);
    }
}

}  // namespace kv::win

using namespace kv::win;

BOOL ShowWindow(HWND hWnd, int cmd)
{
    if (!kv::IsGuiThread())
        return BOOL(RunOnGuiThread([=] { return LRESULT(ShowWindow(hWnd, cmd)); }));
    WindowRecord* rec = FindWindowRecord(hWnd);
    if (!rec || !rec->widget)
        return FALSE;
    if (!rec->top)
        return ShowChild(*rec, cmd);

    const bool wasVisible = rec->style & WS_VISIBLE;
    if (cmd == SW_HIDE) {
        if (!wasVisible)
            return FALSE;
        SendMessageA(hWnd, WM_SHOWWINDOW, FALSE, 0);
        rec = FindWindowRecord(hWnd);
        if (!rec)
            return TRUE;
        const bool wasActive = GetActiveWindow() == hWnd;
        rec->style &= ~DWORD(WS_VISIBLE);
        rec->widget->hide();
        if (wasActive)
            ActivateOwnerOf(hWnd);
        return TRUE;
    }

    if (!wasVisible) {
        SendMessageA(hWnd, WM_SHOWWINDOW, TRUE, 0);
        rec = FindWindowRecord(hWnd);
        if (!rec)
            return FALSE;
    }
    switch (cmd) {
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
    case SW_FORCEMINIMIZE:
        Minimize(*rec);
        return wasVisible;
    case SW_MAXIMIZE:
        Maximize(*rec);
        break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
        Restore(*rec);
        break;
    default:
        break;
    }
    rec = FindWindowRecord(hWnd);
    if (!rec)
        return wasVisible;
    if (!(rec->style & WS_VISIBLE)) {
        rec->style |= WS_VISIBLE;
        if (cmd == SW_SHOWNA || cmd == SW_SHOWNOACTIVATE)
            rec->widget->setAttribute(Qt::WA_ShowWithoutActivating);
        TellWindowManagerBeforeShow(*rec);
        rec->widget->show();
        rec->widget->setAttribute(Qt::WA_ShowWithoutActivating, false);
        PaintShownWindow(hWnd);
    }
    if (cmd != SW_SHOWNA && cmd != SW_SHOWNOACTIVATE)
        ActivateWindow(hWnd);
    else
        RaiseTopMostWindows();
    return wasVisible;
}

BOOL IsWindowVisible(HWND hWnd)
{
    if (!kv::IsGuiThread())
        return BOOL(RunOnGuiThread([=] { return LRESULT(IsWindowVisible(hWnd)); }));
    for (const WindowRecord* rec = FindWindowRecord(hWnd); rec; rec = FindWindowRecord(rec->parent)) {
        if (!(rec->style & WS_VISIBLE))
            return FALSE;
        if (!rec->parent)
            return TRUE;
    }
    return FALSE;
}

BOOL IsIconic(HWND hWnd)
{
    const WindowRecord* rec = FindWindowRecord(hWnd);
    return rec && (rec->style & WS_MINIMIZE);
}

BOOL IsZoomed(HWND hWnd)
{
    const WindowRecord* rec = FindWindowRecord(hWnd);
    return rec && (rec->style & WS_MAXIMIZE);
}

BOOL EnableWindow(HWND hWnd, BOOL enable)
{
    if (!kv::IsGuiThread())
        return BOOL(RunOnGuiThread([=] { return LRESULT(EnableWindow(hWnd, enable)); }));
    WindowRecord* rec = FindWindowRecord(hWnd);
    if (!rec)
        return FALSE;
    const bool wasDisabled = rec->style & WS_DISABLED;
    if (bool(enable) != wasDisabled)
        return wasDisabled;
    if (enable)
        rec->style &= ~DWORD(WS_DISABLED);
    else
        rec->style |= WS_DISABLED;
    // A disabled top-level window only stops taking input (the input filter drops it): it is
    // not greyed, and the windows it owns stay usable.
    if (!rec->top && rec->widget)
        rec->widget->setEnabled(enable);
    SendMessageA(hWnd, WM_ENABLE, enable, 0);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hWnd)
{
    if (!kv::IsGuiThread())
        return BOOL(RunOnGuiThread([=] { return LRESULT(IsWindowEnabled(hWnd)); }));
    const WindowRecord* rec = FindWindowRecord(hWnd);
    return rec && !(rec->style & WS_DISABLED);
}
