// The built-in controls' message logic (buttons, statics, edits, list boxes) and the dialog manager's use of it,
// over the recording host: what the logic tells its native controls, and what it sends the
// parent when the native control reports the user's input.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "platform/win32/resources.h"
#include "platform/win32/user/controls/control_button.h"
#include "platform/win32/user/controls/control_edit.h"
#include "platform/win32/user/controls/listbox.h"
#include "platform/win32/user/controls/control_static.h"
#include "platform/win32/user/windows/wm_internal.h"
#include "window_logic.h"

using namespace kv::testing;
using kv::win::ControlChange;

namespace {

// WM_COMMAND notifications: (id, code, control).
using CommandList = std::vector<std::tuple<int, int, HWND>>;

// Fixture that reads two logs: Changes counts what the host was told, Commands lists what a parent
// window received. Both logs grow until a test clears them, so a test clears the one it is about
// to read just before the step it measures; otherwise the calls made while creating its windows
// count too.
class ControlLogic : public WindowLogic {
protected:
    void SetUp() override
    {
        // The base set-up comes first, and a fatal failure in SetUp makes gtest skip the test
        // body, so no test runs without the control classes.
        WindowLogic::SetUp();
        ASSERT_TRUE(ControlClassesRegistered());
    }

    // Makes a visible child at (8, 9), 75 by 23. For a child window the menu argument carries the
    // control id, which is what comes back in WM_COMMAND. The static test works out its expected
    // rectangle from this position.
    HWND Control(HWND parent, const char* cls, DWORD style, int id, const char* text = "")
    {
        return CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, 8, 9, 75, 23, parent,
                               reinterpret_cast<HMENU>(intptr_t(id)), nullptr, nullptr);
    }
    // How many times the native control was told that `what` changed.
    int Changes(HWND control, ControlChange what) const
    {
        int n = 0;
        // The whole condition yields 0 or 1, since == binds tighter than && and += comes last.
        for (const HostCall& c : host.CallsOf("ControlChanged"))
            n += c.hwnd == control && c.value == int(what);
        return n;
    }
    // The WM_COMMAND notifications hWnd got.
    static CommandList Commands(HWND hWnd)
    {
        // WM_COMMAND packs the id in the low word of wParam and the code in the high word, with
        // the control in lParam. Order is kept and nothing is merged, so comparing the whole list
        // also catches an extra or repeated notification.
        CommandList found;
        for (const Message& m : g_messages) {
            if (m.hwnd == hWnd && m.msg == WM_COMMAND)
                found.emplace_back(LOWORD(m.wParam), HIWORD(m.wParam), reinterpret_cast<HWND>(m.lParam));
        }
        return found;
    }
};

