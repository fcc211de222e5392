// Window records and handles. An HWND is a slot index and a generation: a handle whose window
// has gone stays stale even when its slot holds a new window.
#include <algorithm>
#include <cstdint>

#include "platform/win32/startup.h"
#include "platform/win32/user/seams.h"
#include "platform/win32/user/windows/host_driver.h"
#include "platform/win32/user/windows/wm_internal.h"

namespace kv::win {

Seams* g_seams = nullptr;

WindowRecord::WindowRecord() = default;
WindowRecord::~WindowRecord() = default;

namespace {

constexpr size_t kMaxSlots = 0xFFFE;

struct Slot {
    std::unique_ptr<WindowRecord> rec;
    uint16_t generation = 1;
    uint64_t sequence = 0;  // creation order
};
struct Retired {
    std::unique_ptr<WindowRecord> rec;
    std::function<bool()> alive;  // its native window still exists
};

struct WindowTable {
    std::vector<Slot> entries;  // by index; a handle names an entry and its generation
    std::vector<size_t> freeSlots;
    uint64_t nextSequence = 1;
    std::vector<Retired> retired;
    bool sweepQueued = false;
};

// Made on first use and never destroyed. A program that ends without ShutdownGui leaves
// records here, and freeing them among the static destructors would run their states'
// clean-up (a dialog deletes its font) in whatever order the statics happen to go, and let
// a static object's destructor that destroys a window find the table gone. The process's
// end reclaims them instead; an orderly shutdown frees them before.
WindowTable& Table()
{
    static WindowTable* const table = new WindowTable;
    return *table;
}

HWND MakeHandle(size_t index, uint16_t generation)
{
    return reinterpret_cast<HWND>((uintptr_t(generation) << 16) | uintptr_t(index + 1));
}

Slot* SlotOf(HWND hWnd)
{
    const uintptr_t value = reinterpret_cast<uintptr_t>(hWnd);
    if (value >> 32)
        return nullptr;
    const size_t index = size_t(value & 0xFFFF);
    if (index == 0 || index > Table().entries.size())
        return nullptr;
    Slot& slot = Table().entries[index - 1];
    if (slot.generation != uint16_t(value >> 16) || !slot.rec)
        return nullptr;
    return &slot;
}

void QueueSweep()
{
    WindowTable& table = Table();
    if (!table.sweepQueued)
        table.sweepQueued = PostToGuiThread([] { SweepRetiredRecords(); });
}

std::vector<HWND> WindowsWhere(bool topLevelOnly)
{
    std::vector<std::pair<uint64_t, HWND>> found;
    for (const Slot& slot : Table().entries) {
        if (slot.rec && !slot.rec->destroyed && (!topLevelOnly || IsTopLevel(*slot.rec)))
            found.emplace_back(slot.sequence, slot.rec->hwnd);
    }
    std::sort(found.begin(), found.end());
    std::vector<HWND> result;
    result.reserve(found.size());
    for (const auto& entry : found)
        result.push_back(entry.second);
    return result;
}

}  // namespace

LastFoundRecord g_lastFoundRecord;

WindowRecord* FindWindowRecordInTable(HWND hWnd)
{
    Slot* slot = SlotOf(hWnd);
    if (!slot || slot->rec->destroyed)
        return nullptr;
    g_lastFoundRecord = LastFoundRecord{hWnd, slot->rec.get()};
    return slot->rec.get();
}

WindowRecord* NewWindowRecord()
{
    WindowTable& table = Table();
    size_t index;
    if (!table.freeSlots.empty()) {
        index = table.freeSlots.back();
        table.freeSlots.pop_back();
    } else {
        if (table.entries.size() >= kMaxSlots)
            return nullptr;
        table.entries.emplace_back();
        index = table.entries.size() - 1;
    }
    Slot& slot = table.entries[index];
    slot.rec = std::make_unique<WindowRecord>();
    slot.rec->hwnd = MakeHandle(index, slot.generation);
    slot.sequence = table.nextSequence++;
    return slot.rec.get();
}

void RetireWindowRecord(HWND hWnd, HWND lifetime)
{
    Slot* slot = SlotOf(hWnd);
    if (!slot)
        return;
    WindowTable& table = Table();
    // Asked while the window of lifetime (hWnd itself, at the latest) is still on the table.
    std::function<bool()> alive = lifetime ? Host().WatchNativeWindow(lifetime, [] { QueueSweep(); }) : nullptr;
    slot->rec->destroyed = true;
    Host().ForgetWindow(hWnd);
    if (g_lastFoundRecord.rec == slot->rec.get())
        g_lastFoundRecord = LastFoundRecord{};
    table.retired.push_back(Retired{std::move(slot->rec), std::move(alive)});
    slot->generation = uint16_t(slot->generation + 1 == 0 ? 1 : slot->generation + 1);
    table.freeSlots.insert(table.freeSlots.begin(), size_t(slot - table.entries.data()));  // reused last
    QueueSweep();
}

void SweepRetiredRecords()
{
    WindowTable& table = Table();
    table.sweepQueued = false;
    // Records freed here may own objects whose destruction retires nothing, but stay safe
    // against re-entry by moving the survivors out first.
    std::vector<Retired> keep;
    std::vector<Retired> drop;
    for (Retired& r : table.retired)
        (r.alive && r.alive() ? keep : drop).push_back(std::move(r));
    table.retired = std::move(keep);
    drop.clear();
}

std::vector<HWND> TopLevelWindows()
{
    return WindowsWhere(true);
}

std::vector<HWND> AllWindows()
{
    return WindowsWhere(false);
}

HWND OwnerFor(HWND parent)
{
    const WindowRecord* top = FindWindowRecord(TopLevelOf(parent));
    return top && IsTopLevel(*top) ? top->hwnd : nullptr;
}

HWND TopLevelOf(HWND hWnd)
{
    WindowRecord* rec = FindWindowRecord(hWnd);
    while (rec && rec->parent) {
        WindowRecord* parent = FindWindowRecord(rec->parent);
        if (!parent)
            break;
        rec = parent;
    }
    return rec ? rec->hwnd : nullptr;
}

}  // namespace kv::win

