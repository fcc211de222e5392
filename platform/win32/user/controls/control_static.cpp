// The STATIC class: text (left, centred, right; wrapped at word breaks as a classic static
// is), a bitmap or an icon. Without SS_NOTIFY a static lets clicks through to its parent. The
// host's label paints it.
#include "platform/win32/user/controls/control_static.h"
#include "platform/win32/user/windows/host_driver.h"
#include "platform/win32/user/windows/wm_internal.h"

namespace kv::win {
namespace {

// A bitmap static takes the size of its bitmap, from its top-left corner; a top-level one
// grows its frame around it.
void FitToImage(const WindowRecord& rec, SIZE image)
{
    if (image.cx <= 0 || image.cy <= 0)
        return;
    if (rec.top) {
        const SIZE window = WindowSizeForClient(rec.style, rec.exStyle, image);
        SetWindowPos(rec.hwnd, nullptr, 0, 0, window.cx, window.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    RECT place{};
    if (Host().NativeWindowRect(rec.hwnd, &place))
        Host().PlaceNativeWindow(rec.hwnd, RECT{place.left, place.top, place.left + image.cx, place.top + image.cy});
}

}  // namespace

LRESULT StaticState::Message(WindowRecord& rec, UINT msg, WPARAM wParam, LPARAM lParam, bool* handled)
{
    const HWND hWnd = rec.hwnd;
    *handled = true;
    switch (msg) {
    case WM_NCCREATE:
    case WM_SETTEXT: {
        const LRESULT result = DefWindowProcA(hWnd, msg, wParam, lParam);
        if (const WindowRecord* now = FindWindowRecord(hWnd); now && !ShowsImage(*now))
            Host().ControlChanged(hWnd, ControlChange::text);
        return result;
    }
    case STM_SETIMAGE: {
        if (!ShowsImage(rec))
            return 0;
        const HANDLE previous = image;
        image = reinterpret_cast<HANDLE>(lParam);
        imageType = UINT(wParam);
        Host().ControlChanged(hWnd, ControlChange::image);
        FitToImage(rec, Host().ControlImageSize(imageType, image));
        return reinterpret_cast<LRESULT>(previous);
    }
    case STM_GETIMAGE:
        return reinterpret_cast<LRESULT>(image);
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    default:
        *handled = false;
        return 0;
    }
}

void StaticClicked(HWND label)
{
    // Only a static that asks for it tells its parent of clicks.
    if (const WindowRecord* rec = FindWindowRecord(label); rec && (rec->style & SS_NOTIFY))
        NotifyParentCommand(*rec, STN_CLICKED);
}

void RegisterStaticClass()
{
    StaticClass::Register("STATIC");
}

}  // namespace kv::win
