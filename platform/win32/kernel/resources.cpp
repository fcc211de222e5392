#include "platform/win32/resources.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace {

struct Registry {
    std::map<int, const DialogTemplate*> dialogs;
    std::map<int, BinaryResource> bitmaps;
    std::map<int, BinaryResource> icons;
    std::map<int, const char*> strings;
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
void RegisterStringResource(int id, const char* text) { registry().strings[id] = text; }

const DialogTemplate* FindDialogResource(int id)
{
    const auto it = registry().dialogs.find(id);
    return it == registry().dialogs.end() ? nullptr : it->second;
}

BinaryResource FindBitmapResource(int id) { return find(registry().bitmaps, id); }
BinaryResource FindIconResource(int id) { return find(registry().icons, id); }

const char* FindStringResource(int id)
{
    const auto it = registry().strings.find(id);
    return it == registry().strings.end() ? nullptr : it->second;
}

int LoadStringA(HINSTANCE, UINT id, LPSTR buffer, int size)
{
    const char* text = FindStringResource(int(id));
    if (!text || !buffer || size <= 0)
        return 0;
    // As Windows does: cut to fit, always terminated; the result counts the bytes copied.
    const int n = std::min(int(std::strlen(text)), size - 1);
    std::memcpy(buffer, text, size_t(n));
    buffer[n] = '\0';
    return n;
}
