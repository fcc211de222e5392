#include "platform/mfc/ui/handlemap.h"

namespace kv::mfc {

namespace {
// Declared in this order so that, at thread exit, device contexts go before the objects that
// may still be selected into them.
thread_local GdiMap t_gdiObjects;
thread_local DcMap t_dcs;
thread_local WindowMap t_windows;
}  // namespace

WindowMap& Windows() { return t_windows; }
DcMap& Dcs() { return t_dcs; }
GdiMap& GdiObjects() { return t_gdiObjects; }

void FreeTemporaryObjects()
{
    if (t_dcs.TemporaryCount() != 0)
        t_dcs.DeleteTemporaries();
    if (t_gdiObjects.TemporaryCount() != 0)
        t_gdiObjects.DeleteTemporaries();
    // A live window's wrapper stays: code may hold it across messages, as it holds the handle.
    if (t_windows.TemporaryCount() != 0)
        t_windows.DeleteTemporariesIf([](HWND h) { return !::IsWindow(h); });
}

}  // namespace kv::mfc
