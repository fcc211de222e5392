// Creating and destroying windows, with the messages Windows sends on the way, and the CBT
// hook that lets the framework attach its objects to windows as they are made.
#include <algorithm>

#include "platform/win32/startup.h"
#include "platform/win32/user/windows/host_driver.h"
#include "platform/win32/user/windows/wm_internal.h"

namespace kv::win {
namespace {

struct Hook {
    HHOOK handle;
    HOOKPROC proc;
};
// Newest first. Never destroyed, as the window table: a static object's destructor may still
// destroy a window at exit, which calls the hooks.
std::vector<Hook>& CbtHooks()
{
    static std::vector<Hook>* const hooks = new std::vector<Hook>;
    return *hooks;
}

// Calls the newest hook, and older ones get their turn through CallNextHookEx. The result 0, also
// given when there is no hook, lets the operation go on.
LRESULT CallCbtHooks(int code, WPARAM wParam, LPARAM lParam)
{
    if (CbtHooks().empty())
        return 0;
    // A copy, because the procedure may unhook itself and so erase this entry while it runs.
    const Hook first = CbtHooks().front();
    return first.proc(code, wParam, lParam);
}

// Frees a window that never finished its creation: no WM_DESTROY, as on Windows.
void DiscardWindow(HWND hWnd, bool sendNcDestroy)
{
    // Sent when the window refused WM_NCCREATE. A window turned down earlier has had no creation
    // message from here, so it gets no farewell either.
    if (sendNcDestroy)
        SendMessageA(hWnd, WM_NCDESTROY, 0, 0);
    // Looked up after the message, whose handler may have destroyed the window.
    WindowRecord* rec = FindWindowRecord(hWnd);
    if (!rec)
        return;
    if (WindowRecord* parent = FindWindowRecord(rec->parent))
        parent->children.erase(std::remove(parent->children.begin(), parent->children.end(), hWnd),
                               parent->children.end());
    Host().DestroyNativeWindow(hWnd);
    RetireWindowRecord(hWnd, hWnd);
}

// WM_DESTROY goes to a window before its children.
void SendDestroy(HWND hWnd)
{
    WindowRecord* rec = FindWindowRecord(hWnd);
    if (!rec)
        return;
    // From here DestroyWindow returns FALSE for this window, so a handler that calls it again
    // cannot start a second destruction.
    rec->destroying = true;
    SendMessageA(hWnd, WM_DESTROY, 0, 0);
    rec = FindWindowRecord(hWnd);
    if (!rec)
        return;
    // A copy, since the handlers called below may add or remove children.
    const std::vector<HWND> children = rec->children;
    for (HWND child : children)
        SendDestroy(child);
}

// WM_NCDESTROY goes to a window after its children have gone; then its record is retired.
// root: the window whose native window goes for the whole tree, which the records outlive.
void FinishDestroy(HWND hWnd, HWND root)
{
    WindowRecord* rec = FindWindowRecord(hWnd);
    if (!rec)
        return;
    // A copy, because each finished child erases itself from rec->children, which would invalidate
    // a loop over the list itself.
    const std::vector<HWND> children = rec->children;
    for (HWND child : children)
        FinishDestroy(child, root);
    SendMessageA(hWnd, WM_NCDESTROY, 0, 0);
    rec = FindWindowRecord(hWnd);
    if (!rec)
        return;
    // After WM_NCDESTROY, so that a timer set by that last handler is stopped too.
    KillWindowTimers(hWnd);
    if (WindowRecord* parent = FindWindowRecord(rec->parent))
        parent->children.erase(std::remove(parent->children.begin(), parent->children.end(), hWnd),
                               parent->children.end());
    // Last of the tree: its native window goes with the children's.
    if (hWnd == root)
        Host().DestroyNativeWindow(hWnd);
    RetireWindowRecord(hWnd, root);
}

// The default x decides y as well, and the default width decides the height. So x = CW_USEDEFAULT,
// y = 100 and a size of 300 by 200 give {40, 40, 340, 240}, and the 100 is dropped. Negative sizes
// become 0.
RECT DefaultTopLevelGeometry(int x, int y, int width, int height)
{
    if (x == CW_USEDEFAULT) {
        x = 40;
        y = 40;
    }
    if (width == CW_USEDEFAULT) {
        width = 640;
        height = 480;
    }
    return RECT{x, y, x + std::max(0, width), y + std::max(0, height)};
}

}  // namespace

// Takes the windows down without sending messages or calling hooks, so no window procedure is
// called from here.
void DestroyAllWindowsSilently()
{
    for (HWND hWnd : AllWindows()) {
        WindowRecord* rec = FindWindowRecord(hWnd);
        if (!rec)
            continue;
        KillWindowTimers(hWnd);
        HWND root = nullptr;
        // Child windows have no native call of their own, as their native windows go with the
        // parent's.
        if (!rec->parent) {
            root = hWnd;
            Host().DestroyNativeWindow(hWnd);
        }
        RetireWindowRecord(hWnd, root);
    }
}

}  // namespace kv::win

