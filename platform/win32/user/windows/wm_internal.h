// Inside the window manager only: what its files share beyond window_internal.h.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/win32/user/windows/host_driver.h"
#include "platform/win32/user/windows/window_internal.h"

namespace kv::win {

// ---- the GUI side's life (startup.cpp)
// Between InitializeGui and ShutdownGui (messages.cpp, asking the host).
bool GuiRunning();
// The desktop's scale (desktop_scale.cpp), read before the toolkit starts: the whole factor for a
// desktop DPI (96 -> 1, 144 and 192 -> 2), and the toolkit told to draw at it; once the toolkit
// runs, every window at a factor above 1 drawn at 1x and enlarged whole pixels at a time.
int WholeScaleOf(double dpi);
void FollowDesktopScale();
void EnlargeAtWholePixels();
// While a window is drawn at 1x to be enlarged: a widget's painter still reports the widget's
// device pixel ratio, by which the toolkit's bevels would be drawn for the larger size.
bool DrawingAtOneX();

// ---- the classic look (system_metrics.cpp, classic_look.cpp)
// The primary screen's work area (SPI_GETWORKAREA); a monitor's (the primary one's when the
// handle is none); and where a window of the given rectangle goes to lie on a work area, as the
// dialog manager moves a dialog that would be off its monitor.
RECT WorkArea();
RECT WorkAreaOfMonitor(HMONITOR monitor);
POINT KeptOnWorkArea(const RECT& window, const RECT& area);
// Before the toolkit starts: no theme of the desktop's for it.
void KeepTheDesktopThemeOut();
void ApplyClassicLook();

// ---- records and handles (window_table.cpp)
// A new record in the table with a fresh handle; nullptr when the table is full.
WindowRecord* NewWindowRecord();
// Takes the record off the table: its handle goes stale at once. The record itself is freed
// once the native window of `lifetime` (hWnd's own or its top's, if any) is gone, so nothing
// still drawing or notifying from that native window sees freed memory.
void RetireWindowRecord(HWND hWnd, HWND lifetime);
// Frees the retired records whose widgets are gone.
void SweepRetiredRecords();
// Top-level windows in creation order.
std::vector<HWND> TopLevelWindows();
// Every live window of the table in creation order (parents before their children).
std::vector<HWND> AllWindows();
inline bool IsTopLevel(const WindowRecord& rec) { return rec.parent == nullptr && rec.top != nullptr; }
// The top-level window that owns what parent's window opens (a modal dialog, a message box):
// nullptr for none or for the desktop.
HWND OwnerFor(HWND parent);

// ---- window classes (window_classes.cpp)
struct WindowClass {
    std::string name;
    WNDPROC proc = nullptr;
    HICON icon = nullptr;
    int windowExtra = 0;
    bool nativeControl = false;  // a built-in control, which the host makes and paints
};
const WindowClass* FindWindowClass(const char* name);
// The dialog class "#32770" (dialog_manager.cpp).
void RegisterDialogClass();
constexpr char kDialogClass[] = "#32770";

// ---- top-level windows (toplevel_window.cpp)
struct TopLevelState {
    std::unique_ptr<HostTopLevel> host;  // the host's part: the surface and what shows it
    bool ncActive = false;       // the caption's look, as the last WM_NCACTIVATE left it
    HICON smallIcon = nullptr;   // WM_SETICON
    HICON bigIcon = nullptr;
    RECT normalGeometry{};       // where a maximised window returns to
    POINT reportedPos{};         // what WM_MOVE and WM_SIZE last told the window
    SIZE reportedSize{};
    HWND lastFocus = nullptr;    // the control that had the focus when the window was left
    // A caption drag or a pressed system button, followed until the button is released.
    enum class Tracking { None, Move, Button } tracking = Tracking::None;
    int trackedHit = 0;
    bool trackedPressed = false;
    POINT grabOffset{};          // cursor minus window position during a move
};
// The client area in window coordinates.
RECT ClientRectInWindow(const WindowRecord& rec);
// The screen position of the client area's origin.
POINT ClientOriginOnScreen(const WindowRecord& rec);

// ---- the non-client area (nonclient.cpp, system_menu.cpp)
struct FrameMetrics {
    int border = 0;   // on every side
    int caption = 0;  // height of the caption, its separating line included
};
FrameMetrics FrameMetricsOf(DWORD style, DWORD exStyle);
// The window rectangle that holds a client area of the given size.
SIZE WindowSizeForClient(DWORD style, DWORD exStyle, SIZE client);
LRESULT NonClientHitTest(const WindowRecord& rec, POINT screen);
// A system button's rectangle (HTCLOSE, HTMAXBUTTON, HTMINBUTTON) in window coordinates; empty
// when the window has no such button. enabled tells whether it acts.
RECT CaptionButtonRect(const WindowRecord& rec, int hit, bool* enabled = nullptr);
// Where the caption's small icon goes, in window coordinates; empty when it shows none.
RECT CaptionIconRect(const WindowRecord& rec);
// The window menu of hWnd's top-level window at a screen point; the chosen item is sent as
// WM_SYSCOMMAND (system_menu.cpp). Its place when opened from the keyboard or the icon.
void TrackSystemMenu(HWND hWnd, POINT screen);
POINT SystemMenuPlace(HWND hWnd);
// The menu's Move from the keyboard: the arrow keys move the window, Enter (or a click) keeps
// the place, Escape takes it back; returns when the move ends.
void MoveFromKeyboard(HWND hWnd);

// ---- painting (painting.cpp)
// Owes the window a paint: its frame (WM_NCPAINT), its client area (WM_PAINT, after
// WM_ERASEBKGND when erase is set). The next paint pass sends what is owed.
void InvalidateWindow(HWND hWnd, bool frame, bool client, bool erase);
// Sends what hWnd (and, with children, its descendants) is owed now.
void PaintNow(HWND hWnd, bool children);
// Makes the window's client area on the surface transparent.
void EraseClientArea(HWND hWnd);

// ---- the cross-thread bridge and the GUI thread's queue (messages.cpp over the host's queue)
// Runs call on the GUI thread the next time it retrieves messages and waits for it; 0 when the
// GUI side is ending (or ended) or the call could not run.
LRESULT RunOnGuiThread(std::function<LRESULT()> call);
// Queues call for the GUI thread (from any thread); dropped when the GUI side is ending.
bool PostToGuiThread(std::function<void()> call, bool lowPriority = false);

// ---- messages (messages.cpp)
// WM_QUIT was posted and not yet retrieved: modal loops end and do not start.
bool QuitPending();
// What ends every modal loop when WM_QUIT is posted: the dialog manager hands it over before
// its first modal loop, so that the messages call no one above them.
void EndModalLoopsOnQuit(void (*endAll)());

// ---- window states (window_show.cpp, window_activation.cpp)
void ActivateWindow(HWND topLevel);
// The toolkit reported an activation change: a pending activation has been carried out.
void NoteActivation(HWND topLevel, bool active);
// Activates topLevel's owner, as Windows does when the active window hides or goes.
void ActivateOwnerOf(HWND topLevel);
// Keeps top-most windows above the others (there may be no window manager to do it).
void RaiseTopMostWindows();
// The window that takes the input a disabled window refuses: the visible window it owns, or,
// while that one is disabled too, the one that one owns (a message box over a view over the
// main window); nullptr when there is none.
HWND EnabledPopupOf(HWND topLevel);
// The window system activated a disabled window (a click on it): refused as Windows refuses
// the click, with a beep, and the window that holds the input flashes and stays active. False
// when the window takes the activation.
bool RefuseActivation(HWND topLevel);
// The window system deactivated topLevel for its disabled owner, which refuses: nothing changes.
bool KeepsActivation(HWND topLevel);
// Flashes the caption a few times, as FlashWindow does, by WM_NCACTIVATE.
void FlashCaption(HWND topLevel);

// ---- dialogs (dialog_*.cpp)
struct DialogState : ControlState {
    DLGPROC proc = nullptr;       // DWLP_DLGPROC
    LONG_PTR user = 0;            // DWLP_USER
    HFONT font = nullptr;         // the template's font, deleted with the dialog
    SIZE baseUnits{8, 16};        // dialog base units: x per 4 horizontal units, y per 8 vertical
    int defaultId = 0;            // DM_GETDEFID, 0 when the dialog has no default push button
    std::vector<HBITMAP> bitmaps;  // loaded for its SS_BITMAP controls, deleted with it
    bool ended = false;            // EndDialog was called
    INT_PTR result = 0;
    struct ModalRun* modal = nullptr;  // the loop of DialogBoxIndirectParamA, while it runs
    ~DialogState() override;
};
// One run of a modal dialog, on the stack of DialogBoxIndirectParamA.
struct ModalRun {
    bool ended = false;
    INT_PTR result = 0;
    HWND disabledOwner = nullptr;  // the owner it disabled, enabled again when it ends
};
DialogState* DialogStateOf(HWND hWnd);
bool IsDialog(const WindowRecord& rec);
// The dialog manager's keys (Tab, Enter, Escape) for the window with the focus; true when used.
bool HandleDialogKey(HWND dialog, HWND focus, int vk, bool shift);
// Gives a control the focus as the dialog manager does (an edit's text gets selected).
void SetDialogFocus(HWND control);
// Ends the modal loop a dialog runs, if it runs one (DestroyWindow of a modal dialog).
void AbandonModalLoop(HWND dialog);

// ---- timers (timers.cpp)
void KillWindowTimers(HWND hWnd);
void KillAllTimers();

// ---- destruction at shutdown (window_create.cpp)
void DestroyAllWindowsSilently();

// A point as a mouse message's LPARAM.
inline LPARAM PointToLParam(POINT p) { return MAKELPARAM(p.x, p.y); }

}  // namespace kv::win
