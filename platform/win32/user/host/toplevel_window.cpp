// Top-level windows: a frameless toolkit window holding the client area, whose non-client area
// the layer paints itself, and the surface every DC of the window paints, shown above the
// client area's controls. The toolkit's mouse, activation and geometry events become messages.
#include <QApplication>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include "platform/win32/user/host/host_internal.h"
#include "platform/win32/user/host/host_windows.h"
#include "platform/win32/user/seams.h"
#include "platform/win32/user/windows/wm_internal.h"

namespace kv::win {


namespace {

WPARAM MouseKeyFlags(const QMouseEvent* e)
{
    WPARAM flags = 0;
    if (e->buttons() & Qt::LeftButton)
        flags |= MK_LBUTTON;
    if (e->buttons() & Qt::RightButton)
        flags |= MK_RBUTTON;
    if (e->modifiers() & Qt::ShiftModifier)
        flags |= 0x0004;  // MK_SHIFT
    if (e->modifiers() & Qt::ControlModifier)
        flags |= 0x0008;  // MK_CONTROL
    return flags;
}

UINT ClientMouseMessage(const QMouseEvent* e)
{
    const bool left = e->button() == Qt::LeftButton;
    const bool right = e->button() == Qt::RightButton;
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return left ? WM_LBUTTONDOWN : right ? WM_RBUTTONDOWN : 0;
    case QEvent::MouseButtonRelease:
        return left ? WM_LBUTTONUP : right ? WM_RBUTTONUP : 0;
    case QEvent::MouseMove:
        return WM_MOUSEMOVE;
    default:
        return 0;
    }
}

// Mouse input over a client area becomes WM_MOUSEMOVE and the button messages, in client
// coordinates. A press activates the window first, as WM_MOUSEACTIVATE's default does.
void SendClientMouse(HWND hWnd, QMouseEvent* e)
{
    const UINT msg = ClientMouseMessage(e);
    if (!msg)
        return;
    if (msg != WM_MOUSEMOVE && msg != WM_LBUTTONUP && msg != WM_RBUTTONUP) {
        const HWND top = TopLevelOf(hWnd);
        if (GetActiveWindow() != top)
            ActivateWindow(top);
    }
    const QPoint p = e->position().toPoint();
    SendMessageA(hWnd, msg, MouseKeyFlags(e), PointToLParam(p));
}

int HitTest(HWND hWnd, QPoint global)
{
    return int(SendMessageA(hWnd, WM_NCHITTEST, 0, PointToLParam(global)));
}

UINT SystemCommandOfButton(HWND hWnd, int hit)
{
    switch (hit) {
    case HTCLOSE:
        return SC_CLOSE;
    case HTMINBUTTON:
        return SC_MINIMIZE;
    case HTMAXBUTTON:
        return IsZoomed(hWnd) ? SC_RESTORE : SC_MAXIMIZE;
    default:
        return 0;
    }
}

class OverlayWidget : public QWidget {
public:
    OverlayWidget(HWND hWnd, QWidget* frame) : QWidget(frame), m_hwnd(hWnd)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        SettleCaptionTitle(m_hwnd);
        const WindowRecord* rec = FindWindowRecord(m_hwnd);
        const TopLevelSurface* surface = rec ? SurfaceOf(*rec) : nullptr;
        if (!surface || surface->surface.isNull())
            return;
        QPainter painter(this);
        painter.drawImage(e->rect(), surface->surface, e->rect());
        // The surface lies over the whole window: whatever of it is repainted repaints here too.
        if (g_seams && g_seams->HearsRepaints()) {
            std::vector<RECT> areas;
            for (const QRect& r : e->region())
                areas.push_back(RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1});
            g_seams->Repainted(m_hwnd, areas);
        }
    }

private:
    HWND m_hwnd;
};

// The client area of a top-level window, or a child window of a registered class: its mouse
// input goes to the window's procedure as client messages.
class MouseForwardingWidget : public QWidget {
public:
    MouseForwardingWidget(HWND hWnd, QWidget* parent) : QWidget(parent), m_hwnd(hWnd) { setMouseTracking(true); }

protected:
    void mousePressEvent(QMouseEvent* e) override { SendClientMouse(m_hwnd, e); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { SendClientMouse(m_hwnd, e); }
    void mouseReleaseEvent(QMouseEvent* e) override { SendClientMouse(m_hwnd, e); }
    void mouseMoveEvent(QMouseEvent* e) override { SendClientMouse(m_hwnd, e); }

private:
    HWND m_hwnd;
};

class FrameWidget : public QWidget {
public:
    FrameWidget(HWND hWnd, QWidget* owner, Qt::WindowFlags flags) : QWidget(owner, flags), m_hwnd(hWnd)
    {
        setMouseTracking(true);
        setAutoFillBackground(true);
        setAttribute(Qt::WA_QuitOnClose, false);
    }

protected:
    bool event(QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::WindowActivate:
            Activation(true);
            break;
        case QEvent::WindowDeactivate:
            Activation(false);
            break;
        case QEvent::ChildAdded:
            // The surface stays above everything else the window holds. A window this one owns
            // is no part of it: raising the surface for it would only repaint the whole window.
            if (const QObject* child = static_cast<QChildEvent*>(e)->child();
                child->isWidgetType() && !static_cast<const QWidget*>(child)->isWindow()) {
                if (QWidget* overlay = Overlay())
                    overlay->raise();
            }
            break;
        case QEvent::WindowStateChange:
            StateChanged();
            break;
        case QEvent::Show:
            if (windowHandle())
                windowHandle()->installEventFilter(this);
            break;
        default:
            break;
        }
        return QWidget::event(e);
    }

