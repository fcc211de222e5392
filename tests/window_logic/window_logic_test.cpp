// The window manager and the dialog manager through the public calls, over a host that records
// what they ask of the native side (support/recording_host.h): the life of a window, titles,
// dialogs from templates, modal loops, message boxes and timers, with no toolkit at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/resources.h"
#include "platform/win32/user/seams.h"
#include "platform/win32/user/windows/wm_internal.h"
#include "window_logic.h"

using namespace kv::testing;

namespace {

// ---- a window's life

TEST_F(WindowLogic, CreationAsksTheHostForTheWindowsRectangleAndSendsCreationMessagesInOrder)
{
    const HWND top = TopLevel(10, 20, 300, 200);
    ASSERT_TRUE(IsWindow(top));
    const HWND child = Child(top, 7, 5, 6, 50, 20);
    ASSERT_TRUE(IsWindow(child));

    const std::vector<HostCall> made = host.CallsOf("CreateNativeWindow");
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0].hwnd, top);
    EXPECT_EQ(made[0].rect, (RECT{10, 20, 310, 220}));  // on the screen
    EXPECT_EQ(made[1].hwnd, child);
    EXPECT_EQ(made[1].rect, (RECT{5, 6, 55, 26}));      // in the parent's client area
    EXPECT_EQ(made[0].value, 0) << "a program's class is no native control";

    // The filter names messages that a case does not expect as well. MessagesOf drops every kind
    // it is not asked for, so a stray WM_DESTROY, or a WM_SHOWWINDOW sent to the hidden top
    // window, shows up only because it is listed here.
    const std::vector<UINT> creation{WM_NCCREATE, WM_CREATE, WM_SHOWWINDOW, WM_DESTROY, WM_NCDESTROY};
    EXPECT_EQ(MessagesOf(top, creation), (std::vector<UINT>{WM_NCCREATE, WM_CREATE}));
    // WS_VISIBLE: the child is shown once created, and only then.
    EXPECT_EQ(MessagesOf(child, creation), (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_SHOWWINDOW}));
    EXPECT_TRUE(host.natives[child].shown);
    EXPECT_FALSE(host.natives[top].shown) << "made hidden without WS_VISIBLE";
    EXPECT_EQ(GetParent(child), top);
    EXPECT_EQ(GetDlgCtrlID(child), 7);
    EXPECT_EQ(host.CallsOf("SetTitle").at(0).text, "top") << "the name given comes with WM_NCCREATE";

    // Windows' rectangles are the host's: the client area is what the classic sizing frame
    // (4 pixels) and caption (19) leave.
    RECT window{}, client{};
    ASSERT_TRUE(GetWindowRect(top, &window));
    ASSERT_TRUE(GetClientRect(top, &client));
    EXPECT_EQ(window, (RECT{10, 20, 310, 220}));
    // The frame counts on both sides and the caption once: 300 - 2 * 4 = 292 wide, 200 - 2 * 4 -
    // 19 = 173 high.
    EXPECT_EQ(client, (RECT{0, 0, 292, 173}));
    ASSERT_TRUE(GetWindowRect(child, &window));
    // The child's screen position adds up the top window's origin, the frame, the caption and the
    // child's own offset: left 10 + 4 + 5 = 19, top 20 + 4 + 19 + 6 = 49. The child has neither
    // border nor caption style, so its 50 x 20 size is added as it stands.
    EXPECT_EQ(window, (RECT{10 + 4 + 5, 20 + 4 + 19 + 6, 10 + 4 + 5 + 50, 20 + 4 + 19 + 6 + 20}));
    DestroyWindow(top);
}

