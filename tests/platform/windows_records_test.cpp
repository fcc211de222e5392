// Window records and messages: stale handles, the order of creation and destruction messages,
// subclassing, posted messages, timers, and SendMessage from other threads.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>
#include <utility>
#include <vector>

#include "platform/win32/gdi.h"
#include "platform/win32/startup.h"
#include "platform/win32/testing.h"
#include "platform/win32/user.h"

namespace {

// Checks the window layer from the outside: the tests make windows of one class, whose procedure
// logs selected messages in g_seen, and compare handles, message order and return values. Make
// creates the windows, Messages filters the log, and PumpUntil runs events while a test waits for
// a timer or another thread. Sent messages are answered within the call, but posted ones and
// timers reach the log only once events are processed. g_seen is emptied before each test; the
// other globals keep their values until a test resets or overwrites them.
constexpr char kClass[] = "KvRecordsTest";
// Answered with twice its wParam, so 42 for 21 proves that the procedure ran, while 0 means that
// no window took the message.
constexpr UINT kAsk = WM_USER + 1;

struct Seen {
    HWND hwnd;
    UINT msg;
    // For a timer, both in the message log and in the timer procedure's, this holds the timer id.
    WPARAM wParam;
};
std::vector<Seen> g_seen;
// Set at each kAsk to the thread the procedure ran on.
std::thread::id g_procThread;

LRESULT CALLBACK RecordingProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_NCCREATE:
    case WM_CREATE:
    case WM_DESTROY:
    case WM_NCDESTROY:
    case WM_TIMER:
    case WM_USER + 2:
        // Logged messages still go on to DefWindowProcA. WM_NCCREATE needs its nonzero answer, or
        // the window would not be created.
        g_seen.push_back({hWnd, msg, wParam});
        break;
    case kAsk:
        g_procThread = std::this_thread::get_id();
        return LRESULT(wParam) * 2;
    default:
        break;
    }
    return DefWindowProcA(hWnd, msg, wParam, lParam);
}

class Records : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        WNDCLASSA wc{};
        wc.lpfnWndProc = &RecordingProc;
        wc.lpszClassName = kClass;
        RegisterClassA(&wc);
    }
    void SetUp() override { g_seen.clear(); }

    static HWND Make(HWND parent = nullptr)
    {
        // A child is visible at once, but a top-level window starts hidden, so a test that reads
        // its pixels has to show it first.
        const DWORD style = parent ? WS_CHILD | WS_VISIBLE : WS_POPUP | WS_CAPTION;
        return CreateWindowExA(0, kClass, "w", style, 10, 10, 120, 80, parent, nullptr, nullptr, nullptr);
    }
    // Keeps the order of the log, not of the list given, so comparing the result with a literal
    // vector checks the sequence as well as the content.
    static std::vector<std::pair<HWND, UINT>> Messages(std::initializer_list<UINT> of)
    {
        std::vector<std::pair<HWND, UINT>> out;
        for (const Seen& s : g_seen) {
            for (UINT m : of) {
                if (s.msg == m)
                    out.emplace_back(s.hwnd, s.msg);
            }
        }
        return out;
    }
};

// Runs the GUI thread's events until done() holds (the worker needs them to get its answer).
template <class Done>
void PumpUntil(Done done)
{
    // Bounded, so a condition that never comes true fails a test instead of hanging it. Returning
    // therefore does not prove that done() held.
    for (int i = 0; i < 5000 && !done(); ++i)
        kv::testing::ProcessEvents(1);
}

TEST_F(Records, AStaleHandleStaysDeadWhenItsSlotIsReused)
{
    const HWND first = Make();
    ASSERT_TRUE(IsWindow(first));
    ASSERT_TRUE(DestroyWindow(first));
    EXPECT_FALSE(IsWindow(first));

    // Made straight after the destruction, when the freed slot can be taken again; the new handle
    // must differ all the same.
    const HWND second = Make();
    EXPECT_TRUE(IsWindow(second));
    EXPECT_NE(second, first);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_EQ(SendMessageA(first, kAsk, 21, 0), 0);
    EXPECT_EQ(GetWindowLongPtrA(first, GWL_STYLE), 0);
    EXPECT_FALSE(DestroyWindow(first));
    DestroyWindow(second);
}

// Also the flag that lets CbtHook record just the first creation, so it must be null before the
// hook is installed.
HWND g_hookedWindow = nullptr;
std::string g_hookedClass;
size_t g_messagesBeforeHook = 0;

