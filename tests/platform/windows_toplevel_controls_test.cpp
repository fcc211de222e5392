// The built-in control classes as top-level windows, as Windows allows them: the control fills
// the window's client area, follows its size, answers its own messages and notifies the
// window's owner, which GetParent names for a popup.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QPushButton>
#include <string>
#include <vector>

#include "platform/win32/commctl.h"
#include "platform/win32/gdi.h"
#include "platform/win32/testing.h"
#include "platform/win32/user.h"
#include "platform/win32/user/host/host_internal.h"

namespace {

constexpr char kOwnerClass[] = "KvTopLevelControlOwner";

struct Command {
    UINT code;
    HWND from;
};
// Filled by OwnerProc in order of arrival. It outlives the fixture, so SetUp empties it, and a
// test empties it again where just the later notifications should count.
std::vector<Command> g_commands;

LRESULT CALLBACK OwnerProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // For a notification the high word of wParam holds the code and lParam the control's handle;
    // the control id in the low word is dropped.
    if (msg == WM_COMMAND)
        g_commands.push_back({HIWORD(wParam), reinterpret_cast<HWND>(lParam)});
    return DefWindowProcA(hWnd, msg, wParam, lParam);
}

struct Case {
    const char* className;
    DWORD style;  // the class's own styles
};
// A class comes back with other styles because the style picks the kind of control. Eight cases in
// three frames make 24 windows in the first test.
const Case kCases[] = {
    {"STATIC", SS_LEFT},
    {"STATIC", SS_CENTER | SS_NOTIFY},
    {"BUTTON", BS_PUSHBUTTON},
    {"BUTTON", BS_AUTOCHECKBOX},
    {"BUTTON", BS_GROUPBOX},
    {"EDIT", ES_LEFT},
    {"LISTBOX", LBS_NOTIFY | WS_VSCROLL},
    {"SysListView32", LVS_REPORT},
};
// Popups with a frame and caption and with none, owned; an overlapped window of no owner.
const DWORD kFrames[] = {WS_POPUP | WS_CAPTION | WS_BORDER, WS_POPUP, WS_OVERLAPPED | WS_CAPTION};

class TopLevelControls : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        WNDCLASSA wc{};
        wc.lpfnWndProc = &OwnerProc;
        wc.lpszClassName = kOwnerClass;
        RegisterClassA(&wc);
    }
    void SetUp() override
    {
        g_commands.clear();
        m_owner = CreateWindowExA(0, kOwnerClass, "owner", WS_POPUP | WS_VISIBLE, 300, 300, 80, 60, nullptr, nullptr,
                                  nullptr, nullptr);
        ASSERT_NE(m_owner, nullptr);
    }
    void TearDown() override
    {
        // The controls go before the owner: destroying an owner destroys the windows it owns, and
        // the handles kept here would then be stale. A test that destroys a control itself has to
        // take it off the list.
        for (HWND w : m_made)
            DestroyWindow(w);
        DestroyWindow(m_owner);
        kv::testing::ProcessEvents();
    }

    HWND Make(const char* className, DWORD style, bool owned = true)
    {
        const HWND w = CreateWindowExA(0, className, "文字", style | WS_VISIBLE, 20, 20, 200, 120,
                                       owned ? m_owner : nullptr, nullptr, nullptr, nullptr);
        if (w)
            m_made.push_back(w);
        kv::testing::ProcessEvents();
        return w;
    }
    // The control's widget lies exactly over the window's client area.
    static void ExpectFillsClientArea(HWND w)
    {
        const kv::win::WindowRecord* rec = kv::win::FindWindowRecord(w);
        ASSERT_NE(rec, nullptr);
        ASSERT_NE(ClientOf(*rec), nullptr);
        RECT client{};
        GetClientRect(w, &client);
        POINT origin{0, 0};
        ClientToScreen(w, &origin);
        RECT window{};
        GetWindowRect(w, &window);
        EXPECT_EQ(ClientOf(*rec)->geometry(), QRect(origin.x - window.left, origin.y - window.top, client.right, client.bottom));
        EXPECT_TRUE(ClientOf(*rec)->isVisible());
    }

    HWND m_owner = nullptr;
    std::vector<HWND> m_made;
};

