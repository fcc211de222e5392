/*
 * Keeps one process-wide map from handle values to shared kernel objects. AddObject issues a
 * value, FindObject returns a shared reference if the kind matches, and CloseHandle drops the
 * table's reference through RemoveObject. Every access to the map holds the table's mutex.
 */
#include "platform/win32/kernel/handles.h"

#include <unistd.h>

#include <mutex>
#include <unordered_map>

#include "platform/win32/kernel.h"

namespace kv::kernel {

namespace {

struct Table {
    std::mutex lock;
    std::unordered_map<uintptr_t, std::shared_ptr<KernelObject>> objects;
    uintptr_t next = 4;
};

Table& table()
{
    static Table t;
    return t;
}

}  // namespace

Descriptor::~Descriptor()
{
    // A negative fd means there is nothing to close.
    if (fd >= 0)
        ::close(fd);
}

HANDLE AddObject(std::shared_ptr<KernelObject> object)
{
    Table& t = table();
    std::lock_guard<std::mutex> guard(t.lock);
    // Multiples of 4 as on Windows; never 0 nor INVALID_HANDLE_VALUE.
    const uintptr_t value = t.next;
    // Values only count up (4, 8, 12), so a closed handle's value is not handed to the next
    // object.
    t.next += 4;
    t.objects.emplace(value, std::move(object));
    return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<KernelObject> FindObject(HANDLE h, KernelObject::Kind kind)
{
    Table& t = table();
    std::lock_guard<std::mutex> guard(t.lock);
    const auto it = t.objects.find(reinterpret_cast<uintptr_t>(h));
    if (it == t.objects.end() || it->second->kind != kind) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return it->second;
}

bool RemoveObject(HANDLE h)
{
    // Must stay declared before the guard: locals are destroyed in reverse order, so the mutex is
    // already free if this last reference runs ~Descriptor and its close().
    std::shared_ptr<KernelObject> doomed;  // released outside the lock
    Table& t = table();
    std::lock_guard<std::mutex> guard(t.lock);
    const auto it = t.objects.find(reinterpret_cast<uintptr_t>(h));
    if (it == t.objects.end())
        return false;
    doomed = std::move(it->second);
    t.objects.erase(it);
    return true;
}

size_t OpenHandleCount()
{
    Table& t = table();
    std::lock_guard<std::mutex> guard(t.lock);
    return t.objects.size();
}

}  // namespace kv::kernel

BOOL CloseHandle(HANDLE h)
{
    if (!kv::kernel::RemoveObject(h)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}
