// The window menu (system menu) of a top-level window: opened by Alt+Space, by a click on the
// caption's icon and by a right click on the caption, with the items Windows shows and greys
// as the window's style and state allow. A chosen item becomes WM_SYSCOMMAND.
#include <QAction>
#include <QMenu>
#include <QPointer>

#include "platform/win32/user/windows/wm_internal.h"

namespace kv::win {
namespace {

struct MenuItem {
    const char16_t* text;
    UINT command;
    bool enabled;
};

// A window with a dialog frame and neither minimise nor maximise box has the short menu of a
// dialog box: Move and Close only.
std::vector<MenuItem> ItemsFor(const WindowRecord& rec)
{
    const bool minimized = rec.style & WS_MINIMIZE;
    const bool maximized = rec.style & WS_MAXIMIZE;
    const bool sizing = rec.style & WS_THICKFRAME;
    const MenuItem move{u"移动(&M)", SC_MOVE, !maximized};
    const MenuItem close{u"关闭(&C)\tAlt+F4", SC_CLOSE, true};
    if (!sizing && !(rec.style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)))
        return {move, {nullptr, 0, false}, close};
    return {
        {u"还原(&R)", SC_RESTORE, minimized || maximized},
        move,
        {u"大小(&S)", SC_SIZE, sizing && !minimized && !maximized},
        {u"最小化(&N)", SC_MINIMIZE, bool(rec.style & WS_MINIMIZEBOX) && !minimized},
        {u"最大化(&X)", SC_MAXIMIZE, bool(rec.style & WS_MAXIMIZEBOX) && !maximized},
        {nullptr, 0, false},
        close,
    };
}

}  // namespace

void TrackSystemMenu(HWND hWnd, QPoint screen)
{
    const HWND top = TopLevelOf(hWnd);
    const WindowRecord* rec = FindWindowRecord(top);
    if (!rec || !rec->top || !(rec->style & WS_SYSMENU))
        return;
    QMenu menu(rec->widget);
    menu.setObjectName(QStringLiteral("kvSystemMenu"));
    for (const MenuItem& item : ItemsFor(*rec)) {
        if (!item.text) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(QString::fromUtf16(item.text));
        action->setData(uint(item.command));
        action->setEnabled(item.enabled);
        if (item.command == SC_CLOSE)
            menu.setDefaultAction(action);  // shown bold, as the double click's command
    }
    const QAction* chosen = menu.exec(screen);
    if (chosen && IsWindow(top))
        SendMessageA(top, WM_SYSCOMMAND, WPARAM(chosen->data().toUInt()), PointToLParam(screen));
}

QPoint SystemMenuPlace(HWND hWnd)
{
    const WindowRecord* rec = FindWindowRecord(TopLevelOf(hWnd));
    if (!rec || !rec->widget)
        return QPoint();
    // Below the caption's icon, at the frame's inner edge.
    const FrameMetrics m = FrameMetricsOf(rec->style, rec->exStyle);
    return rec->widget->geometry().topLeft() + QPoint(m.border, m.border + m.caption);
}

}  // namespace kv::win
