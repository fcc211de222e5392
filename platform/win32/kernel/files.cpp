// Files over POSIX open/fstat/read: read-only, regular files only.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <list>
#include <mutex>
#include <string>

#include "platform/win32/codepage.h"
#include "platform/win32/kernel.h"
#include "platform/win32/kernel/handles.h"

using kv::kernel::Descriptor;
using kv::kernel::ErrorFromErrno;
using kv::kernel::FindObject;
using kv::kernel::KernelObject;

namespace {

HANDLE Fail(DWORD error)
{
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
}

// Windows tells a missing file from a missing folder on its way.
DWORD MissingError(const std::string& utf8)
{
    const size_t slash = utf8.find_last_of('/');
    if (slash == std::string::npos || slash == 0)
        return ERROR_FILE_NOT_FOUND;
    struct stat st;
    const std::string folder = utf8.substr(0, slash);
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
}

// The share modes of the files open in the process. An open that reads must be allowed by the
// share mode of every other open of the same file that takes part, and must itself share
// reading with each of them that reads; otherwise it fails with ERROR_SHARING_VIOLATION.
// Reading is the only data access these files grant, and an open without data access (0)
// takes no part, as on Windows.
class Sharing {
public:
    // The claim of an open of the file (dev, ino), or nullptr when the share modes refuse it.
    std::shared_ptr<void> Claim(dev_t dev, ino_t ino, DWORD access, DWORD shareMode)
    {
        const bool reads = (access & GENERIC_READ) != 0;
        if (!reads)
            return std::make_shared<int>(0);  // no data access: nothing to share
        std::lock_guard<std::mutex> guard(m_lock);
        for (const Open& other : m_opens) {
            if (other.dev == dev && other.ino == ino &&
                (!(other.shareMode & FILE_SHARE_READ) || !(shareMode & FILE_SHARE_READ)))
                return nullptr;
        }
        const auto at = m_opens.insert(m_opens.end(), Open{dev, ino, shareMode});
        return std::shared_ptr<void>(&*at, [this, at](void*) {
            std::lock_guard<std::mutex> lock(m_lock);
            m_opens.erase(at);
        });
    }

private:
    struct Open {  // an open that reads
        dev_t dev;
        ino_t ino;
        DWORD shareMode;
    };
    std::mutex m_lock;
    std::list<Open> m_opens;
};

Sharing& sharing()
{
    static Sharing* const s = new Sharing;  // never destroyed: handles may close at exit
    return *s;
}

}  // namespace

HANDLE CreateFileA(LPCSTR path, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES sa, DWORD creation, DWORD flags,
                   HANDLE templateFile)
{
    if (!path)
        return Fail(ERROR_INVALID_PARAMETER);
    // Nothing is ever created, truncated or written: read access to an existing file only.
    if ((access & ~GENERIC_READ) != 0 || creation != OPEN_EXISTING)
        return Fail(ERROR_ACCESS_DENIED);

    const std::string utf8 = kv::PathToUtf8(path);
    // Look before opening, so that a device is never opened at all (opening one can have
    // effects). Only regular files are opened: a directory is refused as Windows refuses it
    // without FILE_FLAG_BACKUP_SEMANTICS, and FIFOs, sockets and devices the same way, with
    // ERROR_ACCESS_DENIED, so every "not a file" reads alike to the caller.
    struct stat st;
    if (::stat(utf8.c_str(), &st) != 0)
        return Fail(errno == ENOENT ? MissingError(utf8) : ErrorFromErrno(errno));
    if (!S_ISREG(st.st_mode))
        return Fail(ERROR_ACCESS_DENIED);

    // O_NONBLOCK: should the path have become a FIFO since the look, the open does not wait
    // for a writer.
    const int fd = ::open(utf8.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return Fail(ErrorFromErrno(errno));
    return CreateFileFromDescriptor(fd, access, shareMode);
}

HANDLE CreateFileFromDescriptor(int fd, DWORD access, DWORD shareMode)
{
    if (fd < 0)
        return Fail(ERROR_INVALID_HANDLE);
    auto descriptor = std::make_shared<Descriptor>(fd);
    if ((access & ~GENERIC_READ) != 0)
        return Fail(ERROR_ACCESS_DENIED);
    // What the descriptor is, not what a path named a moment ago.
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return Fail(ERROR_ACCESS_DENIED);

    auto claim = sharing().Claim(st.st_dev, st.st_ino, access, shareMode);
    if (!claim)
        return Fail(ERROR_SHARING_VIOLATION);

    auto object = std::make_shared<KernelObject>();
    object->kind = KernelObject::Kind::File;
    object->descriptor = std::move(descriptor);
    object->shareClaim = std::move(claim);
    SetLastError(ERROR_SUCCESS);
    return kv::kernel::AddObject(std::move(object));
}

BOOL GetFileSizeEx(HANDLE file, LARGE_INTEGER* size)
{
    const auto object = FindObject(file, KernelObject::Kind::File);
    if (!object)
        return FALSE;
    if (!size) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    struct stat st;
    if (::fstat(object->descriptor->fd, &st) != 0) {
        SetLastError(ErrorFromErrno(errno));
        return FALSE;
    }
    size->QuadPart = st.st_size;
    return TRUE;
}

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, void* overlapped)
{
    if (read)
        *read = 0;
    const auto object = FindObject(file, KernelObject::Kind::File);
    if (!object)
        return FALSE;
    if (overlapped || (!buffer && toRead)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // As on Windows, a synchronous read returns fewer bytes only at the end of the file.
    DWORD done = 0;
    while (done < toRead) {
        const ssize_t n = ::read(object->descriptor->fd, static_cast<char*>(buffer) + done, toRead - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            SetLastError(ErrorFromErrno(errno));
            return FALSE;
        }
        if (n == 0)
            break;
        done += static_cast<DWORD>(n);
    }
    if (read)
        *read = done;
    return TRUE;
}