TEST_F(ControlLogic, AButtonsTypeDecidesItsCheckItsClickAndWhatItTellsTheDialogManager)
{
    // `checks` tells whether BM_SETCHECK takes effect, `clicks` whether BM_CLICK reaches the
    // native button.
    struct Case {
        const char* what;
        DWORD type;
        bool checks;
        bool clicks;
        LRESULT dlgCode;
    };
    const Case cases[] = {
        {"push button", BS_PUSHBUTTON, false, true, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
        {"default push button", BS_DEFPUSHBUTTON, false, true, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
        {"check box", BS_CHECKBOX, true, true, DLGC_BUTTON},
        {"automatic check box", BS_AUTOCHECKBOX, true, true, DLGC_BUTTON},
        {"group box", BS_GROUPBOX, false, false, DLGC_STATIC},
    };
    const HWND top = TopLevel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared before the button is made, because the text change counted below happens during
        // creation and must be this button's alone.
        host.calls.clear();
        g_messages.clear();
        const HWND button = Control(top, "button", c.type, 77, "按钮");
        ASSERT_TRUE(IsWindow(button)) << "class names compare without case";
        ASSERT_FALSE(host.CallsOf("CreateNativeWindow").empty());
        EXPECT_EQ(host.CallsOf("CreateNativeWindow").back().value, 1) << "a native control";
        EXPECT_EQ(Changes(button, ControlChange::text), 1) << "the text given at creation shows";

        EXPECT_EQ(SendMessageA(button, WM_GETDLGCODE, 0, 0), c.dlgCode);
        SendMessageA(button, BM_SETCHECK, BST_CHECKED, 0);
        EXPECT_EQ(SendMessageA(button, BM_GETCHECK, 0, 0), c.checks ? BST_CHECKED : BST_UNCHECKED);
        // Counted before the uncheck below, so it covers the one BM_SETCHECK above: a type that
        // keeps no check must not trouble its native control either.
        EXPECT_EQ(Changes(button, ControlChange::check), c.checks ? 1 : 0);
        SendMessageA(button, BM_SETCHECK, BST_UNCHECKED, 0);
        EXPECT_EQ(SendMessageA(button, BM_GETCHECK, 0, 0), BST_UNCHECKED);

        // BM_CLICK clicks the native button, whose click comes back as the user's.
        SendMessageA(button, BM_CLICK, 0, 0);
        // The host only records the request and clicks nothing back, so the test calls
        // ButtonClicked itself, as the native button would. That is why a single BN_CLICKED is
        // expected in each case, the group box included, although BM_CLICK asks nothing of it.
        EXPECT_EQ(host.CallsOf("ClickNativeControl").size(), c.clicks ? 1u : 0u);
        kv::win::ButtonClicked(button);
        EXPECT_EQ(Commands(top), (CommandList{{77, BN_CLICKED, button}}));
        DestroyWindow(button);
    }
    DestroyWindow(top);
}

constexpr int kApply = 3, kField = 4;
// The field comes first and is not a button, so Enter pressed there has to fall back on the
// dialog's default. Only IDOK carries BS_DEFPUSHBUTTON, which makes it the default that
// DM_GETDEFID must find.
const DialogItemTemplate kButtons[] = {
    {kField, kLogged, "", 7, 7, 100, 14, WS_VISIBLE | WS_TABSTOP, 0, 0},
    {IDOK, "BUTTON", "确定", 7, 30, 50, 14, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 0},
    {IDCANCEL, "BUTTON", "取消", 60, 30, 50, 14, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 0},
    {kApply, "BUTTON", "应用", 113, 30, 50, 14, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 0},
};
const DialogTemplate kButtonDialog = {
    "", 0, 0, 170, 50, DS_SETFONT | WS_POPUP | WS_CAPTION, 0, "宋体", 9, 400, 0, 0, kButtons, std::size(kButtons)};

// Logs the commands that Commands(dlg) reads later and claims nothing else. WM_INITDIALOG
// therefore gets FALSE, which leaves the focus alone; the key test names the focused control in
// each call instead.
INT_PTR CALLBACK LoggedDialogProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_COMMAND)
        g_messages.push_back(Message{dlg, msg, wParam, lParam});
    return msg == WM_COMMAND;
}

