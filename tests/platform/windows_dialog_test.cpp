// The dialog manager: controls from a template by id, dialog units in pixels of the dialog
// font, where a dialog goes, tab order, Enter/Escape/close ending a modal loop, nested loops and
// disabled owners.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/win32/gdi.h"
#include "platform/win32/resources.h"
#include "platform/win32/testing.h"
#include "platform/win32/user.h"

namespace {

constexpr int kName = 101;
constexpr int kNote = 102;
constexpr int kShown = 103;

constexpr DWORD kTab = WS_CHILD | WS_VISIBLE | WS_TABSTOP;

// Tab order is template order, which here is not the order on screen: OK, name, shown,
// Cancel, note. The static and the group box are no tab stops.
const DialogItemTemplate kItems[] = {
    {IDOK, "BUTTON", "确定", 100, 80, 40, 14, kTab | BS_DEFPUSHBUTTON, 0, 0},
    {-1, "STATIC", "名称:", 7, 9, 30, 8, WS_CHILD | WS_VISIBLE | SS_LEFT, 0, 0},
    {kName, "EDIT", "alpha", 40, 7, 60, 12, kTab | WS_BORDER | ES_AUTOHSCROLL, 0, 0},
    {-1, "BUTTON", "分组", 4, 28, 140, 40, WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 0, 0},
    {kShown, "EDIT", "beta", 10, 44, 50, 12, kTab | WS_BORDER | ES_READONLY, 0, 0},
    {IDCANCEL, "BUTTON", "取消", 100, 96, 40, 14, kTab | BS_PUSHBUTTON, 0, 0},
    {kNote, "EDIT", "", 70, 44, 50, 12, kTab | WS_BORDER, 0, 0},
};

const DialogTemplate kDialog = {"测试", 0, 0, 150, 120,
                                WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
                                0, "MS Shell Dlg", 8, 400, 0, DEFAULT_CHARSET, kItems, std::size(kItems)};

// Ends the dialog with the id of the command it gets.
INT_PTR CALLBACK EndOnCommand(HWND dlg, UINT msg, WPARAM wParam, LPARAM)
{
    if (msg == WM_INITDIALOG)
        return TRUE;
    if (msg == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(dlg, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

// Runs the dialog modally with `drive` inside its loop; it ends with -2 if `drive` did not
// end it.
INT_PTR RunModal(HWND owner, const std::function<void(HWND)>& drive, const DialogTemplate& tmpl = kDialog)
{
    kv::testing::SetModalHook([&](HWND dlg) {
        kv::testing::ProcessEvents();
        drive(dlg);
        kv::testing::ProcessEvents();
        if (IsWindow(dlg))
            EndDialog(dlg, -2);
    });
    const INT_PTR result = DialogBoxIndirectParamA(nullptr, &tmpl, owner, &EndOnCommand, 0);
    kv::testing::SetModalHook(nullptr);
    return result;
}

std::string ItemText(HWND dlg, int id)
{
    char buffer[256];
    GetDlgItemTextA(dlg, id, buffer, sizeof buffer);
    return buffer;
}

RECT RectInClient(HWND dlg, HWND control)
{
    RECT r{};
    GetWindowRect(control, &r);
    POINT topLeft{r.left, r.top};
    ScreenToClient(dlg, &topLeft);
    return RECT{topLeft.x, topLeft.y, topLeft.x + (r.right - r.left), topLeft.y + (r.bottom - r.top)};
}

class Modeless : public ::testing::Test {
protected:
    void SetUp() override { m_dlg = CreateDialogIndirectParamA(nullptr, &kDialog, nullptr, &EndOnCommand, 0); }
    void TearDown() override { DestroyWindow(m_dlg); }
    HWND m_dlg = nullptr;
};

TEST_F(Modeless, ControlsAreFoundByIdAndTheirTextsReadBack)
{
    ASSERT_NE(m_dlg, nullptr);
    EXPECT_EQ(ItemText(m_dlg, kName), "alpha");
    EXPECT_EQ(ItemText(m_dlg, IDOK), "确定");
    ASSERT_TRUE(SetDlgItemTextA(m_dlg, kShown, "伽马 1"));
    EXPECT_EQ(ItemText(m_dlg, kShown), "伽马 1");
    char caption[32];
    GetWindowTextA(m_dlg, caption, sizeof caption);
    EXPECT_STREQ(caption, "测试");

    // Controls without an id report -1; an unknown id finds nothing and reads as empty.
    const HWND label = GetWindow(GetDlgItem(m_dlg, IDOK), GW_HWNDNEXT);
    EXPECT_EQ(GetDlgCtrlID(label), -1);
    EXPECT_EQ(GetDlgItem(m_dlg, 999), nullptr);
    EXPECT_EQ(ItemText(m_dlg, 999), "");
    EXPECT_FALSE(SetDlgItemTextA(m_dlg, 999, "x"));
}

TEST_F(Modeless, DialogUnitsBecomePixelsThroughTheDialogFontsBaseUnits)
{
    // MS Shell Dlg 8 pt is DejaVu Sans at 11 px here: the 52 letters average 7 px, the font
    // is 13 px high. x * 7 / 4 and y * 13 / 8, rounded.
    RECT units{0, 0, 4, 8};
    ASSERT_TRUE(MapDialogRect(m_dlg, &units));
    EXPECT_EQ(units.right, 7);
    EXPECT_EQ(units.bottom, 13);

    const RECT name = RectInClient(m_dlg, GetDlgItem(m_dlg, kName));
    EXPECT_EQ(name.left, 70);     // 40 units
    EXPECT_EQ(name.top, 11);      // 7 units
    EXPECT_EQ(name.right, 175);   // 60 units wide
    EXPECT_EQ(name.bottom, 31);   // 12 units high

    // The template's size is the client area; the dialog frame and the caption lie around it.
    RECT client{}, window{};
    GetClientRect(m_dlg, &client);
    GetWindowRect(m_dlg, &window);
    EXPECT_EQ(client.right, 263);
    EXPECT_EQ(client.bottom, 195);
    EXPECT_EQ(window.right - window.left, 263 + 2 * 3);
    EXPECT_EQ(window.bottom - window.top, 195 + 2 * 3 + 19);
}

TEST_F(Modeless, NextTabItemFollowsTemplateOrderAndWraps)
{
    const std::vector<int> forward = {kName, kShown, IDCANCEL, kNote, IDOK};
    HWND at = GetDlgItem(m_dlg, IDOK);
    for (int id : forward) {
        at = GetNextDlgTabItem(m_dlg, at, FALSE);
        EXPECT_EQ(GetDlgCtrlID(at), id);
    }
    EXPECT_EQ(GetDlgCtrlID(GetNextDlgTabItem(m_dlg, GetDlgItem(m_dlg, IDOK), TRUE)), kNote);

    // A disabled tab stop is passed over.
    EnableWindow(GetDlgItem(m_dlg, kShown), FALSE);
    EXPECT_EQ(GetDlgCtrlID(GetNextDlgTabItem(m_dlg, GetDlgItem(m_dlg, kName), FALSE)), IDCANCEL);
}

TEST(Dialog, TheFirstTabStopHasTheFocusAndTabMovesInTemplateOrder)
{
    std::vector<int> seen;
    RunModal(nullptr, [&](HWND dlg) {
        seen.push_back(GetDlgCtrlID(GetFocus()));
        for (int i = 0; i < 5; ++i) {
            kv::testing::KeyPress(dlg, VK_TAB);
            seen.push_back(GetDlgCtrlID(GetFocus()));
        }
        kv::testing::KeyPress(dlg, VK_TAB, kv::testing::kShift);
        seen.push_back(GetDlgCtrlID(GetFocus()));
    });
    EXPECT_EQ(seen, (std::vector<int>{IDOK, kName, kShown, IDCANCEL, kNote, IDOK, kNote}));
}

struct Ending {
    const char* name;
    std::function<void(HWND)> end;
    INT_PTR result;
};

TEST(Dialog, EnterEscapeAndCloseEndTheModalLoop)
{
    const Ending endings[] = {
        {"Enter on an edit: the default button",
         [](HWND dlg) {
             SetFocus(GetDlgItem(dlg, kName));
             kv::testing::KeyPress(dlg, VK_RETURN);
         },
         IDOK},
        {"Enter on a push button: that button",
         [](HWND dlg) {
             SetFocus(GetDlgItem(dlg, IDCANCEL));
             kv::testing::KeyPress(dlg, VK_RETURN);
         },
         IDCANCEL},
        {"Escape", [](HWND dlg) { kv::testing::KeyPress(dlg, VK_ESCAPE); }, IDCANCEL},
        {"WM_CLOSE", [](HWND dlg) { SendMessageA(dlg, WM_CLOSE, 0, 0); }, IDCANCEL},
        {"the caption's close button",
         [](HWND dlg) {
             RECT window{};
             GetWindowRect(dlg, &window);
             POINT close{window.right - 3 - 2 - 8, window.top + 3 + 9};  // its centre
             ScreenToClient(dlg, &close);
             kv::testing::MouseClick(dlg, close);
         },
         IDCANCEL},
    };
    for (const Ending& e : endings) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(RunModal(nullptr, e.end), e.result);
    }
}

TEST(Dialog, NestedModalLoopsDisableTheirOwnersUntilTheyEnd)
{
    const HWND main = CreateDialogIndirectParamA(nullptr, &kDialog, nullptr, &EndOnCommand, 0);
    ShowWindow(main, SW_SHOW);
    INT_PTR inner = 0;
    bool mainDisabledInside = false, outerDisabledInside = false, outerEnabledAfterInner = false;
    const INT_PTR outer = RunModal(main, [&](HWND outerDlg) {
        mainDisabledInside = !IsWindowEnabled(main);
        inner = RunModal(outerDlg, [&](HWND) { outerDisabledInside = !IsWindowEnabled(outerDlg); });
        outerEnabledAfterInner = IsWindowEnabled(outerDlg);
        kv::testing::KeyPress(outerDlg, VK_ESCAPE);
    });
    EXPECT_TRUE(mainDisabledInside);
    EXPECT_TRUE(outerDisabledInside);
    EXPECT_EQ(inner, -2);
    EXPECT_TRUE(outerEnabledAfterInner);
    EXPECT_EQ(outer, IDCANCEL);
    EXPECT_TRUE(IsWindowEnabled(main));
    DestroyWindow(main);
}

// EndDialog ends that dialog's own loop: the outer dialog ended from inside the inner one's
// loop leaves the inner one running until it ends, then the outer one ends at once.
TEST(Dialog, EndingTheOuterDialogFromTheInnerLoopLeavesTheInnerOneRunning)
{
    INT_PTR inner = 0;
    kv::testing::SetModalHook([&](HWND outerDlg) {
        kv::testing::SetModalHook([&, outerDlg](HWND innerDlg) {
            EndDialog(outerDlg, 5);
            QTimer::singleShot(50, [innerDlg] {
                if (IsWindow(innerDlg))
                    EndDialog(innerDlg, 7);
            });
        });
        inner = DialogBoxIndirectParamA(nullptr, &kDialog, outerDlg, &EndOnCommand, 0);
        // Should the outer loop have missed its end, this ends it, and the test fails instead of hanging.
        QTimer::singleShot(500, [outerDlg] {
            if (IsWindow(outerDlg))
                DestroyWindow(outerDlg);
        });
    });
    const INT_PTR outer = DialogBoxIndirectParamA(nullptr, &kDialog, nullptr, &EndOnCommand, 0);
    kv::testing::SetModalHook(nullptr);
    EXPECT_EQ(inner, 7) << "the inner loop ended with the outer dialog";
    EXPECT_EQ(outer, 5) << "the outer dialog lost the result it ended with";
}

// WM_QUIT posted inside nested modal loops ends every one at once, their owners enabled again,
// and no modal loop runs until the quit is retrieved.
TEST(Dialog, AQuitEndsEveryModalLoopAndStartsNone)
{
    const HWND main = CreateDialogIndirectParamA(nullptr, &kDialog, nullptr, &EndOnCommand, 0);
    ShowWindow(main, SW_SHOW);
    bool ownersEnabledAtOnce = false, laterLoopRan = false;
    RunModal(main, [&](HWND outerDlg) {
        RunModal(outerDlg, [&](HWND) {
            PostQuitMessage(7);
            ownersEnabledAtOnce = IsWindowEnabled(main) && IsWindowEnabled(outerDlg);
        });
        RunModal(outerDlg, [&](HWND) { laterLoopRan = true; });
    });
    kv::testing::ProcessEvents();
    EXPECT_TRUE(ownersEnabledAtOnce);
    EXPECT_FALSE(laterLoopRan);
    EXPECT_TRUE(IsWindowEnabled(main));
    MSG msg{};
    EXPECT_FALSE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, UINT(WM_QUIT));
    EXPECT_EQ(msg.wParam, WPARAM(7));
    DestroyWindow(main);
}

}  // namespace

namespace {

// What a click on a disabled owner leaves: the activations and caption looks each window saw.
struct ActivationLog {
    std::vector<BOOL> ncActivate;  // WM_NCACTIVATE's wParam, in order
    int activated = 0;             // WM_ACTIVATE with WA_ACTIVE
};
ActivationLog g_ownerLog, g_dialogLog;

INT_PTR CALLBACK LogActivation(ActivationLog& log, HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_NCACTIVATE)
        log.ncActivate.push_back(BOOL(wParam));
    if (msg == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE)
        ++log.activated;
    return EndOnCommand(dlg, msg, wParam, lParam);
}

TEST(Dialog, AClickOnTheDisabledOwnerIsRefusedAndTheDialogKeepsTheKeyboard)
{
    const HWND owner = CreateDialogIndirectParamA(
        nullptr, &kDialog, nullptr,
        [](HWND d, UINT m, WPARAM w, LPARAM l) { return LogActivation(g_ownerLog, d, m, w, l); }, 0);
    ShowWindow(owner, SW_SHOW);
    kv::testing::ProcessEvents();
    bool activeBefore = false, activeAfter = false;
    ActivationLog owner_, dialog_;
    kv::testing::SetModalHook([&](HWND dlg) {
        kv::testing::ProcessEvents();
        activeBefore = GetActiveWindow() == dlg;
        g_ownerLog = {};
        g_dialogLog = {};
        // As the window system has it: the press, and the owner asked to become active.
        kv::testing::MouseClick(owner, POINT{20, 20});
        kv::testing::ActivateAsWindowSystem(owner);
        kv::testing::ProcessEvents(700);  // the flashes are over
        activeAfter = GetActiveWindow() == dlg;
        owner_ = g_ownerLog;
        dialog_ = g_dialogLog;
        kv::testing::KeyPress(nullptr, VK_ESCAPE);  // where the keyboard focus is
        kv::testing::ProcessEvents();
        if (IsWindow(dlg))
            EndDialog(dlg, -2);
    });
    const INT_PTR result = DialogBoxIndirectParamA(
        nullptr, &kDialog, owner, [](HWND d, UINT m, WPARAM w, LPARAM l) { return LogActivation(g_dialogLog, d, m, w, l); },
        0);
    kv::testing::SetModalHook(nullptr);

    EXPECT_TRUE(activeBefore);
    EXPECT_TRUE(activeAfter) << "the owner took the activation";
    EXPECT_EQ(result, IDCANCEL) << "Escape did not reach the dialog";
    EXPECT_EQ(owner_.activated, 0);
    EXPECT_EQ(std::count(owner_.ncActivate.begin(), owner_.ncActivate.end(), TRUE), 0) << "the owner's caption turned active";
    // The dialog's caption flashed and ended active.
    EXPECT_GE(std::count(dialog_.ncActivate.begin(), dialog_.ncActivate.end(), FALSE), 2);
    ASSERT_FALSE(dialog_.ncActivate.empty());
    EXPECT_EQ(dialog_.ncActivate.back(), TRUE);
    DestroyWindow(owner);
}

}  // namespace

