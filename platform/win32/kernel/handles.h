// The kernel objects behind file and mapping handles: a small table shared by all threads
// (the metadata worker opens files while the GUI thread loads one).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/win32/wintypes.h"

namespace kv::kernel {

// An open descriptor, closed when the last handle or view that needs it lets go.
struct Descriptor {
    explicit Descriptor(int openFd) : fd(openFd) {}
    ~Descriptor();
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int fd;
};

struct KernelObject {
    enum class Kind { File, Mapping } kind;
    std::shared_ptr<Descriptor> descriptor;
    uint64_t mappingSize = 0;  // a mapping's size, fixed when it is created
    // A file handle's place among the opens of its file that the share modes govern; given
    // up with the handle (a mapping or view made from the file does not keep it, as on Windows).
    std::shared_ptr<void> shareClaim;
};

HANDLE AddObject(std::shared_ptr<KernelObject> object);
// The object behind a handle, or nullptr (with ERROR_INVALID_HANDLE) when the handle is not
// open or is of another kind. The object stays alive while the caller holds it, even if
// another thread closes the handle meanwhile.
std::shared_ptr<KernelObject> FindObject(HANDLE h, KernelObject::Kind kind);
bool RemoveObject(HANDLE h);
// How many handles are open (tests check that nothing leaks one).
size_t OpenHandleCount();

// Maps Unix errno values to the Win32 error codes the program may see.
DWORD ErrorFromErrno(int err);

}  // namespace kv::kernel
