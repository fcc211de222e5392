// The text forms the windows show, in one place.
#pragma once

#include "platform/mfc/cstring.h"
#include "platform/win32/wintypes.h"

// "%p": eight upper-case hexadecimal digits of a 32-bit value (8- and 16-bit values widened).
inline CString HexField(DWORD value)
{
    CString s;
    s.Format("%p", value);
    return s;
}

// "%d"
inline CString Decimal(int value)
{
    CString s;
    s.Format("%d", value);
    return s;
}