using namespace kv::win;

// The order is record, native window, CBT hook, WM_NCCREATE, WM_CREATE, show. Each stage before
// the showing can refuse, and how much is undone depends on how far creation came. The hook and
// the handlers run program code that may destroy the window, so the record is looked up again
// after them.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menuOrId, HINSTANCE inst, LPVOID param)
{
    // Windows belong to the GUI thread here.
    if (!kv::IsGuiThread()) {
        return HWND(RunOnGuiThread([=] {
            return LRESULT(CreateWindowExA(exStyle, className, windowName, style, x, y, width, height, parent,
                                           menuOrId, inst, param));
        }));
    }
    if (!GuiRunning())
        return nullptr;
    const WindowClass* cls = FindWindowClass(className);
    if (!cls)
        return nullptr;
    const bool child = style & WS_CHILD;
    WindowRecord* parentRec = FindWindowRecord(parent);
    RECT parentPlace{};
    // A child needs a parent that has a native window too. The rectangle itself is not used.
    if (child && (!parentRec || !Host().NativeWindowRect(parent, &parentPlace)))
        return nullptr;
    // Ownership lies between top-level windows: naming a button as the parent of a popup makes the
    // button's top-level window the owner.
    const HWND owner = (!child && parentRec) ? TopLevelOf(parent) : nullptr;

    WindowRecord* rec = NewWindowRecord();
    if (!rec)
        return nullptr;
    const HWND hWnd = rec->hwnd;
    rec->className = cls->name;
    rec->proc = cls->proc;
    // WS_VISIBLE is held back until ShowWindow at the end, so the window counts as hidden while
    // its creation handlers run.
    rec->style = style & ~WS_VISIBLE;
    rec->exStyle = exStyle;
    // The same argument is a control id for a child and a menu for a top-level window, which gets
    // id 0.
    rec->id = child ? int(reinterpret_cast<intptr_t>(menuOrId)) : 0;
    rec->parent = child ? parent : nullptr;
    rec->owner = owner;
    rec->classIcon = cls->icon;
    rec->extraBytes.assign(size_t(cls->windowExtra), 0);

    if (child) {
        if (!Host().CreateNativeWindow(hWnd, RECT{x, y, x + std::max(0, width), y + std::max(0, height)},
                                       cls->nativeControl)) {
            // The parent doesn't list the child yet, so retiring the record is enough.
            RetireWindowRecord(hWnd, nullptr);
            return nullptr;
        }
        parentRec->children.push_back(hWnd);
    } else {
        // The window manager's part of a top-level window; the host adds its own to it.
        const RECT place = DefaultTopLevelGeometry(x, y, width, height);
        rec->top = std::make_unique<TopLevelState>();
        rec->top->normalGeometry = place;
        rec->top->reportedPos = POINT{place.left, place.top};
        rec->top->reportedSize = SIZE{place.right - place.left, place.bottom - place.top};
        if (!Host().CreateNativeWindow(hWnd, place, cls->nativeControl)) {
            DiscardWindow(hWnd, false);
            return nullptr;
        }
    }

    // The fields go in the structure's order, height before width and y before x. They hold the
    // caller's values, so a handler can still see CW_USEDEFAULT and WS_VISIBLE.
    CREATESTRUCTA cs{param, inst, menuOrId, parent, height, width, y, x, LONG(style), windowName, className, exStyle};
    CBT_CREATEWNDA cbt{&cs, HWND_TOP};
    if (CallCbtHooks(HCBT_CREATEWND, WPARAM(hWnd), LPARAM(&cbt)) != 0) {
        DiscardWindow(hWnd, false);
        return nullptr;
    }
    if (!FindWindowRecord(hWnd))
        return nullptr;
    if (!SendMessageA(hWnd, WM_NCCREATE, 0, LPARAM(&cs))) {
        DiscardWindow(hWnd, true);
        return nullptr;
    }
    if (SendMessageA(hWnd, WM_CREATE, 0, LPARAM(&cs)) == -1) {
        // The window accepted WM_NCCREATE, so it goes the full way, with the destroy hook,
        // WM_DESTROY and WM_NCDESTROY.
        DestroyWindow(hWnd);
        return nullptr;
    }
    if (!FindWindowRecord(hWnd))
        return nullptr;
    if (style & WS_VISIBLE)
        ShowWindow(hWnd, child ? SW_SHOWNA : SW_SHOW);
    return FindWindowRecord(hWnd) ? hWnd : nullptr;
}

