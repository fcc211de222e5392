// SetTimer and KillTimer: host timers on the GUI thread; each expiry sends WM_TIMER to the
// window or calls the TIMERPROC. A timer whose window has gone stops.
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
    int hostId;
};

std::map<int, Timer> g_timers;  // by a key of their own, in the order they were set
int g_lastKey = 0;

int Find(HWND hWnd, UINT_PTR id)
{
    for (const auto& [key, t] : g_timers) {
        if (t.hwnd == hWnd && t.id == id)
            return key;
    }
    return 0;
}

void Kill(int key)
{
    const auto it = g_timers.find(key);
    if (it == g_timers.end())
        return;
    Host().StopTimer(it->second.hostId);
    g_timers.erase(it);
}

void Expired(int key)
{
    const auto it = g_timers.find(key);
    if (it == g_timers.end())
        return;
    const Timer t = it->second;
    if (t.hwnd && !FindWindowRecord(t.hwnd)) {
        Kill(key);
        return;
    }
    if (t.proc)
        t.proc(t.hwnd, WM_TIMER, t.id, GetTickCount());
    else
        SendMessageA(t.hwnd, WM_TIMER, t.id, 0);
}

}  // namespace

void KillWindowTimers(HWND hWnd)
{
    std::vector<int> doomed;
    for (const auto& [key, t] : g_timers) {
        if (t.hwnd == hWnd)
            doomed.push_back(key);
    }
    for (int key : doomed)
        Kill(key);
}

void KillAllTimers()
{
    while (!g_timers.empty())
        Kill(g_timers.begin()->first);
}

}  // namespace kv::win

using namespace kv::win;

UINT_PTR SetTimer(HWND hWnd, UINT_PTR id, UINT ms, TIMERPROC proc)
{
    if (!kv::IsGuiThread())
        return UINT_PTR(RunOnGuiThread([=] { return LRESULT(SetTimer(hWnd, id, ms, proc)); }));
    if (!GuiRunning() || (hWnd && !FindWindowRecord(hWnd)))
        return 0;
    if (!hWnd) {
        // A timer without a window gets an id of its own.
        static UINT_PTR next = 1;
        while (Find(nullptr, next))
            ++next;
        id = next++;
    }
    if (const int existing = Find(hWnd, id))
        Kill(existing);
    // USER_TIMER_MINIMUM: periods below 10 ms are 10 ms.
    const UINT asked = g_seams ? g_seams->TimerPeriod(hWnd, id, ms) : ms;
    const UINT period = std::clamp<UINT>(asked, 10, 0x7FFFFFFF);
    const int key = ++g_lastKey;
    const int hostId = Host().StartTimer(period, [key] { Expired(key); });
    if (!hostId)
        return 0;
    g_timers[key] = Timer{hWnd, id, proc, hostId};
    return hWnd ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND hWnd, UINT_PTR id)
{
    if (!kv::IsGuiThread())
        return BOOL(RunOnGuiThread([=] { return LRESULT(KillTimer(hWnd, id)); }));
    const int key = Find(hWnd, id);
    if (!key)
        return FALSE;
    Kill(key);
    return TRUE;
}