LRESULT CALLBACK CbtHook(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_CREATEWND && !g_hookedWindow) {
        g_hookedWindow = reinterpret_cast<HWND>(wParam);
        // Copied into a string, because the creation data need last only as long as the hook call.
        g_hookedClass = reinterpret_cast<CBT_CREATEWNDA*>(lParam)->lpcs->lpszClass;
        // The log's size at this moment: 0 shows that no logged message came before the hook.
        g_messagesBeforeHook = g_seen.size();
    }
    // A nonzero result for HCBT_CREATEWND would stop the creation, so the chain's own answer is
    // handed back.
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(Records, CreationAndDestructionMessagesComeInWindowsOrder)
{
    g_hookedWindow = nullptr;
    const HHOOK hook = SetWindowsHookExA(WH_CBT, &CbtHook, nullptr, 0);
    const HWND parent = Make();
    UnhookWindowsHookEx(hook);
    const HWND a = Make(parent);
    const HWND b = Make(parent);

    // The hook sees the window before its first message.
    EXPECT_EQ(g_hookedWindow, parent);
    EXPECT_EQ(g_hookedClass, kClass);
    EXPECT_EQ(g_messagesBeforeHook, 0u);
    // Each window has both its messages before the next one is made, since they are sent inside
    // CreateWindowExA.
    EXPECT_EQ(Messages({WM_NCCREATE, WM_CREATE}),
              (std::vector<std::pair<HWND, UINT>>{{parent, WM_NCCREATE}, {parent, WM_CREATE}, {a, WM_NCCREATE},
                                                  {a, WM_CREATE}, {b, WM_NCCREATE}, {b, WM_CREATE}}));
    EXPECT_EQ(GetWindow(parent, GW_CHILD), a);
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
    EXPECT_EQ(GetParent(a), parent);

    // WM_DESTROY goes down the tree, WM_NCDESTROY comes up it.
    g_seen.clear();
    DestroyWindow(parent);
    EXPECT_EQ(Messages({WM_DESTROY, WM_NCDESTROY}),
              (std::vector<std::pair<HWND, UINT>>{{parent, WM_DESTROY}, {a, WM_DESTROY}, {b, WM_DESTROY},
                                                  {a, WM_NCDESTROY}, {b, WM_NCDESTROY}, {parent, WM_NCDESTROY}}));
    EXPECT_FALSE(IsWindow(a));
}

// The procedure that Subclass stands in front of. There is one variable for it, so one replaced
// procedure can be served at a time.
WNDPROC g_super = nullptr;
std::vector<std::string> g_subclassedTexts;

LRESULT CALLBACK Subclass(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_SETTEXT)
        g_subclassedTexts.push_back(reinterpret_cast<const char*>(lParam));
    // WM_SETTEXT is passed on as well; otherwise the window would never store its text.
    return CallWindowProcA(g_super, hWnd, msg, wParam, lParam);
}

