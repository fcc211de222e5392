// CDialog run modally from a template of its own: the message map, DDX_Control subclassing,
// the default procedure that sees what the map leaves, and the ways a dialog ends.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/KorvaneApp.h"
#include "platform/mfc/mfc.h"
#include "platform/win32/testing.h"

namespace {

const int kTestDialog = 9301;
const int kPress = 1001;
const int kList = 1002;
const int kBox = 1003;

const DialogItemTemplate kItems[] = {
    {IDOK, "BUTTON", "OK", 150, 120, 50, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 0},
    {kPress, "BUTTON", "Press", 90, 120, 50, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 0},
    {kList, "SysListView32", "", 7, 7, 130, 100, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT, 0, 0},
    {kBox, "LISTBOX", "", 145, 7, 60, 100,
     WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 0, 0},
};
const DialogTemplate kTemplate = {"Test", 0, 0, 215, 140,
                                  WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 0,
                                  "MS Shell Dlg", 8, 400, 0, 1, kItems, sizeof(kItems) / sizeof(kItems[0])};

// The point in the middle of a list view's row, in the list's client coordinates.
POINT RowPoint(HWND list, int row)
{
    RECT rc{};
    rc.left = LVIR_BOUNDS;
    SendMessageA(list, LVM_GETITEMRECT, (WPARAM)row, (LPARAM)&rc);
    return POINT{rc.left + 10, (rc.top + rc.bottom) / 2};
}

class CTestDialog : public CDialog {
public:
    CTestDialog() : CDialog(kTestDialog) { RegisterDialogResource(kTestDialog, &kTemplate); }

    CListCtrl m_list;
    CListBox m_box;
    bool m_initRan = false;
    int m_presses = 0;
    std::vector<int> m_clickedItems;
    int m_selChanges = 0;
    int m_oks = 0;
    int m_cancels = 0;
    std::vector<std::pair<UINT, WPARAM>> m_defaulted;  // what reached DefWindowProc

    void OnOK() override
    {
        ++m_oks;
        CDialog::OnOK();
    }
    void OnCancel() override
    {
        ++m_cancels;
        CDialog::OnCancel();
    }

protected:
    void DoDataExchange(CDataExchange* dx) override
    {
        CDialog::DoDataExchange(dx);
        DDX_Control(dx, kList, m_list);
        DDX_Control(dx, kBox, m_box);
    }

    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        m_initRan = m_list.m_hWnd != nullptr && m_box.m_hWnd != nullptr;
        m_list.InsertColumn(0, "Name");
        m_list.SetColumnWidth(0, 100);
        for (const char* row : {"zero", "one", "two"})
            m_list.InsertItem(m_list.GetItemCount(), row);
        for (const char* line : {"b", "a", "", "c"})
            m_box.AddString(line);
        return TRUE;
    }

    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        m_defaulted.emplace_back(message, wParam);
        return CDialog::DefWindowProc(message, wParam, lParam);
    }

    afx_msg void OnPress() { ++m_presses; }
    afx_msg void OnClickList(NMHDR* hdr, LRESULT* result)
    {
        m_clickedItems.push_back(reinterpret_cast<NMITEMACTIVATE*>(hdr)->iItem);
        *result = 0;
    }
    afx_msg void OnBoxSelChange() { ++m_selChanges; }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestDialog, CDialog)
ON_BN_CLICKED(kPress, &CTestDialog::OnPress)
ON_NOTIFY(NM_CLICK, kList, &CTestDialog::OnClickList)
{WM_COMMAND, LBN_SELCHANGE, (UINT)kBox, (UINT)kBox, [](CCmdTarget* p, WPARAM, LPARAM) -> LRESULT {
     KV_THIS(p)->OnBoxSelChange();
     return 0;
 }},
END_MESSAGE_MAP()

// Runs the dialog modally with `drive` inside its loop; ends it with IDABORT if `drive` did not
// (an ended dialog is hidden at once, destroyed when its loop returns).
INT_PTR RunModal(CDialog& dialog, const std::function<void(HWND)>& drive)
{
    kv::testing::SetModalHook([&](HWND hDlg) {
        drive(hDlg);
        kv::testing::ProcessEvents();
        if (IsWindow(hDlg) && IsWindowVisible(hDlg))
            EndDialog(hDlg, IDABORT);
    });
    const INT_PTR result = dialog.DoModal();
    kv::testing::SetModalHook(nullptr);
    return result;
}

bool Defaulted(const CTestDialog& dialog, UINT message, WPARAM wParam)
{
    for (const auto& seen : dialog.m_defaulted) {
        if (seen.first == message && seen.second == wParam)
            return true;
    }
    return false;
}

