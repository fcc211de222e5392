// The driver line: everything the window manager, the dialog manager and the controls' message
// logic ask of the native side (the toolkit's windows, input, painting and event loop) goes
// through this one interface, in Win32's own types (HWND, RECT, POINT, SIZE, HRGN) and the
// layer's records. The logic includes no toolkit header; the host (platform/win32/user/host/)
// implements the interface and installs it when the GUI side starts.
//
// Calls are keyed by HWND, as a window manager's driver is: the host finds its own native
// window for the record itself. Every call runs on the GUI thread, except the two that say
// they may come from any thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/gdi.h"
#include "platform/win32/user.h"

namespace kv::win {

// A screen as the window system has it, in screen coordinates.
struct HostScreen {
    HMONITOR monitor = nullptr;  // its handle while the screen exists
    RECT bounds{};
    RECT workArea{};             // what panels and docks leave of it
    bool primary = false;
};

// An item of a popup menu: its text (with its & mnemonic and a tab before its shortcut), the
// command it gives, whether it acts, whether it is the default item (shown bold). No text: a
// separator.
struct MenuItem {
    const char16_t* text = nullptr;
    UINT command = 0;
    bool enabled = true;
    bool isDefault = false;
};

// WinEvents, as Windows numbers them, and the object they are about.
constexpr DWORD EVENT_OBJECT_REORDER = 0x8004;         // the children changed (rows came or went)
constexpr DWORD EVENT_OBJECT_FOCUS = 0x8005;           // child idChild - 1 took the focus
constexpr DWORD EVENT_OBJECT_SELECTIONWITHIN = 0x8009;  // the selection among the children changed
constexpr LONG OBJID_CLIENT = -4;

// What of a built-in control's state changed, for its native control to show anew
// (HostDriver::ControlChanged).
enum class ControlChange {
    text,           // the window text
    check,          // a check box's check
    pushed,         // a button shown pushed in or not
    defaultButton,  // a push button became the default one, or stopped being it
    image,          // a static's bitmap or icon
    style,          // the record's style (an edit made read-only or writable)
    selection,      // what an edit or a list box selects
    rows,           // all of a list's rows, anew (a list view's: laid out before it is next painted)
    hot,            // a list view's hot row, under the pointer with tracking selection
};

class HostDriver {
public:
    // ---- native windows: create, destroy, place, show, stack

    // Makes the native window of a new record (class, styles, parent and owner set): a child at
    // `rect` in its parent's client area, hidden, disabled when its style says so; a top-level
    // window's frame, client area and surface at `rect` on the screen, hidden, the host's part
    // kept in the record's TopLevelState (made by then) as its `host`. control: the
    // client area is the native control the host has for the class; else a plain area
    // whose mouse input goes to the window procedure. False when it could not be made.
    virtual bool CreateNativeWindow(HWND hWnd, const RECT& rect, bool control) = 0;
    // Hides the native window at once and frees it, its children's with it, when the toolkit's
    // events next run; a mouse grab it holds is let go. The record may outlive it.
    virtual void DestroyNativeWindow(HWND hWnd) = 0;
    // Tells whether hWnd's native window still exists, also once the record has left the
    // table; whenGone runs when it is freed. Empty for a window without one.
    virtual std::function<bool()> WatchNativeWindow(HWND hWnd, std::function<void()> whenGone) = 0;
    // The window's record leaves the table: whatever the host keeps by its handle goes.
    virtual void ForgetWindow(HWND hWnd) = 0;
    // The native window's rectangle: on the screen for a top-level window, in the parent's
    // client area for a child. False when the window has none (the desktop's record).
    virtual bool NativeWindowRect(HWND hWnd, RECT* rect) = 0;
    // Moves and sizes the native window (coordinates as NativeWindowRect's). A top-level window
    // without a sizing border tells the window manager that its size is fixed.
    virtual void PlaceNativeWindow(HWND hWnd, const RECT& rect) = 0;
    // After a top-level window's size or frame changed: its surface takes the window's size,
    // its client area the place the frame leaves.
    virtual void LayOutFrame(HWND topLevel) = 0;
    // Shows or hides the native window. A top-level window about to show first tells the window
    // manager what it must know by then; activate false: it shows without taking the activation.
    virtual void ShowNativeWindow(HWND hWnd, bool show, bool activate) = 0;
    // Minimises a top-level window (its client area hidden, the frame left on screen: there may
    // be no task bar to take it), or brings it back.
    virtual void MinimizeNativeWindow(HWND topLevel, bool minimized) = 0;
    // A child window takes input or refuses it (a disabled top-level window only has its input
    // dropped, which the input filter does).
    virtual void EnableNativeWindow(HWND child, bool enable) = 0;
    // Stacks the native window above its siblings (HWND_TOP), below them (HWND_BOTTOM) or
    // right below the sibling `after`, where the platform stacks windows.
    virtual void StackNativeWindow(HWND hWnd, HWND after) = 0;
    // The window system keeps the top-level window above the others, or stops; a shown window
    // stays shown.
    virtual void SetNativeTopMost(HWND topLevel, bool topMost) = 0;
    // Repaints a built-in control, which paints itself.
    virtual void RepaintNativeControl(HWND hWnd) = 0;
    // Makes `area` (window coordinates) of the top-level window's surface transparent, and shows
    // the part of it that held paint.
    virtual void ClearSurface(HWND topLevel, const RECT& area) = 0;
    // A DC over the window's client area, as GetDC makes it (nullptr when none can be had), and
    // its release: what the paint pass hands WM_ERASEBKGND.
    virtual HDC OpenClientDC(HWND hWnd) = 0;
    virtual void CloseClientDC(HWND hWnd, HDC dc) = 0;