TEST_F(TopLevelControls, EveryClassIsMadeAndDestroyedInEveryFrameAndFillsItsClientArea)
{
    for (const Case& c : kCases) {
        for (DWORD frame : kFrames) {
            SCOPED_TRACE(std::string(c.className) + " style " + std::to_string(c.style) + " frame " + std::to_string(frame));
            // WS_OVERLAPPED is zero, so the mask gives false for the last frame and true for both
            // popups, and that decides whether Make passes the owner.
            const HWND w = Make(c.className, frame | c.style, frame & WS_POPUP);
            ASSERT_NE(w, nullptr);
            char name[32] = {};
            GetClassNameA(w, name, sizeof(name));
            EXPECT_STREQ(name, c.className);
            EXPECT_EQ(GetParent(w), (frame & WS_POPUP) ? m_owner : nullptr);
            ExpectFillsClientArea(w);

            // The text goes to the control and comes back unchanged.
            EXPECT_TRUE(SetWindowTextA(w, "标题"));
            char text[32] = {};
            GetWindowTextA(w, text, sizeof(text));
            EXPECT_STREQ(text, "标题");

            // A new size moves the control with the client area.
            SetWindowPos(w, nullptr, 0, 0, 260, 150, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            kv::testing::ProcessEvents();
            ExpectFillsClientArea(w);

            EXPECT_TRUE(DestroyWindow(w));
            EXPECT_FALSE(IsWindow(w));
            // Make appended this window last, so dropping the last entry keeps TearDown from
            // destroying a dead handle.
            m_made.pop_back();
            kv::testing::ProcessEvents();
        }
    }
}

TEST_F(TopLevelControls, ButtonsClickAndCheckAndNotifyTheOwner)
{
    const HWND push = Make("BUTTON", WS_POPUP | WS_CAPTION | BS_PUSHBUTTON);
    ASSERT_NE(push, nullptr);
    SendMessageA(push, BM_CLICK, 0, 0);
    // A real click in the middle of the client area, where the button lies.
    RECT client{};
    GetClientRect(push, &client);
    kv::testing::MouseClick(push, POINT{client.right / 2, client.bottom / 2});
    kv::testing::ProcessEvents();
    // One notification from BM_CLICK and one from the mouse click, none lost and none doubled.
    ASSERT_EQ(g_commands.size(), 2u);
    for (const Command& c : g_commands) {
        EXPECT_EQ(c.code, UINT(BN_CLICKED));
        EXPECT_EQ(c.from, push);
    }

    const HWND check = Make("BUTTON", WS_POPUP | WS_CAPTION | BS_AUTOCHECKBOX);
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(SendMessageA(check, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    SendMessageA(check, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(SendMessageA(check, BM_GETCHECK, 0, 0), BST_CHECKED);

    // Without an owner there is nobody to notify, and the click is still harmless.
    g_commands.clear();
    const HWND alone = Make("BUTTON", WS_OVERLAPPED | WS_CAPTION | BS_PUSHBUTTON, false);
    ASSERT_NE(alone, nullptr);
    SendMessageA(alone, BM_CLICK, 0, 0);
    EXPECT_TRUE(g_commands.empty());
}

// What the messages read of a button is what the user last did to it or the program last
// set, and its widget shows the same: a check toggled by a click or BM_CLICK, set by
// BM_SETCHECK; pushed in while the user holds it down or after BM_SETSTATE; the default look
// after BM_SETSTYLE.
TEST_F(TopLevelControls, AButtonShowsAndAnswersWhatTheUserOrTheProgramLastDidToIt)
{
    const HWND check = Make("BUTTON", WS_POPUP | WS_CAPTION | BS_AUTOCHECKBOX);
    ASSERT_NE(check, nullptr);
    const auto* box = qobject_cast<QAbstractButton*>(kv::win::ClientOf(*kv::win::FindWindowRecord(check)));
    ASSERT_NE(box, nullptr);
    RECT client{};
    GetClientRect(check, &client);
    // The box itself, at the left and halfway down: the toolkit's check box takes clicks there
    // and on its text only.
    const POINT middle{6, client.bottom / 2};
    struct Step {
        const char* what;
        void (*act)(HWND w, POINT middle);
        LRESULT checked;
        bool notified;
    };
    const Step steps[] = {
        {"click", [](HWND w, POINT p) { kv::testing::MouseClick(w, p); }, BST_CHECKED, true},
        {"BM_CLICK", [](HWND w, POINT) { SendMessageA(w, BM_CLICK, 0, 0); }, BST_UNCHECKED, true},
        {"BM_SETCHECK", [](HWND w, POINT) { SendMessageA(w, BM_SETCHECK, BST_CHECKED, 0); }, BST_CHECKED, false},
        {"click again", [](HWND w, POINT p) { kv::testing::MouseClick(w, p); }, BST_UNCHECKED, true},
        {"space", [](HWND w, POINT) { kv::testing::KeyPress(w, VK_SPACE); }, BST_CHECKED, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        g_commands.clear();
        step.act(check, middle);
        kv::testing::ProcessEvents();
        EXPECT_EQ(SendMessageA(check, BM_GETCHECK, 0, 0), step.checked);
        EXPECT_EQ(box->isChecked(), step.checked == BST_CHECKED);
        EXPECT_EQ((SendMessageA(check, BM_GETSTATE, 0, 0) & BST_CHECKED) != 0, step.checked == BST_CHECKED);
        ASSERT_EQ(g_commands.size(), step.notified ? 1u : 0u);
        if (step.notified) {
            EXPECT_EQ(g_commands[0].code, UINT(BN_CLICKED));
            EXPECT_EQ(g_commands[0].from, check);
        }
    }
    EXPECT_NE(SendMessageA(check, BM_GETSTATE, 0, 0) & BST_FOCUS, 0);

    // Held down by the user: pushed in until let go, and the click comes at the release.
    static HWND s_held;
    static LRESULT s_stateWhileHeld;
    s_held = check;
    s_stateWhileHeld = 0;
    const UINT_PTR timer = SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR, DWORD) {
        s_stateWhileHeld |= SendMessageA(s_held, BM_GETSTATE, 0, 0);
    });
    kv::testing::MouseDrag(check, middle, middle, 0, 100);
    KillTimer(nullptr, timer);
    kv::testing::ProcessEvents();
    EXPECT_NE(s_stateWhileHeld & BST_PUSHED, 0);
    EXPECT_EQ(SendMessageA(check, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
    EXPECT_EQ(SendMessageA(check, BM_GETCHECK, 0, 0), BST_UNCHECKED);

    SendMessageA(check, BM_SETSTATE, TRUE, 0);
    EXPECT_NE(SendMessageA(check, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
    EXPECT_TRUE(box->isDown());
    SendMessageA(check, BM_SETSTATE, FALSE, 0);
    EXPECT_EQ(SendMessageA(check, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
    EXPECT_FALSE(box->isDown());

    // A push button has no check; BM_SETSTYLE makes it the default one and back.
    const HWND push = Make("BUTTON", WS_POPUP | WS_CAPTION | BS_PUSHBUTTON);
    ASSERT_NE(push, nullptr);
    const auto* button = qobject_cast<QPushButton*>(kv::win::ClientOf(*kv::win::FindWindowRecord(push)));
    ASSERT_NE(button, nullptr);
    SendMessageA(push, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(SendMessageA(push, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_FALSE(button->isChecked());
    SendMessageA(push, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    EXPECT_TRUE(button->isDefault());
    EXPECT_NE(SendMessageA(push, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON, 0);
    SendMessageA(push, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    EXPECT_FALSE(button->isDefault());
    EXPECT_NE(SendMessageA(push, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON, 0);

    // A disabled child button takes no BM_CLICK, and takes it again once enabled.
    const HWND child = CreateWindowExA(0, "BUTTON", "子", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 2, 2, 60, 20,
                                       m_owner, reinterpret_cast<HMENU>(7), nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    g_commands.clear();
    EnableWindow(child, FALSE);
    SendMessageA(child, BM_CLICK, 0, 0);
    EXPECT_TRUE(g_commands.empty());
    EXPECT_EQ(SendMessageA(child, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EnableWindow(child, TRUE);
    SendMessageA(child, BM_CLICK, 0, 0);
    EXPECT_EQ(g_commands.size(), 1u);
    EXPECT_EQ(SendMessageA(child, BM_GETCHECK, 0, 0), BST_CHECKED);
}

// A static tells its owner of a click only with SS_NOTIFY.
TEST_F(TopLevelControls, AStaticReportsAClickOnlyWhenAskedTo)
{
    for (const DWORD notify : {DWORD(SS_NOTIFY), DWORD(0)}) {
        SCOPED_TRACE(notify ? "SS_NOTIFY" : "plain");
        const HWND label = Make("STATIC", WS_POPUP | WS_CAPTION | SS_LEFT | notify);
        ASSERT_NE(label, nullptr);
        g_commands.clear();
        RECT client{};
        GetClientRect(label, &client);
        kv::testing::MouseClick(label, POINT{client.right / 2, client.bottom / 2});
        kv::testing::ProcessEvents();
        if (notify) {
            ASSERT_EQ(g_commands.size(), 1u);
            EXPECT_EQ(g_commands[0].code, UINT(STN_CLICKED));
            EXPECT_EQ(g_commands[0].from, label);
        } else {
            EXPECT_TRUE(g_commands.empty());
        }
    }
}

TEST_F(TopLevelControls, EditTakesTheFocusAndTypedText)
{
    const HWND edit = Make("EDIT", WS_POPUP | WS_CAPTION | ES_LEFT);
    ASSERT_NE(edit, nullptr);
    // Empties the text Make gave, so what is read back later is what the keys typed.
    SetWindowTextA(edit, "");
    // Shown and so activated, the window has the keyboard, and so its edit.
    EXPECT_EQ(GetActiveWindow(), edit);
    // No window is named, so the key has to find the edit through the focus. The focus is then
    // taken away and given back: the second key must land after the first, which fails if
    // regaining the focus selects the text or moves the caret to the front.
    kv::testing::KeyPress(nullptr, 'K');
    SetFocus(nullptr);
    SetFocus(edit);
    kv::testing::ProcessEvents();
    EXPECT_EQ(GetFocus(), edit);
    g_commands.clear();
    kv::testing::KeyPress(nullptr, 'V');
    kv::testing::ProcessEvents();
    char text[16] = {};
    GetWindowTextA(edit, text, sizeof(text));
    EXPECT_STREQ(text, "kv");
    ASSERT_FALSE(g_commands.empty());
    // The last one counts, as an edit sends EN_UPDATE ahead of EN_CHANGE.
    EXPECT_EQ(g_commands.back().code, UINT(EN_CHANGE));
    EXPECT_EQ(g_commands.back().from, edit);

    SendMessageA(edit, EM_SETSEL, 0, -1);
    // Starts at values a two-character text cannot give, so a message left unanswered shows up.
    DWORD start = 9, end = 9;
    SendMessageA(edit, EM_GETSEL, WPARAM(&start), LPARAM(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 2u);

    // What a user sees: the edit's white field over the whole client area, not the frame's face.
    RECT client{};
    GetClientRect(edit, &client);
    // Three pixels in from the bottom right corner, away from the short text. The point goes from
    // client to screen to window coordinates, because ShownPixel is given window ones here.
    POINT corner{client.right - 3, client.bottom - 3};
    ClientToScreen(edit, &corner);
    RECT window{};
    GetWindowRect(edit, &window);
    EXPECT_EQ(kv::testing::ShownPixel(edit, POINT{corner.x - window.left, corner.y - window.top}), GetSysColor(COLOR_WINDOW));
}

TEST_F(TopLevelControls, ABitmapStaticFitsItsFrameAroundTheBitmap)
{
    const HWND picture = Make("STATIC", WS_POPUP | WS_CAPTION | WS_BORDER | SS_BITMAP);
    ASSERT_NE(picture, nullptr);
    const HDC screen = GetDC(nullptr);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, 40, 30);
    ReleaseDC(nullptr, screen);
    ASSERT_NE(bitmap, nullptr);
    // An SS_BITMAP static sizes itself to its image, so the 200 x 120 window must shrink until its
    // client area is 40 x 30, with the frame added outside.
    SendMessageA(picture, STM_SETIMAGE, IMAGE_BITMAP, LPARAM(bitmap));
    kv::testing::ProcessEvents();
    EXPECT_EQ(reinterpret_cast<HBITMAP>(SendMessageA(picture, STM_GETIMAGE, IMAGE_BITMAP, 0)), bitmap);
    RECT client{};
    GetClientRect(picture, &client);
    EXPECT_EQ(client.right, 40);
    EXPECT_EQ(client.bottom, 30);
    ExpectFillsClientArea(picture);
    // The bitmap stays the caller's after STM_SETIMAGE, so it is deleted here, after the window
    // that shows it is gone.
    DestroyWindow(picture);
    m_made.pop_back();
    DeleteObject(bitmap);
}

TEST_F(TopLevelControls, ListsKeepTheirItems)
{
    // Without LBS_SORT the strings keep the order they were added in, so index 2 is the third one.
    const HWND box = Make("LISTBOX", WS_POPUP | WS_CAPTION | LBS_NOTIFY);
    ASSERT_NE(box, nullptr);
    for (const char* item : {"甲", "乙", "丙"})
        SendMessageA(box, LB_ADDSTRING, 0, LPARAM(item));
    EXPECT_EQ(SendMessageA(box, LB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessageA(box, LB_SETCURSEL, 1, 0), 1);
    EXPECT_EQ(SendMessageA(box, LB_GETCURSEL, 0, 0), 1);
    char text[8] = {};
    SendMessageA(box, LB_GETTEXT, 2, LPARAM(text));
    EXPECT_STREQ(text, "丙");

    const HWND list = Make("SysListView32", WS_POPUP | WS_CAPTION | LVS_REPORT);
    ASSERT_NE(list, nullptr);
    char heading[] = "名称";
    LVCOLUMNA column{LVCF_TEXT | LVCF_WIDTH, 0, 80, heading, 0, 0};
    EXPECT_EQ(SendMessageA(list, LVM_INSERTCOLUMNA, 0, LPARAM(&column)), 0);
    char cell[] = "行";
    LVITEMA item{};
    item.mask = LVIF_TEXT;
    item.pszText = cell;
    EXPECT_EQ(SendMessageA(list, LVM_INSERTITEMA, 0, LPARAM(&item)), 0);
    EXPECT_EQ(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), 1);
    char back[8] = {};
    // The row goes in wParam and the column in iSubItem; LVM_GETITEMTEXTA needs no mask.
    LVITEMA get{};
    get.iSubItem = 0;
    get.pszText = back;
    get.cchTextMax = sizeof(back);
    SendMessageA(list, LVM_GETITEMTEXTA, 0, LPARAM(&get));
    EXPECT_STREQ(back, "行");
}

}  // namespace
