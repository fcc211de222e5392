// A program that ends without the GUI side's orderly end: whatever windows, retired records and
// drawing objects are left, and whatever the program's own static objects free on the way out,
// the process exits cleanly. Each case ends a process of its own, as a program does.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/win32/gdi.h"
#include "platform/win32/kernel.h"
#include "platform/win32/resources.h"
#include "platform/win32/user.h"

namespace {

const DialogItemTemplate kItems[] = {
    {100, "STATIC", "标签", 5, 5, 60, 10, WS_CHILD | WS_VISIBLE, 0, 0},
    {IDOK, "BUTTON", "确定", 5, 20, 50, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 0},
};
// With a font of its own, which the dialog deletes when its record goes.
const DialogTemplate kDialog = {"退出", 0, 0, 120, 60, WS_POPUP | WS_CAPTION | DS_SETFONT, 0, "宋体", 9, 400, 0, 134,
                                kItems, 2};

INT_PTR CALLBACK DialogProc(HWND, UINT msg, WPARAM, LPARAM)
{
    return msg == WM_INITDIALOG;
}

HWND OpenDialog()
{
    return CreateDialogIndirectParamA(nullptr, &kDialog, nullptr, &DialogProc, 0);
}

// What a program's static objects do on the way out, as MFC's CFont and CWnd do in their
// destructors: made before the GUI side starts, so they are destroyed after everything the
// layer made later. A CBT hook left installed sees the window go. Anything amiss ends the
// process with code 3.
bool g_hookSawDestroy = false;
LRESULT CALLBACK CbtProc(int code, WPARAM, LPARAM)
{
    g_hookSawDestroy |= code == HCBT_DESTROYWND;
    return 0;
}

struct FreedAtExit {
    HGDIOBJ object = nullptr;
    HWND window = nullptr;
    ~FreedAtExit()
    {
        if (object && !DeleteObject(object))
            std::_Exit(3);
        if (window && (!DestroyWindow(window) || IsWindow(window) || !g_hookSawDestroy))
            std::_Exit(3);
    }
} g_freedAtExit;

void ExitLeavingWindows()
{
    OpenDialog();
    // Destroyed, but its widgets not yet deleted: the record waits retired for them.
    DestroyWindow(OpenDialog());
    std::exit(0);
}

void ExitLeavingStaticsToFree()
{
    g_freedAtExit.object = CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, 134, 0, 0, 0, 0, "宋体");
    g_freedAtExit.window = OpenDialog();
    const bool hooked = SetWindowsHookExA(WH_CBT, &CbtProc, nullptr, GetCurrentThreadId()) != nullptr;
    std::exit(g_freedAtExit.object && g_freedAtExit.window && hooked ? 0 : 1);
}

TEST(ExitWithoutShutdown, WithLiveAndRetiredWindows)
{
    EXPECT_EXIT(ExitLeavingWindows(), ::testing::ExitedWithCode(0), "");
}

TEST(ExitWithoutShutdown, StaticObjectsFreeDrawingObjectsAndWindowsLast)
{
    EXPECT_EXIT(ExitLeavingStaticsToFree(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
