// Device contexts: window and client DCs paint the top-level window's surface, memory DCs the
// bitmap selected into them; the text and background attributes each DC keeps.
#include "platform/win32/user/gdi/gdi_internal.h"
#include "platform/win32/user/seams.h"
#include "platform/win32/user/host/host_internal.h"

namespace kv::win::gdi {

// Turns window handles into drawing contexts and works out, anew for each paint, which image a
// context draws into, where its origin lies and how far it may reach. GetDC, GetWindowDC and
// BeginPaint create window contexts through one helper; PaintOn asks TargetOf for the target and
// adds to the context's painted region. ReleaseDC, which EndPaint also calls, hands that region to
// the window's surface update before freeing the context. Memory contexts are made and freed by
// their own pair, and the attribute setters return the previous value.
Target TargetOf(const DeviceContext& dc, const QRect& opaque)
{
    Target target;
    switch (dc.kind) {
    case DeviceContext::Kind::Memory:
        if (Bitmap* bitmap = Find<Bitmap>(dc.bitmap)) {
            target.image = &bitmap->image;
            target.clip = bitmap->image.rect();
        }
        break;
    case DeviceContext::Kind::Window:
    case DeviceContext::Kind::Client: {
        if (!FindWindowRecord(dc.hwnd))
            break;
        const HWND top = TopLevelOf(dc.hwnd);
        QImage* surface = WindowSurface(top);
        if (!surface)
            break;
        QRect area;
        if (dc.kind == DeviceContext::Kind::Client) {
            RECT rc{};
            GetClientRect(dc.hwnd, &rc);
            const POINT origin = ClientOriginInTopLevel(dc.hwnd);
            area = QRect(origin.x, origin.y, rc.right - rc.left, rc.bottom - rc.top);
        } else {
            RECT window{}, topWindow{};
            GetWindowRect(dc.hwnd, &window);
            GetWindowRect(top, &topWindow);
            // Screen positions become surface positions by subtracting the top-level corner: a
            // child at (130, 90) in a window at (100, 50) starts at (30, 40).
            area = QRect(window.left - topWindow.left, window.top - topWindow.top, window.right - window.left,
                         window.bottom - window.top);
        }
        target.image = surface;
        target.origin = area.topLeft();
        // Only the clip shrinks to the surface; the origin stays put, so (0, 0) still means the
        // window's corner when part of it lies outside.
        target.clip = area & surface->rect();
        SettleCaptionTitle(top, opaque.translated(target.origin) & target.clip);
        break;
    }
    case DeviceContext::Kind::Screen:
        break;
    }
    return target;
}

}  // namespace kv::win::gdi

using namespace kv::win;
using namespace kv::win::gdi;

namespace {

// A DC for hWnd's window or client area; GetDC(nullptr) and GetWindowDC(nullptr) give a DC of
// the screen, which measures text but paints nowhere.
HDC WindowDeviceContext(HWND hWnd, DeviceContext::Kind kind)
{
    if (!hWnd)
        return NewDeviceContext(DeviceContext::Kind::Screen, nullptr);
    // TargetOf repeats both checks, since the window may go away while the DC is held.
    if (!FindWindowRecord(hWnd) || !WindowSurface(TopLevelOf(hWnd)))
        return nullptr;
    return NewDeviceContext(kind, hWnd);
}

}  // namespace

HDC GetDC(HWND hWnd)
{
    // A null window skips the refusal, so the screen DC remains available for measuring text.
    if (hWnd && g_seams && g_seams->RefusesClientDCs())
        return nullptr;
    return WindowDeviceContext(hWnd, DeviceContext::Kind::Client);
}

HDC GetWindowDC(HWND hWnd)
{
    if (g_seams && g_seams->RefusesWindowDCs())
        return nullptr;
    return WindowDeviceContext(hWnd, DeviceContext::Kind::Window);
}

int ReleaseDC(HWND hWnd, HDC hdc)
{
    DeviceContext* dc = Find<DeviceContext>(hdc);
    if (!dc || dc->kind == DeviceContext::Kind::Memory)
        return 0;
    // The painted region lives in the DC, so it must be used before the free below. If the window
    // is already gone, the DC is just freed.
    if (dc->kind != DeviceContext::Kind::Screen && FindWindowRecord(dc->hwnd))
        UpdateWindowSurface(TopLevelOf(dc->hwnd), dc->painted);
    FreeDeviceContext(hdc);
    return 1;
}

HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT ps)
{
    if (!ps || !hWnd)
        return nullptr;
    *ps = PAINTSTRUCT{};
    // Bypasses GetDC, so RefusesClientDCs does not stop WM_PAINT drawing.
    ps->hdc = WindowDeviceContext(hWnd, DeviceContext::Kind::Client);
    if (!ps->hdc)
        return nullptr;
    // The window manager's paint pass has sent WM_ERASEBKGND before WM_PAINT.
    ps->fErase = FALSE;
    GetClientRect(hWnd, &ps->rcPaint);
    return ps->hdc;
}

BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* ps)
{
    if (!ps)
        return FALSE;
    ReleaseDC(hWnd, ps->hdc);
    return TRUE;
}

HDC CreateCompatibleDC(HDC hdc)
{
    if (hdc && !Find<DeviceContext>(hdc))
        return nullptr;
    // It starts with the 1x1 stock bitmap, so a caller must select its own to get a larger canvas.
    return NewDeviceContext(DeviceContext::Kind::Memory, nullptr);
}

BOOL DeleteDC(HDC hdc)
{
    DeviceContext* dc = Find<DeviceContext>(hdc);
    if (!dc || dc->kind != DeviceContext::Kind::Memory)
        return FALSE;
    // Also lets go of the selected bitmap, which another memory DC can then take.
    FreeDeviceContext(hdc);
    return TRUE;
}

int SetBkMode(HDC hdc, int mode)
{
    DeviceContext* dc = Find<DeviceContext>(hdc);
    // Both valid modes are nonzero, so 0 can only mean failure.
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE))
        return 0;
    const int previous = dc->bkMode;
    dc->bkMode = mode;
    return previous;
}

int GetBkMode(HDC hdc)
{
    DeviceContext* dc = Find<DeviceContext>(hdc);
    return dc ? dc->bkMode : 0;
}

COLORREF SetTextColor(HDC hdc, COLORREF color)
{
    DeviceContext* dc = Find<DeviceContext>(hdc);
    if (!dc)
        return CLR_INVALID;
    const COLORREF previous = dc->textColor;
    // Dropping the top byte (0x02FF8040 becomes 0x00FF8040) keeps a stored colour from ever
    // equalling CLR_INVALID, the failure result.
    dc->textColor = color & 0x00FFFFFFu;
    return previous;
}

COLORREF SetBkColor(HDC hdc, COLORREF color)
{
    DeviceContext* dc = Find<DeviceContext>(hdc);
    if (!dc)
        return CLR_INVALID;
    const COLORREF previous = dc->bkColor;
    dc->bkColor = color & 0x00FFFFFFu;
    return previous;
}

int SetPolyFillMode(HDC hdc, int mode)
{
    DeviceContext* dc = Find<DeviceContext>(hdc);
    // A rejected mode leaves the current one in place.
    if (!dc || (mode != ALTERNATE && mode != WINDING))
        return 0;
    const int previous = dc->polyFillMode;
    dc->polyFillMode = mode;
    return previous;
}

int GetPolyFillMode(HDC hdc)
{
    DeviceContext* dc = Find<DeviceContext>(hdc);
    return dc ? dc->polyFillMode : 0;
}
