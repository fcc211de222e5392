// Inside the layer only: the window record behind every HWND, and how a built-in class
// (controls, dialogs) registers with the window manager. Nothing outside platform/win32
// includes this file.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/user.h"

// What the host makes of a window, opaque here.
struct NativeWindow;

namespace kv::win {

// Per-window state that a control class keeps (its Qt model, selection, ...).
class ControlState {
public:
    virtual ~ControlState() = default;
    // Set by a class that must tell its own state from another's on every message, cheaply.
    const void* classTag = nullptr;
};

// The host's own part of a top-level window (its surface and what shows it), opaque to the
// window manager, which keeps it in TopLevelState::host.
class HostTopLevel {
public:
    virtual ~HostTopLevel() = default;
};

struct TopLevelState;  // frame, client area and caption state (window manager only)

struct WindowRecord {
    HWND hwnd = nullptr;
    std::string className;   // as registered, e.g. "BUTTON", "#32770" for dialogs
    WNDPROC proc = nullptr;  // current window procedure (GWLP_WNDPROC, may be subclassed)
    DWORD style = 0;
    DWORD exStyle = 0;
    int id = 0;              // GWLP_ID of a child window
    HWND parent = nullptr;   // child windows: the parent; top-level windows: nullptr
    HWND owner = nullptr;    // top-level windows: the owner
    std::string text;        // window text, program code page
    // The host's native windows behind this one, which the window manager keeps and never looks
    // into: the whole window (a top-level window's frame, a child control itself), and where its
    // children live (the client area; for a built-in control the control itself).
    NativeWindow* native = nullptr;
    NativeWindow* nativeClient = nullptr;
    LONG_PTR userData = 0;      // GWLP_USERDATA
    LONG_PTR msgResult = 0;     // DWLP_MSGRESULT of dialogs
    HFONT font = nullptr;       // WM_SETFONT / WM_GETFONT
    std::unique_ptr<ControlState> state;
    bool destroyed = false;

    // Kept by the window manager.
    std::vector<HWND> children;        // creation order: GW_CHILD/GW_HWNDNEXT order and tab order
    std::unique_ptr<TopLevelState> top;  // top-level windows only
    HICON classIcon = nullptr;           // WM_QUERYDRAGICON's answer
    std::vector<unsigned char> extraBytes;  // the class's window extra bytes (index >= 0)
    bool destroying = false;                // between DestroyWindow and WM_NCDESTROY
    bool ncPaintPending = false;            // owed by the next paint pass
    bool paintPending = false;
    bool erasePending = false;

    WindowRecord();
    ~WindowRecord();
};

// The record of a live window, or nullptr for a null, stale or destroyed handle. A run of
// messages goes to one window, so the last record found is kept; retiring a record forgets it.
WindowRecord* FindWindowRecordInTable(HWND hWnd);
struct LastFoundRecord {
    HWND hwnd = nullptr;
    WindowRecord* rec = nullptr;
};
extern LastFoundRecord g_lastFoundRecord;
inline WindowRecord* FindWindowRecord(HWND hWnd)
{
    if (hWnd == g_lastFoundRecord.hwnd && hWnd != nullptr)
        return g_lastFoundRecord.rec;
    return FindWindowRecordInTable(hWnd);
}

// A built-in window class. A native control's class (a button, an edit, a list) is painted by
// a native control the host makes for it (host/controls/); the others, as the dialog class,
// paint through the window manager as a program's class does.
struct BuiltinClass {
    const char* name;
    WNDPROC proc;
    bool nativeControl = false;
};
void RegisterBuiltinClass(const BuiltinClass& cls);

// ---- between the window manager and GDI
// The top-level window that holds hWnd (hWnd itself for a top-level window).
HWND TopLevelOf(HWND hWnd);
// Where the client area of hWnd lies in its top-level window's coordinates. A child window's
// client area is the whole window.
POINT ClientOriginInTopLevel(HWND hWnd);

}  // namespace kv::win
