// Sending and posting messages, and the GUI thread's message loop as the program sees it.
// A sent message calls the window procedure at once on the GUI thread and goes over the bridge
// from any other thread; a posted one is queued and delivered by the toolkit's event loop.
#include <future>

#include "platform/win32/startup.h"
#include "platform/win32/user/windows/wm_internal.h"

namespace kv::win {
namespace {

bool g_quitPending = false;
int g_quitCode = 0;
void (*g_endModalLoops)() = nullptr;  // the dialog manager's, once a modal dialog has run

void TakeQuit(LPMSG msg)
{
    if (msg) {
        *msg = MSG{};
        msg->message = WM_QUIT;
        msg->wParam = WPARAM(g_quitCode);
    }
}

// Out of line, so the GUI thread's own sends (every message of a list being filled) set up no
// call across threads.
[[gnu::noinline]] LRESULT SendFromOtherThread(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RunOnGuiThread([=] { return SendMessageA(hWnd, msg, wParam, lParam); });
}

}  // namespace

bool GuiRunning()
{
    return HostInstalled() && Host().Running();
}

bool PostToGuiThread(std::function<void()> call, bool lowPriority)
{
    return HostInstalled() && Host().PostToGuiThread(std::move(call), lowPriority);
}

// A thread that must wait for its call posts a functor owning a promise and waits on the
// future: when the GUI side ends, the host drops the queued call unrun, and the broken promise
// releases the waiter.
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

bool QuitPending()
{
    return g_quitPending;
}

void EndModalLoopsOnQuit(void (*endAll)())
{
    g_endModalLoops = endAll;
}

}  // namespace kv::win

using namespace kv::win;

namespace {

[[gnu::noinline]] LRESULT SendLookingUp(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!kv::IsGuiThread())
        return SendFromOtherThread(hWnd, msg, wParam, lParam);
    const WindowRecord* rec = FindWindowRecord(hWnd);
    if (!rec || !rec->proc)
        return 0;
    const WNDPROC proc = rec->proc;
    return proc(hWnd, msg, wParam, lParam);
}

}  // namespace

// A run of sends to one window (a list being filled: one per cell) finds the record it found
// last and jumps to the procedure, with no frame of its own; anything else is looked up out of
// line.
LRESULT SendMessageA(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (kv::IsGuiThread() && hWnd == g_lastFoundRecord.hwnd && hWnd != nullptr) {
        if (const WNDPROC proc = g_lastFoundRecord.rec->proc)
            return proc(hWnd, msg, wParam, lParam);
    }
    return SendLookingUp(hWnd, msg, wParam, lParam);
}

LRESULT CallWindowProcA(WNDPROC proc, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return proc ? proc(hWnd, msg, wParam, lParam) : 0;
}

BOOL PostMessageA(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (kv::IsGuiThread() && hWnd && !FindWindowRecord(hWnd))
        return FALSE;
    return PostToGuiThread([=] {
        if (!hWnd) {
            if (msg == WM_QUIT)
                PostQuitMessage(int(wParam));
            return;  // other thread messages have no window to go to
        }
        if (FindWindowRecord(hWnd))
            SendMessageA(hWnd, msg, wParam, lParam);
    });
}

void PostQuitMessage(int exitCode)
{
    if (!kv::IsGuiThread()) {
        PostToGuiThread([exitCode] { PostQuitMessage(exitCode); });
        return;
    }
    g_quitPending = true;
    g_quitCode = exitCode;
    if (g_endModalLoops)
        g_endModalLoops();
    PostToGuiThread([] {});  // wakes a GetMessageA that waits
}

BOOL GetMessageA(LPMSG msg, HWND, UINT, UINT)
{
    if (!kv::IsGuiThread())
        return -1;
    while (!g_quitPending && GuiRunning())
        Host().WaitForEvents();
    TakeQuit(msg);
    g_quitPending = false;
    return FALSE;
}

BOOL TranslateMessage(const MSG*)
{
    return FALSE;
}

LRESULT DispatchMessageA(const MSG* msg)
{
    if (!msg || !msg->hwnd)
        return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
        return 0;
    }
    return SendMessageA(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}