    // The toolkit clips repaints to a window's mask, and shows newly exposed parts of a window
    // from what it painted before: after a mask grows (an opening animation), the surface may
    // have changed there meanwhile.
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched == windowHandle() && e->type() == QEvent::Expose) {
            if (QWidget* overlay = Overlay())
                overlay->update();
        }
        return false;
    }

    void mousePressEvent(QMouseEvent* e) override { Press(e, false); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { Press(e, true); }

    void mouseMoveEvent(QMouseEvent* e) override
    {
        WindowRecord* rec = FindWindowRecord(m_hwnd);
        if (!rec || !rec->top)
            return;
        const QPoint global = e->globalPosition().toPoint();
        TopLevelState& top = *rec->top;
        if (top.tracking == TopLevelState::Tracking::Move) {
            if (!(e->buttons() & Qt::LeftButton)) {
                top.tracking = TopLevelState::Tracking::None;
                return;
            }
            const QPoint to = global - ToQPoint(top.grabOffset);
            SetWindowPos(m_hwnd, nullptr, to.x(), to.y(), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            return;
        }
        if (top.tracking == TopLevelState::Tracking::Button) {
            const int tracked = top.trackedHit;
            const bool pressed = HitTest(m_hwnd, global) == tracked;
            rec = FindWindowRecord(m_hwnd);
            if (rec && rec->top && pressed != rec->top->trackedPressed) {
                rec->top->trackedPressed = pressed;
                Host().PaintCaptionButton(m_hwnd, tracked, pressed);
            }
            return;
        }
        const int hit = HitTest(m_hwnd, global);
        if (hit != HTCLIENT && IsWindow(m_hwnd))
            SendMessageA(m_hwnd, WM_NCMOUSEMOVE, WPARAM(hit), PointToLParam(global));
    }

    void mouseReleaseEvent(QMouseEvent* e) override
    {
        WindowRecord* rec = FindWindowRecord(m_hwnd);
        if (!rec || !rec->top)
            return;
        const QPoint global = e->globalPosition().toPoint();
        TopLevelState& top = *rec->top;
        const TopLevelState::Tracking tracking = top.tracking;
        top.tracking = TopLevelState::Tracking::None;
        if (tracking == TopLevelState::Tracking::Move) {
            // The window ends where the pointer let go, even without a last move event.
            const QPoint to = global - ToQPoint(top.grabOffset);
            if (to != pos())
                SetWindowPos(m_hwnd, nullptr, to.x(), to.y(), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            return;
        }
        if (tracking == TopLevelState::Tracking::Button) {
            const int tracked = top.trackedHit;
            Host().PaintCaptionButton(m_hwnd, tracked, false);
            if (HitTest(m_hwnd, global) == tracked && IsWindow(m_hwnd))
                SendMessageA(m_hwnd, WM_SYSCOMMAND, SystemCommandOfButton(m_hwnd, tracked), PointToLParam(global));
            return;
        }
        const int hit = HitTest(m_hwnd, global);
        const UINT msg = e->button() == Qt::LeftButton ? WM_NCLBUTTONUP : e->button() == Qt::RightButton ? WM_NCRBUTTONUP : 0;
        if (msg && hit != HTCLIENT && IsWindow(m_hwnd))
            SendMessageA(m_hwnd, msg, WPARAM(hit), PointToLParam(global));
    }

    void moveEvent(QMoveEvent*) override
    {
        WindowRecord* rec = FindWindowRecord(m_hwnd);
        if (!rec || !rec->top || ToQPoint(rec->top->reportedPos) == pos())
            return;
        // Moved by someone else (a window manager).
        rec->top->reportedPos = ToPOINT(pos());
        SendMessageA(m_hwnd, WM_MOVE, 0, PointToLParam(ClientOriginOnScreen(*rec)));
    }

    void resizeEvent(QResizeEvent*) override
    {
        WindowRecord* rec = FindWindowRecord(m_hwnd);
        if (!rec || !rec->top || ToQSize(rec->top->reportedSize) == size())
            return;
        rec->top->reportedSize = ToSIZE(size());
        ResizeSurface(*rec);
        LayoutTopLevel(*rec);
        const QSize client = ToQRect(ClientRectInWindow(*rec)).size();
        SendMessageA(m_hwnd, WM_SIZE, IsIconic(m_hwnd) ? SIZE_MINIMIZED : IsZoomed(m_hwnd) ? SIZE_MAXIMIZED : SIZE_RESTORED,
                     MAKELPARAM(client.width(), client.height()));
        InvalidateWindow(m_hwnd, true, true, true);
    }

    void closeEvent(QCloseEvent* e) override
    {
        // The window decides, as with the system menu's Close.
        e->ignore();
        if (IsWindow(m_hwnd))
            SendMessageA(m_hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    }

private:
    QWidget* Overlay() const
    {
        const WindowRecord* rec = FindWindowRecord(m_hwnd);
        const TopLevelSurface* surface = rec ? SurfaceOf(*rec) : nullptr;
        return surface ? surface->overlay : nullptr;
    }

    // As Windows orders it: the hit test, the activation of an inactive window
    // (WM_MOUSEACTIVATE, whose default activates), then the button message with the hit code.
    void Press(QMouseEvent* e, bool doubleClick)
    {
        const QPoint global = e->globalPosition().toPoint();
        const int hit = HitTest(m_hwnd, global);
        if (IsWindow(m_hwnd) && GetActiveWindow() != m_hwnd) {
            const UINT down = e->button() == Qt::RightButton ? WM_NCRBUTTONDOWN : WM_NCLBUTTONDOWN;
            if (SendMessageA(m_hwnd, WM_MOUSEACTIVATE, WPARAM(m_hwnd), MAKELPARAM(hit, down)) == MA_ACTIVATE)
                ActivateWindow(m_hwnd);
        }
        if (!IsWindow(m_hwnd))
            return;
        if (hit == HTCLIENT) {
            // The client area of a window left on screen while minimised (no window manager
            // to show it in a task bar): a click brings it back.
            if (IsIconic(m_hwnd) && e->button() == Qt::LeftButton)
                SendMessageA(m_hwnd, WM_SYSCOMMAND, SC_RESTORE, PointToLParam(global));
            return;
        }
        UINT msg = 0;
        if (e->button() == Qt::LeftButton)
            msg = doubleClick ? WM_NCLBUTTONDBLCLK : WM_NCLBUTTONDOWN;
        else if (e->button() == Qt::RightButton)
            msg = WM_NCRBUTTONDOWN;
        if (msg)
            SendMessageA(m_hwnd, msg, WPARAM(hit), PointToLParam(global));
    }

    void Activation(bool active)
    {
        WindowRecord* rec = FindWindowRecord(m_hwnd);
        if (!rec || !rec->top)
            return;
        if (!active) {
            const HWND focus = WindowOfWidget(focusWidget());
            if (focus && focus != m_hwnd)
                rec->top->lastFocus = focus;
        }
        // Without a window manager a click activates even a disabled window; Windows refuses it.
        if (active ? RefuseActivation(m_hwnd) : KeepsActivation(m_hwnd))
            return;
        NoteActivation(m_hwnd, active);
        SendMessageA(m_hwnd, WM_NCACTIVATE, active, 0);
        SendMessageA(m_hwnd, WM_ACTIVATE, active ? WA_ACTIVE : WA_INACTIVE, 0);
        rec = FindWindowRecord(m_hwnd);
        if (active && rec && rec->top) {
            // Focus given while the window was inactive or hidden arrives now.
            const QWidget* focus = QApplication::focusWidget();
            WindowRecord* last = FindWindowRecord(rec->top->lastFocus);
            if (last && FrameOf(*last) && (!focus || focus->window() != this || focus == this))
                FrameOf(*last)->setFocus(Qt::ActiveWindowFocusReason);
        }
    }

    void StateChanged()
    {
        const WindowRecord* rec = FindWindowRecord(m_hwnd);
        if (!rec)
            return;
        const bool ours = rec->style & WS_MINIMIZE;
        // A window manager restored or minimised the window.
        if (ours && !isMinimized())
            ShowWindow(m_hwnd, SW_RESTORE);
        else if (!ours && isMinimized())
            ShowWindow(m_hwnd, SW_SHOWMINNOACTIVE);
    }

    HWND m_hwnd;
};

}  // namespace

bool CreateTopLevelWidgets(WindowRecord& rec, QWidget* ownerFrame, const QRect& geometry,
                           QWidget* (*createControl)(WindowRecord& rec, QWidget* frame))
{
    // An owned window is a dialog to the toolkit: only then does it tell the window manager
    // whose window it is (transient for the owner: kept above it, minimised with it).
    Qt::WindowFlags flags = (ownerFrame ? Qt::Dialog : Qt::Window) | Qt::FramelessWindowHint;
    if (rec.exStyle & WS_EX_TOPMOST)
        flags |= Qt::WindowStaysOnTopHint;
    if (rec.exStyle & WS_EX_TOOLWINDOW)
        flags |= Qt::Tool;
    auto* frame = new FrameWidget(rec.hwnd, ownerFrame, flags);
    SetNativeWidgets(rec, frame, nullptr);
    SetTopLevelGeometry(rec, geometry);
    auto* surface = new TopLevelSurface;
    rec.top->host.reset(surface);
    TagWidget(frame, rec.hwnd);
    if (createControl) {
        // The control takes its own input; the focus given to the window goes to it.
        SetNativeWidgets(rec, frame, createControl(rec, frame));
        if (!ClientOf(rec))
            return false;
        frame->setFocusProxy(ClientOf(rec));
    } else {
        SetNativeWidgets(rec, frame, new MouseForwardingWidget(rec.hwnd, frame));
    }
    surface->overlay = new OverlayWidget(rec.hwnd, frame);
    TagWidget(ClientOf(rec), rec.hwnd);
    TagWidget(surface->overlay, rec.hwnd);
    ResizeSurface(rec);
    LayoutTopLevel(rec);
    return true;
}

void SetTopLevelGeometry(WindowRecord& rec, const QRect& geometry)
{
    QWidget* frame = FrameOf(rec);
    // Without a sizing border the size is the program's alone: the window manager learns it as
    // equal least and greatest sizes, and offers neither resizing nor maximising.
    const bool fixedSize = !(rec.style & WS_THICKFRAME);
    if (fixedSize && geometry.size() != frame->size()) {
        frame->setMinimumSize(0, 0);
        frame->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    frame->setGeometry(geometry);
    if (fixedSize)
        frame->setFixedSize(geometry.size());
}

QWidget* CreateChildWindowWidget(HWND hWnd, QWidget* parentClient)
{
    return new MouseForwardingWidget(hWnd, parentClient);
}

void LayoutTopLevel(WindowRecord& rec)
{
    if (!rec.top || !FrameOf(rec))
        return;
    ClientOf(rec)->setGeometry(ToQRect(ClientRectInWindow(rec)));
    QWidget* overlay = SurfaceOf(rec)->overlay;
    overlay->setGeometry(FrameOf(rec)->rect());
    overlay->raise();
}

void ResizeSurface(WindowRecord& rec)
{
    TopLevelSurface* surface = SurfaceOf(rec);
    if (!surface || !FrameOf(rec))
        return;
    const QSize size = FrameOf(rec)->size();
    if (surface->surface.size() == size)
        return;
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    surface->surface = image;
    surface->shown = QRegion();
    surface->pendingTitle.reset();
}

TopLevelSurface* SurfaceOf(const WindowRecord& rec)
{
    return rec.top ? static_cast<TopLevelSurface*>(rec.top->host.get()) : nullptr;
}

QImage* WindowSurface(HWND topLevel)
{
    const WindowRecord* rec = FindWindowRecord(TopLevelOf(topLevel));
    TopLevelSurface* surface = rec ? SurfaceOf(*rec) : nullptr;
    return surface ? &surface->surface : nullptr;
}

void UpdateWindowSurface(HWND topLevel, const QRegion& painted)
{
    const WindowRecord* rec = FindWindowRecord(TopLevelOf(topLevel));
    TopLevelSurface* surface = rec ? SurfaceOf(*rec) : nullptr;
    if (!surface || painted.isEmpty())
        return;
    surface->shown += painted;
    if (surface->overlay)
        surface->overlay->update(painted);
}

void ClearWindowSurface(HWND topLevel, const QRect& area)
{
    const WindowRecord* rec = FindWindowRecord(TopLevelOf(topLevel));
    TopLevelSurface* surface = rec ? SurfaceOf(*rec) : nullptr;
    if (!surface || surface->surface.isNull())
        return;
    SettleCaptionTitle(TopLevelOf(topLevel), area);
    // Source, not Clear: the same transparent pixels, but written as one plain fill. A
    // composed fill over this many rows is split across the toolkit's pool of threads, which
    // the first erase of a window would have to start.
    QPainter p(&surface->surface);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(area, Qt::transparent);
    p.end();
    // Only what was shown changes on the screen; paint of a DC not yet released never was.
    const QRegion cleared = surface->shown & area;
    surface->shown -= area;
    if (surface->overlay && !cleared.isEmpty())
        surface->overlay->update(cleared);
}

}  // namespace kv::win
