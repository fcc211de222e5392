// The seams for in-process tests: the hook of the next modal loop, real mouse and key input
// delivered through the toolkit's window-system path (so hover, selection, focus and modality
// behave as for a user), and running the GUI thread's pending events.
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <utility>

#include "platform/win32/gdi.h"
#include "platform/win32/startup.h"
#include "platform/win32/testing.h"
#include "platform/win32/user/host/host_internal.h"
#include "platform/win32/user/seams.h"
#include "platform/win32/user/windows/wm_internal.h"

// The toolkit's entry points for synthetic input, as its own test library uses them.
void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global, Qt::MouseButtons state,
                         Qt::MouseButton button, QEvent::Type type, Qt::KeyboardModifiers mods, int timestamp);
void qt_handleKeyEvent(QWindow* window, QEvent::Type type, int key, Qt::KeyboardModifiers mods, const QString& text,
                       bool autorep, ushort count);

namespace kv::win {
namespace {

// Synthetic event times: far enough apart that separate clicks never make a double click.
int g_eventTime = 0;

// A null window means there is nothing to deliver to, and it is what the callers test before they
// send. The positions are filled in only together with the window.
struct InputTarget {
    QWindow* window = nullptr;
    QPoint local;   // in the window
    QPoint global;
};

// Input goes to the top-level's toolkit window even when hWnd is a child, so the client point is
// shifted by the child's client origin. With that origin at (4, 23), client point (10, 5) becomes
// local (14, 28), and with the frame at (100, 100) it becomes global (114, 128).
InputTarget TargetOf(HWND hWnd, POINT client)
{
    InputTarget target;
    const WindowRecord* top = FindWindowRecord(TopLevelOf(hWnd));
    // The frame's windowHandle is null until its native window exists, so a window never shown may
    // yield an empty target.
    if (!FindWindowRecord(hWnd) || !top || !FrameOf(*top) || !FrameOf(*top)->windowHandle())
        return target;
    target.window = FrameOf(*top)->windowHandle();
    const POINT origin = ClientOriginInTopLevel(hWnd);
    target.local = QPoint(origin.x + client.x, origin.y + client.y);
    target.global = FrameOf(*top)->geometry().topLeft() + target.local;
    return target;
}

// The text a key event carries beside its key code. A letter's virtual key is its capital's ASCII
// code: 'A' is 65, and adding 32 gives 'a' when shift is up. Digits ignore shift, so Shift+1 still
// types "1". A key outside these cases carries an empty string.
QString KeyText(int vk, bool shift)
{
    if (vk >= 'A' && vk <= 'Z')
        return QString(QChar(shift ? vk : vk + ('a' - 'A')));
    if ((vk >= '0' && vk <= '9') || vk == VK_SPACE)
        return QString(QChar(vk));
    switch (vk) {
    case VK_RETURN:
        return QStringLiteral("\r");
    case VK_TAB:
        return QStringLiteral("\t");
    case VK_ESCAPE:
        return QString(QChar(0x1B));
    case VK_BACK:
        return QString(QChar(0x08));
    default:
        return QString();
    }
}

// What the tests have set, answering in the layer's place.
class TestSeams final : public Seams {
public:
    // An empty hook leaves the matter to the layer: the Answer methods then return false, and
    // TimerPeriod returns the period it was given.
    kv::testing::MessageBoxHook messageBox;
    kv::testing::FileDialogHook fileDialog;
    kv::testing::ModalHook nextModal;
    kv::testing::TimerPeriodHook timerPeriod;
    bool refuseClientDCs = false;
    bool refuseWindowDCs = false;
    std::function<void(HWND topLevel, const std::vector<RECT>& areas)> repainted;
    kv::testing::AnimationHook animation;