    // ---- input, focus and activation
    // The window whose native window the window system has active; nullptr for none of ours.
    virtual HWND ActiveWindow() = 0;
    // Asks the window system to activate the top-level window; it reports when it has.
    virtual void Activate(HWND topLevel) = 0;
    // Raises the top-level window above the others, where the platform stacks windows.
    virtual void Raise(HWND topLevel) = 0;
    // The window that has the keyboard focus inside topLevel's native window; nullptr for none.
    virtual HWND FocusWithin(HWND topLevel) = 0;
    // Gives the window the keyboard focus; nullptr takes it from whichever window has it.
    virtual void Focus(HWND hWnd) = 0;
    // The pointer's position on the screen, and whether its left button is held down.
    virtual POINT CursorPosition() = 0;
    virtual bool LeftButtonDown() = 0;
    // The innermost window of ours under a screen point; nullptr for none.
    virtual HWND WindowAt(POINT screen) = 0;
    // Starts the window system's own move of the top-level window after the pointer; false
    // when it offers none.
    virtual bool StartSystemMove(HWND topLevel) = 0;
    // What the window system shows of a top-level window: its title and its icon (nullptr: none).
    virtual void SetTitle(HWND topLevel, const std::string& text) = 0;
    virtual void SetIcon(HWND topLevel, HICON icon) = 0;
    // The font the window's native control draws with; nullptr for the toolkit's default.
    virtual void SetFont(HWND hWnd, HFONT font) = 0;
    // The screens, in the window system's order.
    virtual std::vector<HostScreen> Screens() = 0;

    // ---- the frame: non-client painting, animation, the window menu

    // Paints the classic frame and caption (icon, title, system buttons) of a top-level window
    // onto its surface, in the active or inactive look, and shows them.
    virtual void PaintNonClient(HWND topLevel, bool active) = 0;
    // Paints one system button (HTCLOSE, HTMAXBUTTON, HTMINBUTTON) up or pressed, and shows it.
    virtual void PaintCaptionButton(HWND topLevel, int hit, bool pressed) = 0;
    // Shows a popup menu of the window's at a screen point and waits: the command of the item
    // chosen, 0 for none.
    virtual UINT TrackMenu(HWND owner, const std::vector<MenuItem>& items, POINT screen) = 0;
    // Takes all input while it runs: each key pressed goes to `key` as a virtual-key code, until
    // `key` returns false, a mouse button is pressed or the window goes.
    virtual void TrackKeys(HWND window, const std::function<bool(int vk)>& key) = 0;
    // Shows or hides the window as AnimateWindow's flags say, frame by frame over `ms`
    // milliseconds, and returns when it is done; user input waits meanwhile. False when the
    // window has no native window.
    virtual bool AnimateWindow(HWND window, DWORD ms, DWORD flags) = 0;

    // ---- timers, the event loop and modal loops
    // A repeating timer of `ms` milliseconds that never fires early and calls onExpiry on the
    // GUI thread; its id, 0 when none could start.
    virtual int StartTimer(UINT ms, std::function<void()> onExpiry) = 0;
    virtual void StopTimer(int id) = 0;
    // Runs the toolkit's events, waiting for at least one.
    virtual void WaitForEvents() = 0;
    // Queues call for the GUI thread (from any thread); false, and dropped, when the GUI side
    // is ending or ended.
    virtual bool PostToGuiThread(std::function<void()> call, bool lowPriority) = 0;
    // Between InitializeGui and ShutdownGui (asked from any thread).
    virtual bool Running() = 0;

    // Runs the toolkit's events until EndModalLoop(dialog); the loops of several dialogs nest.
    virtual void RunModalLoop(HWND dialog) = 0;
    // Ends the loop RunModalLoop runs for dialog; nothing when it runs none.
    virtual void EndModalLoop(HWND dialog) = 0;

    // ---- dialogs: fonts, base units, toolkit dialogs