TEST_F(ControlLogic, EnterPressesTheDefaultPushButtonOrTheFocusedOneAndEscapeCancel)
{
    const HWND dlg = CreateDialogIndirectParamA(nullptr, &kButtonDialog, nullptr, &LoggedDialogProc, 0);
    ASSERT_TRUE(IsWindow(dlg));
    const auto item = [dlg](int id) { return GetDlgItem(dlg, id); };
    // The low word holds the button's id and the high word DC_HASDEFID, which tells a found
    // default from none.
    EXPECT_EQ(SendMessageA(dlg, DM_GETDEFID, 0, 0), MAKELRESULT(IDOK, DC_HASDEFID)) << "the template's default";

    struct Key {
        int focus;
        int vk;
        int command;  // the button whose BN_CLICKED the dialog gets
    };
    // Hands HandleDialogKey the focused control as an argument, so the real focus never has to
    // move between cases. The key must be reported as handled and give exactly one command, from
    // the expected button.
    const auto press = [&](const Key& k) {
        g_messages.clear();
        EXPECT_TRUE(kv::win::HandleDialogKey(dlg, item(k.focus), k.vk, false));
        EXPECT_EQ(Commands(dlg), (CommandList{{k.command, BN_CLICKED, item(k.command)}}));
    };
    // Enter in the field goes to the default IDOK, but a focused push button takes it for itself,
    // as kApply does here. Escape gives IDCANCEL although the field has the focus.
    for (const Key& k : {Key{kField, VK_RETURN, IDOK}, Key{kApply, VK_RETURN, kApply}, Key{IDOK, VK_RETURN, IDOK},
                         Key{kField, VK_ESCAPE, IDCANCEL}}) {
        SCOPED_TRACE(testing::Message() << "focus " << k.focus << ", key " << k.vk);
        press(k);
    }

    // A new default: the old one is drawn plain, the new one with its heavy frame.
    host.calls.clear();
    SendMessageA(dlg, DM_SETDEFID, kApply, 0);
    // The mask drops WS_VISIBLE, WS_TABSTOP and the other style bits, leaving the button type
    // alone to compare.
    EXPECT_EQ(GetWindowLongA(item(IDOK), GWL_STYLE) & BS_TYPEMASK, LONG(BS_PUSHBUTTON));
    EXPECT_EQ(GetWindowLongA(item(kApply), GWL_STYLE) & BS_TYPEMASK, LONG(BS_DEFPUSHBUTTON));
    EXPECT_EQ(Changes(item(IDOK), ControlChange::defaultButton), 1);
    EXPECT_EQ(Changes(item(kApply), ControlChange::defaultButton), 1);
    EXPECT_EQ(SendMessageA(item(kApply), WM_GETDLGCODE, 0, 0), LRESULT(DLGC_BUTTON | DLGC_DEFPUSHBUTTON));
    // The same key from the same field gave IDOK before; now it must follow the new default.
    press(Key{kField, VK_RETURN, kApply});

    // A disabled default button takes no Enter: a beep, and no command.
    EnableWindow(item(kApply), FALSE);
    g_messages.clear();
    host.calls.clear();
    // The key still counts as handled although no command follows. Both logs were cleared after
    // EnableWindow, so only what this key causes is seen.
    EXPECT_TRUE(kv::win::HandleDialogKey(dlg, item(kField), VK_RETURN, false));
    EXPECT_TRUE(Commands(dlg).empty());
    EXPECT_EQ(host.CallsOf("Beep").size(), 1u);
    DestroyWindow(dlg);
}

