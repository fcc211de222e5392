// Showing, hiding, minimising, maximising and disabling windows. A minimised window keeps its
// place on screen (there may be no window manager or task bar to take it): its controls are
// hidden and its client area is the program's to paint, as a minimised window's icon once was.
#include "platform/win32/startup.h"
#include "platform/win32/user/windows/host_driver.h"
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
    // Only a top-level window has a frame to paint; wParam 1 asks for all of it.
    if (rec->top)
        SendMessageA(hWnd, WM_NCPAINT, 1, 0);
    InvalidateWindow(hWnd, false, true, true);
}

// Tells a top-level window its client size, looking the record up again because earlier messages
// may have destroyed the window. A client area from (4, 23) to (324, 263) is sent as 320 in the
// low word and 240 in the high one.
void SendSize(HWND hWnd, WPARAM kind)
{
    const WindowRecord* rec = FindWindowRecord(hWnd);
    if (!rec || !rec->top)
        return;
    const RECT client = ClientRectInWindow(*rec);
    SendMessageA(hWnd, WM_SIZE, kind, MAKELPARAM(client.right - client.left, client.bottom - client.top));
}

void Minimize(WindowRecord& rec)
{
    if (rec.style & WS_MINIMIZE)
        return;
    const HWND hWnd = rec.hwnd;
    // Set before the messages below, so their handlers already find the window minimised. A hidden
    // window becomes visible too, and WS_MAXIMIZE is left as it was, for Restore to find.
    rec.style |= WS_MINIMIZE | WS_VISIBLE;
    Host().MinimizeNativeWindow(hWnd, true);
    Host().ShowNativeWindow(hWnd, true, true);
    EraseClientArea(hWnd);
    SendSize(hWnd, SIZE_MINIMIZED);
    PaintShownWindow(hWnd);
}

// Undoes one state per call. A window minimised while maximised first comes back maximised, and a
// second call returns it to normalGeometry. Needs a top-level record, which ShowWindow ensures by
// sending the others to ShowChild.
void Restore(WindowRecord& rec)
{
    const HWND hWnd = rec.hwnd;
    if (rec.style & WS_MINIMIZE) {
        rec.style &= ~DWORD(WS_MINIMIZE);
        Host().MinimizeNativeWindow(hWnd, false);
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
    // Still set when the window was maximised before it was minimised: Restore has then brought it
    // back, and normalGeometry must not be overwritten with the maximised rectangle.
    if (rec.style & WS_MAXIMIZE)
        return;
    GetWindowRect(rec.hwnd, &rec.top->normalGeometry);
    rec.style |= WS_MAXIMIZE;
    // Starts as the present rectangle, so the window keeps its place if the query leaves area
    // untouched.
    RECT area = rec.top->normalGeometry;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    SetWindowPos(rec.hwnd, nullptr, area.left, area.top, area.right - area.left, area.bottom - area.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// Knows only shown and hidden: a command other than SW_HIDE, minimising and maximising included,
// just shows the control. Returns whether it was visible before.
BOOL ShowChild(WindowRecord& rec, int cmd)
{
    const HWND hWnd = rec.hwnd;
    const bool wasVisible = rec.style & WS_VISIBLE;
    const bool show = cmd != SW_HIDE;
    if (show == wasVisible)
        return wasVisible;
    SendMessageA(hWnd, WM_SHOWWINDOW, show, 0);
    // The WM_SHOWWINDOW handler may have destroyed the control, so its record is looked up again
    // before the style changes.
    WindowRecord* r = FindWindowRecord(hWnd);
    RECT place{};
    if (!r || !Host().NativeWindowRect(hWnd, &place))
        return wasVisible;
    if (show) {
        r->style |= WS_VISIBLE;
        Host().ShowNativeWindow(hWnd, true, true);
        InvalidateWindow(hWnd, false, true, true);
    } else {
        r->style &= ~DWORD(WS_VISIBLE);
        Host().ShowNativeWindow(hWnd, false, false);
    }
    return wasVisible;
}

}  // namespace

void RaiseTopMostWindows()
{
    // The list is in creation order, so among several top-most windows the one created last is
    // raised last.
    for (HWND hWnd : TopLevelWindows()) {
        const WindowRecord* rec = FindWindowRecord(hWnd);
        if (rec && (rec->exStyle & WS_EX_TOPMOST) && (rec->style & WS_VISIBLE))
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
    RECT place{};
    if (!rec || !Host().NativeWindowRect(hWnd, &place))
        return FALSE;
    if (!rec->top)
        return ShowChild(*rec, cmd);

    // Taken before anything changes, as the result is the earlier visibility and not success.
    const bool wasVisible = rec->style & WS_VISIBLE;
    if (cmd == SW_HIDE) {
        if (!wasVisible)
            return FALSE;
        SendMessageA(hWnd, WM_SHOWWINDOW, FALSE, 0);
        rec = FindWindowRecord(hWnd);
        if (!rec)
            return TRUE;
        // Asked before the window is hidden, since hiding it may itself change the active window.
        const bool wasActive = GetActiveWindow() == hWnd;
        rec->style &= ~DWORD(WS_VISIBLE);
        Host().ShowNativeWindow(hWnd, false, false);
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
        // Leaves before the activation below, so a minimised window is not activated here.
        return wasVisible;
    case SW_MAXIMIZE:
        Maximize(*rec);
        break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
        Restore(*rec);
        break;
    // Commands such as SW_SHOW and SW_SHOWNA leave a minimised or maximised state as it is.
    default:
        break;
    }
    // Maximising and restoring send messages, whose handlers may have destroyed the window.
    rec = FindWindowRecord(hWnd);
    if (!rec)
        return wasVisible;
    // A window that was already visible skips this and is owed no repaint by it.
    if (!(rec->style & WS_VISIBLE)) {
        rec->style |= WS_VISIBLE;
        Host().ShowNativeWindow(hWnd, true, cmd != SW_SHOWNA && cmd != SW_SHOWNOACTIVATE);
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
    // Climbs from the window to its top-level window; one hidden ancestor is enough for FALSE,
    // even if the control's own WS_VISIBLE is set. A null or stale handle ends the loop and gives
    // FALSE as well.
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
    // The two flags have opposite senses, so unequal means nothing to do: enabling (true) a window
    // that is not disabled (false) returns FALSE at once, without WM_ENABLE.
    if (bool(enable) != wasDisabled)
        return wasDisabled;
    if (enable)
        rec->style &= ~DWORD(WS_DISABLED);
    else
        rec->style |= WS_DISABLED;
    // A disabled top-level window only stops taking input (the input filter drops it): it is
    // not greyed, and the windows it owns stay usable.
    if (!rec->top)
        Host().EnableNativeWindow(hWnd, enable);
    // Follows the style change, so a handler that calls IsWindowEnabled gets the new state.
    SendMessageA(hWnd, WM_ENABLE, enable, 0);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hWnd)
{
    if (!kv::IsGuiThread())
        return BOOL(RunOnGuiThread([=] { return LRESULT(IsWindowEnabled(hWnd)); }));
    // Looks at the window's own bit only: a control in a disabled parent still counts as enabled.
    const WindowRecord* rec = FindWindowRecord(hWnd);
    return rec && !(rec->style & WS_DISABLED);
}
