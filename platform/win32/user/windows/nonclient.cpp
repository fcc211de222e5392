// The classic non-client area: its metrics and its hit-testing. A sizing frame is SM_CXFRAME
// wide, a dialog or fixed frame SM_CXDLGFRAME, a plain border one pixel; the caption is
// SM_CYCAPTION high, its last row the line between caption and client area.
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

QSize WindowSizeForClient(DWORD style, DWORD exStyle, QSize client)
{
    const FrameMetrics m = FrameMetricsOf(style, exStyle);
    // With a border of 4 and a caption of 19, a 200 by 100 client area needs a window of 208 by
    // 127.
    return QSize(client.width() + 2 * m.border, client.height() + 2 * m.border + m.caption);
}

QRect CaptionButtonRect(const WindowRecord& rec, int hit, bool* enabled)
{
    // Cleared first, so that each empty result also reports the button as disabled.
    if (enabled)
        *enabled = false;
    const FrameMetrics m = FrameMetricsOf(rec.style, rec.exStyle);
    if (!m.caption || !(rec.style & WS_SYSMENU) || !rec.widget)
        return QRect();
    const int width = GetSystemMetrics(SM_CXSIZE) - 2;
    const int height = GetSystemMetrics(SM_CYSIZE) - 4;
    const int top = m.border + 2;
    // Placed from the right edge: in a window 300 wide with a border of 4 and buttons 16 wide,
    // close starts at 278, maximize at 260 and minimize at 244.
    const QRect close(rec.widget->width() - m.border - 2 - width, top, width, height);
    const bool hasMinMax = rec.style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
    // Minimise and maximise sit side by side, two pixels left of the close button; the one
    // the style lacks is shown greyed.
    const QRect max = close.translated(-width - 2, 0);
    const QRect min = max.translated(-width, 0);
    switch (hit) {
    case HTCLOSE:
        if (enabled)
            *enabled = true;
        return close;
    case HTMAXBUTTON:
        if (!hasMinMax)
            return QRect();
        if (enabled)
            *enabled = rec.style & WS_MAXIMIZEBOX;
        return max;
    case HTMINBUTTON:
        if (!hasMinMax)
            return QRect();
        if (enabled)
            *enabled = rec.style & WS_MINIMIZEBOX;
        return min;
    default:
        return QRect();
    }
}

QRect CaptionIconRect(const WindowRecord& rec)
{
    const FrameMetrics m = FrameMetricsOf(rec.style, rec.exStyle);
    if (!m.caption || !(rec.style & WS_SYSMENU) || !rec.top)
        return QRect();
    // A dialog frame shows an icon only when one was set.
    const bool hasIcon = rec.top->smallIcon || rec.top->bigIcon ||
                         (rec.classIcon && !(rec.exStyle & WS_EX_DLGMODALFRAME));
    if (!hasIcon)
        return QRect();
    const int size = GetSystemMetrics(SM_CXSMICON);
    // Centred in the caption without its last row: border 4, caption 19 and icon 16 give a top of
    // 4 + (18 - 16) / 2 = 5.
    return QRect(m.border + 2, m.border + (m.caption - 1 - size) / 2, size, size);
}

LRESULT NonClientHitTest(const WindowRecord& rec, POINT screen)
{
    if (!rec.widget || !rec.top)
        return HTCLIENT;
    const QRect window = rec.widget->geometry();
    const QPoint p(screen.x - window.x(), screen.y - window.y());
    if (!QRect(QPoint(0, 0), window.size()).contains(p))
        return HTNOWHERE;
    if (ClientRectInWindow(rec).contains(p))
        return HTCLIENT;
    const FrameMetrics m = FrameMetricsOf(rec.style, rec.exStyle);
    const QRect caption(m.border, m.border, window.width() - 2 * m.border, m.caption);
    if (m.caption && caption.contains(p)) {
        // The buttons and the icon lie inside the caption, so they are tried before HTCAPTION. A
        // greyed button still returns its own code.
        for (int hit : {HTCLOSE, HTMAXBUTTON, HTMINBUTTON}) {
            if (CaptionButtonRect(rec, hit).contains(p))
                return hit;
        }
        if (CaptionIconRect(rec).contains(p))
            return HTSYSMENU;
        return HTCAPTION;
    }
    if (rec.style & WS_THICKFRAME) {
        // Corners reach along the edges: with SM_CXSIZE 18 and a border of 4, the point (10, 2) is
        // HTTOPLEFT, while (50, 2) in a window 300 wide is HTTOP.
        const int corner = GetSystemMetrics(SM_CXSIZE) + m.border;
        const bool left = p.x() < m.border, right = p.x() >= window.width() - m.border;
        const bool top = p.y() < m.border, bottom = p.y() >= window.height() - m.border;
        const bool nearLeft = p.x() < corner, nearRight = p.x() >= window.width() - corner;
        const bool nearTop = p.y() < corner, nearBottom = p.y() >= window.height() - corner;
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
