/*
 * Keeps the last error code separately for each thread and maps errno values to Windows codes; the
 * mapping only returns its code, so a caller that wants it recorded passes it to SetLastError.
 */
#include <cerrno>

#include "platform/win32/kernel.h"
#include "platform/win32/kernel/handles.h"

namespace {
thread_local DWORD t_lastError = ERROR_SUCCESS;
}

DWORD GetLastError() { return t_lastError; }
void SetLastError(DWORD code) { t_lastError = code; }

namespace kv::kernel {

DWORD ErrorFromErrno(int err)
{
    switch (err) {
    case ENOENT:
        // CreateFileA sends ENOENT from its stat to MissingError instead, which can also report a
        // missing folder.
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return ERROR_PATH_NOT_FOUND;
    case EMFILE:
    case ENFILE:
        return ERROR_TOO_MANY_OPEN_FILES;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case EINVAL:
        return ERROR_INVALID_PARAMETER;
    default:  // EACCES, EPERM, EROFS and whatever else forbids the access
        return ERROR_ACCESS_DENIED;
    }
}

}  // namespace kv::kernel
