// The default window procedure: what a window does with a message its own procedure leaves.
#include <cstring>

#include "platform/win32/user/windows/wm_internal.h"

namespace kv::win {
namespace {

void SetWindowTextDefault(WindowRecord& rec, const char* text)
{
    rec.text = text ? text : "";
    if (rec.top) {
        Host().SetTitle(rec.hwnd, rec.text);
        InvalidateWindow(rec.hwnd, true, false, false);
    }
}

// The size includes the terminating zero: "Hello" into a buffer of 4 becomes "Hel" and returns 3.
// Size 0 is turned away first, because size - 1 would wrap to a huge count.
LRESULT CopyText(const WindowRecord& rec, WPARAM size, LPARAM buffer)
{
    char* out = reinterpret_cast<char*>(buffer);
    if (!out || size == 0)
        return 0;
    const size_t n = std::min(rec.text.size(), size_t(size) - 1);
    std::memcpy(out, rec.text.data(), n);
    out[n] = '\0';
    return LRESULT(n);
}

// A caption drag: the system's move where a window manager offers one, else the layer
// follows the pointer until the button comes up.
void StartMove(HWND hWnd, POINT cursor)
{
    WindowRecord* rec = FindWindowRecord(hWnd);
    if (!rec || !rec->top || (rec->style & WS_MAXIMIZE) || !Host().LeftButtonDown())
        return;
    if (Host().StartSystemMove(hWnd))
        return;
    RECT window;
    GetWindowRect(hWnd, &window);
    rec->top->tracking = TopLevelState::Tracking::Move;
    rec->top->grabOffset = POINT{cursor.x - window.left, cursor.y - window.top};
}

void StartButtonTracking(HWND hWnd, int hit)
{
    WindowRecord* rec = FindWindowRecord(hWnd);
    bool enabled = false;
    if (!rec || !rec->top)
        return;
    const RECT button = CaptionButtonRect(*rec, hit, &enabled);
    if (IsRectEmpty(&button) || !enabled)
        return;
    rec->top->tracking = TopLevelState::Tracking::Button;
    rec->top->trackedHit = hit;
    rec->top->trackedPressed = true;
    Host().PaintCaptionButton(hWnd, hit, true);
}

LRESULT SystemCommand(HWND hWnd, WPARAM wParam, LPARAM lParam)
{
    switch (UINT(wParam & 0xFFF0)) {
    case SC_CLOSE:
        SendMessageA(hWnd, WM_CLOSE, 0, 0);
        return 0;
    case SC_MINIMIZE:
        ShowWindow(hWnd, SW_MINIMIZE);
        return 0;
    case SC_MAXIMIZE:
        ShowWindow(hWnd, SW_MAXIMIZE);
        return 0;
    case SC_RESTORE:
        ShowWindow(hWnd, SW_RESTORE);
        return 0;
    case SC_KEYMENU:
        // Alt+Space; a menu bar's letters would come here too, and this program has none.
        if (lParam == ' ')
            TrackSystemMenu(hWnd, SystemMenuPlace(hWnd));
        return 0;
    case SC_MOUSEMENU:
        TrackSystemMenu(hWnd, SystemMenuPlace(hWnd));
        return 0;
    case SC_MOVE: {
        // The window menu's Move, with no button held: the keyboard moves the window.
        if ((wParam & 0xF) != HTCAPTION && !Host().LeftButtonDown()) {
            MoveFromKeyboard(hWnd);
            return 0;
        }
        // A caption drag brings the point where it began; otherwise the move starts at the cursor.
        POINT cursor{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if ((wParam & 0xF) != HTCAPTION)
            GetCursorPos(&cursor);
        StartMove(hWnd, cursor);
        return 0;
    }
    default:
        return 0;
    }
}

LRESULT SetIcon(WindowRecord& rec, WPARAM which, HICON icon)
{
    if (!rec.top)
        return 0;
    HICON& slot = which == ICON_BIG ? rec.top->bigIcon : rec.top->smallIcon;
    const HICON previous = slot;
    slot = icon;
    Host().SetIcon(rec.hwnd, rec.top->bigIcon ? rec.top->bigIcon : rec.top->smallIcon);
    InvalidateWindow(rec.hwnd, true, false, false);
    return reinterpret_cast<LRESULT>(previous);
}

LRESULT GetIcon(const WindowRecord& rec, WPARAM which)
{
    if (!rec.top)
        return 0;
    switch (which) {
    case ICON_BIG:
        return reinterpret_cast<LRESULT>(rec.top->bigIcon);
    case ICON_SMALL:
        return reinterpret_cast<LRESULT>(rec.top->smallIcon);
    // Unlike ICON_SMALL, which reports an empty slot as 0, this falls back on the big icon.
    case ICON_SMALL2:
        return reinterpret_cast<LRESULT>(rec.top->smallIcon ? rec.top->smallIcon : rec.top->bigIcon);
    default:
        return 0;
    }
}

}  // namespace
}  // namespace kv::win

using namespace kv::win;

LRESULT DefWindowProcA(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    WindowRecord* rec = FindWindowRecord(hWnd);
    if (!rec)
        return 0;
    switch (msg) {
    case WM_NCCREATE: {
        const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName))
            SetWindowTextDefault(*rec, cs->lpszName);
        return TRUE;
    }
    case WM_SETTEXT:
        SetWindowTextDefault(*rec, reinterpret_cast<const char*>(lParam));
        return TRUE;
    case WM_GETTEXT:
        return CopyText(*rec, wParam, lParam);
    case WM_GETTEXTLENGTH:
        return LRESULT(rec->text.size());
    case WM_CLOSE:
        DestroyWindow(hWnd);
        return 0;
    case WM_SYSCOMMAND:
        return SystemCommand(hWnd, wParam, lParam);
    case WM_SYSKEYDOWN:
        if (wParam == VK_F4 && (lParam & (1 << 29)))  // Alt+F4
            SendMessageA(TopLevelOf(hWnd), WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_SYSCHAR:
        if (wParam == ' ' && (lParam & (1 << 29)))  // Alt+Space
            SendMessageA(TopLevelOf(hWnd), WM_SYSCOMMAND, SC_KEYMENU, ' ');
        return 0;
    case WM_NCRBUTTONUP:
        SendMessageA(hWnd, WM_CONTEXTMENU, WPARAM(hWnd), lParam);
        return 0;
    case WM_CONTEXTMENU: {
        if (rec->parent)  // up to the window that has a menu to show
            return SendMessageA(rec->parent, WM_CONTEXTMENU, wParam, lParam);
        const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        const LRESULT hit = SendMessageA(hWnd, WM_NCHITTEST, 0, lParam);
        if (hit == HTCAPTION || hit == HTSYSMENU)
            TrackSystemMenu(hWnd, at);
        return 0;
    }
    case WM_NCHITTEST:
        return NonClientHitTest(*rec, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_NCLBUTTONDOWN:
        // A caption drag is the system command SC_MOVE, as on Windows: the window sees it.
        if (wParam == HTCAPTION)
            SendMessageA(hWnd, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, lParam);
        else if (wParam == HTCLOSE || wParam == HTMINBUTTON || wParam == HTMAXBUTTON)
            StartButtonTracking(hWnd, int(wParam));
        else if (wParam == HTSYSMENU)
            SendMessageA(hWnd, WM_SYSCOMMAND, SC_MOUSEMENU | HTSYSMENU, lParam);
        return 0;
    case WM_NCLBUTTONDBLCLK:
        if (wParam == HTSYSMENU)
            SendMessageA(hWnd, WM_SYSCOMMAND, SC_CLOSE, lParam);
        else if (wParam == HTCAPTION && (rec->style & (WS_MINIMIZE | WS_MAXIMIZE)))
            SendMessageA(hWnd, WM_SYSCOMMAND, SC_RESTORE, lParam);
        else if (wParam == HTCAPTION && (rec->style & WS_MAXIMIZEBOX))
            SendMessageA(hWnd, WM_SYSCOMMAND, SC_MAXIMIZE, lParam);
        return 0;
    case WM_NCPAINT:
        if (rec->top)
            Host().PaintNonClient(hWnd, rec->top->ncActive);
        return 0;
    case WM_NCACTIVATE:
        if (rec->top) {
            rec->top->ncActive = wParam != 0;
            Host().PaintNonClient(hWnd, wParam != 0);
        }
        return TRUE;
    case WM_PAINT:
        // Nothing to draw: the paint pass took the window's paint as owed before it sent
        // WM_PAINT, so no BeginPaint is needed to validate it.
        return 0;
    case WM_ERASEBKGND:
    case WM_ICONERASEBKGND:
        EraseClientArea(hWnd);
        return 1;
    case WM_SETICON:
        return SetIcon(*rec, wParam, reinterpret_cast<HICON>(lParam));
    case WM_GETICON:
        return GetIcon(*rec, wParam);
    case WM_QUERYDRAGICON:
        return reinterpret_cast<LRESULT>(rec->classIcon);
    case WM_SETFONT:
        rec->font = reinterpret_cast<HFONT>(wParam);
        Host().SetFont(hWnd, rec->font);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(rec->font);
    case WM_MOUSEACTIVATE:
        return MA_ACTIVATE;
    case WM_HELP:
        // Help goes up to the window that can give it.
        if (rec->parent)
            return SendMessageA(rec->parent, WM_HELP, wParam, lParam);
        return 0;
    default:
        return 0;
    }
}
