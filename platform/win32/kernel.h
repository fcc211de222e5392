// Kernel subset: files, mappings, modules, threads, error codes and the C runtime's time
// functions. No Qt here: the command-line tool links this part alone.
#pragma once

#include <ctime>

#include "platform/win32/wintypes.h"

#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define FILE_SHARE_READ 0x00000001u
#define FILE_SHARE_WRITE 0x00000002u
#define CREATE_NEW 1
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define OPEN_ALWAYS 4
#define TRUNCATE_EXISTING 5
#define FILE_ATTRIBUTE_READONLY 0x00000001u
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010u
#define FILE_ATTRIBUTE_NORMAL 0x00000080u

#define PAGE_READONLY 0x02u
#define PAGE_READWRITE 0x04u
#define SEC_COMMIT 0x08000000u
#define SEC_IMAGE 0x01000000u
#define FILE_MAP_READ 0x0004u
#define FILE_MAP_WRITE 0x0002u

#define ERROR_SUCCESS 0
#define ERROR_FILE_NOT_FOUND 2
#define ERROR_PATH_NOT_FOUND 3
#define ERROR_TOO_MANY_OPEN_FILES 4
#define ERROR_ACCESS_DENIED 5
#define ERROR_INVALID_HANDLE 6
#define ERROR_NOT_ENOUGH_MEMORY 8
#define ERROR_INVALID_DATA 13
#define ERROR_SHARING_VIOLATION 32
#define ERROR_INVALID_PARAMETER 87
#define ERROR_INSUFFICIENT_BUFFER 122
#define ERROR_MOD_NOT_FOUND 126
#define ERROR_INVALID_ADDRESS 487
#define ERROR_FILE_INVALID 1006
#define ERROR_MAPPED_ALIGNMENT 1132
#define ERROR_RESOURCE_DATA_NOT_FOUND 1812
#define ERROR_RESOURCE_TYPE_NOT_FOUND 1813

DWORD GetLastError();
void SetLastError(DWORD code);

// Files and mappings over POSIX open/fstat/mmap. Only read access is ever granted: a request
// for write access, or for a mapping or view that could write, fails with ERROR_ACCESS_DENIED.
// A directory, FIFO, socket or device is refused at the open (never blocking); a file of zero
// bytes fails at the mapping. A view stays valid after its file and mapping handles are closed.
// Share modes hold among the process's open file handles as on Windows: an open that the
// sharing of another open refuses, or whose own sharing refuses another's access, fails with
// ERROR_SHARING_VIOLATION.
// A file that another process shrinks while it is mapped (Windows refuses that, Linux does
// not) never faults a read of its view: the pages it no longer reaches read as zeros.
HANDLE CreateFileA(LPCSTR path, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES sa,
                   DWORD creation, DWORD flags, HANDLE templateFile);
// The layer's own: a descriptor already open taken over as a file handle, with the checks
// CreateFileA makes after its open (read access only, a regular file only, the share modes).
// The descriptor is the handle's from then on, and closed at once when it is refused. For
// callers that open a file themselves (relative to a folder, without following a link).
HANDLE CreateFileFromDescriptor(int fd, DWORD access, DWORD shareMode);
BOOL GetFileSizeEx(HANDLE file, LARGE_INTEGER* size);
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, void* overlapped);
HANDLE CreateFileMappingA(HANDLE file, LPSECURITY_ATTRIBUTES sa, DWORD protect, DWORD maxSizeHigh,
                          DWORD maxSizeLow, LPCSTR name);
LPVOID MapViewOfFile(HANDLE mapping, DWORD access, DWORD offsetHigh, DWORD offsetLow, size_t bytes);
BOOL UnmapViewOfFile(LPCVOID base);

// What VirtualQuery says of the pages of a mapped view: a view of n bytes spans n rounded up to
// whole pages. Only the views of MapViewOfFile are known; any other address fails with
// ERROR_INVALID_PARAMETER.
#define MEM_COMMIT 0x00001000u
#define MEM_MAPPED 0x00040000u
typedef size_t SIZE_T;
typedef void* PVOID;
struct MEMORY_BASIC_INFORMATION {
    PVOID BaseAddress;     // the page that holds the address
    PVOID AllocationBase;  // the view's base
    DWORD AllocationProtect;
    SIZE_T RegionSize;  // from BaseAddress to the end of the view's last page
    DWORD State;
    DWORD Protect;
    DWORD Type;
};
typedef MEMORY_BASIC_INFORMATION* PMEMORY_BASIC_INFORMATION;
SIZE_T VirtualQuery(LPCVOID address, PMEMORY_BASIC_INFORMATION info, SIZE_T size);
BOOL CloseHandle(HANDLE h);

// Modules: the program file's path, in the program's code page.
DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size);
HMODULE GetModuleHandleA(LPCSTR name);

DWORD GetCurrentThreadId();
DWORD GetTickCount();

// C runtime: 64-bit time and its local calendar form. Returns 0 on success, an errno value
// (EINVAL) when the time cannot be converted (negative, or beyond the year 3000).
typedef long long __time64_t;
int _localtime64_s(struct tm* out, const __time64_t* time);

int wsprintfA(LPSTR buffer, LPCSTR fmt, ...);
