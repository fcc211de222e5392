// Toolkit dialogs (the message box, the file dialog) shown in a window of the layer: the classic
// frame and caption around them, as every other window of the program has, whether or not a
// window manager would decorate a toolkit window. The dialog keeps its own keyboard handling.
#include <QDialog>
#include <QPushButton>

#include "platform/win32/user/host/host_internal.h"
#include "platform/win32/user/host/toolkit_dialog_host.h"
#include "platform/win32/user/windows/wm_internal.h"

namespace kv::win {
namespace {

constexpr char kHostClass[] = "KvToolkitDialogHost";
constexpr DWORD kHostStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr DWORD kHostExStyle = WS_EX_DLGMODALFRAME;

// The close box and Alt+F4 cancel the dialog.
LRESULT CALLBACK HostProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_CLOSE) {
        if (const WindowRecord* rec = FindWindowRecord(hWnd); rec && rec->userData)
            reinterpret_cast<QDialog*>(rec->userData)->reject();
        return 0;
    }
    return DefWindowProcA(hWnd, msg, wParam, lParam);
}

// Over a visible owner, else in the middle of its monitor's work area, and wholly on that.
POINT CentredOver(HWND owner, SIZE size)
{
    const RECT workArea = WorkAreaOfMonitor(owner ? MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST) : nullptr);
    RECT area = workArea;
    if (owner && IsWindowVisible(owner))
        GetWindowRect(owner, &area);
    const LONG x = area.left + (area.right - area.left - size.cx) / 2;
    const LONG y = area.top + (area.bottom - area.top - size.cy) / 2;
    return KeptOnWorkArea(RECT{x, y, x + size.cx, y + size.cy}, workArea);
}

// The default button has the focus, as in a message box; else the first control that takes it.
void GiveFirstFocus(QDialog& dialog)
{
    if (dialog.focusWidget())
        return;
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->isDefault()) {
            button->setFocus(Qt::ActiveWindowFocusReason);
            return;
        }
    }
    for (QWidget* w = dialog.nextInFocusChain(); w && w != &dialog; w = w->nextInFocusChain()) {
        if (w->isVisibleTo(&dialog) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::ActiveWindowFocusReason);
            return;
        }
    }
}

}  // namespace

void RegisterDialogHostClass()
{
    RegisterBuiltinClass(BuiltinClass{kHostClass, &HostProc});
}

int RunHostedDialog(QDialog& dialog, HWND owner, const std::string& caption)
{
    const HWND top = OwnerFor(owner);
    dialog.setWindowFlags(Qt::Widget);
    dialog.setSizeGripEnabled(false);  // the classic frame around it has a fixed size
    const QSize client = dialog.sizeHint().expandedTo(dialog.minimumSizeHint());
    const SIZE size = WindowSizeForClient(kHostStyle, kHostExStyle, ToSIZE(client));
    const POINT pos = CentredOver(top, size);
    const HWND host = CreateWindowExA(kHostExStyle, kHostClass, caption.c_str(), kHostStyle, pos.x, pos.y, size.cx,
                                      size.cy, top, nullptr, nullptr, nullptr);
    WindowRecord* rec = FindWindowRecord(host);
    if (!rec)
        return QDialog::Rejected;
    rec->userData = reinterpret_cast<LONG_PTR>(&dialog);
    dialog.setParent(ClientOf(*rec));
    dialog.setGeometry(QRect(QPoint(0, 0), client));
    dialog.show();
    FrameOf(*rec)->setWindowModality(top ? Qt::WindowModal : Qt::ApplicationModal);

    const bool disable = top && IsWindowEnabled(top);
    if (disable)
        EnableWindow(top, FALSE);
    ShowWindow(host, SW_SHOW);
    GiveFirstFocus(dialog);
    const QMetaObject::Connection ending =
        QObject::connect(&dialog, &QDialog::finished, [host] { Host().EndModalLoop(host); });
    if (dialog.isVisible() && !QuitPending())
        Host().RunModalLoop(host);
    QObject::disconnect(ending);

    if (disable && IsWindow(top))
        EnableWindow(top, TRUE);
    if (WindowRecord* r = FindWindowRecord(host))
        r->userData = 0;
    dialog.hide();
    dialog.setParent(nullptr);
    DestroyWindow(host);
    if (top)
        ActivateWindow(top);
    return dialog.result();
}

}  // namespace kv::win