TEST_F(WindowLogic, PlacingAWindowMovesTheNativeOneAndReportsOnlyWhatChanged)
{
    struct Case {
        const char* what;
        int x, y, cx, cy;
        UINT flags;
        std::vector<UINT> reported;
        RECT placed;  // empty: the host is not asked to place it
    };
    // A coordinate that a flag rules out is passed as 0, and the expected rectangle shows that it
    // was ignored: "moved" passes a size of 0 x 0 with SWP_NOSIZE and keeps 300 x 200, hence {30,
    // 40, 330, 240}. "Sized" keeps the origin 10, 20 in the same way, so its right edge is 10 +
    // 400 = 410.
    const Case cases[] = {
        {"moved and sized", 30, 40, 400, 300, 0, {WM_MOVE, WM_SIZE}, {30, 40, 430, 340}},
        {"moved", 30, 40, 0, 0, SWP_NOSIZE, {WM_MOVE}, {30, 40, 330, 240}},
        {"sized", 0, 0, 400, 300, SWP_NOMOVE, {WM_SIZE}, {10, 20, 410, 320}},
        {"the same place", 10, 20, 300, 200, 0, {}, {}},
        {"a negative size kept at none", 10, 20, -5, -5, 0, {WM_SIZE}, {10, 20, 10, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HWND top = TopLevel(10, 20, 300, 200);
        // Creating the window has filled both logs. They are emptied here so that what follows
        // comes from SetWindowPos alone.
        g_messages.clear();
        host.calls.clear();
        ASSERT_TRUE(SetWindowPos(top, nullptr, c.x, c.y, c.cx, c.cy, c.flags | SWP_NOZORDER | SWP_NOACTIVATE));
        // No row lists WM_WINDOWPOSCHANGED, yet the filter lets it through, so a window that
        // received it would fail the comparison.
        const std::vector<UINT> placement{WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE};
        EXPECT_EQ(MessagesOf(top, placement), c.reported);
        const std::vector<HostCall> placed = host.CallsOf("PlaceNativeWindow");
        // The all-zero rectangle marks "not placed", so a row cannot use it as a real expected
        // placement.
        if (c.placed == RECT{}) {
            EXPECT_TRUE(placed.empty());
        } else {
            ASSERT_EQ(placed.size(), 1u);
            EXPECT_EQ(placed[0].rect, c.placed);
        }
        for (const Message& m : g_messages) {
            // WM_MOVE: the client area's origin on the screen; WM_SIZE: its size.
            if (m.msg == WM_MOVE) {
                // For the move to 30, 40 this is 34 in the low word and 63 in the high one. The
                // row's own x and y are used, which holds because the rows that expect WM_MOVE are
                // those that pass a real position.
                EXPECT_EQ(m.lParam, MAKELPARAM(c.x + 4, c.y + 4 + 19));
            }
            if (m.msg == WM_SIZE) {
                // 400 x 300 leaves 392 x 273. For the negative size the sums are below zero, and
                // the clamp makes the expected client size 0 x 0.
                EXPECT_EQ(m.lParam, MAKELPARAM(std::max(0, c.cx - 8), std::max(0, c.cy - 8 - 19)));
            }
        }
        DestroyWindow(top);
    }
}

TEST_F(WindowLogic, MoveWindowOfAChildPlacesItInItsParentsClientArea)
{
    const HWND top = TopLevel();
    const HWND child = Child(top, 1);
    g_messages.clear();
    ASSERT_TRUE(MoveWindow(child, 12, 14, 60, 30, TRUE));
    EXPECT_EQ(host.natives[child].rect, (RECT{12, 14, 72, 44}));
    EXPECT_EQ(MessagesOf(child, {WM_MOVE, WM_SIZE}), (std::vector<UINT>{WM_MOVE, WM_SIZE}));
    // The log was emptied just before the call, so front() also demands that no other message, to
    // the child or to its parent, comes before WM_MOVE.
    ASSERT_EQ(g_messages.front().msg, UINT(WM_MOVE));
    // For a child, WM_MOVE carries the position in the parent's client area, not on the screen.
    // ClientToScreen below gives the screen position of the same point, 26, 57.
    EXPECT_EQ(g_messages.front().lParam, MAKELPARAM(12, 14));
    POINT origin{0, 0};
    ClientToScreen(child, &origin);
    EXPECT_EQ(origin.x, 10 + 4 + 12);
    EXPECT_EQ(origin.y, 20 + 4 + 19 + 14);
    DestroyWindow(top);
}

TEST_F(WindowLogic, DestroyingATreeSendsDestroyParentFirstAndNcDestroyChildFirstAndLeavesStaleHandles)
{
    // The tree has a grandchild under the first child and a sibling after it, so that going depth
    // first can be told from going level by level: the latter would reach sibling before
    // grandchild.
    const HWND top = TopLevel();
    const HWND child = Child(top, 1);
    const HWND grandchild = Child(child, 2);
    const HWND sibling = Child(top, 3);
    g_messages.clear();
    host.calls.clear();

    ASSERT_TRUE(DestroyWindow(top));
    // WM_DESTROY visits a window before its children and WM_NCDESTROY after them. A window
    // therefore still has its children when it hears WM_DESTROY, and has outlived them by
    // WM_NCDESTROY.
    EXPECT_EQ(WindowsThatGot(WM_DESTROY), (std::vector<HWND>{top, child, grandchild, sibling}));
    EXPECT_EQ(WindowsThatGot(WM_NCDESTROY), (std::vector<HWND>{grandchild, child, sibling, top}));
    // One native window goes, the whole tree's with it.
    const std::vector<HostCall> destroyed = host.CallsOf("DestroyNativeWindow");
    ASSERT_EQ(destroyed.size(), 1u);
    EXPECT_EQ(destroyed[0].hwnd, top);
    for (HWND h : {top, child, grandchild, sibling}) {
        EXPECT_FALSE(IsWindow(h));
        // A window titled "top" would answer 3 here, so the 0 shows for that handle that nothing
        // replied. The children have empty titles and would answer 0 in either case; for them
        // IsWindow is the telling check.
        EXPECT_EQ(SendMessageA(h, WM_GETTEXTLENGTH, 0, 0), 0);
    }
    EXPECT_FALSE(DestroyWindow(top)) << "a stale handle names no window";

    host.RunPosted();  // the native windows are freed, and the records with them
    EXPECT_FALSE(host.NativeAlive(top));
    EXPECT_FALSE(host.NativeAlive(grandchild));
    // Windows made now take the freed places, never the handles.
    std::vector<HWND> later;
    for (int i = 0; i < 64; ++i) {
        later.push_back(TopLevel());
        EXPECT_NE(later.back(), top);
        EXPECT_NE(later.back(), grandchild);
    }
    // Asked again now that new windows exist: a lookup that went by place alone could find one of
    // them under the old handle.
    EXPECT_FALSE(IsWindow(top));
    for (HWND h : later)
        DestroyWindow(h);
}

TEST_F(WindowLogic, DestroyingAChildLeavesItsParentAndSiblings)
{
    const HWND top = TopLevel();
    const HWND first = Child(top, 1);
    const HWND second = Child(top, 2);
    ASSERT_TRUE(DestroyWindow(first));
    EXPECT_TRUE(IsWindow(top));
    // With the first child unlinked, the head of the parent's child list has to move on to the
    // second.
    EXPECT_EQ(GetWindow(top, GW_CHILD), second);
    EXPECT_EQ(host.CallsOf("DestroyNativeWindow").back().hwnd, first);
    EXPECT_FALSE(IsWindow(first));
    DestroyWindow(top);
}

TEST_F(WindowLogic, WindowTextReachesTheTitleAsItsCodePageBytes)
{
    const HWND top = TopLevel();
    const HWND child = Child(top, 1);
    host.calls.clear();

    ASSERT_TRUE(SetWindowTextA(top, "导出表 Exports"));
    const std::vector<HostCall> titles = host.CallsOf("SetTitle");
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(titles[0].hwnd, top);
    // The space after \xed is needed in the literal as well as in the title: a hex escape runs on
    // over every hex digit, and the E of Exports is one.
    EXPECT_EQ(titles[0].text, "\xb5\xbc\xb3\xf6\xb1\xed Exports");  // code page 936, not UTF-8
    char text[32] = {};
    // The length counts bytes: three characters of two bytes, a space and seven letters make 14,
    // where UTF-8 would give 17. The comparison below thus also needs the compiler to store this
    // source's literals in code page 936.
    EXPECT_EQ(GetWindowTextA(top, text, sizeof text), 14);
    EXPECT_STREQ(text, "导出表 Exports");

    ASSERT_TRUE(SetWindowTextA(child, "导出表"));
    EXPECT_EQ(host.CallsOf("SetTitle").size(), 1u) << "a child window has no title of the window system's";
    DestroyWindow(top);
}

// ---- dialogs

constexpr int kEdit = 101, kLabel = 102, kDisabled = 103, kSecond = 104, kHidden = 105, kLast = 106;

// The items cover the cases of the Tab walk: a label that is no tab stop, a disabled stop, a
// hidden one, and a last one that opens a new group. Positions and sizes are in dialog units, and
// the pixel table in the test below is worked out from them, so the two change together.
const DialogItemTemplate kItems[] = {
    {kLabel, kLogged, "label", 7, 7, 40, 8, WS_VISIBLE, 0, 0},
    {kEdit, kLogged, "", 50, 5, 100, 14, WS_VISIBLE | WS_TABSTOP | WS_GROUP, 0, 0},
    {kDisabled, kLogged, "", 7, 24, 50, 14, WS_VISIBLE | WS_TABSTOP | WS_DISABLED, 0, 0},
    {kSecond, kLogged, "", 60, 24, 50, 14, WS_VISIBLE | WS_TABSTOP, 0, 0},
    {kHidden, kLogged, "", 7, 41, 50, 14, WS_TABSTOP, 0, 0},
    {kLast, kLogged, "", 113, 41, 50, 14, WS_VISIBLE | WS_TABSTOP | WS_GROUP, 0, 0},
};
const DialogTemplate kDialog = {
    "对话框", 0, 0, 170, 62, DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, "宋体", 9, 400, 0, 0,
    kItems, sizeof kItems / sizeof kItems[0]};

INT_PTR CALLBACK FocusDefault(HWND, UINT msg, WPARAM, LPARAM)
{
    return msg == WM_INITDIALOG;  // TRUE: the dialog manager gives the focus
}

TEST_F(WindowLogic, ADialogsControlsAreMadeInTemplateOrderAtTheHostsBaseUnits)
{
    // Set before the dialog is made, since creation converts the template with these units. 7 x 14
    // gives fractions for many of the items, halves among them, so the rounding is put to the
    // test.
    host.baseUnits = SIZE{7, 14};
    const HWND dlg = CreateDialogIndirectParamA(nullptr, &kDialog, nullptr, &FocusDefault, 0);
    ASSERT_TRUE(IsWindow(dlg));

    // The template's font asked of the host: 9 points at 96 DPI is 12 pixels.
    const std::vector<HostCall> fonts = host.CallsOf("MakeFont");
    ASSERT_EQ(fonts.size(), 1u);
    EXPECT_EQ(fonts[0].text, "\xcb\xce\xcc\xe5");  // 宋体
    // 9 * 96 / 72 = 12. The minus sign is GDI's way of asking for the height of the characters and
    // not of the whole cell.
    EXPECT_EQ(fonts[0].value, -12);

    // Dialog units to pixels: x * 7 / 4, y * 14 / 8, rounded half away from zero.
    struct Expected {
        int id;
        RECT rect;
    };
    // Position and size are rounded separately and then added. kLast shows the difference: 197.75
    // becomes 198 and 87.5 becomes 88, so the right edge is 286, while converting the edge itself,
    // 163 * 7 / 4 = 285.25, would give 285.
    const Expected controls[] = {
        {kLabel, {12, 12, 12 + 70, 12 + 14}},     // 7*7/4 = 12.25, 40*7/4 = 70, 8*14/8 = 14
        {kEdit, {88, 9, 88 + 175, 9 + 25}},       // 87.5 -> 88, 8.75 -> 9, 24.5 -> 25
        {kDisabled, {12, 42, 12 + 88, 42 + 25}},  // 24*14/8 = 42
        {kSecond, {105, 42, 105 + 88, 42 + 25}},
        {kHidden, {12, 72, 12 + 88, 72 + 25}},    // 71.75 -> 72
        {kLast, {198, 72, 198 + 88, 72 + 25}},    // 197.75 -> 198
    };
    std::vector<HostCall> made = host.CallsOf("CreateNativeWindow");
    // The dialog's own native window is made first, so control i of the table is entry i + 1 of
    // the calls.
    ASSERT_EQ(made.size(), 1 + std::size(controls));
    EXPECT_EQ(made[0].hwnd, dlg);
    HWND control = GetWindow(dlg, GW_CHILD);
    for (size_t i = 0; i < std::size(controls); ++i) {
        SCOPED_TRACE(controls[i].id);
        ASSERT_TRUE(control);
        EXPECT_EQ(GetDlgCtrlID(control), controls[i].id) << "template order";
        EXPECT_EQ(made[i + 1].hwnd, control);
        EXPECT_EQ(made[i + 1].rect, controls[i].rect);
        control = GetWindow(control, GW_HWNDNEXT);
    }
    // The client area is the template's size (170 x 62 units); the frame goes around it.
    RECT client{};
    GetClientRect(dlg, &client);
    EXPECT_EQ(client, (RECT{0, 0, 298, 109}));  // 297.5 -> 298, 108.5 -> 109
    RECT rect{7, 8, 170, 62};
    ASSERT_TRUE(MapDialogRect(dlg, &rect));
    EXPECT_EQ(rect, (RECT{12, 14, 298, 109}));
    EXPECT_EQ(host.CallsOf("SetTitle").at(0).text, "\xb6\xd4\xbb\xb0\xbf\xf2");  // 对话框

    // WM_INITDIALOG returned TRUE: the first tab stop has the focus.
    ASSERT_FALSE(host.CallsOf("Focus").empty());
    // The label comes first in the template but has no WS_TABSTOP, so the focus passes it by and
    // lands on kEdit.
    EXPECT_EQ(host.CallsOf("Focus").back().hwnd, GetDlgItem(dlg, kEdit));
    DestroyWindow(dlg);
}

TEST_F(WindowLogic, TabGoesThroughTheVisibleEnabledTabStopsInTemplateOrder)
{
    const HWND dlg = CreateDialogIndirectParamA(nullptr, &kDialog, nullptr, &FocusDefault, 0);
    ASSERT_TRUE(IsWindow(dlg));
    const auto item = [dlg](int id) { return GetDlgItem(dlg, id); };
    struct Step {
        int from;  // 0: no control
        BOOL previous;
        int to;
    };
    // Going backwards follows the same rules. From kEdit the label is no tab stop, so the walk
    // wraps round to kLast; from kLast the hidden item is passed over and kSecond is next.
    const Step steps[] = {
        {0, FALSE, kEdit},      // from none: the first
        {0, TRUE, kLast},       // backwards from none: the last
        {kEdit, FALSE, kSecond},    // the disabled one is passed over
        {kSecond, FALSE, kLast},    // the hidden one too, and WS_GROUP does not stop Tab
        {kLast, FALSE, kEdit},      // round to the first
        {kEdit, TRUE, kLast},
        {kLast, TRUE, kSecond},
        {kLabel, FALSE, kEdit},     // from a control that is no tab stop: the next one
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "from " << s.from << (s.previous ? " backwards" : ""));
        EXPECT_EQ(GetNextDlgTabItem(dlg, s.from ? item(s.from) : nullptr, s.previous), item(s.to));
    }
    DestroyWindow(dlg);
}

struct ModalFixture : WindowLogic {
    // The last argument of DialogBoxIndirectParamA arrives as the lParam of WM_INITDIALOG, so one
    // procedure serves both kinds of test: kEndAtOnce ends the dialog there with 7, and 0 leaves
    // it to run its loop.
    static INT_PTR CALLBACK Proc(HWND dlg, UINT msg, WPARAM, LPARAM param)
    {
        if (msg == WM_INITDIALOG && param == kEndAtOnce)
            EndDialog(dlg, 7);
        return FALSE;
    }
    static constexpr LPARAM kEndAtOnce = 1;
    // Finds the dialog by the order in which loops started, depth 1 being the first RunModalLoop
    // recorded. This holds only if host.calls was emptied before the outermost dialog, and at()
    // throws if that loop has not started.
    HWND DialogOf(int depth) const { return host.CallsOf("RunModalLoop").at(size_t(depth - 1)).hwnd; }
};

TEST_F(ModalFixture, DialogBoxRunsTheHostsLoopUntilEndDialogWithTheOwnerDisabled)
{
    const HWND owner = TopLevel();
    ShowWindow(owner, SW_SHOW);
    // Starts as true, so the test fails if the hook is never called.
    bool ownerEnabledInLoop = true;
    HWND dialogInLoop = nullptr;
    host.whenModalLoopRuns = [&](HWND dlg, int) {
        dialogInLoop = dlg;
        ownerEnabledInLoop = IsWindowEnabled(owner);
        // EndDialog is posted, not called here, so that it runs as work of the loop itself. dlg is
        // captured by value because the posted call runs after the hook has returned.
        Post([dlg] { EndDialog(dlg, 42); });
    };
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, &kDialog, owner, &Proc, 0), 42);
    EXPECT_FALSE(ownerEnabledInLoop);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_FALSE(IsWindow(dialogInLoop)) << "the dialog goes when its loop ends";

    std::vector<std::string> loop;
    for (const HostCall& c : host.calls) {
        // Keeping to the dialog's own handle leaves out the owner's calls. The order matters at
        // the end: the dialog's window is destroyed after its loop has returned, not inside
        // EndDialog.
        if (c.hwnd == dialogInLoop && (c.op == "BlockOwnerInput" || c.op == "RunModalLoop" || c.op == "EndModalLoop" ||
                                       c.op == "ModalLoopReturned" || c.op == "DestroyNativeWindow"))
            loop.push_back(c.op);
    }
    EXPECT_EQ(loop, (std::vector<std::string>{"BlockOwnerInput", "RunModalLoop", "EndModalLoop", "ModalLoopReturned",
                                              "DestroyNativeWindow"}));
    DestroyWindow(owner);
}