// A child window lies at its own place added to its parents', down from the top-level
// window's client area, as they are now: what ClientToScreen, ScreenToClient and GetWindowRect
// say, and where its DC paints.
TEST_F(Records, AGrandchildLiesWhereItsParentsPlacesAddUp)
{
    const HWND top = Make();
    const HWND child = Make(top);
    const HWND grandchild =
        CreateWindowExA(0, kClass, "g", WS_CHILD | WS_VISIBLE, 3, 4, 20, 10, child, nullptr, nullptr, nullptr);
    ASSERT_NE(grandchild, nullptr);
    ShowWindow(top, SW_SHOWNA);
    // Moves the child from 10,10 to 7,5 after the grandchild exists, so places worked out at
    // creation would now be wrong. SWP_NOSIZE makes the zero size ignored.
    SetWindowPos(child, nullptr, 7, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    kv::testing::ProcessEvents();

    POINT topOrigin{0, 0};
    ClientToScreen(top, &topOrigin);
    POINT origin{0, 0};
    ClientToScreen(grandchild, &origin);
    // The child's 7,5 and the grandchild's 3,4 add up to 10,9 from the top window's client origin.
    EXPECT_EQ(origin.x, topOrigin.x + 7 + 3);
    EXPECT_EQ(origin.y, topOrigin.y + 5 + 4);
    RECT rect{};
    GetWindowRect(grandchild, &rect);
    EXPECT_EQ(std::vector<LONG>({rect.left, rect.top, rect.right, rect.bottom}),
              std::vector<LONG>({origin.x, origin.y, origin.x + 20, origin.y + 10}));
    POINT back = origin;
    ScreenToClient(grandchild, &back);
    EXPECT_EQ(std::make_pair(back.x, back.y), std::make_pair(LONG(0), LONG(0)));

    const HDC dc = GetDC(grandchild);
    ASSERT_NE(dc, nullptr);
    const RECT all{0, 0, 20, 10};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(grandchild, dc);
    kv::testing::ProcessEvents();
    RECT topRect{};
    GetWindowRect(top, &topRect);
    // ShownPixel is given places counted from the window's outer corner, frame and caption
    // included, hence the difference from topRect and not from topOrigin.
    const POINT corner{origin.x - topRect.left, origin.y - topRect.top};
    EXPECT_EQ(kv::testing::ShownPixel(top, corner), RGB(0, 0, 0));
    // 19,9 is the last pixel inside a 20 by 10 area. The checks after it look one pixel to the
    // left and one above, so a shifted painting is noticed.
    EXPECT_EQ(kv::testing::ShownPixel(top, POINT{corner.x + 19, corner.y + 9}), RGB(0, 0, 0));
    EXPECT_NE(kv::testing::ShownPixel(top, POINT{corner.x - 1, corner.y}), RGB(0, 0, 0));
    EXPECT_NE(kv::testing::ShownPixel(top, POINT{corner.x, corner.y - 1}), RGB(0, 0, 0));
    DestroyWindow(top);
}

TEST_F(Records, ASubclassSeesMessagesFirstAndPassesThemOn)
{
    const HWND w = Make();
    // The call returns the procedure it replaces, which is what Subclass needs for passing
    // messages on.
    g_super = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Subclass)));
    EXPECT_EQ(g_super, &RecordingProc);
    g_subclassedTexts.clear();
    SetWindowTextA(w, "标题");
    char text[32];
    EXPECT_EQ(GetWindowTextA(w, text, sizeof text), 4);  // two characters, two bytes each
    EXPECT_STREQ(text, "标题");
    EXPECT_EQ(g_subclassedTexts, std::vector<std::string>{"标题"});
    EXPECT_EQ(SendMessageA(w, kAsk, 5, 0), 10);  // through the subclass to the class procedure

    SetWindowLongPtrA(w, GWLP_USERDATA, 1234);
    EXPECT_EQ(GetWindowLongPtrA(w, GWLP_USERDATA), 1234);
    DestroyWindow(w);
}

TEST_F(Records, APostedMessageArrivesThroughTheEventLoopInOrder)
{
    const HWND w = Make();
    ASSERT_TRUE(PostMessageA(w, WM_USER + 2, 1, 0));
    ASSERT_TRUE(PostMessageA(w, WM_USER + 2, 2, 0));
    EXPECT_TRUE(Messages({WM_USER + 2}).empty());
    kv::testing::ProcessEvents();
    ASSERT_EQ(Messages({WM_USER + 2}).size(), 2u);
    // The creation messages were logged earlier, so the last two entries are the posted ones: 1
    // and then 2 means first in, first out.
    EXPECT_EQ(g_seen[g_seen.size() - 2].wParam, 1u);
    EXPECT_EQ(g_seen.back().wParam, 2u);
    DestroyWindow(w);
    EXPECT_FALSE(PostMessageA(w, WM_USER + 2, 3, 0));
}

TEST_F(Records, ATimerSendsWmTimerUntilItsWindowIsGone)
{
    const HWND w = Make();
    ASSERT_EQ(SetTimer(w, 7, 10, nullptr), 7u);
    PumpUntil([] { return !Messages({WM_TIMER}).empty(); });
    ASSERT_FALSE(Messages({WM_TIMER}).empty());
    EXPECT_EQ(g_seen.back().wParam, 7u);
    DestroyWindow(w);
    EXPECT_FALSE(KillTimer(w, 7));  // it went with its window
}

std::vector<Seen> g_timerCalls;
void CALLBACK RecordingTimerProc(HWND hWnd, UINT msg, UINT_PTR id, DWORD)
{
    g_timerCalls.push_back({hWnd, msg, id});
}

// Window and id must both match, because id 4 is used with w and also asked for without a window.
bool CalledFor(HWND hWnd, UINT_PTR id)
{
    for (const Seen& call : g_timerCalls) {
        if (call.hwnd == hWnd && call.msg == WM_TIMER && call.wParam == id)
            return true;
    }
    return false;
}

