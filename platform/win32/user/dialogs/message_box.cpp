// MessageBoxA: the host's message box in a classic frame, modal to the owner's top-level
// window, which is disabled while it runs. A test may answer instead
// (platform/win32/user/seams.h).
#include "platform/win32/startup.h"
#include "platform/win32/user/seams.h"
#include "platform/win32/user/texts.h"
#include "platform/win32/user/windows/host_driver.h"
#include "platform/win32/user/windows/wm_internal.h"

using namespace kv::win;

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    if (!kv::IsGuiThread())
        return int(RunOnGuiThread([=] { return LRESULT(MessageBoxA(owner, text, caption, type)); }));
    const std::string message = text ? text : "";
    const std::string title = caption ? caption : texts::kErrorCaption;
    if (int button = 0; g_seams && g_seams->AnswerMessageBox(owner, message, title, type, button))
        return button;
    if (!GuiRunning())
        return 0;
    return Host().ShowMessageBox(owner, message, title, type);
}

BOOL MessageBeep(UINT)
{
    if (kv::IsGuiThread() && GuiRunning())
        Host().Beep();
    return TRUE;
}