    bool AnswerMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type,
                          int& button) override
    {
        if (!messageBox)
            return false;
        button = messageBox(owner, text, caption, type);
        return true;
    }
    bool AnswerFileDialog(const OPENFILENAMEA& ofn, std::string& path) override
    {
        if (!fileDialog)
            return false;
        path = fileDialog(ofn);
        return true;
    }
    // The slot is emptied before the driver runs, so a dialog opened by the driver is not driven
    // by it again, and the driver can set a fresh hook for that inner dialog.
    std::function<void(HWND)> TakeModalDriver() override { return std::exchange(nextModal, nullptr); }
    UINT TimerPeriod(HWND hWnd, UINT_PTR id, UINT ms) override { return timerPeriod ? timerPeriod(hWnd, id, ms) : ms; }
    bool RefusesClientDCs() override { return refuseClientDCs; }
    bool RefusesWindowDCs() override { return refuseWindowDCs; }
    bool HearsRepaints() override { return bool(repainted); }
    // Ask HearsRepaints first: calling an empty std::function throws.
    void Repainted(HWND topLevel, const std::vector<RECT>& areas) override { repainted(topLevel, areas); }
    bool HearsAnimations() override { return bool(animation); }
    void AnimationFrame(HWND hWnd, DWORD ms, DWORD flags, double timePassed, const RECT& shown) override
    {
        animation({hWnd, ms, flags, timePassed, shown});
    }
};

// The seams, in place from the first one a test sets; never destroyed, so that nothing the
// layer does while the program ends finds them gone.
TestSeams& Installed()
{
    // The object is made once, but each setter comes through here, so even a call that clears a
    // hook puts the seams in place.
    static TestSeams* const seams = new TestSeams;
    g_seams = seams;
    return *seams;
}

}  // namespace

}  // namespace kv::win

