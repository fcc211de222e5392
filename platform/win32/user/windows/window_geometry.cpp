// Window positions and sizes: screen coordinates for top-level windows, the parent's client
// coordinates for child windows. Moves and resizes send WM_MOVE and WM_SIZE, and a resized
// window is repainted whole.
#include <algorithm>

#include "platform/win32/user/windows/host_driver.h"
#include "platform/win32/user/windows/wm_internal.h"

namespace kv::win {
namespace {

RECT ScreenRect()
{
    return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

void SetTopMost(WindowRecord& rec, bool topMost)
{
    // The style bit doubles as the record of what the host was last told, so an unchanged state
    // makes no host call.
    if (bool(rec.exStyle & WS_EX_TOPMOST) == topMost)
        return;
    if (topMost)
        rec.exStyle |= WS_EX_TOPMOST;
    else
        rec.exStyle &= ~DWORD(WS_EX_TOPMOST);
    Host().SetNativeTopMost(rec.hwnd, topMost);
}

// A child given HWND_TOPMOST or HWND_NOTOPMOST is merely raised, as the topmost state belongs to
// windows without a parent. Placing a window behind a particular other one works for children.
void ChangeZOrder(WindowRecord& rec, HWND after)
{
    if (after == HWND_TOPMOST || after == HWND_NOTOPMOST || after == HWND_TOP) {
        if (!rec.parent && after != HWND_TOP)
            SetTopMost(rec, after == HWND_TOPMOST);
        Host().StackNativeWindow(rec.hwnd, HWND_TOP);
    } else if (after == HWND_BOTTOM) {
        Host().StackNativeWindow(rec.hwnd, HWND_BOTTOM);
    } else if (FindWindowRecord(after) && rec.parent) {
        Host().StackNativeWindow(rec.hwnd, after);
    }
    // Restacking may have put an ordinary window above the topmost ones, so they are raised again.
    if (!rec.parent)
        RaiseTopMostWindows();
}

SIZE SizeOf(const RECT& r)
{
    return SIZE{r.right - r.left, r.bottom - r.top};
}

// The lParam of WM_SIZE, width in the low word and height in the high one: 640 by 480 gives
// 0x01E00280. A top-level window counts without its frame, a child whole.
LPARAM ClientSizeParam(const WindowRecord& rec)
{
    RECT window{};
    Host().NativeWindowRect(rec.hwnd, &window);
    const SIZE size = SizeOf(rec.top ? ClientRectInWindow(rec) : window);
    return MAKELPARAM(size.cx, size.cy);
}

}  // namespace

POINT ClientOriginInTopLevel(HWND hWnd)
{
    const WindowRecord* rec = FindWindowRecord(hWnd);
    if (!rec)
        return POINT{};
    if (rec->top) {
        const RECT client = ClientRectInWindow(*rec);
        return POINT{client.left, client.top};
    }
    // A child window lies at its place in its parent's client area, which is the whole parent
    // for a child, the client rectangle for the top-level window.
    POINT origin{};
    // A button at (10, 20) in a panel at (5, 30), in a top-level window whose client area starts
    // at (4, 23), gives (19, 73). If the chain breaks before a top-level window, the partial sum
    // is dropped and the result is (0, 0).
    for (const WindowRecord* r = rec; r; r = FindWindowRecord(r->parent)) {
        if (r->top) {
            const RECT client = ClientRectInWindow(*r);
            return POINT{origin.x + client.left, origin.y + client.top};
        }
        RECT place{};
        if (!r->parent || !Host().NativeWindowRect(r->hwnd, &place))
            break;
        origin.x += place.left;
        origin.y += place.top;
    }
    return POINT{};
}

// For a child this is also its top-left corner on the screen, which GetWindowRect relies on.
POINT ClientOriginOnScreen(const WindowRecord& rec)
{
    RECT top{};
    if (!Host().NativeWindowRect(TopLevelOf(rec.hwnd), &top))
        return POINT{};
    const POINT origin = ClientOriginInTopLevel(rec.hwnd);
    return POINT{top.left + origin.x, top.top + origin.y};
}

}  // namespace kv::win

using namespace kv::win;

BOOL GetWindowRect(HWND hWnd, LPRECT rect)
{
    const WindowRecord* rec = FindWindowRecord(hWnd);
    if (!rec || !rect)
        return FALSE;
    RECT window{};
    if (!Host().NativeWindowRect(hWnd, &window)) {
        *rect = ScreenRect();
    } else if (rec->top) {
        *rect = window;
    } else {
        // The host gives a child's rectangle in its parent's coordinates, so just the size is
        // taken from it and the position is worked out anew.
        const POINT origin = ClientOriginOnScreen(*rec);
        const SIZE size = SizeOf(window);
        *rect = RECT{origin.x, origin.y, origin.x + size.cx, origin.y + size.cy};
    }
    return TRUE;
}

BOOL GetClientRect(HWND hWnd, LPRECT rect)
{
    const WindowRecord* rec = FindWindowRecord(hWnd);
    if (!rec || !rect)
        return FALSE;
    SIZE size = SizeOf(ScreenRect());
    RECT window{};
    if (rec->top)
        size = SizeOf(ClientRectInWindow(*rec));
    else if (Host().NativeWindowRect(hWnd, &window))
        size = SizeOf(window);
    *rect = RECT{0, 0, size.cx, size.cy};
    return TRUE;
}

BOOL ScreenToClient(HWND hWnd, LPPOINT pt)
{
    const WindowRecord* rec = FindWindowRecord(hWnd);
    if (!rec || !pt)
        return FALSE;
    const POINT origin = ClientOriginOnScreen(*rec);
    pt->x -= origin.x;
    pt->y -= origin.y;
    return TRUE;
}

BOOL ClientToScreen(HWND hWnd, LPPOINT pt)
{
    const WindowRecord* rec = FindWindowRecord(hWnd);
    if (!rec || !pt)
        return FALSE;
    const POINT origin = ClientOriginOnScreen(*rec);
    pt->x += origin.x;
    pt->y += origin.y;
    return TRUE;
}

BOOL MoveWindow(HWND hWnd, int x, int y, int width, int height, BOOL repaint)
{
    return SetWindowPos(hWnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// The position is in the coordinates of NativeWindowRect: the screen for a top-level window, the
// parent's client area for a child. WM_MOVE and WM_SIZE go out after the host has placed the
// window, so their handlers see the new geometry.
BOOL SetWindowPos(HWND hWnd, HWND after, int x, int y, int cx, int cy, UINT flags)
{
    WindowRecord* rec = FindWindowRecord(hWnd);
    RECT old{};
    if (!rec || !Host().NativeWindowRect(hWnd, &old))
        return FALSE;
    const SIZE oldSize = SizeOf(old);
    const POINT pos = (flags & SWP_NOMOVE) ? POINT{old.left, old.top} : POINT{x, y};
    // With SWP_NOSIZE, a window at {10, 10, 110, 60} sent to (30, 10) keeps its 100 by 50 and
    // lands at {30, 10, 130, 60}. It counts as moved but not resized, so WM_SIZE is not sent.
    const SIZE size = (flags & SWP_NOSIZE) ? oldSize : SIZE{std::max(0, cx), std::max(0, cy)};
    const bool moved = pos.x != old.left || pos.y != old.top;
    const bool resized = size.cx != oldSize.cx || size.cy != oldSize.cy;

    if (!(flags & SWP_NOZORDER))
        ChangeZOrder(*rec, after);
    if (rec->top) {
        // Stored before the host is asked to move the window, so they already hold the new place
        // if it calls back meanwhile.
        rec->top->reportedPos = pos;
        rec->top->reportedSize = size;
    }
    if (moved || resized)
        Host().PlaceNativeWindow(hWnd, RECT{pos.x, pos.y, pos.x + size.cx, pos.y + size.cy});
    if (rec->top && (resized || (flags & SWP_FRAMECHANGED)))
        Host().LayOutFrame(hWnd);
    if (moved) {
        // WM_MOVE carries the client area's origin. A child has no frame here, so its own position
        // serves.
        const POINT origin = rec->top ? ClientOriginOnScreen(*rec) : pos;
        SendMessageA(hWnd, WM_MOVE, 0, PointToLParam(origin));
    }
    // The WM_MOVE handler may have destroyed the window, and the same goes for WM_SIZE below.
    rec = FindWindowRecord(hWnd);
    if (rec && resized) {
        // Minimized is tested first, so a window with both style bits reports SIZE_MINIMIZED.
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
    // Showing wins if both flags are given. With neither, a visible top-level window becomes
    // active unless SWP_NOACTIVATE is set, which is why MoveWindow passes that flag.
    if (flags & SWP_SHOWWINDOW)
        ShowWindow(hWnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    else if (flags & SWP_HIDEWINDOW)
        ShowWindow(hWnd, SW_HIDE);
    else if (!(flags & SWP_NOACTIVATE) && IsTopLevel(*rec) && IsWindowVisible(hWnd))
        ActivateWindow(hWnd);
    return TRUE;
}
