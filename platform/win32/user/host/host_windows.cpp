// Native windows over the toolkit's widgets: making, freeing, placing, showing and stacking
// them for the window manager.
#include <QGuiApplication>

#include "platform/win32/gdi.h"

#include "platform/win32/user/host/accessibility.h"
#include "platform/win32/user/host/controls/control_widgets.h"
#include "platform/win32/user/host/host_windows.h"
#include "platform/win32/user/host/qt_host.h"

namespace kv::win {

QWidget* WidgetOf(HWND hWnd)
{
    // The record is looked up on each call and no widget pointer is kept, so a handle whose record
    // is gone yields nullptr.
    const WindowRecord* rec = FindWindowRecord(hWnd);
    return rec ? FrameOf(*rec) : nullptr;
}

bool Offscreen()
{
    // The answer is kept from the first call, which must come after the application object exists:
    // before that the platform has no name.
    static const bool offscreen = QGuiApplication::platformName() == QStringLiteral("offscreen");
    return offscreen;
}

bool QtHost::CreateNativeWindow(HWND hWnd, const RECT& rect, bool control)
{
    WindowRecord* rec = FindWindowRecord(hWnd);
    if (!rec)
        return false;
    // A control whose class has no registered widget leaves the factory null and gets the plain
    // child widget, as a program's own class does.
    const ControlWidgetClass* painting = control ? ControlWidgetOf(rec->className) : nullptr;
    const auto factory = painting ? painting->create : nullptr;
    // A window without a parent is top-level and takes its owner's frame instead; the steps
    // further down are for children only.
    if (!rec->parent) {
        return CreateTopLevelWidgets(*rec, WidgetOf(rec->owner), ToQRect(rect), factory);
    }
    const WindowRecord* parent = FindWindowRecord(rec->parent);
    if (!parent || !ClientOf(*parent))
        return false;
    QWidget* widget = factory ? factory(*rec, ClientOf(*parent)) : CreateChildWindowWidget(hWnd, ClientOf(*parent));
    if (!widget)
        return false;
    // A child has no separate frame: FrameOf and ClientOf give the same widget for it.
    SetNativeWidgets(*rec, widget, widget);
    TagWidget(widget, hWnd);
    widget->setGeometry(ToQRect(rect));
    // Hiding it explicitly matters: the toolkit shows a parent's children along with it, except
    // those that were explicitly hidden. The window waits for ShowNativeWindow.
    widget->setVisible(false);
    if (rec->style & WS_DISABLED)
        widget->setEnabled(false);
    return true;
}

// The window vanishes at once, but its widget is freed later, so a window can be destroyed from
// inside one of its widget's own event handlers. DeleteLaterAtTopLevel or ShutdownGui lets the
// deletion happen.
void QtHost::DestroyNativeWindow(HWND hWnd)
{
    QWidget* widget = WidgetOf(hWnd);
    if (!widget)
        return;
    // The grab may belong to a widget deeper inside, so descendants are checked too; otherwise a
    // widget awaiting deletion could go on holding the mouse.
    if (QWidget* grabber = QWidget::mouseGrabber(); grabber && (grabber == widget || widget->isAncestorOf(grabber)))
        grabber->releaseMouse();
    widget->hide();
    widget->deleteLater();
}

std::function<bool()> QtHost::WatchNativeWindow(HWND hWnd, std::function<void()> whenGone)
{
    return WatchLifetime(WidgetOf(hWnd), std::move(whenGone));
}

void QtHost::ForgetWindow(HWND hWnd)
{
    ForgetOutlineText(hWnd);
}

// The rectangle is in the parent's client coordinates for a child and in screen coordinates for a
// top-level window. On false, rect is left untouched.
bool QtHost::NativeWindowRect(HWND hWnd, RECT* rect)
{
    const QWidget* widget = WidgetOf(hWnd);
    if (!widget)
        return false;
    *rect = ToRECT(widget->geometry());
    return true;
}

void QtHost::PlaceNativeWindow(HWND hWnd, const RECT& rect)
{
    WindowRecord* rec = FindWindowRecord(hWnd);
    if (!rec || !FrameOf(*rec))
        return;
    // Only a top-level window has size limits to tell the window manager, so a child's geometry is
    // set directly.
    if (rec->top)
        SetTopLevelGeometry(*rec, ToQRect(rect));
    else
        FrameOf(*rec)->setGeometry(ToQRect(rect));
}

void QtHost::LayOutFrame(HWND topLevel)
{
    WindowRecord* rec = FindWindowRecord(topLevel);
    if (!rec)
        return;
    // The surface takes its new size before the layout places the overlay that shows it.
    ResizeSurface(*rec);
    LayoutTopLevel(*rec);
}

void QtHost::ShowNativeWindow(HWND hWnd, bool show, bool activate)
{
    const WindowRecord* rec = FindWindowRecord(hWnd);
    if (!rec || !FrameOf(*rec))
        return;
    QWidget* widget = FrameOf(*rec);
    if (!show) {
        widget->hide();
        return;
    }
    // Activation and window manager hints concern top-level windows only, so for a child the
    // activate argument has no effect.
    if (!rec->top) {
        widget->show();
        return;
    }
    if (!activate)
        widget->setAttribute(Qt::WA_ShowWithoutActivating);
    // The hints must be in place before show(), and the attribute is cleared after it, so that a
    // later show with activate set is not held back by this one.
    TellWindowManagerBeforeShow(*rec);
    widget->show();
    widget->setAttribute(Qt::WA_ShowWithoutActivating, false);
}

void QtHost::MinimizeNativeWindow(HWND topLevel, bool minimized)
{
    const WindowRecord* rec = FindWindowRecord(topLevel);
    if (!rec || !FrameOf(*rec) || !ClientOf(*rec))
        return;
    QWidget* frame = FrameOf(*rec);
    if (minimized) {
        ClientOf(*rec)->hide();
        // Only the minimized bit changes, so other states survive: a maximized window becomes
        // maximized and minimized, and clearing the bit leaves it maximized again.
        frame->setWindowState(frame->windowState() | Qt::WindowMinimized);
    } else {
        frame->setWindowState(frame->windowState() & ~Qt::WindowMinimized);
        ClientOf(*rec)->show();
    }
}

void QtHost::EnableNativeWindow(HWND child, bool enable)
{
    if (QWidget* widget = WidgetOf(child))
        widget->setEnabled(enable);
}

// As in SetWindowPos, `after` is the window that ends up directly above hWnd. A child can go to
// the top, to the bottom or under a sibling; a top-level window only to the top or bottom, and any
// other `after` leaves its place unchanged.
void QtHost::StackNativeWindow(HWND hWnd, HWND after)
{
    const WindowRecord* rec = FindWindowRecord(hWnd);
    if (!rec || !FrameOf(*rec))
        return;
    QWidget* widget = FrameOf(*rec);
    if (after == HWND_TOP) {
        if (rec->parent)
            widget->raise();
        else
            Raise(hWnd);
    } else if (after == HWND_BOTTOM) {
        if (rec->parent || !Offscreen())
            widget->lower();
    } else if (QWidget* other = WidgetOf(after); other && rec->parent) {
        widget->stackUnder(other);
    }
}

void QtHost::SetNativeTopMost(HWND topLevel, bool topMost)
{
    QWidget* frame = WidgetOf(topLevel);
    if (!frame)
        return;
    // Read before the flag changes, since the change itself hides the window; one that was hidden
    // stays hidden.
    const bool visible = frame->isVisible();
    frame->setWindowFlag(Qt::WindowStaysOnTopHint, topMost);
    if (visible)
        frame->show();  // changing the flags hides a toolkit window
}

void QtHost::RepaintNativeControl(HWND hWnd)
{
    // update() only queues a repaint, and several calls before the next paint become one.
    if (QWidget* widget = WidgetOf(hWnd))
        widget->update();
}

void QtHost::ClearSurface(HWND topLevel, const RECT& area)
{
    ClearWindowSurface(topLevel, ToQRect(area));
}

HDC QtHost::OpenClientDC(HWND hWnd)
{
    return GetDC(hWnd);
}

void QtHost::CloseClientDC(HWND hWnd, HDC dc)
{
    // Releasing is what brings the painting to the screen, so each OpenClientDC needs its
    // CloseClientDC.
    ReleaseDC(hWnd, dc);
}

}  // namespace kv::win