BOOL DestroyWindow(HWND hWnd)
{
    if (!kv::IsGuiThread())
        return FALSE;  // only the window's own thread may destroy it
    WindowRecord* rec = FindWindowRecord(hWnd);
    if (!rec || rec->destroying)
        return FALSE;
    // Asked before anything is changed, so a hook that answers nonzero leaves the window as it
    // was.
    if (CallCbtHooks(HCBT_DESTROYWND, WPARAM(hWnd), 0) != 0)
        return FALSE;
    rec = FindWindowRecord(hWnd);
    if (!rec)
        return FALSE;
    const bool topLevel = IsTopLevel(*rec);
    // Noted now, because destroying the owned windows and hiding this one may change which window
    // is active.
    const bool wasActive = topLevel && GetActiveWindow() == hWnd;
    rec->destroying = true;

    // Owned windows go first.
    if (topLevel) {
        for (HWND other : TopLevelWindows()) {
            // Looked up each time, as destroying one owned window may have taken others with it.
            const WindowRecord* o = FindWindowRecord(other);
            if (o && o->owner == hWnd)
                DestroyWindow(other);
        }
    }
    AbandonModalLoop(hWnd);
    rec = FindWindowRecord(hWnd);
    if (!rec)
        return TRUE;
    Host().ShowNativeWindow(hWnd, false, false);
    rec->style &= ~WS_VISIBLE;
    // Must come before FinishDestroy, since the owner is read from this window's record.
    if (wasActive)
        ActivateOwnerOf(hWnd);

    // Two passes over the tree. For A with child B and grandchild C, WM_DESTROY goes to A, B, C,
    // then WM_NCDESTROY to C, B, A, and the native window of A goes once, at the end.
    SendDestroy(hWnd);
    FinishDestroy(hWnd, hWnd);
    return TRUE;
}

HHOOK SetWindowsHookExA(int idHook, HOOKPROC proc, HINSTANCE, DWORD)
{
    if (idHook != WH_CBT || !proc || !kv::IsGuiThread())
        return nullptr;
    // Handles are counted up from 0x100 and not given out again, so an old one cannot match a
    // newer hook.
    static uintptr_t nextHook = 0x100;
    const HHOOK handle = reinterpret_cast<HHOOK>(nextHook++);
    CbtHooks().insert(CbtHooks().begin(), Hook{handle, proc});
    return handle;
}

BOOL UnhookWindowsHookEx(HHOOK hook)
{
    std::vector<Hook>& hooks = CbtHooks();
    const auto it = std::find_if(hooks.begin(), hooks.end(), [hook](const Hook& h) { return h.handle == hook; });
    if (it == hooks.end())
        return FALSE;
    hooks.erase(it);
    return TRUE;
}

// The next older hook follows in the list. With C, B, A installed as A, B, C, a call from B
// reaches A, and a call from A gives 0. A hook already removed also gets 0.
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam)
{
    const std::vector<Hook>& hooks = CbtHooks();
    const auto it = std::find_if(hooks.begin(), hooks.end(), [hook](const Hook& h) { return h.handle == hook; });
    if (it == hooks.end() || it + 1 == hooks.end())
        return 0;
    const Hook next = *(it + 1);
    return next.proc(code, wParam, lParam);
}