TEST(MfcDialog, RoutesMessagesThroughTheMapAndLeavesTheRestToDefWindowProc)
{
    CTestDialog dialog;
    HWND list = nullptr;
    const INT_PTR result = RunModal(dialog, [&](HWND hDlg) {
        list = GetDlgItem(hDlg, kList);
        EXPECT_EQ(GetFocus(), GetDlgItem(hDlg, IDOK));  // OnInitDialog returned TRUE
        // The dialog and the DDX_Control members are attached and run through AfxWndProc.
        EXPECT_EQ(dialog.m_hWnd, hDlg);
        EXPECT_EQ(CWnd::FromHandlePermanent(hDlg), &dialog);
        EXPECT_EQ(dialog.m_list.m_hWnd, list);
        EXPECT_EQ(CWnd::FromHandlePermanent(list), &dialog.m_list);
        EXPECT_EQ((WNDPROC)GetWindowLongPtrA(list, GWLP_WNDPROC), &AfxWndProc);

        // A window message that no entry takes goes to the virtual DefWindowProc.
        SendMessageA(hDlg, WM_USER + 7, 42, 0);
        EXPECT_TRUE(Defaulted(dialog, WM_USER + 7, 42));

        // BN_CLICKED has an entry: the handler runs and DefWindowProc does not see it.
        SendMessageA(GetDlgItem(hDlg, kPress), BM_CLICK, 0, 0);
        EXPECT_EQ(dialog.m_presses, 1);
        EXPECT_FALSE(Defaulted(dialog, WM_COMMAND, MAKEWPARAM(kPress, BN_CLICKED)));

        // NM_CLICK has an entry; NM_RCLICK has none and so reaches DefWindowProc.
        kv::testing::MouseClick(list, RowPoint(list, 1), 0);
        kv::testing::MouseClick(list, RowPoint(list, 2), 1);
        kv::testing::ProcessEvents();
        EXPECT_EQ(dialog.m_clickedItems, std::vector<int>{1});
        EXPECT_TRUE(Defaulted(dialog, WM_NOTIFY, (WPARAM)kList));

        kv::testing::KeyPress(hDlg, VK_RETURN);  // the focus is on the list: the default button
    });

    EXPECT_TRUE(dialog.m_initRan);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.m_oks, 1);
    // Both the dialog and its members let go of their windows when the windows went.
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    EXPECT_EQ(dialog.m_list.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(list), nullptr);
}

// A list class of the program's own: its map and its virtual DefWindowProc see the control's
// messages, as a framework class's would have them pass straight on.
class CWatchedList : public CListCtrl {
public:
    int m_mapped = 0;
    std::vector<UINT> m_defaulted;

protected:
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        m_defaulted.push_back(message);
        return CListCtrl::DefWindowProc(message, wParam, lParam);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CWatchedList, CListCtrl)
{WM_USER + 9, 0, 0, 0, [](CCmdTarget* p, WPARAM, LPARAM) -> LRESULT { return ++KV_THIS(p)->m_mapped; }},
END_MESSAGE_MAP()

TEST(MfcDialog, AProgramsControlClassSeesTheMessagesAFrameworkClassPassesOn)
{
    CTestDialog dialog;
    CWatchedList watched;
    HWND list = nullptr;
    RunModal(dialog, [&](HWND hDlg) {
        // The framework's CListCtrl member passes the cell messages on to the control.
        EXPECT_EQ(dialog.m_list.GetItemCount(), 3);
        EXPECT_TRUE(dialog.m_list.SetItemText(1, 0, "uno"));
        EXPECT_STREQ(dialog.m_list.GetItemText(1, 0).GetString(), "uno");

        list = CreateWindowExA(0, "SysListView32", "", WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, 0, 100, 80, hDlg,
                               nullptr, nullptr, nullptr);
        ASSERT_TRUE(watched.SubclassWindow(list));
        EXPECT_EQ(watched.InsertColumn(0, "Name"), 0);
        EXPECT_EQ(watched.InsertItem(0, "zero"), 0);
        EXPECT_TRUE(watched.SetItemText(0, 0, "cero"));
        EXPECT_EQ(watched.SendMessage(WM_USER + 9), 1);  // the map's entry, not DefWindowProc
        EXPECT_EQ(watched.m_mapped, 1);
        EXPECT_EQ(watched.m_defaulted,
                  (std::vector<UINT>{LVM_INSERTCOLUMNA, LVM_INSERTITEMA, LVM_SETITEMTEXTA}));
        EXPECT_STREQ(watched.GetItemText(0, 0).GetString(), "cero");
        DestroyWindow(list);
    });
    // Its window's last message let the object go.
    EXPECT_EQ(watched.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(list), nullptr);
}

