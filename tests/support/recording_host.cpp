#include "recording_host.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "platform/win32/startup.h"
#include "platform/win32/user/windows/wm_internal.h"

namespace kv::testing {

using kv::win::FindWindowRecord;
using kv::win::WindowRecord;

RecordingHost::RecordingHost()
{
    kv::t_isGuiThread = true;
    kv::win::InstallHost(this);
    kv::win::RegisterDialogClass();
}

RecordingHost::~RecordingHost()
{
    kv::win::DestroyAllWindowsSilently();
    RunPosted();
    kv::win::InstallHost(nullptr);
}

void RecordingHost::Record(const char* op, HWND hWnd, RECT rect, std::string text, int value)
{
    calls.push_back(HostCall{op, hWnd, rect, std::move(text), value});
}

std::vector<HostCall> RecordingHost::CallsOf(const std::string& op) const
{
    std::vector<HostCall> found;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(found), [&op](const HostCall& c) { return c.op == op; });
    return found;
}

bool RecordingHost::NativeAlive(HWND hWnd) const
{
    const auto it = natives.find(hWnd);
    return it != natives.end() && *it->second.alive;
}

int RecordingHost::RunPosted()
{
    int ran = 0;
    while (!m_posted.empty()) {
        std::function<void()> call = std::move(m_posted.front());
        m_posted.pop_front();
        call();
        ++ran;
    }
    return ran;
}

void RecordingHost::FireTimer(int id)
{
    const auto it = m_timers.find(id);
    ASSERT_NE(it, m_timers.end()) << "no host timer " << id << " runs";
    const std::function<void()> expiry = it->second.second;  // the expiry may stop the timer
    expiry();
}

std::map<int, UINT> RecordingHost::RunningTimers() const
{
    std::map<int, UINT> running;
    for (const auto& [id, timer] : m_timers)
        running[id] = timer.first;
    return running;
}

// ---- native windows

bool RecordingHost::CreateNativeWindow(HWND hWnd, const RECT& rect, bool control)
{
    Record("CreateNativeWindow", hWnd, rect, {}, control);
    WindowRecord* rec = FindWindowRecord(hWnd);
    if (!rec)
        return false;
    Native& native = natives[hWnd];
    native.rect = rect;
    native.control = control;
    native.parent = rec->parent;
    return true;
}

void RecordingHost::DestroyNativeWindow(HWND hWnd)
{
    Record("DestroyNativeWindow", hWnd);
    const auto it = natives.find(hWnd);
    if (it == natives.end())
        return;
    it->second.shown = false;
    // Freed with its children's when the events next run, as a toolkit frees its widgets.
    m_posted.push_back([this, hWnd] {
        std::vector<HWND> tree{hWnd};
        for (size_t i = 0; i < tree.size(); ++i) {
            for (auto& [h, native] : natives) {
                if (native.parent == tree[i] && *native.alive)
                    tree.push_back(h);
            }
        }
        std::vector<std::function<void()>> gone;
        for (HWND h : tree) {
            *natives[h].alive = false;
            for (auto& call : natives[h].whenGone)
                gone.push_back(std::move(call));
            natives[h].whenGone.clear();
        }
        for (const auto& call : gone)
            call();
    });
}

std::function<bool()> RecordingHost::WatchNativeWindow(HWND hWnd, std::function<void()> whenGone)
{
    const auto it = natives.find(hWnd);
    if (it == natives.end())
        return nullptr;
    it->second.whenGone.push_back(std::move(whenGone));
    return [alive = it->second.alive] { return *alive; };
}

void RecordingHost::ForgetWindow(HWND hWnd)
{
    Record("ForgetWindow", hWnd);
}

bool RecordingHost::NativeWindowRect(HWND hWnd, RECT* rect)
{
    const auto it = natives.find(hWnd);
    if (it == natives.end() || !*it->second.alive)
        return false;
    *rect = it->second.rect;
    return true;
}

void RecordingHost::PlaceNativeWindow(HWND hWnd, const RECT& rect)
{
    Record("PlaceNativeWindow", hWnd, rect);
    if (const auto it = natives.find(hWnd); it != natives.end())
        it->second.rect = rect;
}

void RecordingHost::LayOutFrame(HWND topLevel)
{
    Record("LayOutFrame", topLevel);
}

void RecordingHost::ShowNativeWindow(HWND hWnd, bool show, bool activate)
{
    Record("ShowNativeWindow", hWnd, {}, {}, show);
    if (const auto it = natives.find(hWnd); it != natives.end())
        it->second.shown = show;
}

void RecordingHost::MinimizeNativeWindow(HWND topLevel, bool minimized)
{
    Record("MinimizeNativeWindow", topLevel, {}, {}, minimized);
}

void RecordingHost::EnableNativeWindow(HWND child, bool enable)
{
    Record("EnableNativeWindow", child, {}, {}, enable);
}

void RecordingHost::StackNativeWindow(HWND hWnd, HWND after)
{
    Record("StackNativeWindow", hWnd);
}

void RecordingHost::SetNativeTopMost(HWND topLevel, bool topMost)
{
    Record("SetNativeTopMost", topLevel, {}, {}, topMost);
}

