// CWnd's thin forwarders to the Win32 calls on its window.
#include <string>

#include "platform/mfc/app.h"
#include "platform/mfc/ui/handlemap.h"
#include "platform/mfc/wnd.h"

// Forwards calls on a window object to the Win32 functions for its m_hWnd, so text, state and
// position are read from the window itself and not cached here. Handles that come back for other
// windows or device contexts pass through FromHandle, which yields the attached object, a wrapper
// from the current thread's map, or null for a null handle. Callers don't own those pointers, and
// a device context's wrapper goes when the thread's outermost message ends.
void CWnd::SetWindowText(LPCSTR text) { ::SetWindowTextA(m_hWnd, text); }
int CWnd::GetWindowText(LPSTR buffer, int size) const { return ::GetWindowTextA(m_hWnd, buffer, size); }
int CWnd::GetWindowTextLength() const { return ::GetWindowTextLengthA(m_hWnd); }

void CWnd::GetWindowText(CString& text) const
{
    // One byte more than the text, for the terminator: "Hello" needs 6, the call returns 5, and
    // the resize then drops the extra byte.
    std::string buffer((size_t)GetWindowTextLength() + 1, '\0');
    const int length = ::GetWindowTextA(m_hWnd, buffer.data(), (int)buffer.size());
    // Zero means either an empty title or a failed call; both give an empty string.
    buffer.resize(length > 0 ? (size_t)length : 0);
    text = CString(std::move(buffer));
}

void CWnd::SetDlgItemText(int id, LPCSTR text) { ::SetDlgItemTextA(m_hWnd, id, text); }
int CWnd::GetDlgItemText(int id, LPSTR buffer, int size) const { return (int)::GetDlgItemTextA(m_hWnd, id, buffer, size); }

int CWnd::GetDlgItemText(int id, CString& text) const
{
    // Cleared before the lookup, so a missing item leaves no stale text with the caller.
    text.Empty();
    HWND item = ::GetDlgItem(m_hWnd, id);
    if (item == nullptr)
        return 0;
    std::string buffer((size_t)::GetWindowTextLengthA(item) + 1, '\0');
    const int length = (int)::GetDlgItemTextA(m_hWnd, id, buffer.data(), (int)buffer.size());
    buffer.resize(length > 0 ? (size_t)length : 0);
    text = CString(std::move(buffer));
    return text.GetLength();
}

CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }

BOOL CWnd::PostMessage(UINT msg, WPARAM wParam, LPARAM lParam) const { return ::PostMessageA(m_hWnd, msg, wParam, lParam); }
LRESULT CWnd::SendDlgItemMessage(int id, UINT msg, WPARAM wParam, LPARAM lParam) const
{
    return ::SendDlgItemMessageA(m_hWnd, id, msg, wParam, lParam);
}