TEST_F(ModalFixture, EndDialogInInitDialogRunsNoLoop)
{
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, &kDialog, nullptr, &Proc, kEndAtOnce), 7);
    EXPECT_TRUE(host.CallsOf("RunModalLoop").empty());
    // The dialog and its six controls are made even though no loop follows, because WM_INITDIALOG
    // comes after the controls exist.
    ASSERT_EQ(host.CallsOf("CreateNativeWindow").size(), 1 + std::size(kItems));
    // This looks at every window the window manager knows, so a window left behind by an earlier
    // test in the same process would fail it. That is one reason for each test to destroy what it
    // makes.
    EXPECT_TRUE(kv::win::AllWindows().empty()) << "made and gone";
}

TEST_F(ModalFixture, NestedLoopsEndEachWithItsOwnResultWhicheverEndsFirst)
{
    for (const bool outerEndsFirst : {false, true}) {
        SCOPED_TRACE(outerEndsFirst ? "the outer dialog ended from the inner loop" : "the inner one ended first");
        // DialogOf(1) must find this round's outer dialog, not the one of the round before.
        host.calls.clear();
        INT_PTR inner = 0;
        host.whenModalLoopRuns = [&](HWND dlg, int depth) {
            if (depth == 1) {
                // The inner dialog is opened from work that the outer loop runs, so this call
                // stays on the stack until the inner loop returns. The locals may be captured by
                // reference, since the outer DialogBoxIndirectParamA has not returned yet; dlg is
                // the hook's parameter and has to be copied.
                Post([&, dlg] {
                    inner = DialogBoxIndirectParamA(nullptr, &kDialog, dlg, &Proc, 0);
                    if (!outerEndsFirst)
                        EndDialog(dlg, 1);
                });
                return;
            }
            const HWND outer = DialogOf(1);
            Post([&, dlg, outer] {
                // In the second round the outer dialog is ended while the inner loop still runs.
                // Its result 1 must be kept until the inner loop has ended with 2 and control is
                // back in the outer one.
                if (outerEndsFirst)
                    EndDialog(outer, 1);
                Post([dlg] { EndDialog(dlg, 2); });
            });
        };
        EXPECT_EQ(DialogBoxIndirectParamA(nullptr, &kDialog, nullptr, &Proc, 0), 1);
        EXPECT_EQ(inner, 2);
        std::vector<std::pair<std::string, int>> loops;
        for (const HostCall& c : host.calls) {
            if (c.op == "RunModalLoop" || c.op == "ModalLoopReturned")
                loops.emplace_back(c.op, c.hwnd == DialogOf(1) ? 1 : 2);
        }
        // Both rounds expect the same order: the outer loop cannot return before the inner one,
        // which was started from within it, whichever dialog was ended first.
        EXPECT_EQ(loops, (std::vector<std::pair<std::string, int>>{
                             {"RunModalLoop", 1}, {"RunModalLoop", 2}, {"ModalLoopReturned", 2}, {"ModalLoopReturned", 1}}));
    }
}