TEST_F(ControlLogic, AStaticShowsItsTextOrItsImageSizedToTheImageAndReportsClicksOnlyWithSsNotify)
{
    const HWND top = TopLevel();
    const HWND label = Control(top, "STATIC", SS_LEFT, 5, "文字");
    const HWND picture = Control(top, "STATIC", SS_BITMAP, 6);
    host.calls.clear();

    SetWindowTextA(label, "新文字");
    EXPECT_EQ(Changes(label, ControlChange::text), 1);
    // Only a value to compare: the host answers an image's size from controlImageSize, so no real
    // bitmap is needed.
    const HANDLE image = reinterpret_cast<HANDLE>(uintptr_t(0x1234));
    EXPECT_EQ(SendMessageA(label, STM_SETIMAGE, IMAGE_BITMAP, LPARAM(image)), 0) << "a text static takes no image";
    EXPECT_EQ(Changes(label, ControlChange::image), 0);

    // A bitmap static takes its bitmap's size from its top-left corner, and shows no text.
    host.controlImageSize = SIZE{40, 30};
    EXPECT_EQ(SendMessageA(picture, STM_SETIMAGE, IMAGE_BITMAP, LPARAM(image)), 0) << "no image before";
    EXPECT_EQ(Changes(picture, ControlChange::image), 1);
    // The corner (8, 9) given at creation stays, and the image's 40 by 30 replaces the 75 by 23:
    // right is 8 + 40 = 48, bottom is 9 + 30 = 39.
    EXPECT_EQ(host.natives[picture].rect, (RECT{8, 9, 48, 39}));
    EXPECT_EQ(SendMessageA(picture, STM_GETIMAGE, IMAGE_BITMAP, 0), LRESULT(image));
    EXPECT_EQ(SendMessageA(picture, STM_SETIMAGE, IMAGE_BITMAP, 0), LRESULT(image)) << "the one it replaces";
    SetWindowTextA(picture, "文字");
    EXPECT_EQ(Changes(picture, ControlChange::text), 0);

    // A click tells the parent only of a static with SS_NOTIFY, also one given it later.
    const HWND notifying = Control(top, "STATIC", SS_LEFT | SS_NOTIFY, 7, "文字");
    g_messages.clear();
    kv::win::StaticClicked(label);
    kv::win::StaticClicked(notifying);
    EXPECT_EQ(Commands(top), (CommandList{{7, STN_CLICKED, notifying}}));
    // The style is looked at when the click arrives, not remembered from creation. The log is not
    // cleared in between, so the earlier notification still heads the list below.
    SetWindowLongPtrA(label, GWL_STYLE, GetWindowLongPtrA(label, GWL_STYLE) | SS_NOTIFY);
    kv::win::StaticClicked(label);
    EXPECT_EQ(Commands(top), (CommandList{{7, STN_CLICKED, notifying}, {5, STN_CLICKED, label}}));
    DestroyWindow(top);
}

// Offsets in characters, with `end` just past the last one selected; equal values mean a bare
// caret.
struct Selection {
    DWORD start, end;
};
Selection SelectionOf(HWND edit)
{
    // 99 lies beyond the end of the texts used here, so an out value that was never written shows
    // up as a wrong answer.
    DWORD start = 99, end = 99;
    const LRESULT packed = SendMessageA(edit, EM_GETSEL, WPARAM(&start), LPARAM(&end));
    EXPECT_EQ(packed, MAKELRESULT(start, end)) << "the result and the out values agree";
    return Selection{start, end};
}

