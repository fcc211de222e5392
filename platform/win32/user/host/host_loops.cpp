// The host's timers and its wait for events: toolkit timers on the GUI thread, and the toolkit's
// event loop run as GetMessage waits.
#include <QCoreApplication>
#include <QEventLoop>
#include <QObject>
#include <QTimerEvent>
#include <map>

#include "platform/win32/user/host/host_internal.h"
#include "platform/win32/user/host/qt_host.h"
#include "platform/win32/user/windows/wm_internal.h"

namespace kv::win {
namespace {

class TimerObject : public QObject {
public:
    std::map<int, std::function<void()>> expiries;  // by the toolkit's timer id

protected:
    void timerEvent(QTimerEvent* e) override
    {
        const auto it = expiries.find(e->timerId());
        if (it == expiries.end())
            return;
        const std::function<void()> expired = it->second;  // it may stop its own timer
        expired();
    }
};

TimerObject& Timers()
{
    static TimerObject* timers = new TimerObject;  // lives on the GUI thread until the end
    return *timers;
}

}  // namespace

int QtHost::StartTimer(UINT ms, std::function<void()> onExpiry)
{
    // Precise, because a Windows timer never fires early (a coarse one may, by up to 5% of its
    // period).
    const int id = Timers().startTimer(int(ms), Qt::PreciseTimer);
    if (id)
        Timers().expiries[id] = std::move(onExpiry);
    return id;
}

void QtHost::StopTimer(int id)
{
    Timers().killTimer(id);
    Timers().expiries.erase(id);
}

void QtHost::WaitForEvents()
{
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    DeleteLaterAtTopLevel();
}

}  // namespace kv::win
