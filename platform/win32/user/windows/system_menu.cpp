// The window menu (system menu) of a top-level window: opened by Alt+Space, by a click on the
// caption's icon and by a right click on the caption, with the items Windows shows and greys
// as the window's style and state allow. A chosen item becomes WM_SYSCOMMAND; its Move, chosen
// without a mouse button held, moves the window from the keyboard.
#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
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

void MoveFromKeyboard(HWND hWnd)
{
    const HWND top = TopLevelOf(hWnd);
    RECT start{};
    if (!GetWindowRect(top, &start))
        return;
    // Takes all input while it runs, as the system's move loop does.
    class MoveKeys : public QObject {
    public:
        MoveKeys(HWND window, const RECT& from, QEventLoop& loop) : m_hwnd(window), m_from(from), m_loop(loop) {}

    protected:
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (!IsWindow(m_hwnd)) {
                m_loop.quit();
                return false;
            }
            switch (e->type()) {
            case QEvent::KeyPress:
                Key(static_cast<QKeyEvent*>(e)->key());
                return true;
            case QEvent::MouseButtonPress:
                m_loop.quit();
                return true;
            case QEvent::KeyRelease:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
                return true;
            default:
                return false;
            }
        }

    private:
        void Key(int key)
        {
            constexpr int kStep = 8;
            RECT now{};
            GetWindowRect(m_hwnd, &now);
            QPoint to(now.left, now.top);
            switch (key) {
            case Qt::Key_Left:
                to.rx() -= kStep;
                break;
            case Qt::Key_Right:
                to.rx() += kStep;
                break;
            case Qt::Key_Up:
                to.ry() -= kStep;
                break;
            case Qt::Key_Down:
                to.ry() += kStep;
                break;
            case Qt::Key_Escape:
                to = QPoint(m_from.left, m_from.top);
                m_loop.quit();
                break;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                m_loop.quit();
                return;
            default:
                return;
            }
            SetWindowPos(m_hwnd, nullptr, to.x(), to.y(), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }

        HWND m_hwnd;
        RECT m_from;
        QEventLoop& m_loop;
    };
    QEventLoop loop;
    MoveKeys keys(top, start, loop);
    qApp->installEventFilter(&keys);
    loop.exec();
    qApp->removeEventFilter(&keys);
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