using namespace kv::win;

BOOL IsWindow(HWND hWnd)
{
    if (!kv::IsGuiThread())
        return BOOL(RunOnGuiThread([hWnd] { return LRESULT(IsWindow(hWnd)); }));
    return FindWindowRecord(hWnd) != nullptr;
}

HWND GetDesktopWindow()
{
    static HWND desktop = nullptr;
    if (!FindWindowRecord(desktop)) {
        WindowRecord* rec = NewWindowRecord();
        if (!rec)
            return nullptr;
        rec->className = "#32769";
        rec->proc = &DefWindowProcA;
        rec->style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN;
        desktop = rec->hwnd;
    }
    return desktop;
}

HWND GetParent(HWND hWnd)
{
    if (!kv::IsGuiThread())
        return HWND(RunOnGuiThread([hWnd] { return LRESULT(GetParent(hWnd)); }));
    const WindowRecord* rec = FindWindowRecord(hWnd);
    if (!rec)
        return nullptr;
    if (rec->style & WS_CHILD)
        return rec->parent;
    return (rec->style & WS_POPUP) ? rec->owner : nullptr;
}

HWND GetWindow(HWND hWnd, UINT cmd)
{
    const WindowRecord* rec = FindWindowRecord(hWnd);
    if (!rec)
        return nullptr;
    if (cmd == GW_CHILD)
        return rec->children.empty() ? nullptr : rec->children.front();
    if (cmd == GW_OWNER)
        return rec->parent ? nullptr : rec->owner;
    std::vector<HWND> siblings;
    if (const WindowRecord* parent = FindWindowRecord(rec->parent))
        siblings = parent->children;
    else
        siblings = TopLevelWindows();
    const auto at = std::find(siblings.begin(), siblings.end(), hWnd);
    if (siblings.empty() || at == siblings.end())
        return nullptr;
    switch (cmd) {
    case GW_HWNDFIRST:
        return siblings.front();
    case GW_HWNDLAST:
        return siblings.back();
    case GW_HWNDNEXT:
        return at + 1 == siblings.end() ? nullptr : *(at + 1);
    case GW_HWNDPREV:
        return at == siblings.begin() ? nullptr : *(at - 1);
    default:
        return nullptr;
    }
}
