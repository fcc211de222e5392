// SetTimer and KillTimer: toolkit timers on the GUI thread; each expiry sends WM_TIMER to the
// window or calls the TIMERPROC. A timer whose window has gone stops.
#include <QObject>
#include <QTimerEvent>
#include <algorithm>
#include <map>

#include "platform/win32/kernel.h"
#include "platform/win32/startup.h"
#include "platform/win32/user/seams.h"
#include "platform/win32/user/windows/wm_internal.h"

namespace kv::win {


namespace {

struct Timer {
    HWND hwnd;
    UINT_PTR id;
    TIMERPROC proc;
};

class TimerHost : public QObject {
public:
    std::map<int, Timer> timers;  // by the toolkit's timer id

    int Find(HWND hWnd, UINT_PTR id) const
    {
        for (const auto& [qtId, t] : timers) {
            if (t.hwnd == hWnd && t.id == id)
                return qtId;
        }
        return 0;
    }
    void Kill(int qtId)
    {
        killTimer(qtId);
        timers.erase(qtId);
    }

protected:
    void timerEvent(QTimerEvent* e) override
    {
        const auto it = timers.find(e->timerId());
        if (it == timers.end())
            return;
        const Timer t = it->second;
        if (t.hwnd && !FindWindowRecord(t.hwnd)) {
            Kill(e->timerId());
            return;
        }
        if (t.proc)
            t.proc(t.hwnd, WM_TIMER, t.id, GetTickCount());
        else
            SendMessageA(t.hwnd, WM_TIMER, t.id, 0);
    }
};

TimerHost& Host()
{
    static TimerHost* host = new TimerHost;  // lives on the GUI thread until the end
    return *host;
}

}  // namespace

void KillWindowTimers(HWND hWnd)
{
    std::vector<int> doomed;
    for (const auto& [qtId, t] : Host().timers) {
        if (t.hwnd == hWnd)
            doomed.push_back(qtId);
    }
    for (int qtId : doomed)
        Host().Kill(qtId);
}

void KillAllTimers()
{
    while (!Host().timers.empty())
        Host().Kill(Host().timers.begin()->first);
}

}  // namespace kv::win

using namespace kv::win;

UINT_PTR SetTimer(HWND hWnd, UINT_PTR id, UINT ms, TIMERPROC proc)
{
    if (!kv::IsGuiThread())
        return UINT_PTR(RunOnGuiThread([=] { return LRESULT(SetTimer(hWnd, id, ms, proc)); }));
    if (!GuiRunning() || (hWnd && !FindWindowRecord(hWnd)))
        return 0;
    TimerHost& host = Host();
    if (!hWnd) {
        // A timer without a window gets an id of its own.
        static UINT_PTR next = 1;
        while (host.Find(nullptr, next))
            ++next;
        id = next++;
    }
    if (const int existing = host.Find(hWnd, id))
        host.Kill(existing);
    // USER_TIMER_MINIMUM: periods below 10 ms are 10 ms. Precise, because a Windows timer
    // never fires early (a coarse one may, by up to 5% of its period).
    const UINT asked = g_seams ? g_seams->TimerPeriod(hWnd, id, ms) : ms;
    const UINT period = std::clamp<UINT>(asked, 10, 0x7FFFFFFF);
    const int qtId = host.startTimer(int(period), Qt::PreciseTimer);
    if (!qtId)
        return 0;
    host.timers[qtId] = Timer{hWnd, id, proc};
    return hWnd ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND hWnd, UINT_PTR id)
{
    if (!kv::IsGuiThread())
        return BOOL(RunOnGuiThread([=] { return LRESULT(KillTimer(hWnd, id)); }));
    const int qtId = Host().Find(hWnd, id);
    if (!qtId)
        return FALSE;
    Host().Kill(qtId);
    return TRUE;
}
