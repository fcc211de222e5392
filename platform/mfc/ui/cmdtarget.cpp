#include <cstddef>
#include <cstdint>

#include "platform/mfc/msgmap.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

// The root of every message map: no entries and no base.
const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP messageMap = {nullptr, &entries[0]};
    return &messageMap;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

namespace {

// What a search of a class's maps found (or that it found nothing) for one message. The maps
// are constant, so a result never goes stale; every message a control is sent would otherwise
// walk its class's maps and their bases.
struct CachedLookup {
    const AFX_MSGMAP* map = nullptr;
    UINT message = 0, code = 0, id = 0;
    const AFX_MSGMAP_ENTRY* entry = nullptr;
};
constexpr size_t kCacheSize = 512;  // indexed by 9 bits of a hash
thread_local CachedLookup t_lookups[kCacheSize];

CachedLookup& CacheSlot(const AFX_MSGMAP* map, UINT message, UINT code, UINT id)
{
    const uint64_t key = (reinterpret_cast<uintptr_t>(map) >> 4) + message * 0x9E3779B1ull + code * 0x85EBCA6Bull +
                         id * 0xC2B2AE35ull;
    return t_lookups[(key * 0x9E3779B97F4A7C15ull) >> 55];  // the top 9 bits: kCacheSize slots
}

const AFX_MSGMAP_ENTRY* SearchMaps(const AFX_MSGMAP* map, UINT message, UINT code, UINT id)
{
    for (; map != nullptr; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->nMessage != 0; ++e) {
            if (e->nMessage == message && e->nCode == code && e->nID <= id && id <= e->nLastID)
                return e;
        }
    }
    return nullptr;
}

bool ChainIsEmpty(const AFX_MSGMAP* map)
{
    for (; map != nullptr; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        if (map->lpEntries->nMessage != 0)
            return false;
    }
    return true;
}

}  // namespace

namespace kv::mfc {

const AFX_MSGMAP_ENTRY* LookUpMessageEntry(const AFX_MSGMAP* map, UINT message, UINT code, UINT id)
{
    if (map != t_lastChain.map)
        t_lastChain = LastChain{map, ChainIsEmpty(map)};
    if (t_lastChain.empty)
        return nullptr;
    CachedLookup& slot = CacheSlot(map, message, code, id);
    if (slot.map != map || slot.message != message || slot.code != code || slot.id != id)
        slot = CachedLookup{map, message, code, id, SearchMaps(map, message, code, id)};
    return slot.entry;
}

}  // namespace kv::mfc

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, WPARAM wParam, LPARAM lParam)
{
    const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(WM_COMMAND, (UINT)nCode, nID);
    if (entry == nullptr)
        return FALSE;
    entry->pfn(this, wParam, lParam);
    return TRUE;
}