// ---- message boxes

struct AnsweringSeams final : kv::win::Seams {
    bool AnswerMessageBox(HWND, const std::string& text, const std::string&, UINT, int& button) override
    {
        asked = text;
        // Differs from the IDYES that the host is set to answer, so the value MessageBoxA returns
        // tells which of the two was asked. Returning true marks the box as answered, and the
        // host's box is then not shown.
        button = IDNO;
        return true;
    }
    bool AnswerFileDialog(const OPENFILENAMEA&, std::string&) override { return false; }
    std::function<void(HWND)> TakeModalDriver() override { return nullptr; }
    UINT TimerPeriod(HWND, UINT_PTR, UINT ms) override { return ms; }
    bool RefusesClientDCs() override { return false; }
    bool RefusesWindowDCs() override { return false; }
    bool HearsRepaints() override { return false; }
    void Repainted(HWND, const std::vector<RECT>&) override {}
    bool HearsAnimations() override { return false; }
    void AnimationFrame(HWND, DWORD, DWORD, double, const RECT&) override {}
    std::string asked;
};

TEST_F(WindowLogic, MessageBoxAsksTheHostsBoxUnlessATestsSeamAnswers)
{
    const HWND owner = TopLevel();
    host.messageBoxAnswer = IDYES;
    struct Case {
        const char* caption;
        std::string shownCaption;
    };
    const Case cases[] = {{"标题", "\xb1\xea\xcc\xe2"}, {nullptr, "\xb4\xed\xce\xf3"}};  // none: "错误"
    for (const Case& c : cases) {
        host.calls.clear();
        EXPECT_EQ(MessageBoxA(owner, "出错了", c.caption, MB_YESNO | MB_ICONERROR), IDYES);
        const std::vector<HostCall> boxes = host.CallsOf("ShowMessageBox");
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].hwnd, owner);
        EXPECT_EQ(boxes[0].text, "\xb3\xf6\xb4\xed\xc1\xcb|" + c.shownCaption);
        EXPECT_EQ(boxes[0].value, int(MB_YESNO | MB_ICONERROR));
    }

    AnsweringSeams seams;
    // The pointer refers to a local object and has to be cleared before that goes out of scope.
    // Between the two assignments stands an EXPECT and not an ASSERT, because a failing ASSERT
    // returns at once and would leave the pointer set for later tests.
    kv::win::g_seams = &seams;
    host.calls.clear();
    EXPECT_EQ(MessageBoxA(owner, "问题", "标题", MB_YESNO), IDNO);
    kv::win::g_seams = nullptr;
    EXPECT_EQ(seams.asked, "\xce\xca\xcc\xe2");
    EXPECT_TRUE(host.CallsOf("ShowMessageBox").empty());
    DestroyWindow(owner);
}

