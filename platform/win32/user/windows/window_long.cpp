// What GetWindowLongPtrA and SetWindowLongPtrA reach in a window record, and the window text.
#include <cstring>

#include "platform/win32/startup.h"
#include "platform/win32/user/windows/host_driver.h"
#include "platform/win32/user/windows/wm_internal.h"

namespace kv::win {
namespace {

// A dialog's own slots (DWLP_MSGRESULT, DWLP_DLGPROC, DWLP_USER), else the class's extra
// bytes; nullptr when the index lies outside both.
LONG_PTR* ExtraSlot(WindowRecord& rec, int index)
{
    // The dialog slots have to be tested first, because their indices are non-negative like those
    // of extra bytes: with 8-byte pointers they are 0, 8 and 16. Other indices of a dialog fall
    // through to the range test.
    if (DialogState* dlg = DialogStateOf(rec.hwnd)) {
        if (index == DWLP_MSGRESULT)
            return &rec.msgResult;
        if (index == DWLP_DLGPROC)
            return reinterpret_cast<LONG_PTR*>(&dlg->proc);
        if (index == DWLP_USER)
            return &dlg->user;
    }
    // The whole value must fit. With an 8-byte LONG_PTR and 8 extra bytes, index 0 passes (0 + 8
    // is not above 8) and index 4 is refused (12 is). The sign is tested before the cast to
    // size_t.
    if (index < 0 || size_t(index) + sizeof(LONG_PTR) > rec.extraBytes.size())
        return nullptr;
    return reinterpret_cast<LONG_PTR*>(rec.extraBytes.data() + index);
}

void ChangeStyle(WindowRecord& rec, int which, DWORD value)
{
    DWORD& field = which == GWL_STYLE ? rec.style : rec.exStyle;
    STYLESTRUCT change{field, value};
    field = value;
    // Only a flipped WS_DISABLED bit of a child reaches the host. The test on which matters, as
    // the same bit in the extended style has another meaning.
    if (which == GWL_STYLE && rec.parent && ((change.styleOld ^ value) & WS_DISABLED))
        Host().EnableNativeWindow(rec.hwnd, !(value & WS_DISABLED));
    const HWND hWnd = rec.hwnd;
    // Sent once the field holds the new value, so a handler that reads the style sees it. The
    // record is not touched afterwards, since the handler may destroy the window.
    SendMessageA(hWnd, WM_STYLECHANGED, WPARAM(which), LPARAM(&change));
}

}  // namespace
}  // namespace kv::win

using namespace kv::win;

LONG_PTR GetWindowLongPtrA(HWND hWnd, int index)
{
    // Another thread waits here for the GUI thread's answer, and gets 0 when the GUI side is
    // ending.
    if (!kv::IsGuiThread())
        return RunOnGuiThread([=] { return LRESULT(GetWindowLongPtrA(hWnd, index)); });
    WindowRecord* rec = FindWindowRecord(hWnd);
    if (!rec)
        return 0;
    switch (index) {
    case GWL_STYLE:
        return LONG_PTR(rec->style);
    case GWL_EXSTYLE:
        return LONG_PTR(rec->exStyle);
    case GWLP_ID:
        return rec->id;
    case GWLP_USERDATA:
        return rec->userData;
    case GWLP_WNDPROC:
        return reinterpret_cast<LONG_PTR>(rec->proc);
    case GWLP_HWNDPARENT:
        return reinterpret_cast<LONG_PTR>(rec->parent ? rec->parent : rec->owner);
    case GWLP_HINSTANCE:
        return 0;
    default:
        if (LONG_PTR* slot = ExtraSlot(*rec, index)) {
            LONG_PTR value;
            // Copied bytewise because a class may use an index that is not aligned for a LONG_PTR.
            std::memcpy(&value, slot, sizeof value);
            return value;
        }
        return 0;
    }
}

LONG_PTR SetWindowLongPtrA(HWND hWnd, int index, LONG_PTR value)
{
    if (!kv::IsGuiThread())
        return RunOnGuiThread([=] { return LRESULT(SetWindowLongPtrA(hWnd, index, value)); });
    WindowRecord* rec = FindWindowRecord(hWnd);
    if (!rec)
        return 0;
    // Read before the switch overwrites it, and through the getter, so that the value returned is
    // the one a caller would have read.
    LONG_PTR previous = GetWindowLongPtrA(hWnd, index);
    switch (index) {
    case GWL_STYLE:
    case GWL_EXSTYLE:
        ChangeStyle(*rec, index, DWORD(value));
        break;
    case GWLP_ID:
        rec->id = int(value);
        break;
    case GWLP_USERDATA:
        rec->userData = value;
        break;
    case GWLP_WNDPROC:
        rec->proc = reinterpret_cast<WNDPROC>(value);
        break;
    case GWLP_HWNDPARENT:
        if (!rec->parent)
            rec->owner = reinterpret_cast<HWND>(value);
        break;
    default:
        if (LONG_PTR* slot = ExtraSlot(*rec, index))
            std::memcpy(slot, &value, sizeof value);
        else
            previous = 0;
        break;
    }
    return previous;
}

BOOL SetWindowTextA(HWND hWnd, LPCSTR text)
{
    return BOOL(SendMessageA(hWnd, WM_SETTEXT, 0, LPARAM(text ? text : "")));
}

int GetWindowTextA(HWND hWnd, LPSTR buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    // A window procedure that leaves the buffer alone thus yields an empty string.
    buffer[0] = '\0';
    return int(SendMessageA(hWnd, WM_GETTEXT, WPARAM(size), LPARAM(buffer)));
}

int GetWindowTextLengthA(HWND hWnd)
{
    return int(SendMessageA(hWnd, WM_GETTEXTLENGTH, 0, 0));
}
