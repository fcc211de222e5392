// The BUTTON class: push buttons (the default one drawn with its heavy frame, a flat one with
// the classic thin frame), check boxes and group boxes. A click sends BN_CLICKED to the parent.
// The host's button widgets paint them and take the user's clicks.
#include "platform/win32/user/controls/control_button.h"
#include "platform/win32/user/windows/host_driver.h"
#include "platform/win32/user/windows/wm_internal.h"

namespace kv::win {

LRESULT ButtonState::Message(WindowRecord& rec, UINT msg, WPARAM wParam, LPARAM lParam, bool* handled)
{
    const HWND hWnd = rec.hwnd;
    const DWORD type = ButtonType(rec);
    *handled = true;
    switch (msg) {
    case WM_NCCREATE:
    case WM_SETTEXT: {
        const LRESULT result = DefWindowProcA(hWnd, msg, wParam, lParam);
        if (FindWindowRecord(hWnd))
            Host().ControlChanged(hWnd, ControlChange::text);
        return result;
    }
    case BM_CLICK:
        // As the user's click: a check box's check toggles first, and a disabled button
        // takes none.
        if (type != BS_GROUPBOX)
            Host().ClickNativeControl(hWnd);
        return 0;
    case BM_GETCHECK:
        return IsCheckBoxType(type) && checked ? BST_CHECKED : BST_UNCHECKED;
    case BM_SETCHECK:
        if (IsCheckBoxType(type)) {
            checked = wParam == BST_CHECKED;
            Host().ControlChanged(hWnd, ControlChange::check);
        }
        return 0;
    case BM_GETSTATE:
        if (type == BS_GROUPBOX)
            return 0;
        return (checked ? BST_CHECKED : 0) | (pushed ? BST_PUSHED : 0) | (GetFocus() == hWnd ? BST_FOCUS : 0);
    case BM_SETSTATE:
        if (type != BS_GROUPBOX) {
            pushed = wParam != 0;
            Host().ControlChanged(hWnd, ControlChange::pushed);
        }
        return 0;
    case BM_SETSTYLE:
        if (IsPushButtonType(type) && IsPushButtonType(DWORD(wParam) & BS_TYPEMASK)) {
            rec.style = (rec.style & ~DWORD(BS_TYPEMASK)) | (DWORD(wParam) & BS_TYPEMASK);
            Host().ControlChanged(hWnd, ControlChange::defaultButton);
        }
        return 0;
    case WM_GETDLGCODE:
        if (type == BS_GROUPBOX)
            return DLGC_STATIC;
        if (type == BS_DEFPUSHBUTTON)
            return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        if (type == BS_PUSHBUTTON)
            return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        return DLGC_BUTTON;
    default:
        *handled = false;
        return 0;
    }
}

void ButtonClicked(HWND button)
{
    if (const WindowRecord* rec = FindWindowRecord(button))
        NotifyParentCommand(*rec, BN_CLICKED);
}

void ButtonChecked(HWND button, bool checked)
{
    if (ButtonState* state = ButtonClass::Of(button))
        state->checked = checked;
}

void ButtonPushed(HWND button, bool pushed)
{
    if (ButtonState* state = ButtonClass::Of(button))
        state->pushed = pushed;
}

void RegisterButtonClass()
{
    ButtonClass::Register("BUTTON");
}

}  // namespace kv::win
