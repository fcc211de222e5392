// File mappings and their views over mmap: read-only data mappings of a file's own bytes.
#include <sys/mman.h>
#include <sys/stat.h>

#include <cerrno>
#include <mutex>
#include <unordered_map>

#include "platform/win32/kernel.h"
#include "platform/win32/kernel/handles.h"

using kv::kernel::ErrorFromErrno;
using kv::kernel::FindObject;
using kv::kernel::KernelObject;

namespace {

// Views are placed at multiples of the allocation granularity, as on Windows.
const uint64_t kAllocationGranularity = 0x10000;

// Each live view's length, for munmap. A view needs no handle: mmap keeps the pages after
// the descriptor is closed, so a view outlives its file and mapping handles.
struct Views {
    std::mutex lock;
    std::unordered_map<const void*, size_t> lengths;
};

Views& views()
{
    static Views v;
    return v;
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

    void* base = ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE, object->descriptor->fd, static_cast<off_t>(offset));
    if (base == MAP_FAILED) {
        SetLastError(ErrorFromErrno(errno));
        return nullptr;
    }
    Views& v = views();
    std::lock_guard<std::mutex> guard(v.lock);
    v.lengths[base] = length;
    return base;
}

BOOL UnmapViewOfFile(LPCVOID base)
{
    size_t length = 0;
    {
        Views& v = views();
        std::lock_guard<std::mutex> guard(v.lock);
        const auto it = v.lengths.find(base);
        if (it == v.lengths.end()) {
            SetLastError(ERROR_INVALID_ADDRESS);
            return FALSE;
        }
        length = it->second;
        v.lengths.erase(it);
    }
    ::munmap(const_cast<void*>(base), length);
    return TRUE;
}
