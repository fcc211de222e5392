// File mappings and their views over mmap: read-only data mappings of a file's own bytes.
//
// Windows refuses to shrink a file that is mapped; Linux does not, and a read of a view page
// that the file no longer reaches raises SIGBUS. Such a read must not end the program: a
// handler maps zero pages over the lost part of the view and lets the read go on, so a
// vanished page reads as zeros. It acts only on faults inside one of our own views; every
// other SIGBUS goes on to the handler installed before it, or ends the process as before.
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <mutex>

#include "platform/win32/kernel.h"
#include "platform/win32/kernel/handles.h"

using kv::kernel::ErrorFromErrno;
using kv::kernel::FindObject;
using kv::kernel::KernelObject;

namespace {

// Views are placed at multiples of the allocation granularity, as on Windows.
const uint64_t kAllocationGranularity = 0x10000;

// The live views, readable from the signal handler without a lock: each slot's length is
// stored before its base is published, and its base cleared before the view is unmapped.
// Writers take the lock. A view needs no handle: mmap keeps the pages after the descriptor is
// closed, so a view outlives its file and mapping handles.
struct ViewSlot {
    std::atomic<uintptr_t> base{0};
    std::atomic<size_t> length{0};
};
const size_t kMaxViews = 1024;
ViewSlot g_views[kMaxViews];
std::mutex g_viewsLock;

uintptr_t g_pageSize = 4096;
struct sigaction g_previousBusAction;

uintptr_t PageUp(uintptr_t n) { return (n + g_pageSize - 1) & ~(g_pageSize - 1); }

void OnBusError(int sig, siginfo_t* info, void* context)
{
    // A fault on a page of a view that the file no longer reaches (BUS_ADRERR), not a signal
    // sent by someone.
    const uintptr_t address = reinterpret_cast<uintptr_t>(info->si_addr);
    if (info->si_code == BUS_ADRERR) {
        for (const ViewSlot& slot : g_views) {
            const uintptr_t base = slot.base.load(std::memory_order_acquire);
            const size_t length = slot.length.load(std::memory_order_relaxed);
            if (base == 0 || address < base || address - base >= length)
                continue;
            // The file ends before this page, so it reaches none of the view's later pages
            // either: zeros from here to the end of the view, in one piece.
            const uintptr_t from = address & ~(g_pageSize - 1);
            const uintptr_t to = PageUp(base + length);
            if (::mmap(reinterpret_cast<void*>(from), to - from, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED,
                       -1, 0) != MAP_FAILED)
                return;  // the read is made again and finds zeros
            break;
        }
    }
    // Not ours: as if this handler were not there.
    const struct sigaction& previous = g_previousBusAction;
    if (previous.sa_flags & SA_SIGINFO) {
        previous.sa_sigaction(sig, info, context);
    } else if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
        previous.sa_handler(sig);
    } else {
        // The default action, taken as soon as this handler returns.
        signal(sig, SIG_DFL);
        raise(sig);
    }
}

void InstallBusErrorHandler()
{
    static std::once_flag once;
    std::call_once(once, [] {
        g_pageSize = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
        struct sigaction action {};
        action.sa_sigaction = OnBusError;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESTART;
        sigemptyset(&action.sa_mask);
        sigaction(SIGBUS, &action, &g_previousBusAction);
    });
}

bool AddView(void* base, size_t length)
{
    std::lock_guard<std::mutex> guard(g_viewsLock);
    for (ViewSlot& slot : g_views) {
        if (slot.base.load(std::memory_order_relaxed) == 0) {
            slot.length.store(length, std::memory_order_relaxed);
            slot.base.store(reinterpret_cast<uintptr_t>(base), std::memory_order_release);
            return true;
        }
    }
    return false;
}

// The view's length, after taking it out of the table; 0 when `base` is not a view's base.
size_t RemoveView(const void* base)
{
    std::lock_guard<std::mutex> guard(g_viewsLock);
    for (ViewSlot& slot : g_views) {
        if (slot.base.load(std::memory_order_relaxed) == reinterpret_cast<uintptr_t>(base) && base) {
            slot.base.store(0, std::memory_order_release);
            return slot.length.load(std::memory_order_relaxed);
        }
    }
    return 0;
}

