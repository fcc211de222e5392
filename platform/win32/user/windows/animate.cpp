// AnimateWindow: synchronous, as on Windows; the host shows the frames.
#include "platform/win32/user/windows/wm_internal.h"

using namespace kv::win;

BOOL AnimateWindow(HWND hWnd, DWORD timeMs, DWORD flags)
{
    // Showing a visible window or hiding a hidden one fails, as on Windows.
    if (!FindWindowRecord(hWnd) || bool(flags & AW_HIDE) != bool(IsWindowVisible(hWnd)))
        return FALSE;
    return Host().AnimateWindow(hWnd, timeMs, flags) ? TRUE : FALSE;
}
