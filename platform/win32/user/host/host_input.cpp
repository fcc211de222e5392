// The host's input, focus and activation, what the window system shows of a window beyond its
// pixels (title, icon, font), and the screens: the toolkit's widgets found from the window
// records, the toolkit's answers turned back into windows.
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QScreen>
#include <QWindow>

#include "platform/win32/user/host/host_internal.h"
#include "platform/win32/user/host/host_windows.h"
#include "platform/win32/user/host/qt_host.h"
#include "platform/win32/user/windows/wm_internal.h"

namespace kv::win {

// The answer comes from the toolkit's own idea of the active window, turned back into a handle
// through the tag that TagWidget left on the widget.
HWND QtHost::ActiveWindow()
{
    return WindowOfWidget(QApplication::activeWindow());
}

void QtHost::Activate(HWND topLevel)
{
    if (QWidget* widget = WidgetOf(topLevel))
        widget->activateWindow();
}

void QtHost::Raise(HWND topLevel)
{
    // StackNativeWindow sends a top-level window's HWND_TOP here too, so this one test covers both
    // ways of raising it.
    if (QWidget* widget = WidgetOf(topLevel); widget && !Offscreen())
        widget->raise();
}

HWND QtHost::FocusWithin(HWND topLevel)
{
    const QWidget* widget = WidgetOf(topLevel);
    // A widget's focusWidget() is the descendant that last asked for the focus, so this answers
    // for an inactive window too.
    return widget ? WindowOfWidget(widget->focusWidget()) : nullptr;
}

void QtHost::Focus(HWND hWnd)
{
    // A null handle takes the focus from whichever widget has it; a handle without a widget
    // changes nothing.
    if (!hWnd) {
        if (QWidget* focus = QApplication::focusWidget())
            focus->clearFocus();
    } else if (QWidget* widget = WidgetOf(hWnd)) {
        // In a window that is not active the toolkit only remembers this, and gives the widget the
        // focus on activation.
        widget->setFocus(Qt::OtherFocusReason);
    }
}

POINT QtHost::CursorPosition()
{
    // Offscreen this is (0, 0) until the input filter has seen a first mouse event.
    const QPoint p = Offscreen() ? LastMousePosition() : QCursor::pos();
    return POINT{p.x(), p.y()};
}

bool QtHost::LeftButtonDown()
{
    // These are the buttons as of the last event the toolkit handled, not the hardware's state at
    // this moment.
    return QGuiApplication::mouseButtons() & Qt::LeftButton;
}

HWND QtHost::WindowAt(POINT screen)
{
    return WindowOfWidget(QApplication::widgetAt(QPoint(screen.x, screen.y)));
}

bool QtHost::StartSystemMove(HWND topLevel)
{
    const QWidget* widget = WidgetOf(topLevel);
    // The QWindow exists only once the toolkit has made the native window, so before that the
    // answer is false and no move starts.
    QWindow* window = widget ? widget->windowHandle() : nullptr;
    return window && window->startSystemMove();
}

void QtHost::SetTitle(HWND topLevel, const std::string& text)
{
    if (QWidget* widget = WidgetOf(topLevel))
        widget->setWindowTitle(ToQt(text));
}

void QtHost::SetIcon(HWND topLevel, HICON icon)
{
    QWidget* widget = WidgetOf(topLevel);
    if (!widget)
        return;
    const QImage image = IconImage(icon);
    // A null image becomes an empty QIcon, which takes away the icon set before.
    widget->setWindowIcon(image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)));
}

void QtHost::SetFont(HWND hWnd, HFONT font)
{
    const WindowRecord* rec = FindWindowRecord(hWnd);
    // The font goes to the client widget, not the frame; a null font puts the application's font
    // back.
    if (rec && ClientOf(*rec))
        ClientOf(*rec)->setFont(font ? FontOf(font) : QApplication::font());
}

std::vector<HostScreen> QtHost::Screens()
{
    std::vector<HostScreen> screens;
    const QScreen* primary = QGuiApplication::primaryScreen();
    // ToRECT adds the width to the left edge because QRect::right() is one less than Win32's
    // exclusive edge: a screen 1920 wide at x = 0 gives right = 1920, not 1919. A handle is good
    // only while its screen stays connected.
    for (QScreen* screen : QGuiApplication::screens()) {
        // A monitor's handle is its screen.
        screens.push_back(HostScreen{reinterpret_cast<HMONITOR>(screen), ToRECT(screen->geometry()),
                                     ToRECT(screen->availableGeometry()), screen == primary});
    }
    return screens;
}

}  // namespace kv::win