void RecordingHost::RepaintNativeControl(HWND hWnd)
{
    Record("RepaintNativeControl", hWnd);
}

void RecordingHost::ClearSurface(HWND topLevel, const RECT& area)
{
    Record("ClearSurface", topLevel, area);
}

HDC RecordingHost::OpenClientDC(HWND)
{
    return nullptr;  // no drawing here: WM_ERASEBKGND comes without a DC
}

void RecordingHost::CloseClientDC(HWND, HDC) {}

// ---- input, focus and activation

HWND RecordingHost::ActiveWindow()
{
    return m_active;
}

void RecordingHost::Activate(HWND topLevel)
{
    Record("Activate", topLevel);
    m_active = topLevel;
    kv::win::NoteActivation(topLevel, true);
}

void RecordingHost::Raise(HWND topLevel)
{
    Record("Raise", topLevel);
}

HWND RecordingHost::FocusWithin(HWND topLevel)
{
    return m_focus && kv::win::TopLevelOf(m_focus) == topLevel ? m_focus : nullptr;
}

void RecordingHost::Focus(HWND hWnd)
{
    Record("Focus", hWnd);
    m_focus = hWnd;
}

POINT RecordingHost::CursorPosition()
{
    return POINT{};
}

bool RecordingHost::LeftButtonDown()
{
    return false;
}

HWND RecordingHost::WindowAt(POINT)
{
    return nullptr;
}

bool RecordingHost::StartSystemMove(HWND)
{
    return false;
}

void RecordingHost::SetTitle(HWND topLevel, const std::string& text)
{
    Record("SetTitle", topLevel, {}, text);
}

void RecordingHost::SetIcon(HWND topLevel, HICON)
{
    Record("SetIcon", topLevel);
}

void RecordingHost::SetFont(HWND hWnd, HFONT)
{
    Record("SetFont", hWnd);
}

std::vector<kv::win::HostScreen> RecordingHost::Screens()
{
    kv::win::HostScreen screen;
    screen.monitor = reinterpret_cast<HMONITOR>(uintptr_t(1));
    screen.bounds = RECT{0, 0, 1024, 768};
    screen.workArea = RECT{0, 0, 1024, 740};
    screen.primary = true;
    return {screen};
}

// ---- the frame

void RecordingHost::PaintNonClient(HWND topLevel, bool active)
{
    Record("PaintNonClient", topLevel, {}, {}, active);
}

void RecordingHost::PaintCaptionButton(HWND topLevel, int hit, bool pressed)
{
    Record("PaintCaptionButton", topLevel, {}, {}, hit);
}

UINT RecordingHost::TrackMenu(HWND owner, const std::vector<kv::win::MenuItem>&, POINT)
{
    Record("TrackMenu", owner);
    return 0;
}

void RecordingHost::TrackKeys(HWND window, const std::function<bool(int)>&)
{
    Record("TrackKeys", window);
}

bool RecordingHost::AnimateWindow(HWND window, DWORD ms, DWORD flags)
{
    Record("AnimateWindow", window, {}, {}, int(ms));
    return natives.count(window) != 0;
}

// ---- timers, the event loop and modal loops

int RecordingHost::StartTimer(UINT ms, std::function<void()> onExpiry)
{
    Record("StartTimer", nullptr, {}, {}, int(ms));
    const int id = ++m_lastTimer;
    m_timers[id] = {ms, std::move(onExpiry)};
    return id;
}

void RecordingHost::StopTimer(int id)
{
    Record("StopTimer", nullptr, {}, {}, id);
    m_timers.erase(id);
}

void RecordingHost::WaitForEvents()
{
    if (m_posted.empty()) {
        ADD_FAILURE() << "the event loop waits, and nothing is posted that could wake it";
        return;
    }
    std::function<void()> call = std::move(m_posted.front());
    m_posted.pop_front();
    call();
}

bool RecordingHost::PostToGuiThread(std::function<void()> call, bool)
{
    m_posted.push_back(std::move(call));
    return true;
}

bool RecordingHost::Running()
{
    return true;
}

void RecordingHost::RunModalLoop(HWND dialog)
{
    Record("RunModalLoop", dialog, {}, {}, int(m_modalLoops.size() + 1));
    m_modalLoops.push_back(dialog);
    if (whenModalLoopRuns)
        whenModalLoopRuns(dialog, int(m_modalLoops.size()));
    const auto ended = [this, dialog] {
        return std::find(m_endedLoops.begin(), m_endedLoops.end(), dialog) != m_endedLoops.end();
    };
    while (!ended()) {
        if (m_posted.empty()) {
            ADD_FAILURE() << "a modal loop runs with nothing posted that could end it";
            break;
        }
        std::function<void()> call = std::move(m_posted.front());
        m_posted.pop_front();
        call();
    }
    m_endedLoops.erase(std::remove(m_endedLoops.begin(), m_endedLoops.end(), dialog), m_endedLoops.end());
    m_modalLoops.erase(std::find(m_modalLoops.begin(), m_modalLoops.end(), dialog));
    Record("ModalLoopReturned", dialog);
}

