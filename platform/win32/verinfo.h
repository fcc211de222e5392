// Version-resource functions: read the RT_VERSION resource of a PE file by its path.
// No Qt here.
#pragma once

#include "platform/win32/wintypes.h"

DWORD GetFileVersionInfoSizeA(LPCSTR path, LPDWORD handle);
BOOL GetFileVersionInfoA(LPCSTR path, DWORD handle, DWORD length, LPVOID data);
BOOL VerQueryValueA(LPCVOID block, LPCSTR subBlock, LPVOID* buffer, PUINT length);
