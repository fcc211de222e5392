// The program's own module: its handle and its file's path.
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/win32/codepage.h"
#include "platform/win32/kernel.h"

namespace {

// The program is the only module; its handle is the classic image base of a program.
HMODULE ProgramModule() { return reinterpret_cast<HMODULE>(uintptr_t(0x00400000)); }

}  // namespace

HMODULE GetModuleHandleA(LPCSTR name)
{
    if (name) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    return ProgramModule();
}

DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size)
{
    if (module && module != ProgramModule()) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    std::string utf8(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", utf8.data(), utf8.size());
    if (n <= 0) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    utf8.resize(static_cast<size_t>(n));
    const std::string path = kv::Utf8ToPath(utf8);
    if (!buffer || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // As Windows does since Vista: a path that does not fit is cut and still terminated; the
    // result is then the buffer's size.
    if (path.size() >= size) {
        std::memcpy(buffer, path.data(), size - 1);
        buffer[size - 1] = '\0';
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(path.size());
}
