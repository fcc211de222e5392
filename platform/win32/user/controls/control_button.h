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

// The user clicked the button (with the mouse or the keyboard): BN_CLICKED to the parent.
void ButtonClicked(HWND button);
// The user's input checked or cleared a check box, or pushed a button in or let it out.
void ButtonChecked(HWND button, bool checked);
void ButtonPushed(HWND button, bool pushed);

}  // namespace kv::win
