// The toolkit's side of the window table: deferred deletions outside an event loop, the widgets
// tagged with their windows, and the lifetime of a window's widgets, which a retired window
// record waits out.
#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QThread>
#include <QWidget>

#include "platform/win32/user/host/host_internal.h"
#include "platform/win32/user/windows/wm_internal.h"

namespace kv::win {
namespace {

// The window each tagged widget is (part of), until the widget is destroyed. A table rather
// than a property on the widget: a property is found by name among all the class's own. Never
// freed: widgets may outlive the program's statics.
QHash<const QObject*, HWND>& Tags()
{
    static auto* tags = new QHash<const QObject*, HWND>;
    return *tags;
}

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
    HWND& tag = Tags()[widget];
    if (!tag)
        QObject::connect(widget, &QObject::destroyed, [widget] { Tags().remove(widget); });
    tag = hWnd;
}

HWND WindowOfWidget(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (const auto tag = Tags().constFind(w); tag != Tags().cend())
            return FindWindowRecord(*tag) ? *tag : nullptr;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

}  // namespace kv::win
