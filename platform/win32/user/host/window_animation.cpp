// AnimateWindow's frames: the window is revealed or covered through a mask that grows or
// shrinks frame by frame in a local event loop (user input waits meanwhile); AW_BLEND fades the
// window's opacity instead. Visibility changes go through ShowWindow.
#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/win32/user/gdi/gdi_internal.h"
#include "platform/win32/user/host/qt_host.h"
#include "platform/win32/user/seams.h"
#include "platform/win32/user/host/host_internal.h"
#include "platform/win32/user/host/host_windows.h"

namespace kv::win {
namespace {

using gdi::ApplyWindowMask;

// The visible part of a window of the given size when a fraction t of it is shown. Never
// empty: an empty mask would show the whole window.
QRect VisiblePart(const QSize& size, DWORD flags, double t)
{
    const int w = std::max(1, int(std::lround(size.width() * t)));
    const int h = std::max(1, int(std::lround(size.height() * t)));
    if (flags & AW_CENTER)
        return QRect((size.width() - w) / 2, (size.height() - h) / 2, w, h);
    // Rolls and slides: a positive direction reveals from the left (top) and covers toward
    // the right (bottom).
    const bool hide = flags & AW_HIDE;
    QRect part(QPoint(0, 0), size);
    if (flags & (AW_HOR_POSITIVE | AW_HOR_NEGATIVE)) {
        const bool fromLeft = bool(flags & AW_HOR_POSITIVE) != hide;
        part = fromLeft ? QRect(0, part.y(), w, part.height()) : QRect(size.width() - w, part.y(), w, part.height());
    }
    if (flags & (AW_VER_POSITIVE | AW_VER_NEGATIVE)) {
        const bool fromTop = bool(flags & AW_VER_POSITIVE) != hide;
        part = fromTop ? QRect(part.x(), 0, part.width(), h) : QRect(part.x(), size.height() - h, part.width(), h);
    }
    return part;
}

// The offscreen platform has no masks and would warn at every frame.
bool MasksShow()
{
    return !Offscreen();
}

// While a window is revealed through its mask, what lies wholly outside the visible part is
// not painted: the first paint of a newly shown window would draw every control for a frame
// that shows one pixel. Each frame repaints its whole visible part, the last one the window.
class PaintOnlyVisiblePart : public QObject {
public:
    explicit PaintOnlyVisiblePart(QWidget* window) : m_window(window) { qApp->installEventFilter(this); }
    ~PaintOnlyVisiblePart() override
    {
        qApp->removeEventFilter(this);
        if (m_skipped && m_window)
            m_window->update();
    }

    void Reveal(const QRect& part)
    {
        m_visible = part;
        if (m_window && part.contains(m_window->rect()))
            m_skipped = false;
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || !object->isWidgetType() || !m_window)
            return false;
        auto* widget = static_cast<QWidget*>(object);
        if (widget == m_window || widget->window() != m_window)
            return false;
        if (QRect(widget->mapTo(m_window.data(), QPoint(0, 0)), widget->size()).intersects(m_visible))
            return false;
        m_skipped = true;
        return true;
    }

private:
    QPointer<QWidget> m_window;
    QRect m_visible;
    bool m_skipped = false;
};

void ShowFraction(QWidget* window, DWORD flags, double t, PaintOnlyVisiblePart* painting)
{
    if (flags & AW_BLEND) {
        window->setWindowOpacity(t);
    } else if (MasksShow()) {
        const QRect part = VisiblePart(window->size(), flags, t);
        if (painting)
            painting->Reveal(part);
        ApplyWindowMask(window, QRegion(part));
        // Each frame is painted and sent to the display now, as the system's animation draws
        // it: nothing else flushes the requests to the display server while the local loop
        // takes no input.
        window->repaint(part);
    }
}

void RunAnimation(HWND hWnd, const QPointer<QWidget>& window, DWORD ms, DWORD flags, double from, double to,
                  PaintOnlyVisiblePart* painting)
{
    QVariantAnimation animation;
    animation.setDuration(int(std::min<DWORD>(ms, 60000)));
    animation.setStartValue(from);
    animation.setEndValue(to);
    QEventLoop loop;
    QObject::connect(&animation, &QVariantAnimation::valueChanged, [&](const QVariant& value) {
        if (!window)
            return;
        ShowFraction(window, flags, value.toDouble(), painting);
        if (g_seams && g_seams->HearsAnimations()) {
            const QRect part = flags & AW_BLEND ? window->rect() : VisiblePart(window->size(), flags, value.toDouble());
            g_seams->AnimationFrame(hWnd, ms, flags, animation.currentTime() / double(animation.duration()),
                                    RECT{part.left(), part.top(), part.right() + 1, part.bottom() + 1});
        }
    });
    QObject::connect(&animation, &QVariantAnimation::finished, &loop, &QEventLoop::quit);
    animation.start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace

bool QtHost::AnimateWindow(HWND hWnd, DWORD timeMs, DWORD flags)
{
    WindowRecord* rec = FindWindowRecord(hWnd);
    if (!rec || !FrameOf(*rec))
        return false;
    const bool hide = flags & AW_HIDE;
    const QPointer<QWidget> window = FrameOf(*rec);
    std::optional<PaintOnlyVisiblePart> painting;
    if (!hide && timeMs > 0 && !(flags & AW_BLEND) && MasksShow())
        painting.emplace(window);
    if (!hide) {
        ShowFraction(window, flags, 0.0, painting ? &*painting : nullptr);
        ShowWindow(hWnd, SW_SHOW);
    }
    if (timeMs > 0 && window)
        RunAnimation(hWnd, window, timeMs, flags, hide ? 1.0 : 0.0, hide ? 0.0 : 1.0, painting ? &*painting : nullptr);
    painting.reset();
    if (hide && IsWindow(hWnd))
        ShowWindow(hWnd, SW_HIDE);
    if (window) {
        if (flags & AW_BLEND)
            window->setWindowOpacity(1.0);
        ApplyWindowMask(window, std::nullopt);
    }
    return true;
}

}  // namespace kv::win