namespace {

TEST(Dialog, AltSpaceOpensTheShortWindowMenuInsteadOfPressingTheFocusedButton)
{
    QStringList items;
    const INT_PTR result = RunModal(nullptr, [&](HWND dlg) {
        SetFocus(GetDlgItem(dlg, IDOK));  // Space would press it
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (const QAction* action : menu->actions())
                items << (action->isSeparator() ? QStringLiteral("-") : action->text());
            QKeyEvent press(QEvent::KeyPress, Qt::Key_C, Qt::NoModifier, QStringLiteral("c"));
            QApplication::sendEvent(menu, &press);  // 关闭(C)
        });
        kv::testing::KeyPress(nullptr, VK_SPACE, kv::testing::kAlt);
    });
    // A dialog frame without minimise and maximise boxes has a dialog box's menu.
    EXPECT_EQ(items, (QStringList{QStringLiteral("移动(&M)"), QStringLiteral("-"), QStringLiteral("关闭(&C)\tAlt+F4")}));
    EXPECT_EQ(result, IDCANCEL) << "closed through the menu's Close, as WM_CLOSE presses Cancel";
}

}  // namespace

namespace {

RECT WindowRectOf(HWND hWnd)
{
    RECT r{};
    GetWindowRect(hWnd, &r);
    return r;
}

// Where a dialog goes: template units from its owner's client area (18, 33 px here), from the
// screen's origin with DS_ABSALIGN, from its parent's client area as a child; centred on the
// owner's work area with DS_CENTER; moved back onto the work area when it would lie off it.
TEST(Dialog, APlaceFromTheTemplateIsRelativeToTheOwnerAndKeptOnTheWorkArea)
{
    const HWND owner = CreateDialogIndirectParamA(nullptr, &kDialog, nullptr, &EndOnCommand, 0);
    SetWindowPos(owner, nullptr, 100, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    POINT client{0, 0};
    ClientToScreen(owner, &client);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ASSERT_TRUE(GetMonitorInfoA(MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &monitor));
    const RECT work = monitor.rcWork;
    const RECT size = WindowRectOf(owner);  // every dialog here has the owner's size
    const int width = size.right - size.left, height = size.bottom - size.top;

    struct Case {
        const char* name;
        short x, y;
        DWORD style;
        bool child;
        POINT expected;  // in the parent's client area for a child, else on the screen
    };
    const DWORD popup = kDialog.style;
    const Case cases[] = {
        {"from the owner's client area", 10, 20, popup, false, {client.x + 18, client.y + 33}},
        {"from the screen's origin", 10, 20, popup | DS_ABSALIGN, false, {18, 33}},
        {"from the parent's client area", 10, 20, DWORD(WS_CHILD | DS_SETFONT), true, {18, 33}},
        {"back from the right and bottom edges", 2000, 2000, popup | DS_ABSALIGN, false,
         {work.right - width, work.bottom - height}},
        {"back onto the top-left corner", -200, -200, popup | DS_ABSALIGN, false, {work.left, work.top}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogTemplate tmpl = kDialog;
        tmpl.x = c.x;
        tmpl.y = c.y;
        tmpl.style = c.style;
        const HWND dlg = CreateDialogIndirectParamA(nullptr, &tmpl, owner, &EndOnCommand, 0);
        ASSERT_NE(dlg, nullptr);
        RECT r = WindowRectOf(dlg);
        if (c.child) {
            POINT topLeft{r.left, r.top};
            ScreenToClient(owner, &topLeft);
            r = RECT{topLeft.x, topLeft.y, topLeft.x, topLeft.y};
        }
        EXPECT_EQ(r.left, c.expected.x);
        EXPECT_EQ(r.top, c.expected.y);
        DestroyWindow(dlg);
    }

    // Centred: the margins left and right, and above and below, differ by no more than the
    // odd pixel a centre point on a whole pixel leaves.
    DialogTemplate centred = kDialog;
    centred.x = 300;
    centred.style |= DS_CENTER;
    const HWND dlg = CreateDialogIndirectParamA(nullptr, &centred, owner, &EndOnCommand, 0);
    const RECT r = WindowRectOf(dlg);
    EXPECT_LE(std::abs((r.left - work.left) - (work.right - r.right)), 2);
    EXPECT_LE(std::abs((r.top - work.top) - (work.bottom - r.bottom)), 2);
    DestroyWindow(dlg);
    DestroyWindow(owner);
}

}  // namespace
