// Activation, focus, mouse capture and the state of the keyboard and the pointer. Without a
// window manager nothing activates a window but the layer itself, so it does what Windows
// would: the owner of a window that hides or goes becomes active.
#include "platform/win32/startup.h"
#include "platform/win32/user/windows/wm_internal.h"

namespace kv::win {
namespace {

// Activation is synchronous on Windows and asynchronous in the toolkit: the window asked to
// become active counts as active until the toolkit reports any activation change.
HWND g_pendingActive = nullptr;

}  // namespace

void NoteActivation(HWND, bool)
{
    g_pendingActive = nullptr;
}

void ActivateWindow(HWND topLevel)
{
    const WindowRecord* rec = FindWindowRecord(topLevel);
    if (!rec || !rec->top || !(rec->style & WS_VISIBLE))
        return;
    Host().Raise(topLevel);
    if (Host().ActiveWindow() != topLevel)
        g_pendingActive = topLevel;
    Host().Activate(topLevel);
    RaiseTopMostWindows();
}

HWND EnabledPopupOf(HWND topLevel)
{
    HWND current = topLevel;
    for (size_t depth = 0, n = TopLevelWindows().size(); depth <= n; ++depth) {
        const WindowRecord* rec = FindWindowRecord(current);
        if (!rec)
            return nullptr;
        if (!(rec->style & WS_DISABLED))
            return current == topLevel ? nullptr : current;
        HWND owned = nullptr;  // the last made, which is the one on top
        for (HWND hWnd : TopLevelWindows()) {
            const WindowRecord* r = FindWindowRecord(hWnd);
            if (r && r->owner == current && (r->style & WS_VISIBLE))
                owned = hWnd;
        }
        if (!owned)
            return nullptr;
        current = owned;
    }
    return nullptr;
}

bool RefuseActivation(HWND topLevel)
{
    const HWND popup = EnabledPopupOf(topLevel);
    if (!popup)
        return false;
    MessageBeep(0);
    ActivateWindow(popup);
    FlashCaption(popup);
    return true;
}

bool KeepsActivation(HWND topLevel)
{
    const HWND active = Host().ActiveWindow();
    return active && active != topLevel && EnabledPopupOf(active) == topLevel;
}

namespace {

// Three flashes: the caption turns inactive and active again.
struct Flash {
    HWND hwnd = nullptr;
    int togglesLeft = 0;
    int timer = 0;  // the host's timer while it flashes
} g_flash;

void FlashStep()
{
    const bool last = --g_flash.togglesLeft <= 0;
    if (last) {
        Host().StopTimer(g_flash.timer);
        g_flash.timer = 0;
    }
    const bool shownActive = last ? GetActiveWindow() == g_flash.hwnd : g_flash.togglesLeft % 2 == 0;
    if (IsWindow(g_flash.hwnd))
        SendMessageA(g_flash.hwnd, WM_NCACTIVATE, shownActive, 0);
}

}  // namespace

void FlashCaption(HWND topLevel)
{
    if (g_flash.timer && g_flash.hwnd != topLevel && IsWindow(g_flash.hwnd))
        SendMessageA(g_flash.hwnd, WM_NCACTIVATE, GetActiveWindow() == g_flash.hwnd, 0);
    g_flash.hwnd = topLevel;
    g_flash.togglesLeft = 6;
    SendMessageA(topLevel, WM_NCACTIVATE, FALSE, 0);
    if (g_flash.timer)
        Host().StopTimer(g_flash.timer);  // the flashes start over
    g_flash.timer = Host().StartTimer(70, FlashStep);
}

void ActivateOwnerOf(HWND topLevel)
{
    const WindowRecord* rec = FindWindowRecord(topLevel);
    if (!rec)
        return;
    const WindowRecord* owner = FindWindowRecord(rec->owner);
    if (owner && (owner->style & WS_VISIBLE) && !(owner->style & WS_DISABLED))
        ActivateWindow(owner->hwnd);
}

}  // namespace kv::win

using namespace kv::win;

HWND GetActiveWindow()
{
    if (!kv::IsGuiThread())
        return HWND(RunOnGuiThread([] { return LRESULT(GetActiveWindow()); }));
    if (!HostInstalled())
        return nullptr;
    if (IsWindowVisible(g_pendingActive))
        return g_pendingActive;
    return Host().ActiveWindow();
}

HWND SetActiveWindow(HWND hWnd)
{
    const HWND previous = GetActiveWindow();
    ActivateWindow(TopLevelOf(hWnd));
    return previous;
}

HWND GetFocus()
{
    if (!kv::IsGuiThread())
        return HWND(RunOnGuiThread([] { return LRESULT(GetFocus()); }));
    const HWND active = GetActiveWindow();
    if (!FindWindowRecord(active))
        return nullptr;
    // The focus inside the active window, which the toolkit gives once it has carried out the
    // activation; the window itself when no control has it.
    const HWND focus = Host().FocusWithin(active);
    return focus ? focus : active;
}

HWND SetFocus(HWND hWnd)
{
    const HWND previous = GetFocus();
    if (!hWnd) {
        if (HostInstalled())
            Host().Focus(nullptr);
        return previous;
    }
    const WindowRecord* rec = FindWindowRecord(hWnd);
    if (!rec || (rec->style & WS_DISABLED))
        return nullptr;
    const HWND top = TopLevelOf(hWnd);
    if (WindowRecord* topRec = FindWindowRecord(top); topRec && topRec->top && top != hWnd)
        topRec->top->lastFocus = hWnd;  // given when the window is next activated, if not now
    Host().Focus(hWnd);
    if (GetActiveWindow() != top)
        ActivateWindow(top);
    return previous;
}

BOOL GetCursorPos(LPPOINT pt)
{
    if (!pt)
        return FALSE;
    *pt = HostInstalled() ? Host().CursorPosition() : POINT{0, 0};
    return TRUE;
}

HWND WindowFromPoint(POINT pt)
{
    return HostInstalled() ? Host().WindowAt(pt) : nullptr;
}
