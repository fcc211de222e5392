// The classic non-client area: its metrics and its hit-testing. A sizing frame is SM_CXFRAME
// wide, a dialog or fixed frame SM_CXDLGFRAME, a plain border one pixel; the caption is
// SM_CYCAPTION high, its last row the line between caption and client area.
#include <algorithm>

#include "platform/win32/user/windows/host_driver.h"
#include "platform/win32/user/windows/wm_internal.h"

namespace kv::win {

// Works out the frame's geometry from a window's styles, for painting and hit-testing alike.
// FrameMetricsOf gives the border and caption height, and the button and icon rectangles build on
// them in window coordinates. NonClientHitTest brings a screen point into the same coordinates and
// compares it with those rectangles. A part the window lacks has an empty rectangle, which
// contains no point.
FrameMetrics FrameMetricsOf(DWORD style, DWORD exStyle)
{
    FrameMetrics m;
    // The sizing frame is tested first, since a captioned window that can be sized has the
    // WS_DLGFRAME bit too.
    if (style & WS_THICKFRAME)
        m.border = GetSystemMetrics(SM_CXFRAME);
    else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME))
        m.border = GetSystemMetrics(SM_CXDLGFRAME);
    else if (style & WS_BORDER)
        m.border = GetSystemMetrics(SM_CXBORDER);
    // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so both bits must be present; a plain test
    // would give a caption to a window with only a border.
    if ((style & WS_CAPTION) == WS_CAPTION)
        m.caption = GetSystemMetrics(SM_CYCAPTION);
    return m;
}

namespace {

RECT RectAt(int x, int y, int width, int height)
{
    return RECT{x, y, x + width, y + height};
}

// The record's native window rectangle, empty when it has none.
RECT WindowRectOf(const WindowRecord& rec)
{
    RECT window{};
    Host().NativeWindowRect(rec.hwnd, &window);
    return window;
}

}  // namespace

SIZE WindowSizeForClient(DWORD style, DWORD exStyle, SIZE client)
{
    const FrameMetrics m = FrameMetricsOf(style, exStyle);
    return SIZE{client.cx + 2 * m.border, client.cy + 2 * m.border + m.caption};
}

RECT ClientRectInWindow(const WindowRecord& rec)
{
    const RECT window = WindowRectOf(rec);
    const FrameMetrics m = FrameMetricsOf(rec.style, rec.exStyle);
    return RectAt(m.border, m.border + m.caption, std::max(0, int(window.right - window.left) - 2 * m.border),
                  std::max(0, int(window.bottom - window.top) - 2 * m.border - m.caption));
}

RECT CaptionButtonRect(const WindowRecord& rec, int hit, bool* enabled)
{
    if (enabled)
        *enabled = false;
    const FrameMetrics m = FrameMetricsOf(rec.style, rec.exStyle);
    RECT window{};
    if (!m.caption || !(rec.style & WS_SYSMENU) || !Host().NativeWindowRect(rec.hwnd, &window))
        return RECT{};
    const int width = GetSystemMetrics(SM_CXSIZE) - 2;
    const int height = GetSystemMetrics(SM_CYSIZE) - 4;
    const int top = m.border + 2;
    const RECT close = RectAt(int(window.right - window.left) - m.border - 2 - width, top, width, height);
    const bool hasMinMax = rec.style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
    // Minimise and maximise sit side by side, two pixels left of the close button; the one
    // the style lacks is shown greyed.
    RECT max = close;
    OffsetRect(&max, -width - 2, 0);
    RECT min = max;
    OffsetRect(&min, -width, 0);
    switch (hit) {
    case HTCLOSE:
        if (enabled)
            *enabled = true;
        return close;
    case HTMAXBUTTON:
        if (!hasMinMax)
            return RECT{};
        if (enabled)
            *enabled = rec.style & WS_MAXIMIZEBOX;
        return max;
    case HTMINBUTTON:
        if (!hasMinMax)
            return RECT{};
        if (enabled)
            *enabled = rec.style & WS_MINIMIZEBOX;
        return min;
    default:
        return RECT{};
    }
}

RECT CaptionIconRect(const WindowRecord& rec)
{
    const FrameMetrics m = FrameMetricsOf(rec.style, rec.exStyle);
    if (!m.caption || !(rec.style & WS_SYSMENU) || !rec.top)
        return RECT{};
    // A dialog frame shows an icon only when one was set.
    const bool hasIcon = rec.top->smallIcon || rec.top->bigIcon ||
                         (rec.classIcon && !(rec.exStyle & WS_EX_DLGMODALFRAME));
    if (!hasIcon)
        return RECT{};
    const int size = GetSystemMetrics(SM_CXSMICON);
    return RectAt(m.border + 2, m.border + (m.caption - 1 - size) / 2, size, size);
}

LRESULT NonClientHitTest(const WindowRecord& rec, POINT screen)
{
    RECT window{};
    if (!rec.top || !Host().NativeWindowRect(rec.hwnd, &window))
        return HTCLIENT;
    const int width = window.right - window.left, height = window.bottom - window.top;
    const POINT p{screen.x - window.left, screen.y - window.top};
    const RECT whole = RectAt(0, 0, width, height);
    if (!PtInRect(&whole, p))
        return HTNOWHERE;
    const RECT client = ClientRectInWindow(rec);
    if (PtInRect(&client, p))
        return HTCLIENT;
    const FrameMetrics m = FrameMetricsOf(rec.style, rec.exStyle);
    const RECT caption = RectAt(m.border, m.border, width - 2 * m.border, m.caption);
    if (m.caption && PtInRect(&caption, p)) {
        for (int hit : {HTCLOSE, HTMAXBUTTON, HTMINBUTTON}) {
            const RECT button = CaptionButtonRect(rec, hit);
            if (PtInRect(&button, p))
                return hit;
        }
        const RECT icon = CaptionIconRect(rec);
        if (PtInRect(&icon, p))
            return HTSYSMENU;
        return HTCAPTION;
    }
    if (rec.style & WS_THICKFRAME) {
        const int corner = GetSystemMetrics(SM_CXSIZE) + m.border;
        const bool left = p.x < m.border, right = p.x >= width - m.border;
        const bool top = p.y < m.border, bottom = p.y >= height - m.border;
        const bool nearLeft = p.x < corner, nearRight = p.x >= width - corner;
        const bool nearTop = p.y < corner, nearBottom = p.y >= height - corner;
        if (top)
            return nearLeft ? HTTOPLEFT : nearRight ? HTTOPRIGHT : HTTOP;
        if (bottom)
            return nearLeft ? HTBOTTOMLEFT : nearRight ? HTBOTTOMRIGHT : HTBOTTOM;
        if (left)
            return nearTop ? HTTOPLEFT : nearBottom ? HTBOTTOMLEFT : HTLEFT;
        if (right)
            return nearTop ? HTTOPRIGHT : nearBottom ? HTBOTTOMRIGHT : HTRIGHT;
    }
    return HTBORDER;
}

}  // namespace kv::win
