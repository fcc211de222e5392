// The GUI thread's queue as other code reaches it: calls posted to a dispatcher object that
// lives on the GUI thread. A thread that must wait for its call posts a functor owning a
// promise and waits on the future: the GUI thread runs it the next time it retrieves messages;
// when the GUI side ends, the queued calls are removed unrun, and each broken promise releases
// its waiter. On the GUI thread itself a call runs inline.
#include <QCoreApplication>
#include <QEvent>
#include <future>
#include <mutex>

#include "platform/win32/startup.h"
#include "platform/win32/user/windows/wm_internal.h"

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

bool PostToGuiThread(std::function<void()> call, bool lowPriority)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_open)
        return false;
    QCoreApplication::postEvent(g_dispatcher, new CallEvent(std::move(call)),
                                lowPriority ? Qt::LowEventPriority : Qt::NormalEventPriority);
    return true;
}

LRESULT RunOnGuiThread(std::function<LRESULT()> call)
{
    if (kv::IsGuiThread())
        return GuiRunning() ? call() : 0;
    auto promise = std::make_shared<std::promise<LRESULT>>();
    std::future<LRESULT> result = promise->get_future();
    const bool posted = PostToGuiThread([promise, call = std::move(call)] {
        try {
            promise->set_value(GuiRunning() ? call() : 0);
        } catch (...) {
            promise->set_value(0);
        }
    });
    promise.reset();  // the queued call holds the only reference now
    if (!posted)
        return 0;
    try {
        return result.get();
    } catch (const std::future_error&) {
        return 0;  // removed unrun: the GUI side ended
    }
}

}  // namespace kv::win
