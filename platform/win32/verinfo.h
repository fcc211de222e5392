// Version-resource functions: read the RT_VERSION resource of a PE file by its path.
// No Qt here.
//
// The block that GetFileVersionInfoA fills is the VS_VERSIONINFO resource as the file holds
// it (UTF-16 keys and values), followed by an area with every string value converted to the
// program's code page; GetFileVersionInfoSizeA counts both. VerQueryValueA hands out string
// values from that area, so they stay valid as long as the block. A buffer shorter than the
// reported size gets what fits of the resource and no strings.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/win32/wintypes.h"

#define VS_FFI_SIGNATURE 0xFEEF04BDu
#define VS_FILE_INFO MAKEINTRESOURCEA(16)  // RT_VERSION
#define VS_VERSION_INFO 1

struct VS_FIXEDFILEINFO {
    DWORD dwSignature;  // VS_FFI_SIGNATURE
    DWORD dwStrucVersion;
    DWORD dwFileVersionMS;
    DWORD dwFileVersionLS;
    DWORD dwProductVersionMS;
    DWORD dwProductVersionLS;
    DWORD dwFileFlagsMask;
    DWORD dwFileFlags;
    DWORD dwFileOS;
    DWORD dwFileType;
    DWORD dwFileSubtype;
    DWORD dwFileDateMS;
    DWORD dwFileDateLS;
};
static_assert(sizeof(VS_FIXEDFILEINFO) == 52, "VS_FIXEDFILEINFO layout");

// The size of the block; 0 when the file has no version resource or cannot be read (the
// reason in GetLastError). *handle, when given, is set to 0.
DWORD GetFileVersionInfoSizeA(LPCSTR path, LPDWORD handle);
// Fills at most `length` bytes of data with the block; FALSE when there is none.
BOOL GetFileVersionInfoA(LPCSTR path, DWORD handle, DWORD length, LPVOID data);
// "\" gives the VS_FIXEDFILEINFO (*length in bytes); "\VarFileInfo\Translation" the array
// of language and code-page pairs (*length in bytes); "\StringFileInfo\llllcccc\Name" the
// string in the program's code page, zero-terminated (*length in characters, the zero
// included). Keys compare without regard to case.
BOOL VerQueryValueA(LPCVOID block, LPCSTR subBlock, LPVOID* buffer, PUINT length);

// Not in Windows: the block GetFileVersionInfoA would fill for a file holding the `size` bytes
// at `image` (a file already mapped, not read again); empty when they hold no version
// resource (the reason in GetLastError).
std::vector<BYTE> GetImageVersionInfo(const BYTE* image, uint64_t size);