    // The dialog base units of a font, as Windows computes them: the average width of the 52
    // letters, rounded, and the font's height.
    virtual SIZE DialogBaseUnits(HFONT font) = 0;
    // Blocks the toolkit's input to the windows of the dialog's owner while the dialog shows
    // (the owner is not greyed); before the dialog is first shown.
    virtual void BlockOwnerInput(HWND dialog) = 0;
    // Tells a screen reader which labels name the dialog's controls, once its controls exist.
    virtual void DescribeDialogControls(HWND dialog) = 0;
    // The toolkit's message box, modal to the owner's top-level window: the id of the button
    // pressed (IDOK, IDCANCEL, IDYES ...), as MessageBoxA returns it.
    virtual int ShowMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type) = 0;
    // The system's beep.
    virtual void Beep() = 0;
    // GDI's objects for a dialog: a font made to a description (nullptr when none can be), a
    // stock object (GetStockObject's index), an image of the module's resources for a static
    // control (IMAGE_BITMAP or IMAGE_ICON, nullptr when there is none), and freeing what was made.
    virtual HFONT MakeFont(const LOGFONTA& font) = 0;
    virtual HGDIOBJ StockObject(int index) = 0;
    virtual HANDLE LoadResourceImage(HINSTANCE inst, int id, UINT type) = 0;
    virtual void FreeObject(HGDIOBJ object) = 0;

    // ---- controls: what the built-in controls' logic asks of their native controls

    // The native control of a built-in class shows anew what changed of its state: the
    // record's text or style, or its class's state record (controls/), which it reads.
    virtual void ControlChanged(HWND control, ControlChange what) = 0;
    // The native control is clicked as the user clicks it (BM_CLICK: a button pushed in and let
    // out), and reports the click as the user's; nothing when it takes no input.
    virtual void ClickNativeControl(HWND control) = 0;
    // The size a bitmap (IMAGE_BITMAP) or an icon (IMAGE_ICON) shows at in a control; {0, 0}
    // when it shows none.
    virtual SIZE ControlImageSize(UINT type, HANDLE image) = 0;
    // The native edit copies its selection to the clipboard (WM_COPY), cuts it (WM_CUT), pastes
    // the clipboard over it (WM_PASTE) or deletes it (WM_CLEAR); what that changes comes back
    // as the user's editing does.
    virtual void EditCommand(HWND edit, UINT command) = 0;
    // A list's native list shows `count` rows inserted at `first`, or removed from there, and
    // then the selection its state keeps.
    virtual void ListRowsInserted(HWND list, int first, int count) = 0;
    virtual void ListRowsRemoved(HWND list, int first, int count) = 0;
    // The native list scrolls as little as it takes to show the row whole.
    virtual void ShowListRow(HWND list, int row) = 0;
    // The first row the native list shows (0 when it shows none).
    virtual int ListTopRow(HWND list) = 0;
    // A screen reader hears that something of the control changed (an EVENT_OBJECT_ event of
    // its client area; idChild a row's number from 1, or 0), as NotifyWinEvent tells it.
    virtual void NotifyControlEvent(HWND control, DWORD event, LONG idChild) = 0;
    // A list view's row shows anew (its texts); -1: every row.
    virtual void ListViewRowChanged(HWND list, int row) = 0;
    // A list view's focus left the row `from` for the one its state has: both show anew, and
    // when the list is shown and `scroll` asks, the focused cell scrolls into sight.
    virtual void ListViewFocusMoved(HWND list, int from, bool scroll) = 0;
    // A list view scrolls as little as it takes to show the cell whole.
    virtual void ShowListViewCell(HWND list, int row, int column) = 0;
    // A list view's header shows the column its state inserted at `col`, removed from there,
    // or changed (title, alignment).
    virtual void ListViewColumnInserted(HWND list, int col) = 0;
    virtual void ListViewColumnRemoved(HWND list, int col) = 0;
    virtual void ListViewColumnChanged(HWND list, int col) = 0;
    // A list view's column width in pixels, and its setting: a width, or LVSCW_AUTOSIZE
    // (the widest cell of the rows about those in sight) or LVSCW_AUTOSIZE_USEHEADER (that or
    // the title, whichever is wider).
    virtual int ListViewColumnWidth(HWND list, int col) = 0;
    virtual void SizeListViewColumn(HWND list, int col, int width) = 0;
    // A list view's existing row in its client area: the whole row, or with label the first
    // column's cell alone. The rows laid out first.
    virtual bool ListViewItemRect(HWND list, int row, bool label, RECT* rect) = 0;
    // The list view's row across which a client point lies (-1: none) and the column under it
    // (-1: none). The rows laid out first.
    virtual int ListViewHitTest(HWND list, POINT client, int* column) = 0;

protected:
    ~HostDriver() = default;
};

// The host in place (installed by InitializeGui; a test may install its own).
HostDriver& Host();
void InstallHost(HostDriver* host);
// Whether a host is in place: without one (no GUI side) there are no windows, screens or input.
bool HostInstalled();

}  // namespace kv::win