TEST_F(ControlLogic, AnEditsSelectionCountsCharactersAndEveryShapeOfEmSetSelComesBackOrdered)
{
    const HWND top = TopLevel();
    // Two double-byte characters and three letters make 2 * 2 + 3 = 7 bytes, so logic that counted
    // bytes would answer 7 where 5 is expected.
    const HWND edit = Control(top, "EDIT", ES_LEFT, 9, "导出abc");  // 5 characters, 7 bytes
    struct Case {
        intptr_t start, end;
        Selection selected;
    };
    // The rows run in order on one edit and must stay so: {-1, 0} gives {2, 2} only because the
    // row before it left the caret at 2. In {99, 1} the 99 is cut to the length 5 and the ends are
    // then put in order, giving {1, 5}.
    const Case cases[] = {
        {0, -1, {0, 5}},   // everything
        {2, 4, {2, 4}},
        {4, 2, {2, 4}},    // backwards: the caret at 2
        {-1, 0, {2, 2}},   // no selection, the caret where it was
        {1, 99, {1, 5}},   // past the end: to the end
        {99, 1, {1, 5}},
        {3, 3, {3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "EM_SETSEL " << c.start << ", " << c.end);
        host.calls.clear();
        SendMessageA(edit, EM_SETSEL, WPARAM(c.start), LPARAM(c.end));
        const Selection got = SelectionOf(edit);
        EXPECT_EQ(got.start, c.selected.start);
        EXPECT_EQ(got.end, c.selected.end);
        // One notice per EM_SETSEL, even for {99, 1}, which selects the same range as the row
        // before it.
        EXPECT_EQ(Changes(edit, ControlChange::selection), 1);
    }

    // A new text shows from its start and is counted anew; the parent hears of a change only.
    g_messages.clear();
    SetWindowTextA(edit, "表");
    EXPECT_EQ(SelectionOf(edit).end, 0u);
    SendMessageA(edit, EM_SETSEL, 0, -1);
    EXPECT_EQ(SelectionOf(edit).end, 1u);
    // Setting the text it already has is no change, so the two SetWindowTextA calls since the log
    // was cleared give one EN_CHANGE.
    SetWindowTextA(edit, "表");
    EXPECT_EQ(Commands(top), (CommandList{{9, EN_CHANGE, edit}}));
    DestroyWindow(top);
}

TEST_F(ControlLogic, AnEditAsksItsNativeEditForClipboardCommandsOnlyWhereTheyCanAct)
{
    struct Case {
        const char* what;
        DWORD style;
        bool selected;
        std::vector<int> asked;  // of WM_COPY, WM_CUT, WM_PASTE, WM_CLEAR
    };
    // Copying needs a selection and a text that is not a password; the other three need only a
    // writable edit. Cut and clear are passed on even with nothing selected, leaving the native
    // edit to find nothing to do.
    const Case cases[] = {
        {"writable, selected", 0, true, {WM_COPY, WM_CUT, WM_PASTE, WM_CLEAR}},
        {"writable, nothing selected", 0, false, {WM_CUT, WM_PASTE, WM_CLEAR}},
        {"read-only", ES_READONLY, true, {WM_COPY}},
        {"password", ES_PASSWORD, true, {WM_CUT, WM_PASTE, WM_CLEAR}},
    };
    const HWND top = TopLevel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HWND edit = Control(top, "EDIT", c.style, 9, "text");
        // 0 to -1 selects everything, 0 to 0 nothing. It comes before the log is cleared, so that
        // only the four commands are recorded.
        SendMessageA(edit, EM_SETSEL, 0, c.selected ? -1 : 0);
        host.calls.clear();
        // Sent in the order in which the cases list them, since the vectors are compared element
        // by element.
        for (UINT msg : {WM_COPY, WM_CUT, WM_PASTE, WM_CLEAR})
            SendMessageA(edit, msg, 0, 0);
        std::vector<int> asked;
        for (const HostCall& call : host.CallsOf("EditCommand"))
            asked.push_back(call.value);
        EXPECT_EQ(asked, c.asked);
        DestroyWindow(edit);
    }
    DestroyWindow(top);
}

TEST_F(ControlLogic, TheDialogManagerSelectsAllOfAnEditItFocuses)
{
    static const DialogItemTemplate items[] = {
        {kField, "EDIT", "导出表", 7, 7, 100, 14, WS_VISIBLE | WS_TABSTOP | ES_LEFT, 0, 0},
    };
    static const DialogTemplate tmpl = {
        "", 0, 0, 120, 30, DS_SETFONT | WS_POPUP, 0, "宋体", 9, 400, 0, 0, items, std::size(items)};
    // Answering TRUE to WM_INITDIALOG lets the dialog manager give the focus to the first tab
    // stop, here the edit. The test sends no EM_SETSEL itself, so the selection found below comes
    // from that focusing.
    const HWND dlg = CreateDialogIndirectParamA(nullptr, &tmpl, nullptr,
                                                [](HWND, UINT msg, WPARAM, LPARAM) -> INT_PTR { return msg == WM_INITDIALOG; }, 0);
    ASSERT_TRUE(IsWindow(dlg));
    const Selection selected = SelectionOf(GetDlgItem(dlg, kField));
    EXPECT_EQ(selected.start, 0u);
    // Three double-byte characters, counted as characters and not as 6 bytes.
    EXPECT_EQ(selected.end, 3u);
    DestroyWindow(dlg);
}

