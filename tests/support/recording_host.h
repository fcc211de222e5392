// A host for the window logic alone, with no toolkit: it records what the logic asks of the
// native side and answers as a minimal window system would. Native windows are rectangles kept
// per window; posted work waits in a queue until RunPosted (or a modal loop) runs it; timers
// fire when a test says so; a message box answers with `messageBoxAnswer`.
//
// Every member of the driver is implemented here, so a member added to the driver fails this
// build until the fake answers it too.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32/user/windows/host_driver.h"

namespace kv::testing {

// One request of the logic, as the host saw it.
struct HostCall {
    std::string op;    // the driver member's name, e.g. "CreateNativeWindow"
    HWND hwnd = nullptr;
    RECT rect{};       // the rectangle asked for, where the member takes one; rows: left to right
    std::string text;  // a title or a message box's text, as the bytes asked for
    int value = 0;     // a flag or number the member takes (show, a timer's period, a box's type)
};

class RecordingHost final : public kv::win::HostDriver {
public:
    // Installs itself, makes this thread the GUI thread and registers the dialog class (the
    // one built-in class of the logic); uninstalls itself when it goes.
    RecordingHost();
    ~RecordingHost();

    std::vector<HostCall> calls;
    // The calls of one member, in order.
    std::vector<HostCall> CallsOf(const std::string& op) const;

    // A native window as the fake keeps it.
    struct Native {
        RECT rect{};
        bool shown = false;
        bool control = false;
        HWND parent = nullptr;
        // Shared with what watches it, which may ask after this host has gone.
        std::shared_ptr<bool> alive = std::make_shared<bool>(true);
        std::vector<std::function<void()>> whenGone;
    };
    std::map<HWND, Native> natives;
    // The native window made for hWnd, and whether it still exists.
    bool NativeAlive(HWND hWnd) const;

    // Runs the posted work until none is left; the number of calls run.
    int RunPosted();
    // Fires the host timer `id` once, as its expiry would.
    void FireTimer(int id);
    // The host timers running, by id, with their periods.
    std::map<int, UINT> RunningTimers() const;

    SIZE baseUnits{7, 14};            // what DialogBaseUnits answers for every font
    int messageBoxAnswer = IDOK;      // what the message box answers
    SIZE controlImageSize{};          // the size every control's image shows at
    // Runs once each modal loop starts, with its dialog and how many loops run (1 for the
    // outermost); the loop then runs posted work until its dialog ends it.
    std::function<void(HWND dialog, int depth)> whenModalLoopRuns;

    // ---- the driver
    bool CreateNativeWindow(HWND hWnd, const RECT& rect, bool control) override;
    void DestroyNativeWindow(HWND hWnd) override;
    std::function<bool()> WatchNativeWindow(HWND hWnd, std::function<void()> whenGone) override;
    void ForgetWindow(HWND hWnd) override;
    bool NativeWindowRect(HWND hWnd, RECT* rect) override;
    void PlaceNativeWindow(HWND hWnd, const RECT& rect) override;
    void LayOutFrame(HWND topLevel) override;
    void ShowNativeWindow(HWND hWnd, bool show, bool activate) override;
    void MinimizeNativeWindow(HWND topLevel, bool minimized) override;
    void EnableNativeWindow(HWND child, bool enable) override;
    void StackNativeWindow(HWND hWnd, HWND after) override;
    void SetNativeTopMost(HWND topLevel, bool topMost) override;
    void RepaintNativeControl(HWND hWnd) override;
    void ClearSurface(HWND topLevel, const RECT& area) override;
    HDC OpenClientDC(HWND hWnd) override;
    void CloseClientDC(HWND hWnd, HDC dc) override;

    HWND ActiveWindow() override;
    void Activate(HWND topLevel) override;
    void Raise(HWND topLevel) override;
    HWND FocusWithin(HWND topLevel) override;
    void Focus(HWND hWnd) override;
    POINT CursorPosition() override;
    bool LeftButtonDown() override;
    HWND WindowAt(POINT screen) override;
    bool StartSystemMove(HWND topLevel) override;
    void SetTitle(HWND topLevel, const std::string& text) override;
    void SetIcon(HWND topLevel, HICON icon) override;
    void SetFont(HWND hWnd, HFONT font) override;
    std::vector<kv::win::HostScreen> Screens() override;

    void PaintNonClient(HWND topLevel, bool active) override;
    void PaintCaptionButton(HWND topLevel, int hit, bool pressed) override;
    UINT TrackMenu(HWND owner, const std::vector<kv::win::MenuItem>& items, POINT screen) override;
    void TrackKeys(HWND window, const std::function<bool(int vk)>& key) override;
    bool AnimateWindow(HWND window, DWORD ms, DWORD flags) override;

    int StartTimer(UINT ms, std::function<void()> onExpiry) override;
    void StopTimer(int id) override;
    void WaitForEvents() override;
    bool PostToGuiThread(std::function<void()> call, bool lowPriority) override;
    bool Running() override;
    void RunModalLoop(HWND dialog) override;
    void EndModalLoop(HWND dialog) override;

    SIZE DialogBaseUnits(HFONT font) override;
    void BlockOwnerInput(HWND dialog) override;
    void DescribeDialogControls(HWND dialog) override;
    int ShowMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type) override;
    void Beep() override;
    HFONT MakeFont(const LOGFONTA& font) override;
    HGDIOBJ StockObject(int index) override;
    HANDLE LoadResourceImage(HINSTANCE inst, int id, UINT type) override;
    void FreeObject(HGDIOBJ object) override;

    void ControlChanged(HWND control, kv::win::ControlChange what) override;
    void ClickNativeControl(HWND control) override;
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

private:
    void Record(const char* op, HWND hWnd, RECT rect = {}, std::string text = {}, int value = 0);

    std::deque<std::function<void()>> m_posted;
    std::map<int, std::pair<UINT, std::function<void()>>> m_timers;
    int m_lastTimer = 0;
    std::vector<HWND> m_modalLoops;  // the dialogs whose loops run, innermost last
    std::vector<HWND> m_endedLoops;  // asked to end, not yet returned
    HWND m_active = nullptr;
    HWND m_focus = nullptr;
    std::vector<std::unique_ptr<int>> m_fonts;  // the fonts made: a font is an address of its own
    std::map<HWND, std::vector<int>> m_columnWidths;  // a list view's columns as sized (autosized: 0)
};

}  // namespace kv::testing