namespace kv::testing {

using namespace kv::win;

// Good for one dialog only, since TakeModalDriver removes it. Setting a second hook before a
// dialog has taken the first replaces it.
void SetModalHook(ModalHook hook)
{
    Installed().nextModal = std::move(hook);
}

// Stays in force for every later box until it is replaced; an empty hook brings the real box back.
void SetMessageBoxHook(MessageBoxHook hook)
{
    Installed().messageBox = std::move(hook);
}

void SetFileDialogHook(FileDialogHook hook)
{
    Installed().fileDialog = std::move(hook);
}

void SetTimerPeriodHook(TimerPeriodHook hook)
{
    Installed().timerPeriod = std::move(hook);
}

void SetAnimationHook(AnimationHook hook)
{
    Installed().animation = std::move(hook);
}

void RefuseClientDCs(bool refuse)
{
    Installed().refuseClientDCs = refuse;
}

// Independent of RefuseClientDCs: each flag answers its own question, so a test can refuse one
// kind of DC and still get the other.
void SetWindowDcUnavailable(bool unavailable)
{
    Installed().refuseWindowDCs = unavailable;
}

// A plain hover, with no button held. It does nothing, and reports nothing, when the window has no
// target.
void MouseMove(HWND hWnd, POINT client)
{
    const InputTarget t = TargetOf(hWnd, client);
    if (!t.window)
        return;
    g_eventTime += 20;
    qt_handleMouseEvent(t.window, t.local, t.global, Qt::NoButton, Qt::NoButton, QEvent::MouseMove, Qt::NoModifier,
                        g_eventTime);
}

// Button 1 is the right button, and any other value is the left.
void MouseClick(HWND hWnd, POINT client, int button)
{
    const InputTarget t = TargetOf(hWnd, client);
    if (!t.window)
        return;
    const Qt::MouseButton b = button == 1 ? Qt::RightButton : Qt::LeftButton;
    // From a clock at 0 the move comes at 1000, the press at 1001 and the release at 1002; the
    // next click's press is then at 2003, a full second later.
    g_eventTime += 1000;
    qt_handleMouseEvent(t.window, t.local, t.global, Qt::NoButton, Qt::NoButton, QEvent::MouseMove, Qt::NoModifier,
                        g_eventTime);
    qt_handleMouseEvent(t.window, t.local, t.global, b, b, QEvent::MouseButtonPress, Qt::NoModifier, ++g_eventTime);
    // The press may have run a modal loop that ended the window.
    if (!IsWindow(TopLevelOf(hWnd)) && !IsWindow(hWnd))
        return;
    qt_handleMouseEvent(t.window, t.local, t.global, Qt::NoButton, b, QEvent::MouseButtonRelease, Qt::NoModifier,
                        ++g_eventTime);
}

void MouseDrag(HWND hWnd, POINT from, POINT to, int button, int holdMs)
{
    const InputTarget start = TargetOf(hWnd, from);
    // Worked out before the press, because what the press sets off may move the window and shift
    // what a client point means on screen.
    const InputTarget end = TargetOf(hWnd, to);
    if (!start.window)
        return;
    const Qt::MouseButton b = button == 1 ? Qt::RightButton : Qt::LeftButton;
    g_eventTime += 1000;
    qt_handleMouseEvent(start.window, start.local, start.global, Qt::NoButton, Qt::NoButton, QEvent::MouseMove,
                        Qt::NoModifier, g_eventTime);
    qt_handleMouseEvent(start.window, start.local, start.global, b, b, QEvent::MouseButtonPress, Qt::NoModifier,
                        ++g_eventTime);
    // The window may move under the pointer: the end point stays where it was on screen.
    const QPoint local = end.global - start.window->geometry().topLeft();
    // The held button goes in the state, while the button that caused the event is none: that is
    // what makes this a drag and not a second press.
    qt_handleMouseEvent(start.window, local, end.global, b, Qt::NoButton, QEvent::MouseMove, Qt::NoModifier,
                        ++g_eventTime);
    // Timers and queued events run here with the button still down. With holdMs at 0 the release
    // follows at once.
    if (holdMs > 0)
        ProcessEvents(holdMs);
    // Computed again, as the move or the hold may have shifted the window. For an end point at
    // (150, 160) on screen, a window at (100, 100) gives (50, 60); once it has moved to (120,
    // 110), the same point is (30, 50).
    const QPoint after = end.global - start.window->geometry().topLeft();
    qt_handleMouseEvent(start.window, after, end.global, Qt::NoButton, b, QEvent::MouseButtonRelease, Qt::NoModifier,
                        ++g_eventTime);
}

// This is only a request to the window system. Activation can arrive later, so let events run
// before relying on it.
void ActivateAsWindowSystem(HWND topLevel)
{
    const WindowRecord* rec = FindWindowRecord(topLevel);
    if (rec && FrameOf(*rec) && FrameOf(*rec)->windowHandle())
        FrameOf(*rec)->windowHandle()->requestActivate();
}

// A null hWnd stands for the window of the focus widget, or of the active window when nothing has
// focus. The key then takes one of two routes: through the window system, or straight to the
// widget as a sent event.
void KeyPress(HWND hWnd, int vk, int modifiers)
{
    if (!hWnd)
        hWnd = WindowOfWidget(QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow());
    const WindowRecord* rec = FindWindowRecord(hWnd);
    const WindowRecord* top = FindWindowRecord(TopLevelOf(hWnd));
    if (!rec || !FrameOf(*rec) || !top || !FrameOf(*top))
        return;
    const bool shift = modifiers & kShift;
    int key = QtKeyOf(vk);
    if (!key)
        return;
    // The toolkit reports Shift+Tab as a key of its own, with the shift modifier still set.
    if (key == Qt::Key_Tab && shift)
        key = Qt::Key_Backtab;
    Qt::KeyboardModifiers mods;
    if (shift)
        mods |= Qt::ShiftModifier;
    if (modifiers & kControl)
        mods |= Qt::ControlModifier;
    if (modifiers & kAlt)
        mods |= Qt::AltModifier;
    // With Ctrl or Alt down the event has no text, so Shift+A carries "A" but Ctrl+A carries
    // nothing to type.
    const QString text = (modifiers & (kControl | kAlt)) ? QString() : KeyText(vk, shift);

    // To the window's focus, unless the key is meant for a control that does not have it.
    const QWidget* focus = QApplication::focusWidget();
    const bool viaWindow = rec->top || (focus && (focus == FrameOf(*rec) || FrameOf(*rec)->isAncestorOf(focus)));
    QWindow* window = FrameOf(*top)->windowHandle();
    if (viaWindow && window) {
        // The press may close and delete the window, as Escape can in a dialog; the guarded
        // pointer then turns null and the release is dropped.
        const QPointer<QWindow> alive = window;
        qt_handleKeyEvent(window, QEvent::KeyPress, key, mods, text, false, 1);
        if (alive)
            qt_handleKeyEvent(window, QEvent::KeyRelease, key, mods, text, false, 1);
        return;
    }
    // A widget with a focus proxy leaves keyboard input to it, so the key goes there.
    QWidget* target = FrameOf(*rec)->focusProxy() ? FrameOf(*rec)->focusProxy() : FrameOf(*rec);
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(target, &press);
    // Looked up afresh, because the press may have destroyed the window; rec and target must not
    // be used unless it is still there.
    if (FindWindowRecord(hWnd)) {
        QKeyEvent release(QEvent::KeyRelease, key, mods, text);
        QApplication::sendEvent(target, &release);
    }
}

// Plays a whole drag from another program: enter, move, then drop or leave. The list is passed on
// byte for byte, so the caller supplies its line ends and escaping. True means the target accepted
// the drop with a real action.
bool DropUriList(HWND hWnd, POINT client, const std::string& uriList, bool moveOnly)
{
    const InputTarget target = TargetOf(hWnd, client);
    if (!target.window)
        return false;
    QMimeData data;
    data.setData(QStringLiteral("text/uri-list"), QByteArray(uriList.data(), qsizetype(uriList.size())));
    // With moveOnly the source offers no copy, which shows how a target that wants to copy
    // responds.
    const Qt::DropActions actions = moveOnly ? Qt::MoveAction : Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(target.local, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target.window, &enter);
    QDragMoveEvent move(target.local, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target.window, &move);
    // A source drops only where the target said it would take the drop; elsewhere it leaves.
    if (!move.isAccepted() || move.dropAction() == Qt::IgnoreAction) {
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(target.window, &leave);
        return false;
    }
    QDropEvent drop(QPointF(target.local), actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target.window, &drop);
    return drop.isAccepted() && drop.dropAction() != Qt::IgnoreAction;
}

// Even with ms at 0 one full pass is made. Off the GUI thread, or while the GUI is not running, it
// returns at once without waiting.
void ProcessEvents(int ms)
{
    if (!kv::IsGuiThread() || !GuiRunning())
        return;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        // Handling events posts more (paints, queued calls): a few rounds empty the queue.
        for (int round = 0; round < 4; ++round) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            DeleteLaterAtTopLevel();
        }
        const qint64 remaining = ms - clock.elapsed();
        if (remaining <= 0)
            break;
        // Waits in an event loop instead of spinning, so events are still handled meanwhile. For
        // ms 50 with 3 ms used, it waits 47 ms, then the outer loop makes a last pass for whatever
        // that wait posted.
        QEventLoop wait;
        QTimer::singleShot(int(remaining), &wait, &QEventLoop::quit);
        wait.exec();
    }
}

