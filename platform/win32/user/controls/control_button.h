// Inside the layer only: the BUTTON class's state, which its painting half (the host's button
// widgets) shows, and what that half reports of the user's input.
#pragma once

#include "platform/win32/user/controls/control_logic.h"

namespace kv::win {

struct ButtonState final : ControlState {
    bool checked = false;  // a check box's check
    bool pushed = false;   // shown pushed in: by BM_SETSTATE, or while the user holds it down

    LRESULT Message(WindowRecord& rec, UINT msg, WPARAM wParam, LPARAM lParam, bool* handled);
};
using ButtonClass = ControlLogic<ButtonState>;

// The button's type (BS_PUSHBUTTON, BS_DEFPUSHBUTTON, BS_CHECKBOX, BS_GROUPBOX ...).
inline DWORD ButtonType(const WindowRecord& rec)
{
    return rec.style & BS_TYPEMASK;
}
inline bool IsPushButtonType(DWORD type)
{
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}
inline bool IsCheckBoxType(DWORD type)
{
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX;
}

// The native button was clicked (with the mouse, the keyboard, or for BM_CLICK): BN_CLICKED
// to the parent.
void ButtonClicked(HWND button);
// The native check box was checked or cleared by a click (or a screen reader's toggle); the
// user's input pushed the native button in or let it out.
void ButtonChecked(HWND button, bool checked);
void ButtonPushed(HWND button, bool pushed);

}  // namespace kv::win
