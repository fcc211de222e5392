// What windows are owed in paint, and the pass that pays it: WM_NCPAINT for the frame, then
// WM_ERASEBKGND and WM_PAINT for the client area. The pass runs when the GUI thread has
// nothing more urgent to do, as WM_PAINT comes last in a Windows message queue. The built-in
// controls are toolkit widgets that paint themselves; they only get a repaint from the toolkit.
#include "platform/win32/user/windows/host_driver.h"
#include "platform/win32/user/windows/wm_internal.h"

namespace kv::win {
namespace {

// Keeps flags in each window's record for what the frame, client area and background are owed.
// InvalidateWindow sets them and queues a pass unless g_passQueued says one is waiting;
// PayWhatIsOwed clears them and sends the messages. UpdateWindow and RedrawWindow can pay a window
// at once through PaintNow, and the waiting pass then skips what is no longer owed. Invalidation
// covers the whole client area, whatever rectangle is given.
bool g_passQueued = false;

bool PaintsThroughSurface(const WindowRecord& rec)
{
    const WindowClass* cls = FindWindowClass(rec.className.c_str());
    return !cls || !cls->nativeControl;
}

void PayWhatIsOwed(HWND hWnd)
{
    WindowRecord* rec = FindWindowRecord(hWnd);
    if (!rec)
        return;
    if (!IsWindowVisible(hWnd)) {
        // Showing it again owes it everything.
        rec->ncPaintPending = rec->paintPending = rec->erasePending = false;
        return;
    }
    if (rec->ncPaintPending) {
        rec->ncPaintPending = false;
        if (IsTopLevel(*rec))
            SendMessageA(hWnd, WM_NCPAINT, 1, 0);
    }
    rec = FindWindowRecord(hWnd);
    if (!rec || !rec->paintPending)
        return;
    const bool erase = rec->erasePending;
    rec->paintPending = rec->erasePending = false;
    if (erase) {
        const HDC dc = Host().OpenClientDC(hWnd);
        SendMessageA(hWnd, WM_ERASEBKGND, WPARAM(dc), 0);
        if (dc)
            Host().CloseClientDC(hWnd, dc);
    }
    if (IsWindow(hWnd))
        SendMessageA(hWnd, WM_PAINT, 0, 0);
}

void RunPaintPass()
{
    // Cleared before the loop, so a window invalidated during the pass can queue another one.
    g_passQueued = false;
    for (HWND hWnd : AllWindows())
        PayWhatIsOwed(hWnd);
}

// Lists each child before its own descendants, so parents are painted before what lies on them.
void Descendants(HWND hWnd, std::vector<HWND>& out)
{
    const WindowRecord* rec = FindWindowRecord(hWnd);
    if (!rec)
        return;
    for (HWND child : rec->children) {
        out.push_back(child);
        Descendants(child, out);
    }
}

}  // namespace

void InvalidateWindow(HWND hWnd, bool frame, bool client, bool erase)
{
    WindowRecord* rec = FindWindowRecord(hWnd);
    if (!rec)
        return;
    if (!PaintsThroughSurface(*rec)) {
        Host().RepaintNativeControl(hWnd);
        return;
    }
    if (frame && IsTopLevel(*rec))
        rec->ncPaintPending = true;
    if (client) {
        rec->paintPending = true;
        rec->erasePending = rec->erasePending || erase;
    }
    if (!g_passQueued && (rec->ncPaintPending || rec->paintPending)) {
        g_passQueued = true;
        PostToGuiThread([] { RunPaintPass(); }, true);
    }
}

void PaintNow(HWND hWnd, bool children)
{
    // The handles are gathered before any message is sent, as handlers may change the tree; a
    // handle that has gone is skipped.
    std::vector<HWND> windows{hWnd};
    if (children)
        Descendants(hWnd, windows);
    for (HWND w : windows)
        PayWhatIsOwed(w);
}

void EraseClientArea(HWND hWnd)
{
    RECT place{};
    if (!FindWindowRecord(hWnd) || !Host().NativeWindowRect(hWnd, &place))
        return;
    RECT area{};
    GetClientRect(hWnd, &area);
    const POINT origin = ClientOriginInTopLevel(hWnd);
    OffsetRect(&area, origin.x, origin.y);
    Host().ClearSurface(hWnd, area);
}

}  // namespace kv::win

using namespace kv::win;

BOOL InvalidateRect(HWND hWnd, LPCRECT, BOOL erase)
{
    // No handle means every window, frames included.
    if (!hWnd) {
        for (HWND w : AllWindows())
            InvalidateWindow(w, true, true, erase);
        return TRUE;
    }
    if (!FindWindowRecord(hWnd))
        return FALSE;
    InvalidateWindow(hWnd, false, true, erase);
    return TRUE;
}

BOOL UpdateWindow(HWND hWnd)
{
    if (!FindWindowRecord(hWnd))
        return FALSE;
    PaintNow(hWnd, false);
    return TRUE;
}