TEST_F(Records, ATimerIsItsWindowsAndIdsAndSettingItAgainReplacesIt)
{
    const HWND w = Make();
    g_timerCalls.clear();
    // One set again with a long period no longer fires at the short one; a procedure given
    // takes the expiries in place of the window.
    ASSERT_EQ(SetTimer(w, 3, 10, nullptr), 3u);
    ASSERT_EQ(SetTimer(w, 3, 60000, nullptr), 3u);
    ASSERT_EQ(SetTimer(w, 4, 10, &RecordingTimerProc), 4u);
    // Without a window each timer gets an id of its own, whatever id was asked for.
    const UINT_PTR first = SetTimer(nullptr, 4, 10, &RecordingTimerProc);
    const UINT_PTR second = SetTimer(nullptr, 4, 10, &RecordingTimerProc);
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    EXPECT_NE(first, second);
    PumpUntil([&] { return CalledFor(w, 4) && CalledFor(nullptr, first) && CalledFor(nullptr, second); });
    EXPECT_TRUE(CalledFor(w, 4));
    EXPECT_TRUE(CalledFor(nullptr, first));
    EXPECT_TRUE(CalledFor(nullptr, second));
    // Timer 3 now waits 60000 ms and timer 4 goes to its procedure, so the window gets nothing. A
    // 10 ms timer 3 still running would show up here.
    EXPECT_TRUE(Messages({WM_TIMER}).empty());

    EXPECT_TRUE(KillTimer(nullptr, first));
    EXPECT_FALSE(KillTimer(nullptr, first));
    EXPECT_FALSE(KillTimer(w, 5));
    // Forgets the earlier calls. Waiting for the second timer, which has the same period, gives
    // the first one time to show itself if it were still running.
    g_timerCalls.clear();
    PumpUntil([&] { return CalledFor(nullptr, second); });
    EXPECT_FALSE(CalledFor(nullptr, first));
    EXPECT_TRUE(KillTimer(nullptr, second));
    DestroyWindow(w);
    // Neither timer was killed by hand, so both refusals show that they went with the window, with
    // or without a procedure.
    EXPECT_FALSE(KillTimer(w, 3));
    EXPECT_FALSE(KillTimer(w, 4));
}

TEST_F(Records, SendMessageFromAnotherThreadRunsOnTheGuiThread)
{
    const HWND w = Make();
    // Atomic because it is polled while the worker runs; the plain results are read only after the
    // join.
    std::atomic<bool> done{false};
    // Starting at -1 tells an answer of 0 from no answer at all.
    LRESULT answer = 0, toDead = -1;
    const HWND dead = Make();
    DestroyWindow(dead);
    std::thread worker([&] {
        answer = SendMessageA(w, kAsk, 21, 0);
        toDead = SendMessageA(dead, kAsk, 21, 0);
        SetWindowTextA(w, "from a thread");
        done = true;
    });
    // Joining first would deadlock: the worker waits in SendMessageA for this thread to handle
    // events.
    PumpUntil([&] { return done.load(); });
    worker.join();
    EXPECT_EQ(answer, 42);
    EXPECT_EQ(g_procThread, std::this_thread::get_id());
    EXPECT_EQ(toDead, 0);
    char text[32];
    GetWindowTextA(w, text, sizeof text);
    EXPECT_STREQ(text, "from a thread");
    DestroyWindow(w);
}

// A thread waits on the GUI thread, which ends the GUI side instead of pumping: the waiter is
// let go with 0, and so is a call made afterwards. The exit code tells.
void EndWhileAThreadWaits(HWND w)
{
    std::atomic<bool> asking{false};
    LRESULT waited = -1;
    std::thread worker([&] {
        asking = true;
        waited = SendMessageA(w, kAsk, 21, 0);
    });
    // Ensures that the worker has reached its call, not that it is already waiting inside. Zero is
    // expected either way.
    while (!asking)
        std::this_thread::yield();
    kv::ShutdownGui();
    // Returns only if the shutdown released the worker from its SendMessageA.
    worker.join();
    LRESULT later = -1;
    std::thread([&] { later = SendMessageA(w, kAsk, 21, 0); }).join();
    // Exit code 0 needs all three: both calls answered 0 and the window gone.
    std::exit(waited == 0 && later == 0 && !IsWindow(w) ? 0 : 1);
}

// EXPECT_EXIT evaluates its statement in the child process, so Make() runs there too and this
// process keeps its GUI side.
TEST_F(Records, AtShutdownWaitingAndLaterCrossThreadCallsFailHarmlessly)
{
    // In a process of its own: the GUI side ends there.
    EXPECT_EXIT(EndWhileAThreadWaits(Make()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
