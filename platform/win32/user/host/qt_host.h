// The host over Qt Widgets: the one implementation of the driver line (windows/host_driver.h).
// Its members are defined in the host's files by concern (host_windows.cpp, host_input.cpp,
// host_frames.cpp and window_animation.cpp, host_loops.cpp, host_dialogs.cpp, controls/).
#pragma once

#include "platform/win32/user/windows/host_driver.h"

namespace kv::win {

// The object holds no data. What it works on lives in the window records, the toolkit's widgets
// and statics of the host's files, so a method given a handle starts by finding the record or
// widget again. Many of them quietly do nothing, or return false or null, when there is none,
// which lets the window manager call them for a window that is already going away.
class QtHost final : public HostDriver {
public:
    // ---- native windows: create, destroy, place, show, stack
    bool CreateNativeWindow(HWND hWnd, const RECT& rect, bool control) override;
    // Leaves the record alone: until the window manager drops it, it still names a widget that is
    // about to be freed.
    void DestroyNativeWindow(HWND hWnd) override;
    // Ask while the window still has its widget. The function returned is empty when there is
    // none, so test it before calling it.
    std::function<bool()> WatchNativeWindow(HWND hWnd, std::function<void()> whenGone) override;
    void ForgetWindow(HWND hWnd) override;
    bool NativeWindowRect(HWND hWnd, RECT* rect) override;
    void PlaceNativeWindow(HWND hWnd, const RECT& rect) override;
    // Call after a change of size or style; it fits the surface, the client area and the overlay
    // to the frame.
    void LayOutFrame(HWND topLevel) override;
    // With activate false a top-level window appears without taking the activation from the
    // current one.
    void ShowNativeWindow(HWND hWnd, bool show, bool activate) override;
    // Hides and shows the client area along with the state change, so a window without a client
    // widget is left as it is.
    void MinimizeNativeWindow(HWND topLevel, bool minimized) override;
    // Meant for children: a disabled top-level window is recognised by WS_DISABLED in its record,
    // and the input filter drops its input.
    void EnableNativeWindow(HWND child, bool enable) override;
    void StackNativeWindow(HWND hWnd, HWND after) override;
    void SetNativeTopMost(HWND topLevel, bool topMost) override;
    void RepaintNativeControl(HWND hWnd) override;
    void ClearSurface(HWND topLevel, const RECT& area) override;
    HDC OpenClientDC(HWND hWnd) override;
    // Takes the same window and DC that OpenClientDC was called with and returned.
    void CloseClientDC(HWND hWnd, HDC dc) override;

    // ---- input, focus and activation (host_input.cpp)
    HWND ActiveWindow() override;
    // A request to the window system, which may refuse it; ActiveWindow tells what really
    // happened.
    void Activate(HWND topLevel) override;
    void Raise(HWND topLevel) override;
    HWND FocusWithin(HWND topLevel) override;
    void Focus(HWND hWnd) override;
    POINT CursorPosition() override;
    bool LeftButtonDown() override;
    HWND WindowAt(POINT screen) override;
    // True means that the window system has taken over the drag; false means that no move began.
    bool StartSystemMove(HWND topLevel) override;
    void SetTitle(HWND topLevel, const std::string& text) override;
    void SetIcon(HWND topLevel, HICON icon) override;
    void SetFont(HWND hWnd, HFONT font) override;
    std::vector<HostScreen> Screens() override;

    // ---- the frame: non-client painting, animation, the window menu
    void PaintNonClient(HWND topLevel, bool active) override;
    void PaintCaptionButton(HWND topLevel, int hit, bool pressed) override;
    UINT TrackMenu(HWND owner, const std::vector<MenuItem>& items, POINT screen) override;
    void TrackKeys(HWND window, const std::function<bool(int vk)>& key) override;
    bool AnimateWindow(HWND window, DWORD ms, DWORD flags) override;

    // ---- timers, the event loop and modal loops
    void RunModalLoop(HWND dialog) override;
    void EndModalLoop(HWND dialog) override;
    // The timer repeats until StopTimer. The id returned is the toolkit's, and 0 means that none
    // was started and onExpiry was dropped. The callback may stop its own timer, because a copy of
    // it is what runs.
    int StartTimer(UINT ms, std::function<void()> onExpiry) override;  // host_loops.cpp
    // The callback goes with the timer, so an expiry that still arrives for this id finds nothing
    // to run.
    void StopTimer(int id) override;
    // Blocks until there is something to process, then frees the widgets whose deletion was put
    // off.
    void WaitForEvents() override;
    // A call that was accepted may still never run: closing the bridge drops what is queued.
    bool PostToGuiThread(std::function<void()> call, bool lowPriority) override;  // gui_bridge.cpp
    // False until InitializeGui has done all its steps, and again from the start of ShutdownGui,
    // before the windows are destroyed. The state is atomic, so other threads can ask.
    bool Running() override;                                                      // startup.cpp

    // ---- dialogs: fonts, base units, toolkit dialogs
    SIZE DialogBaseUnits(HFONT font) override;
    void BlockOwnerInput(HWND dialog) override;
    void DescribeDialogControls(HWND dialog) override;
    int ShowMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type) override;
    void Beep() override;
    HFONT MakeFont(const LOGFONTA& font) override;
    HGDIOBJ StockObject(int index) override;
    HANDLE LoadResourceImage(HINSTANCE inst, int id, UINT type) override;
    void FreeObject(HGDIOBJ object) override;

    // ---- controls (host/controls/)
    void ControlChanged(HWND control, ControlChange what) override;
    void ClickNativeControl(HWND control) override;  // button_widgets.cpp
    SIZE ControlImageSize(UINT type, HANDLE image) override;
    void EditCommand(HWND edit, UINT command) override;
    void ListRowsInserted(HWND list, int first, int count) override;
    void ListRowsRemoved(HWND list, int first, int count) override;
    void ShowListRow(HWND list, int row) override;
    int ListTopRow(HWND list) override;
    void NotifyControlEvent(HWND control, DWORD event, LONG idChild) override;
    void ListViewRowChanged(HWND list, int row) override;
    void ListViewFocusMoved(HWND list, int from, bool scroll) override;
    void ShowListViewCell(HWND list, int row, int column) override;
    void ListViewColumnInserted(HWND list, int col) override;
    void ListViewColumnRemoved(HWND list, int col) override;
    void ListViewColumnChanged(HWND list, int col) override;
    int ListViewColumnWidth(HWND list, int col) override;
    void SizeListViewColumn(HWND list, int col, int width) override;
    bool ListViewItemRect(HWND list, int row, bool label, RECT* rect) override;
    int ListViewHitTest(HWND list, POINT client, int* column) override;
};

// Installs the Qt host (InitializeGui, once the toolkit's application object exists).
void InstallQtHost();

}  // namespace kv::win