// A procedure the program puts in front of a list the framework's own class has subclassed.
struct Watcher {
    WNDPROC next = nullptr;
    std::vector<std::pair<UINT, int>> seen;  // each cell message with its row
};
Watcher g_watcher;
LRESULT CALLBACK WatchCells(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == LVM_INSERTITEMA)
        g_watcher.seen.emplace_back(message, reinterpret_cast<const LVITEMA*>(lParam)->iItem);
    if (message == LVM_SETITEMTEXTA)
        g_watcher.seen.emplace_back(message, (int)wParam);
    return CallWindowProcA(g_watcher.next, hWnd, message, wParam, lParam);
}

// The cell messages of a fill take a short way through the framework and the control when they
// follow one another to one window; each still reaches whatever is in front, whichever window
// was sent to last, and a window gone answers nothing.
TEST(MfcDialog, EveryCellMessageOfAFillReachesAProcedureInFrontOfTheList)
{
    CTestDialog dialog;
    RunModal(dialog, [&](HWND hDlg) {
        const HWND list = dialog.m_list.m_hWnd;
        g_watcher = Watcher{};
        g_watcher.next = (WNDPROC)SetWindowLongPtrA(list, GWLP_WNDPROC, (LONG_PTR)&WatchCells);
        ASSERT_EQ(g_watcher.next, &AfxWndProc);
        dialog.m_list.InsertColumn(1, "Value");

        // Rows appended in a run, and rows whose cells alternate with messages to other windows.
        std::vector<std::pair<UINT, int>> expected;
        for (int row = 3; row < 9; ++row) {
            EXPECT_EQ(dialog.m_list.InsertItem(row, ("item" + std::to_string(row)).c_str()), row);
            if (row % 2)
                dialog.m_box.AddString("x");
            EXPECT_TRUE(dialog.m_list.SetItemText(row, 1, ("value" + std::to_string(row)).c_str()));
            if (row % 3 == 0)
                SendMessageA(hDlg, WM_USER + 3, 0, 0);
            expected.insert(expected.end(), {{LVM_INSERTITEMA, row}, {LVM_SETITEMTEXTA, row}});
        }
        EXPECT_FALSE(dialog.m_list.SetItemText(99, 1, "no such row"));
        expected.emplace_back(LVM_SETITEMTEXTA, 99);
        EXPECT_EQ(g_watcher.seen, expected);
        for (int row = 3; row < 9; ++row) {
            EXPECT_EQ(std::string(dialog.m_list.GetItemText(row, 0).GetString()), "item" + std::to_string(row));
            EXPECT_EQ(std::string(dialog.m_list.GetItemText(row, 1).GetString()), "value" + std::to_string(row));
        }

        // The procedure taken out again: the cells go straight on, and the watcher sees none.
        SetWindowLongPtrA(list, GWLP_WNDPROC, (LONG_PTR)g_watcher.next);
        g_watcher.seen.clear();
        EXPECT_TRUE(dialog.m_list.SetItemText(0, 1, "after"));
        EXPECT_STREQ(dialog.m_list.GetItemText(0, 1).GetString(), "after");
        EXPECT_TRUE(g_watcher.seen.empty());

        // A list sent to last and then destroyed answers no cell message.
        const HWND other = CreateWindowExA(0, "SysListView32", "", WS_CHILD | LVS_REPORT, 0, 0, 50, 50, hDlg, nullptr,
                                           nullptr, nullptr);
        LVITEMA item{};
        item.mask = LVIF_TEXT;
        item.pszText = const_cast<char*>("gone");
        EXPECT_EQ(SendMessageA(other, LVM_INSERTITEMA, 0, (LPARAM)&item), 0);
        EXPECT_EQ(SendMessageA(other, LVM_GETITEMCOUNT, 0, 0), 1);
        DestroyWindow(other);
        EXPECT_EQ(SendMessageA(other, LVM_INSERTITEMA, 0, (LPARAM)&item), 0);
        EXPECT_EQ(SendMessageA(other, LVM_SETITEMTEXTA, 0, (LPARAM)&item), 0);
        EXPECT_EQ(SendMessageA(other, LVM_GETITEMCOUNT, 0, 0), 0);
    });
}

TEST(MfcDialog, ListBoxKeepsInsertionOrderAndReportsOnlyTheUsersSelection)
{
    CTestDialog dialog;
    RunModal(dialog, [&](HWND) {
        CString text;
        std::vector<std::string> lines;
        for (int i = 0; i < dialog.m_box.GetCount(); ++i) {
            dialog.m_box.GetText(i, text);
            lines.push_back(text.str());
        }
        EXPECT_EQ(lines, (std::vector<std::string>{"b", "a", "", "c"}));
        EXPECT_EQ(dialog.m_box.SendMessage(LB_GETTEXTLEN, 3), 1);
        EXPECT_EQ(dialog.m_box.SendMessage(LB_GETTEXTLEN, 4), LB_ERR);

        EXPECT_EQ(dialog.m_box.SendMessage(LB_SETCURSEL, 1), 1);
        EXPECT_EQ(dialog.m_selChanges, 0);
        kv::testing::MouseClick(dialog.m_box, POINT{5, 3}, 0);  // the first line
        kv::testing::ProcessEvents();
        EXPECT_EQ(dialog.m_box.SendMessage(LB_GETCURSEL), 0);
        EXPECT_EQ(dialog.m_selChanges, 1);

        dialog.m_box.ResetContent();
        EXPECT_EQ(dialog.m_box.GetCount(), 0);
        EXPECT_EQ(dialog.m_box.SendMessage(LB_GETCURSEL), LB_ERR);
    });
}

