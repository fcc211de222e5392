// Activation, focus, mouse capture and the state of the keyboard and the pointer. Without a
// window manager nothing activates a window but the layer itself, so it does what Windows
// would: the owner of a window that hides or goes becomes active.
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QTimer>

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

void RaiseTopLevel(QWidget* window)
{
    // The offscreen platform stacks nothing (and says so on every raise).
    static const bool stacks = QGuiApplication::platformName() != QStringLiteral("offscreen");
    if (stacks)
        window->raise();
}

void ActivateWindow(HWND topLevel)
{
    WindowRecord* rec = FindWindowRecord(topLevel);
    if (!rec || !rec->top || !rec->widget || !(rec->style & WS_VISIBLE))
        return;
    RaiseTopLevel(rec->widget);
    if (WindowOfWidget(QApplication::activeWindow()) != topLevel)
        g_pendingActive = topLevel;
    rec->widget->activateWindow();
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
    const HWND active = WindowOfWidget(QApplication::activeWindow());
    return active && active != topLevel && EnabledPopupOf(active) == topLevel;
}

void FlashCaption(HWND topLevel)
{
    // Three flashes: the caption turns inactive and active again.
    struct Flash {
        HWND hwnd = nullptr;
        int togglesLeft = 0;
        QTimer timer;
    };
    static Flash* flash = nullptr;
    if (!flash) {
        flash = new Flash;
        flash->timer.setInterval(70);
        QObject::connect(&flash->timer, &QTimer::timeout, [] {
            const bool last = --flash->togglesLeft <= 0;
            if (last)
                flash->timer.stop();
            const bool shownActive = last ? GetActiveWindow() == flash->hwnd : flash->togglesLeft % 2 == 0;
            if (IsWindow(flash->hwnd))
                SendMessageA(flash->hwnd, WM_NCACTIVATE, shownActive, 0);
        });
    }
    if (flash->timer.isActive() && flash->hwnd != topLevel && IsWindow(flash->hwnd))
        SendMessageA(flash->hwnd, WM_NCACTIVATE, GetActiveWindow() == flash->hwnd, 0);
    flash->hwnd = topLevel;
    flash->togglesLeft = 6;
    SendMessageA(topLevel, WM_NCACTIVATE, FALSE, 0);
    flash->timer.start();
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
    if (!qApp)
        return nullptr;
    if (IsWindowVisible(g_pendingActive))
        return g_pendingActive;
    return WindowOfWidget(QApplication::activeWindow());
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
    const WindowRecord* rec = FindWindowRecord(active);
    if (!rec || !rec->widget)
        return nullptr;
    // The active window's focus widget, which the toolkit gives the focus once it has
    // carried out the activation; the window itself when no control has it.
    const HWND focus = WindowOfWidget(rec->widget->focusWidget());
    return focus ? focus : active;
}

HWND SetFocus(HWND hWnd)
{
    const HWND previous = GetFocus();
    if (!hWnd) {
        if (QWidget* focus = QApplication::focusWidget())
            focus->clearFocus();
        return previous;
    }
    WindowRecord* rec = FindWindowRecord(hWnd);
    if (!rec || !rec->widget || (rec->style & WS_DISABLED))
        return nullptr;
    const HWND top = TopLevelOf(hWnd);
    if (WindowRecord* topRec = FindWindowRecord(top); topRec && topRec->top && top != hWnd)
        topRec->top->lastFocus = hWnd;  // given when the window is next activated, if not now
    rec->widget->setFocus(Qt::OtherFocusReason);
    if (GetActiveWindow() != top)
        ActivateWindow(top);
    return previous;
}

BOOL GetCursorPos(LPPOINT pt)
{
    if (!pt)
        return FALSE;
    // The offscreen platform has no pointer of its own: the last mouse event tells where it is.
    QPoint p = LastMousePosition();
    if (qApp && QGuiApplication::platformName() != QStringLiteral("offscreen"))
        p = QCursor::pos();
    pt->x = p.x();
    pt->y = p.y();
    return TRUE;
}

HWND WindowFromPoint(POINT pt)
{
    if (!qApp)
        return nullptr;
    return WindowOfWidget(QApplication::widgetAt(QPoint(pt.x, pt.y)));
}
