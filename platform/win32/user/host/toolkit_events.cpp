// The toolkit's side of the window table: deferred deletions outside an event loop, the widgets
// tagged with their windows, and the lifetime of a window's widgets, which a retired window
// record waits out.
#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QVariant>
#include <QWidget>

#include "platform/win32/user/host/host_internal.h"
#include "platform/win32/user/windows/wm_internal.h"

namespace kv::win {
namespace {

constexpr char kHwndProperty[] = "kvHwnd";

}  // namespace

void DeleteLaterAtTopLevel()
{
    if (QThread::currentThread()->loopLevel() == 0)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

std::function<bool()> WatchLifetime(QObject* object, std::function<void()> whenGone)
{
    if (!object)
        return nullptr;
    QObject::connect(object, &QObject::destroyed, [whenGone = std::move(whenGone)] { whenGone(); });
    QPointer<QObject> alive(object);
    return [alive] { return !alive.isNull(); };
}

void TagWidget(QWidget* widget, HWND hWnd)
{
    widget->setProperty(kHwndProperty, QVariant::fromValue(quintptr(hWnd)));
}

HWND WindowOfWidget(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant tag = w->property(kHwndProperty);
        if (tag.isValid()) {
            const HWND hWnd = reinterpret_cast<HWND>(tag.value<quintptr>());
            return FindWindowRecord(hWnd) ? hWnd : nullptr;
        }
        if (w->isWindow())
            break;
    }
    return nullptr;
}

}  // namespace kv::win