struct EndCase {
    const char* name;
    std::function<void(HWND)> end;
    INT_PTR result;
    int oks, cancels;
};

TEST(MfcDialog, EnterEscapeAndCloseEndThroughTheVirtualOkAndCancel)
{
    const EndCase cases[] = {
        {"Enter", [](HWND d) { kv::testing::KeyPress(d, VK_RETURN); }, IDOK, 1, 0},
        {"Escape", [](HWND d) { kv::testing::KeyPress(d, VK_ESCAPE); }, IDCANCEL, 0, 1},
        {"WM_CLOSE", [](HWND d) { SendMessageA(d, WM_CLOSE, 0, 0); }, IDCANCEL, 0, 1},
        {"IDCANCEL command", [](HWND d) { SendMessageA(d, WM_COMMAND, IDCANCEL, 0); }, IDCANCEL, 0, 1},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestDialog dialog;
        const INT_PTR result = RunModal(dialog, [&](HWND hDlg) {
            SetFocus(GetDlgItem(hDlg, kList));
            c.end(hDlg);
        });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(dialog.m_oks, c.oks);
        EXPECT_EQ(dialog.m_cancels, c.cancels);
    }
}

TEST(MfcDialog, WithoutParentTheMainWindowOwnsTheDialogButNeverItself)
{
    CTestDialog outer;
    CTestDialog inner;
    HWND outerOwner = (HWND)1, innerOwner = nullptr, outerWnd = nullptr;
    theApp.m_pMainWnd = &outer;
    RunModal(outer, [&](HWND hOuter) {
        outerWnd = hOuter;
        outerOwner = GetWindow(hOuter, GW_OWNER);
        RunModal(inner, [&](HWND hInner) { innerOwner = GetWindow(hInner, GW_OWNER); });
    });
    theApp.m_pMainWnd = nullptr;
    EXPECT_EQ(outerOwner, nullptr);
    EXPECT_EQ(innerOwner, outerWnd);
}

TEST(MfcDialog, CenterWindowWithoutOwnerCentresOnTheScreen)
{
    CTestDialog dialog;
    RECT rc{};
    RunModal(dialog, [&](HWND) {
        dialog.CenterWindow();
        dialog.GetWindowRect(&rc);
    });
    EXPECT_NEAR((rc.left + rc.right) / 2, GetSystemMetrics(SM_CXSCREEN) / 2, 1);
    EXPECT_NEAR((rc.top + rc.bottom) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 1);
}

TEST(MfcDialog, CommandsTheDialogLeavesGoToTheApplication)
{
    CTestDialog dialog;
    // ID_HELP is in the application's map (F1 ends there); an unknown command nowhere.
    EXPECT_TRUE(dialog.OnCmdMsg(ID_HELP, 0, ID_HELP, 0));
    EXPECT_FALSE(dialog.OnCmdMsg(4321, 0, 4321, 0));
    EXPECT_TRUE(dialog.OnCmdMsg(kPress, BN_CLICKED, MAKEWPARAM(kPress, BN_CLICKED), 0));
    EXPECT_EQ(dialog.m_presses, 1);
}

TEST(MfcDialog, TemporaryWrappersStandInForWindowsTheProgramDidNotAttach)
{
    CTestDialog dialog;
    RunModal(dialog, [&](HWND hDlg) {
        HWND press = GetDlgItem(hDlg, kPress);
        EXPECT_EQ(CWnd::FromHandlePermanent(press), nullptr);
        CWnd* temp = CWnd::FromHandle(press);
        ASSERT_NE(temp, nullptr);
        EXPECT_EQ(temp->m_hWnd, press);
        EXPECT_EQ(CWnd::FromHandle(press), temp);
        EXPECT_EQ(dialog.GetDlgItem(kList), &dialog.m_list);
        EXPECT_EQ(temp->GetParent(), &dialog);

        CDC* dc = dialog.GetDC();
        ASSERT_NE(dc, nullptr);
        EXPECT_EQ(CDC::FromHandle(dc->m_hDC), dc);
        dialog.ReleaseDC(dc);
    });
}

}  // namespace