// The view that holds `address`: its base and length.
bool FindView(const void* address, uintptr_t& base, size_t& length)
{
    std::lock_guard<std::mutex> guard(g_viewsLock);
    const uintptr_t a = reinterpret_cast<uintptr_t>(address);
    for (const ViewSlot& slot : g_views) {
        base = slot.base.load(std::memory_order_relaxed);
        length = slot.length.load(std::memory_order_relaxed);
        if (base != 0 && a >= base && a - base < length)
            return true;
    }
    return false;
}

}  // namespace

HANDLE CreateFileMappingA(HANDLE file, LPSECURITY_ATTRIBUTES sa, DWORD protect, DWORD maxSizeHigh, DWORD maxSizeLow,
                          LPCSTR name)
{
    // Mappings backed by the paging file and named (shared) mappings are not provided.
    if (file == INVALID_HANDLE_VALUE || name) {
        SetLastError(file == INVALID_HANDLE_VALUE ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const auto fileObject = FindObject(file, KernelObject::Kind::File);
    if (!fileObject)
        return nullptr;
    // Only a read-only data mapping: any protection that could write is refused, as it is for
    // a file opened for reading; image mappings are not provided.
    if ((protect & 0xFFu) != PAGE_READONLY) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    if (protect & SEC_IMAGE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }

    struct stat st;
    if (::fstat(fileObject->descriptor->fd, &st) != 0) {
        SetLastError(ErrorFromErrno(errno));
        return nullptr;
    }
    const uint64_t fileSize = static_cast<uint64_t>(st.st_size);
    const uint64_t requested = (uint64_t(maxSizeHigh) << 32) | maxSizeLow;
    uint64_t size = requested;
    if (requested == 0) {
        // The mapping is as large as the file; an empty file cannot be mapped.
        if (fileSize == 0) {
            SetLastError(ERROR_FILE_INVALID);
            return nullptr;
        }
        size = fileSize;
    } else if (requested > fileSize) {
        // Growing the file would write to it.
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }

    auto mapping = std::make_shared<KernelObject>();
    mapping->kind = KernelObject::Kind::Mapping;
    mapping->descriptor = fileObject->descriptor;  // the mapping keeps the file open
    mapping->mappingSize = size;
    SetLastError(ERROR_SUCCESS);
    return kv::kernel::AddObject(std::move(mapping));
}

LPVOID MapViewOfFile(HANDLE mapping, DWORD access, DWORD offsetHigh, DWORD offsetLow, size_t bytes)
{
    const auto object = FindObject(mapping, KernelObject::Kind::Mapping);
    if (!object)
        return nullptr;
    // FILE_MAP_COPY (1) gives writable pages too.
    if ((access & (FILE_MAP_WRITE | 0x0001u)) != 0 || (access & FILE_MAP_READ) == 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    const uint64_t offset = (uint64_t(offsetHigh) << 32) | offsetLow;
    if (offset % kAllocationGranularity != 0) {
        SetLastError(ERROR_MAPPED_ALIGNMENT);
        return nullptr;
    }
    const uint64_t size = object->mappingSize;
    if (offset >= size || (bytes != 0 && bytes > size - offset)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    const size_t length = bytes != 0 ? bytes : static_cast<size_t>(size - offset);

    InstallBusErrorHandler();
    void* base = ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE, object->descriptor->fd, static_cast<off_t>(offset));
    if (base == MAP_FAILED) {
        SetLastError(ErrorFromErrno(errno));
        return nullptr;
    }
    if (!AddView(base, length)) {
        ::munmap(base, length);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return base;
}

BOOL UnmapViewOfFile(LPCVOID base)
{
    const size_t length = RemoveView(base);
    if (length == 0) {
        SetLastError(ERROR_INVALID_ADDRESS);
        return FALSE;
    }
    ::munmap(const_cast<void*>(base), length);
    return TRUE;
}

SIZE_T VirtualQuery(LPCVOID address, PMEMORY_BASIC_INFORMATION info, SIZE_T size)
{
    uintptr_t base = 0;
    size_t length = 0;
    if (!info || size < sizeof(MEMORY_BASIC_INFORMATION) || !FindView(address, base, length)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const uintptr_t page = reinterpret_cast<uintptr_t>(address) & ~(g_pageSize - 1);
    info->BaseAddress = reinterpret_cast<PVOID>(page);
    info->AllocationBase = reinterpret_cast<PVOID>(base);
    info->AllocationProtect = PAGE_READONLY;
    info->RegionSize = PageUp(base + length) - page;
    info->State = MEM_COMMIT;
    info->Protect = PAGE_READONLY;
    info->Type = MEM_MAPPED;
    return sizeof(MEMORY_BASIC_INFORMATION);
}