// ---- timers

UINT_PTR g_procTimer = 0;
// A TIMERPROC has no parameter for the test's own data, so it leaves what it was given in globals.
HWND g_procWindow = nullptr;
void CALLBACK TimerProc(HWND hWnd, UINT msg, UINT_PTR id, DWORD)
{
    EXPECT_EQ(msg, UINT(WM_TIMER));
    g_procWindow = hWnd;
    g_procTimer = id;
}

TEST_F(WindowLogic, ATimersExpiryDeliversWmTimerOrItsProcUntilKilled)
{
    const HWND top = TopLevel();
    struct Case {
        UINT asked;
        int period;  // what the host is asked for: at least 10 ms
    };
    for (const Case c : {Case{250, 250}, Case{5, 10}, Case{0, 10}}) {
        SCOPED_TRACE(c.asked);
        host.calls.clear();
        g_messages.clear();
        ASSERT_EQ(SetTimer(top, 9, c.asked, nullptr), UINT_PTR(9));
        const std::map<int, UINT> running = host.RunningTimers();
        ASSERT_EQ(running.size(), 1u);
        // The host numbers its timers itself. FireTimer takes the host's number, while the
        // window's messages and KillTimer use the 9 given to SetTimer.
        const int id = running.begin()->first;
        EXPECT_EQ(running.begin()->second, UINT(c.period));
        // Fired twice by hand, without waiting for a clock: a timer goes on after its first
        // expiry, until it is killed.
        host.FireTimer(id);
        host.FireTimer(id);
        ASSERT_EQ(WindowsThatGot(WM_TIMER), (std::vector<HWND>{top, top}));
        EXPECT_EQ(g_messages.back().wParam, WPARAM(9));
        EXPECT_TRUE(KillTimer(top, 9));
        EXPECT_TRUE(host.RunningTimers().empty());
        EXPECT_FALSE(KillTimer(top, 9)) << "killed already";
    }

    // Set again with the same id: the host's timer is replaced, not added to.
    SetTimer(top, 3, 100, nullptr);
    SetTimer(top, 3, 200, nullptr);
    ASSERT_EQ(host.RunningTimers().size(), 1u);
    EXPECT_EQ(host.RunningTimers().begin()->second, 200u);

    // A TIMERPROC is called in place of WM_TIMER; a window's timers stop when it goes.
    g_messages.clear();
    ASSERT_EQ(SetTimer(top, 4, 50, &TimerProc), UINT_PTR(4));
    // Timer 3 is still running, so the host has two. The one just set is taken as the highest
    // number, which relies on the host numbering its timers upwards.
    host.FireTimer(host.RunningTimers().rbegin()->first);
    EXPECT_EQ(g_procWindow, top);
    EXPECT_EQ(g_procTimer, UINT_PTR(4));
    EXPECT_TRUE(WindowsThatGot(WM_TIMER).empty());
    DestroyWindow(top);
    // Neither timer 3 nor timer 4 was killed, so the empty list shows that destroying the window
    // stopped both, the one with a TIMERPROC included.
    EXPECT_TRUE(host.RunningTimers().empty());
}

}  // namespace
