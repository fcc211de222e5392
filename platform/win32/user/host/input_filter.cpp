// The GUI thread's input as Windows would route it: input to a disabled top-level window is
// dropped (a window with a modal dialog up takes no input), the dialog manager's keys go to
// the dialog before the control sees them, F1 asks for help, Alt+F4 closes; and the position
// of the last mouse input.
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include "platform/win32/user/host/host_internal.h"
#include "platform/win32/user/windows/wm_internal.h"

namespace kv::win {
namespace {

QPoint g_lastMouse;

bool TopLevelDisabled(HWND hWnd)
{
    const WindowRecord* top = FindWindowRecord(TopLevelOf(hWnd));
    return top && (top->style & WS_DISABLED);
}

HWND DialogHolding(HWND hWnd)
{
    for (const WindowRecord* rec = FindWindowRecord(hWnd); rec; rec = FindWindowRecord(rec->parent)) {
        if (IsDialog(*rec))
            return rec->hwnd;
    }
    return nullptr;
}

bool KeyPressed(HWND target, const QKeyEvent* e)
{
    const Qt::KeyboardModifiers mods = e->modifiers();
    const int vk = VirtualKeyOf(e->key());
    if ((mods & Qt::AltModifier) && vk == VK_F4) {
        SendMessageA(target, WM_SYSKEYDOWN, VK_F4, LPARAM(1) << 29);
        return true;
    }
    // Alt+Space is the window menu's key, never the focused button's space.
    if ((mods & Qt::AltModifier) && vk == VK_SPACE) {
        SendMessageA(target, WM_SYSKEYDOWN, VK_SPACE, LPARAM(1) << 29);
        if (IsWindow(target))
            SendMessageA(target, WM_SYSCHAR, ' ', LPARAM(1) << 29);
        return true;
    }
    if (vk == VK_F1 && !(mods & (Qt::AltModifier | Qt::ControlModifier))) {
        HELPINFO info{sizeof(HELPINFO), HELPINFO_WINDOW, GetDlgCtrlID(target), target, 0, {}};
        const QPoint pos = LastMousePosition();
        info.MousePos = POINT{pos.x(), pos.y()};
        SendMessageA(target, WM_HELP, 0, LPARAM(&info));
        return true;
    }
    if (mods & (Qt::AltModifier | Qt::ControlModifier))
        return false;
    const HWND dialog = DialogHolding(target);
    if (!dialog || (vk != VK_TAB && vk != VK_RETURN && vk != VK_ESCAPE))
        return false;
    const bool shift = (mods & Qt::ShiftModifier) || e->key() == Qt::Key_Backtab;
    return HandleDialogKey(dialog, target == dialog ? nullptr : target, vk, shift);
}

class InputFilter : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick: {
            const auto* me = static_cast<QMouseEvent*>(e);
            g_lastMouse = me->globalPosition().toPoint();
            return e->type() != QEvent::MouseMove && Disabled(watched);
        }
        case QEvent::Wheel:
            return Disabled(watched);
        case QEvent::KeyPress: {
            const HWND target = Target(watched);
            if (!target)
                return false;
            if (TopLevelDisabled(target))
                return true;
            return KeyPressed(target, static_cast<QKeyEvent*>(e));
        }
        case QEvent::KeyRelease:
            return Disabled(watched);
        default:
            return false;
        }
    }

private:
    static HWND Target(QObject* watched)
    {
        const QWidget* widget = qobject_cast<QWidget*>(watched);
        return widget ? WindowOfWidget(widget) : nullptr;
    }
    static bool Disabled(QObject* watched)
    {
        const HWND target = Target(watched);
        return target && TopLevelDisabled(target);
    }
};

}  // namespace

void InstallInputFilter()
{
    qApp->installEventFilter(new InputFilter);
}

QPoint LastMousePosition()
{
    return g_lastMouse;
}

}  // namespace kv::win
