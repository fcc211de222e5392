// Cursors: the program only names the standard arrow, which the toolkit draws anyway.
#include "platform/win32/user.h"

HCURSOR LoadCursorA(HINSTANCE, LPCSTR name)
{
    static int arrow;
    return name ? reinterpret_cast<HCURSOR>(&arrow) : nullptr;
}
