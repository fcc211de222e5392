// The built-in control classes, registered at start-up; InitCommonControlsEx finds the list
// view already there.
#include "platform/win32/user/controls/control_internal.h"

namespace kv::win {

void RegisterControlClasses()
{
    RegisterButtonClass();
    RegisterStaticClass();
    RegisterEditClass();
    RegisterListBoxClass();
    RegisterListViewClass();
}

}  // namespace kv::win

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* icc)
{
    return icc && icc->dwSize == sizeof(INITCOMMONCONTROLSEX);
}