void RecordingHost::EndModalLoop(HWND dialog)
{
    Record("EndModalLoop", dialog);
    if (std::find(m_modalLoops.begin(), m_modalLoops.end(), dialog) != m_modalLoops.end())
        m_endedLoops.push_back(dialog);
}

// ---- dialogs

SIZE RecordingHost::DialogBaseUnits(HFONT)
{
    return baseUnits;
}

void RecordingHost::BlockOwnerInput(HWND dialog)
{
    Record("BlockOwnerInput", dialog);
}

void RecordingHost::DescribeDialogControls(HWND dialog)
{
    Record("DescribeDialogControls", dialog);
}

int RecordingHost::ShowMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type)
{
    Record("ShowMessageBox", owner, {}, text + "|" + caption, int(type));
    return messageBoxAnswer;
}

void RecordingHost::Beep()
{
    Record("Beep", nullptr);
}

HFONT RecordingHost::MakeFont(const LOGFONTA& font)
{
    Record("MakeFont", nullptr, {}, font.lfFaceName, font.lfHeight);
    m_fonts.push_back(std::make_unique<int>(0));
    return reinterpret_cast<HFONT>(m_fonts.back().get());
}

HGDIOBJ RecordingHost::StockObject(int index)
{
    static int stock[32];
    return index >= 0 && index < 32 ? reinterpret_cast<HGDIOBJ>(&stock[index]) : nullptr;
}

HANDLE RecordingHost::LoadResourceImage(HINSTANCE, int id, UINT type)
{
    Record("LoadResourceImage", nullptr, {}, {}, id);
    return nullptr;
}

void RecordingHost::FreeObject(HGDIOBJ object)
{
    Record("FreeObject", nullptr);
}

// ---- controls

void RecordingHost::ControlChanged(HWND control, kv::win::ControlChange what)
{
    Record("ControlChanged", control, {}, {}, int(what));
}

void RecordingHost::ClickNativeControl(HWND control)
{
    Record("ClickNativeControl", control);
}

SIZE RecordingHost::ControlImageSize(UINT, HANDLE image)
{
    return image ? controlImageSize : SIZE{};
}

void RecordingHost::EditCommand(HWND edit, UINT command)
{
    Record("EditCommand", edit, {}, {}, int(command));
}

void RecordingHost::ListRowsInserted(HWND list, int first, int count)
{
    Record("ListRowsInserted", list, RECT{first, 0, first + count, 0});
}

void RecordingHost::ListRowsRemoved(HWND list, int first, int count)
{
    Record("ListRowsRemoved", list, RECT{first, 0, first + count, 0});
}

void RecordingHost::ShowListRow(HWND list, int row)
{
    Record("ShowListRow", list, {}, {}, row);
}

int RecordingHost::ListTopRow(HWND)
{
    return 0;
}

void RecordingHost::NotifyControlEvent(HWND control, DWORD event, LONG idChild)
{
    Record("NotifyControlEvent", control, RECT{LONG(event), idChild, 0, 0});
}

void RecordingHost::ListViewRowChanged(HWND list, int row)
{
    Record("ListViewRowChanged", list, {}, {}, row);
}

void RecordingHost::ListViewFocusMoved(HWND list, int from, bool scroll)
{
    Record("ListViewFocusMoved", list, RECT{from, 0, 0, 0}, {}, scroll);
}

void RecordingHost::ShowListViewCell(HWND list, int row, int column)
{
    Record("ShowListViewCell", list, RECT{column, row, column, row});
}

void RecordingHost::ListViewColumnInserted(HWND list, int col)
{
    std::vector<int>& widths = m_columnWidths[list];
    widths.insert(widths.begin() + std::min<size_t>(size_t(col), widths.size()), 0);
    Record("ListViewColumnInserted", list, {}, {}, col);
}

void RecordingHost::ListViewColumnRemoved(HWND list, int col)
{
    std::vector<int>& widths = m_columnWidths[list];
    if (size_t(col) < widths.size())
        widths.erase(widths.begin() + col);
    Record("ListViewColumnRemoved", list, {}, {}, col);
}

void RecordingHost::ListViewColumnChanged(HWND list, int col)
{
    Record("ListViewColumnChanged", list, {}, {}, col);
}

int RecordingHost::ListViewColumnWidth(HWND list, int col)
{
    const std::vector<int>& widths = m_columnWidths[list];
    return size_t(col) < widths.size() ? widths[size_t(col)] : 0;
}

void RecordingHost::SizeListViewColumn(HWND list, int col, int width)
{
    std::vector<int>& widths = m_columnWidths[list];
    if (size_t(col) < widths.size())
        widths[size_t(col)] = std::max(0, width);
    Record("SizeListViewColumn", list, {}, {}, width);
}

bool RecordingHost::ListViewItemRect(HWND list, int row, bool, RECT*)
{
    Record("ListViewItemRect", list, {}, {}, row);
    return false;  // no rows laid out
}

int RecordingHost::ListViewHitTest(HWND list, POINT client, int* column)
{
    Record("ListViewHitTest", list, RECT{client.x, client.y, client.x, client.y});
    *column = -1;
    return -1;
}

}  // namespace kv::testing
