// Seams for in-process tests of the program's dialogs. The program itself never calls these.
#pragma once

#include <functional>
#include <string>

#include "platform/win32/commdlg.h"
#include "platform/win32/user.h"

namespace kv::testing {

// Answers MessageBoxA instead of showing a box: receives owner, text and caption (code page
// bytes) and the type, returns the button id. Pass nullptr to show real boxes again.
using MessageBoxHook = std::function<int(HWND owner, const std::string& text, const std::string& caption, UINT type)>;
void SetMessageBoxHook(MessageBoxHook hook);

// Answers GetOpenFileNameA: return the chosen path (code page bytes), or an empty string to
// cancel. The hook also sees the OPENFILENAMEA as the program filled it.
using FileDialogHook = std::function<std::string(const OPENFILENAMEA& ofn)>;
void SetFileDialogHook(FileDialogHook hook);

// Called once on the GUI thread when the next modal dialog (DialogBoxIndirectParamA) has run
// WM_INITDIALOG and entered its loop; the hook drives it (clicks, reads) and usually ends it.
using ModalHook = std::function<void(HWND dialog)>;
void SetModalHook(ModalHook hook);

// Changes the period of the timers SetTimer starts from now on: receives the window, the id
// and the period the program asked for, returns the period to use. nullptr: as asked.
using TimerPeriodHook = std::function<UINT(HWND hWnd, UINT_PTR id, UINT ms)>;
void SetTimerPeriodHook(TimerPeriodHook hook);

// Hears each frame of AnimateWindow: the window, the time and flags it was asked for, the
// fraction of that time passed, and the part of the window the frame shows (window
// coordinates). nullptr: stops.
struct AnimationFrame {
    HWND window;
    DWORD ms;
    DWORD flags;
    double timePassed;
    RECT shown;
};
using AnimationHook = std::function<void(const AnimationFrame& frame)>;
void SetAnimationHook(AnimationHook hook);

// While set, GetDC refuses every window a client DC (returns NULL), as when the system has
// no DC to give.
void RefuseClientDCs(bool refuse);

// A real mouse click through the toolkit at a point in the window's client coordinates:
// button 0 left, 1 right. Used to exercise controls exactly as a user would.
void MouseClick(HWND hWnd, POINT client, int button = 0);
void MouseMove(HWND hWnd, POINT client);
// A press at one client point, a move to another and the release there, after the button was
// held there for holdMs (the events of that time run).
void MouseDrag(HWND hWnd, POINT from, POINT to, int button = 0, int holdMs = 0);
// A real key press sent to the focused widget of the window (VK_ codes), with the modifier
// keys given held down.
// hWnd nullptr: to whatever window has the keyboard focus, as a keyboard does.
enum KeyModifier { kShift = 1, kControl = 2, kAlt = 4 };
void KeyPress(HWND hWnd, int vk, int modifiers = 0);
// What a window system without a window manager does when a window is clicked: it asks the
// toolkit to activate the window, disabled or not.
void ActivateAsWindowSystem(HWND topLevel);

// A drag that enters the window at a point of its client area, moves there and drops, carrying
// `uriList` as text/uri-list (the lines a file manager sends, e.g. "file:///tmp/a.exe\r\n"),
// offering to copy (or, with moveOnly, only to move) what it carries; delivered to the toolkit
// window as the window system delivers a drag, which leaves instead of dropping where the
// window refuses it. Returns whether the drop was accepted; a
// WM_DROPFILES it makes is posted, as on Windows: ProcessEvents delivers it.
bool DropUriList(HWND hWnd, POINT client, const std::string& uriList, bool moveOnly = false);

// Runs pending events of the GUI thread until the queue is empty (and at least `ms` have passed).
void ProcessEvents(int ms = 0);

// What a user sees of a top-level window at a point in window coordinates: the toolkit's
// rendering of the whole window, its controls and what its DCs painted, together.
COLORREF ShownPixel(HWND topLevel, POINT window);
// While set, GetWindowDC gives no DC, as when none can be had.
void SetWindowDcUnavailable(bool unavailable);

// Collects what the toolkit repaints of a top-level window from now on (NULL: stops), and
// whether it has repainted a point of it (window coordinates) since.
void TrackRepaints(HWND topLevel);
bool Repainted(POINT window);

}  // namespace kv::testing