TEST_F(ControlLogic, AListBoxsSelectionMovesWithItsRowsAndOnlyTheUsersChoiceIsReported)
{
    const HWND top = TopLevel();
    const HWND box = Control(top, "LISTBOX", LBS_SORT | LBS_NOTIFY, 12);
    // Sorted by bytes, ASCII letters without case.
    for (const char* text : {"beta", "Alpha", "gamma", "Delta"})
        SendMessageA(box, LB_ADDSTRING, 0, LPARAM(text));
    // "beta" goes in at 0, "Alpha" before it at 0, "gamma" at the end at 2, and "Delta" between
    // "beta" and "gamma" at 2. The host keeps the row number in the left field of the rectangle.
    std::vector<long> insertedAt;
    for (const HostCall& c : host.CallsOf("ListRowsInserted")) {
        if (c.hwnd == box)
            insertedAt.push_back(c.rect.left);
    }
    EXPECT_EQ(insertedAt, (std::vector<long>{0, 0, 2, 2}));
    char text[16] = {};
    SendMessageA(box, LB_GETTEXT, 1, LPARAM(text));
    // Were case to count, "Alpha" and "Delta" would both come before "beta", and row 1 would be
    // "Delta".
    EXPECT_STREQ(text, "beta");

    g_messages.clear();
    host.calls.clear();
    EXPECT_EQ(SendMessageA(box, LB_SETCURSEL, 2, 0), 2);  // "Delta"
    ASSERT_EQ(host.CallsOf("ShowListRow").size(), 1u);
    EXPECT_EQ(host.CallsOf("ShowListRow")[0].value, 2);
    // LB_INSERTSTRING puts the row where it is told, even in a sorted box. The rows become first,
    // Alpha, beta, Delta, gamma, and the selection stays with "Delta" at 3; deleting "Alpha" then
    // brings it back to 2.
    SendMessageA(box, LB_INSERTSTRING, 0, LPARAM("first"));
    EXPECT_EQ(SendMessageA(box, LB_GETCURSEL, 0, 0), 3) << "moved down by a row inserted above";
    SendMessageA(box, LB_DELETESTRING, 1, 0);
    EXPECT_EQ(SendMessageA(box, LB_GETCURSEL, 0, 0), 2) << "moved up by a row deleted above";
    SendMessageA(box, LB_DELETESTRING, 2, 0);
    EXPECT_EQ(SendMessageA(box, LB_GETCURSEL, 0, 0), LB_ERR) << "none once the selected row goes";
    ASSERT_EQ(host.CallsOf("ListRowsRemoved").size(), 2u);
    EXPECT_EQ(host.CallsOf("ListRowsRemoved")[1].rect.left, 2);
    // Three rows are left, so 9 is out of range: the call fails and the native list is not asked
    // to scroll.
    EXPECT_EQ(SendMessageA(box, LB_SETCURSEL, 9, 0), LB_ERR);
    EXPECT_EQ(host.CallsOf("ShowListRow").size(), 1u) << "no row to show";
    EXPECT_TRUE(Commands(top).empty()) << "the program's changes are not reported";

    for (const DWORD notify : {DWORD(LBS_NOTIFY), DWORD(0)}) {
        const HWND other = Control(top, "LISTBOX", notify, 13);
        SendMessageA(other, LB_ADDSTRING, 0, LPARAM("one"));
        g_messages.clear();
        // Stands for the user picking a row in the native list. The logic takes over the selection
        // with or without LBS_NOTIFY; the style decides only whether the parent hears
        // LBN_SELCHANGE.
        kv::win::ListBoxSelected(other, 0);
        EXPECT_EQ(SendMessageA(other, LB_GETCURSEL, 0, 0), 0);
        const CommandList expected = notify ? CommandList{{13, LBN_SELCHANGE, other}} : CommandList{};
        EXPECT_EQ(Commands(top), expected);
        DestroyWindow(other);
    }
    DestroyWindow(top);
}

}  // namespace
