// The window menu (system menu) of a top-level window: opened by Alt+Space, by a click on the
// caption's icon and by a right click on the caption, with the items Windows shows and greys
// as the window's style and state allow. A chosen item becomes WM_SYSCOMMAND; its Move, chosen
// without a mouse button held, moves the window from the keyboard.
#include "platform/win32/user/windows/wm_internal.h"

namespace kv::win {
namespace {

// A window with a dialog frame and neither minimise nor maximise box has the short menu of a
// dialog box: Move and Close only. Close is the default item, the double click's command.
std::vector<MenuItem> ItemsFor(const WindowRecord& rec)
{
    const bool minimized = rec.style & WS_MINIMIZE;
    const bool maximized = rec.style & WS_MAXIMIZE;
    const bool sizing = rec.style & WS_THICKFRAME;
    const MenuItem move{u"移动(&M)", SC_MOVE, !maximized};
    const MenuItem close{u"关闭(&C)\tAlt+F4", SC_CLOSE, true, true};
    if (!sizing && !(rec.style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)))
        return {move, MenuItem{}, close};
    return {
        {u"还原(&R)", SC_RESTORE, minimized || maximized},
        move,
        {u"大小(&S)", SC_SIZE, sizing && !minimized && !maximized},
        {u"最小化(&N)", SC_MINIMIZE, bool(rec.style & WS_MINIMIZEBOX) && !minimized},
        {u"最大化(&X)", SC_MAXIMIZE, bool(rec.style & WS_MAXIMIZEBOX) && !maximized},
        MenuItem{},
        close,
    };
}

}  // namespace

void TrackSystemMenu(HWND hWnd, POINT screen)
{
    const HWND top = TopLevelOf(hWnd);
    const WindowRecord* rec = FindWindowRecord(top);
    if (!rec || !rec->top || !(rec->style & WS_SYSMENU))
        return;
    const UINT chosen = Host().TrackMenu(top, ItemsFor(*rec), screen);
    if (chosen && IsWindow(top))
        SendMessageA(top, WM_SYSCOMMAND, WPARAM(chosen), MAKELPARAM(screen.x, screen.y));
}

void MoveFromKeyboard(HWND hWnd)
{
    const HWND top = TopLevelOf(hWnd);
    RECT start{};
    if (!GetWindowRect(top, &start))
        return;
    // Takes all input while it runs, as the system's move loop does.
    Host().TrackKeys(top, [top, start](int vk) {
        constexpr int kStep = 8;
        RECT now{};
        GetWindowRect(top, &now);
        POINT to{now.left, now.top};
        bool goOn = true;
        switch (vk) {
        case VK_LEFT:
            to.x -= kStep;
            break;
        case VK_RIGHT:
            to.x += kStep;
            break;
        case VK_UP:
            to.y -= kStep;
            break;
        case VK_DOWN:
            to.y += kStep;
            break;
        case VK_ESCAPE:
            to = POINT{start.left, start.top};
            goOn = false;
            break;
        case VK_RETURN:
            return false;
        default:
            return true;
        }
        SetWindowPos(top, nullptr, to.x, to.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return goOn;
    });
}

POINT SystemMenuPlace(HWND hWnd)
{
    const HWND top = TopLevelOf(hWnd);
    const WindowRecord* rec = FindWindowRecord(top);
    RECT window{};
    if (!rec || !rec->top || !GetWindowRect(top, &window))
        return POINT{};
    // Below the caption's icon, at the frame's inner edge.
    const FrameMetrics m = FrameMetricsOf(rec->style, rec->exStyle);
    return POINT{window.left + m.border, window.top + m.border + m.caption};
}

}  // namespace kv::win