// The result tells whether the window was visible before, not whether the call succeeded.
BOOL CWnd::ShowWindow(int cmd) { return ::ShowWindow(m_hWnd, cmd); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
BOOL CWnd::IsIconic() const { return ::IsIconic(m_hWnd); }
BOOL CWnd::IsZoomed() const { return ::IsZoomed(m_hWnd); }
BOOL CWnd::EnableWindow(BOOL enable) { return ::EnableWindow(m_hWnd, enable); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
void CWnd::GetWindowRect(LPRECT rect) const { ::GetWindowRect(m_hWnd, rect); }
void CWnd::GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }
void CWnd::MoveWindow(int x, int y, int w, int h, BOOL repaint) { ::MoveWindow(m_hWnd, x, y, w, h, repaint); }
// The rectangle holds edges but Win32 wants a size: {10, 20, 110, 70} becomes 100 by 50 at (10,
// 20).
void CWnd::MoveWindow(LPCRECT rect, BOOL repaint)
{
    ::MoveWindow(m_hWnd, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}
void CWnd::ScreenToClient(LPPOINT pt) const { ::ScreenToClient(m_hWnd, pt); }
void CWnd::ClientToScreen(LPPOINT pt) const { ::ClientToScreen(m_hWnd, pt); }

void CWnd::CenterWindow(CWnd* alternateOwner)
{
    const DWORD style = (DWORD)::GetWindowLongPtrA(m_hWnd, GWL_STYLE);
    RECT window;
    ::GetWindowRect(m_hWnd, &window);
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;

    RECT area;    // where the window must stay
    RECT center;  // what it is centred on
    if (style & WS_CHILD) {
        // A child is centred in its parent's client area, in the parent's client coordinates.
        HWND parent = ::GetParent(m_hWnd);
        ::GetClientRect(parent, &area);
        center = area;
    } else {
        HWND owner = alternateOwner ? alternateOwner->m_hWnd : ::GetWindow(m_hWnd, GW_OWNER);
        // A hidden or minimised owner is no place to centre on: its monitor's work area is.
        const bool overOwner = owner != nullptr && ::IsWindowVisible(owner) && !::IsIconic(owner);
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        if (::GetMonitorInfoA(::MonitorFromWindow(owner ? owner : m_hWnd, MONITOR_DEFAULTTONEAREST), &monitor))
            area = monitor.rcWork;
        else
            ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
        if (overOwner)
            ::GetWindowRect(owner, &center);
        else
            center = area;
    }

    int x = (center.left + center.right) / 2 - width / 2;
    int y = (center.top + center.bottom) / 2 - height / 2;
    if (x + width > area.right)
        x = area.right - width;
    if (x < area.left)
        x = area.left;
    if (y + height > area.bottom)
        y = area.bottom - height;
    if (y < area.top)
        y = area.top;
    ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

HICON CWnd::SetIcon(HICON icon, BOOL bigIcon)
{
    return (HICON)::SendMessageA(m_hWnd, WM_SETICON, bigIcon ? ICON_BIG : ICON_SMALL, (LPARAM)icon);
}

HICON CWnd::GetIcon(BOOL bigIcon) const
{
    return (HICON)::SendMessageA(m_hWnd, WM_GETICON, bigIcon ? ICON_BIG : ICON_SMALL, 0);
}

CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }
void CWnd::Invalidate(BOOL erase) { ::InvalidateRect(m_hWnd, nullptr, erase); }
void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }
// Destruction can detach this object and run PostNcDestroy before the call returns, so no member
// is touched afterwards.
BOOL CWnd::DestroyWindow() { return m_hWnd != nullptr && ::DestroyWindow(m_hWnd); }

// Pair with ReleaseDC: dropping the temporary wrapper clears its handle first and so doesn't
// release the device context.
CDC* CWnd::GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }
CDC* CWnd::GetWindowDC() { return CDC::FromHandle(::GetWindowDC(m_hWnd)); }

int CWnd::ReleaseDC(CDC* dc)
{
    if (dc == nullptr || dc->m_hDC == nullptr)
        return 0;
    // Copied because the wrapper may be deleted below; a temporary dc is dangling once this method
    // returns.
    HDC hdc = dc->m_hDC;
    const int released = ::ReleaseDC(m_hWnd, hdc);
    kv::mfc::Dcs().DeleteTemporary(hdc);
    return released;
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT ms, TIMERPROC proc) { return ::SetTimer(m_hWnd, id, ms, proc); }
BOOL CWnd::KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }
// On success the system owns the region, so the caller must no longer use or delete that handle.
int CWnd::SetWindowRgn(HRGN rgn, BOOL redraw) { return ::SetWindowRgn(m_hWnd, rgn, redraw); }

int CWnd::MessageBox(LPCSTR text, LPCSTR caption, UINT type)
{
    // Win32 would title a box with a null caption "Error".
    if (caption == nullptr)
        caption = AfxGetAppName();
    return ::MessageBoxA(m_hWnd, text, caption, type);
}

void CWnd::DragAcceptFiles(BOOL accept) { ::DragAcceptFiles(m_hWnd, accept); }
