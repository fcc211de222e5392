// The GUI thread's queue as other code reaches it: calls posted to a dispatcher object that
// lives on the GUI thread, which runs them the next time it retrieves messages; when the GUI
// side ends, the queued calls are removed unrun.
#include <QCoreApplication>
#include <QEvent>
#include <mutex>

#include "platform/win32/user/host/host_internal.h"
#include "platform/win32/user/host/qt_host.h"

namespace kv::win {
namespace {

const QEvent::Type kCallEvent = QEvent::Type(QEvent::registerEventType());

class CallEvent : public QEvent {
public:
    explicit CallEvent(std::function<void()> call) : QEvent(kCallEvent), m_call(std::move(call)) {}
    void Run()
    {
        std::function<void()> call = std::move(m_call);
        if (call)
            call();
    }

private:
    std::function<void()> m_call;
};

class Dispatcher : public QObject {
protected:
    bool event(QEvent* e) override
    {
        if (e->type() != kCallEvent)
            return QObject::event(e);
        static_cast<CallEvent*>(e)->Run();
        return true;
    }
};

std::mutex g_mutex;
Dispatcher* g_dispatcher = nullptr;  // never deleted: threads may post until the very end
bool g_open = false;

}  // namespace

void OpenGuiBridge()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_dispatcher)
        g_dispatcher = new Dispatcher;
    g_open = true;
}

void CloseGuiBridge()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_open = false;
    if (g_dispatcher)
        QCoreApplication::removePostedEvents(g_dispatcher, kCallEvent);
}

bool QtHost::PostToGuiThread(std::function<void()> call, bool lowPriority)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_open)
        return false;
    QCoreApplication::postEvent(g_dispatcher, new CallEvent(std::move(call)),
                                lowPriority ? Qt::LowEventPriority : Qt::NormalEventPriority);
    return true;
}

}  // namespace kv::win
