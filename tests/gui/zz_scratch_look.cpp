/*
 * Builds a dialog with two report lists, a list box and a default button from an in-memory
 * template, fills them with fixed sample text, then moves the mouse over a list row and processes
 * events so the result can be looked at. It asserts nothing and is skipped unless KV_LOOK is set.
 * The IDs in the item table and in the GetDlgItem calls must agree.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include "platform/mfc/mfc.h"
#include "platform/win32/testing.h"
namespace {
INT_PTR CALLBACK P(HWND, UINT m, WPARAM, LPARAM) { return m == WM_INITDIALOG; }
const DialogItemTemplate kIt[] = {
    {IDOK, "BUTTON", "确定", 155, 172, 50, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 0},
    {1030, "SysListView32", "", 7, 7, 364, 80, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER, 0, 0},
    {1024, "SysListView32", "", 7, 87, 250, 80, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_ALIGNLEFT, 0, 0},
    {1025, "LISTBOX", "", 260, 90, 110, 75, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 0, 0},
};
// The last value counts the entries of kIt, so it must change with that table.
const DialogTemplate kT = {"输入表详细信息", 0, 0, 378, 193, WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 0, "MS Shell Dlg", 8, 400, 0, 1, kIt, 4};
TEST(ZzScratch, Look)
{
    if (!getenv("KV_LOOK")) GTEST_SKIP();
    HWND d = CreateDialogIndirectParamA(nullptr, &kT, nullptr, &P, 0);
    CListCtrl a, b; CListBox box;
    a.Attach(GetDlgItem(d, 1030)); b.Attach(GetDlgItem(d, 1024)); box.Attach(GetDlgItem(d, 1025));
    // A mask of 0 makes this message replace the whole extended style, so the current bits are
    // read first and kept by the OR.
    a.SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, a.SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE) | 0x129);
    const char* t1[] = {"DLL名称", "OriginalFirstThunk", "日期时间标志", "ForwarderChain", "     名称(RVA)", "     FirstThunk"};
    int w1[] = {80, 100, 90, 90, 90, 90};
    for (int i = 0; i < 6; ++i) a.InsertColumn(i, t1[i]);
    for (int i = 0; i < 6; ++i) a.SendMessage(LVM_SETCOLUMNWIDTH, i, w1[i]);
    const char* dlls[] = {"KERNEL32.dll", "USER32.dll", "GDI32.dll"};
    for (int r = 0; r < 3; ++r) { a.InsertItem(r, dlls[r]); for (int c = 1; c < 6; ++c) a.SetItemText(r, c, "     0000205C"); }
    b.InsertColumn(0, "   Thunk 值"); b.InsertColumn(1, "         Hint"); b.InsertColumn(2, "函数名");
    b.SetColumnWidth(0, 90); b.SetColumnWidth(1, 90); b.SetColumnWidth(2, 360);
    for (int r = 0; r < 30; ++r) { b.InsertItem(r, "     00002100"); b.SetItemText(r, 1, "     000001A3"); b.SetItemText(r, 2, "ExitProcess"); }
    for (const char* l : {"DataDirectory[0]", "          ->Size                  = 00000000", "          ->VirtualAddress = 00000000", "", "DataDirectory[1]"}) box.AddString(l);
    LVITEMA s{}; s.stateMask = s.state = LVIS_SELECTED; a.SendMessage(LVM_SETITEMSTATE, 1, (LPARAM)&s); b.SendMessage(LVM_SETITEMSTATE, 2, (LPARAM)&s);
    box.SendMessage(LB_SETCURSEL, 0);
    RECT rc{}; a.SendMessage(LVM_GETITEMRECT, 2, (LPARAM)&rc);
    kv::testing::MouseMove(a, POINT{rc.left + 30, (rc.top + rc.bottom) / 2});
    kv::testing::ProcessEvents(4000);
    // The wrappers let go of their handles before the dialog destroys its children, so none stays
    // attached to a dead window.
    a.Detach(); b.Detach(); box.Detach(); DestroyWindow(d);
}
}
