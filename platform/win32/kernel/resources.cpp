/*
 * Holds dialog templates, bitmaps and icons in three maps keyed by integer id, so the same id may
 * exist once in each. Registering an id again replaces its entry. The maps have no lock, so
 * registration must not overlap lookups on another thread.
 */
#include "platform/win32/resources.h"

#include <map>

namespace {

struct Registry {
    std::map<int, const DialogTemplate*> dialogs;
    std::map<int, BinaryResource> bitmaps;
    std::map<int, BinaryResource> icons;
};

// Built on first use: the program's resource module registers from static initialisers.
Registry& registry()
{
    static Registry r;
    return r;
}

BinaryResource find(const std::map<int, BinaryResource>& table, int id)
{
    // Uses find because operator[] would insert an empty entry for an unknown id.
    const auto it = table.find(id);
    return it == table.end() ? BinaryResource{nullptr, 0} : it->second;
}

}  // namespace

void RegisterDialogResource(int id, const DialogTemplate* tmpl) { registry().dialogs[id] = tmpl; }
void RegisterBitmapResource(int id, BinaryResource bmp) { registry().bitmaps[id] = bmp; }
void RegisterIconResource(int id, BinaryResource ico) { registry().icons[id] = ico; }

const DialogTemplate* FindDialogResource(int id)
{
    const auto it = registry().dialogs.find(id);
    return it == registry().dialogs.end() ? nullptr : it->second;
}

BinaryResource FindBitmapResource(int id) { return find(registry().bitmaps, id); }
BinaryResource FindIconResource(int id) { return find(registry().icons, id); }
