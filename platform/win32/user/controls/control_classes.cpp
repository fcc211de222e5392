// The built-in control classes, registered at start-up (InitCommonControlsEx finds the list
// view already there), and how a control tells its parent what happened.
#include "platform/win32/user/controls/control_logic.h"

namespace kv::win {

void RegisterControlClasses()
{
    RegisterButtonClass();
    RegisterStaticClass();
    RegisterEditClass();
    RegisterListBoxClass();
    RegisterListViewClass();
}

LRESULT NotifyParentCommand(const WindowRecord& ctl, UINT code)
{
    const HWND parent = GetParent(ctl.hwnd);
    return SendMessageA(parent, WM_COMMAND, MAKEWPARAM(ctl.id, code), LPARAM(ctl.hwnd));
}

LRESULT NotifyParent(const WindowRecord& ctl, UINT code, NMHDR* record)
{
    if (!record)
        return 0;
    const HWND parent = GetParent(ctl.hwnd);
    record->hwndFrom = ctl.hwnd;
    record->idFrom = UINT_PTR(intptr_t(ctl.id));
    record->code = code;
    return SendMessageA(parent, WM_NOTIFY, WPARAM(intptr_t(ctl.id)), LPARAM(record));
}

}  // namespace kv::win

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* icc)
{
    return icc && icc->dwSize == sizeof(INITCOMMONCONTROLSEX);
}