namespace {
// Areas gathered since the last TrackRepaints call. Overlaps and duplicates are harmless, as the
// list is only searched for a point.
std::vector<RECT> g_repainted;
}  // namespace

// Follows one top-level window at a time and forgets earlier areas on each call, so calling it
// again with the same window starts a new measurement. Null stops the tracking.
void TrackRepaints(HWND topLevel)
{
    g_repainted.clear();
    if (!topLevel) {
        Installed().repainted = nullptr;
        return;
    }
    Installed().repainted = [topLevel](HWND hWnd, const std::vector<RECT>& areas) {
        if (hWnd == topLevel)
            g_repainted.insert(g_repainted.end(), areas.begin(), areas.end());
    };
}

// Right and bottom edges are outside: an area from 10 to 20 covers 10 to 19.
bool Repainted(POINT window)
{
    for (const RECT& r : g_repainted) {
        if (window.x >= r.left && window.x < r.right && window.y >= r.top && window.y < r.bottom)
            return true;
    }
    return false;
}

// Has the toolkit render the window into an image and reads that, not the screen. CLR_INVALID
// stands for a child or unknown window, or a point outside the image.
COLORREF ShownPixel(HWND topLevel, POINT window)
{
    const WindowRecord* rec = FindWindowRecord(topLevel);
    if (!rec || !rec->top || !FrameOf(*rec))
        return CLR_INVALID;
    const QImage shown = FrameOf(*rec)->grab().toImage();
    if (!shown.rect().contains(window.x, window.y))
        return CLR_INVALID;
    const QRgb c = shown.pixel(window.x, window.y);
    // The two formats order their bytes differently: opaque red is 0xFFFF0000 as a QRgb but
    // 0x000000FF as a COLORREF.
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

}  // namespace kv::testing
