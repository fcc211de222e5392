// What a window manager learns of a top-level window, read back from the X server (under Xvfb,
// with no window manager, so nothing but the program writes these): the size limits of a
// window without a sizing border, also after the program resizes it; the owner and the
// task-bar entry of owned and unowned windows; the title and the icon; the initial state a
// window is mapped with when shown again after a window manager restored it from a minimise.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <xcb/xcb.h>

#include "platform/win32/testing.h"
#include "platform/win32/user.h"

namespace {

constexpr char kClass[] = "KvWindowManagerTest";

xcb_connection_t* Connection()
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(const char* name)
{
    xcb_connection_t* c = Connection();
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return atom;
}

std::vector<uint32_t> Property(xcb_window_t window, xcb_atom_t property, xcb_atom_t type)
{
    xcb_connection_t* c = Connection();
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, 64), nullptr);
    std::vector<uint32_t> values;
    if (reply && reply->format == 32) {
        const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        values.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    free(reply);
    return values;
}

// The X window of the top-level window with this title (a child of the root: no window
// manager reparents it).
xcb_window_t XWindowTitled(const std::string& title)
{
    xcb_connection_t* c = Connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
    xcb_window_t found = XCB_WINDOW_NONE;
    const xcb_window_t* children = tree ? xcb_query_tree_children(tree) : nullptr;
    for (int i = 0; tree && i < xcb_query_tree_children_length(tree) && found == XCB_WINDOW_NONE; ++i) {
        xcb_get_property_reply_t* name = xcb_get_property_reply(
            c, xcb_get_property(c, 0, children[i], Atom("_NET_WM_NAME"), Atom("UTF8_STRING"), 0, 64), nullptr);
        if (name && std::string(static_cast<const char*>(xcb_get_property_value(name)),
                                size_t(xcb_get_property_value_length(name))) == title)
            found = children[i];
        free(name);
    }
    free(tree);
    return found;
}

class WindowManagerOnScreen : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        WNDCLASSA wc{};
        wc.lpfnWndProc = &DefWindowProcA;
        wc.lpszClassName = kClass;
        RegisterClassA(&wc);
    }
    void SetUp() override
    {
        if (!Connection())
            GTEST_SKIP() << "needs an X display: runs under Xvfb";
    }
    void TearDown() override
    {
        for (HWND hWnd : m_windows)
            DestroyWindow(hWnd);
    }
    // A shown top-level window and its X window.
    xcb_window_t Show(const char* title, DWORD style, DWORD exStyle = 0, HWND owner = nullptr, HWND* made = nullptr)
    {
        const HWND hWnd = CreateWindowExA(exStyle, kClass, title, style | WS_VISIBLE, 40, 40, 200, 150, owner,
                                          nullptr, nullptr, nullptr);
        m_windows.insert(m_windows.begin(), hWnd);
        if (made)
            *made = hWnd;
        kv::testing::ProcessEvents(100);
        return XWindowTitled(title);
    }

    std::vector<HWND> m_windows;
};

// WM_NORMAL_HINTS: the flags, four unused fields, then the least and the greatest size.
struct SizeHints {
    bool least = false, greatest = false;
    int minW = 0, minH = 0, maxW = 0, maxH = 0;
};
SizeHints SizeHintsOf(xcb_window_t window)
{
    const std::vector<uint32_t> h = Property(window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS);
    if (h.size() < 9)
        return {};
    return {bool(h[0] & (1u << 4)), bool(h[0] & (1u << 5)), int(h[5]), int(h[6]), int(h[7]), int(h[8])};
}

TEST_F(WindowManagerOnScreen, AWindowWithoutASizingBorderHasOneSizeAlsoAfterTheProgramResizesIt)
{
    struct Case {
        const char* title;
        DWORD style;
        bool fixed;
    };
    for (const Case& k : {Case{"kv-fixed", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, true},
                          Case{"kv-sizable", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, false}}) {
        SCOPED_TRACE(k.title);
        HWND hWnd = nullptr;
        const xcb_window_t window = Show(k.title, k.style, 0, nullptr, &hWnd);
        ASSERT_NE(window, XCB_WINDOW_NONE);
        for (const SIZE size : {SIZE{200, 150}, SIZE{260, 180}, SIZE{120, 90}}) {
            SetWindowPos(hWnd, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            kv::testing::ProcessEvents(50);
            RECT r{};
            GetWindowRect(hWnd, &r);
            EXPECT_EQ(r.right - r.left, size.cx);
            EXPECT_EQ(r.bottom - r.top, size.cy);
            const SizeHints hints = SizeHintsOf(window);
            if (k.fixed) {
                EXPECT_TRUE(hints.least && hints.greatest);
                EXPECT_EQ(hints.minW, size.cx);
                EXPECT_EQ(hints.minH, size.cy);
                EXPECT_EQ(hints.maxW, size.cx);
                EXPECT_EQ(hints.maxH, size.cy);
            } else {
                EXPECT_FALSE(hints.greatest && hints.maxW == size.cx && hints.maxH == size.cy);
            }
        }
    }
}

TEST_F(WindowManagerOnScreen, AnOwnedWindowIsTransientForItsOwnerWithNoTaskBarEntryUnlessItAsksForOne)
{
    HWND owner = nullptr;
    const xcb_window_t ownerWindow = Show("kv-owner", WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_APPWINDOW, nullptr, &owner);
    ASSERT_NE(ownerWindow, XCB_WINDOW_NONE);
    struct Case {
        const char* title;
        bool owned;
        DWORD exStyle;
        bool taskBarEntry;
    };
    const xcb_atom_t skipTaskbar = Atom("_NET_WM_STATE_SKIP_TASKBAR");
    for (const Case& k : {Case{"kv-unowned", false, 0, true}, Case{"kv-unowned-tool", false, WS_EX_TOOLWINDOW, false},
                          Case{"kv-owned", true, 0, false}, Case{"kv-owned-app", true, WS_EX_APPWINDOW, true}}) {
        SCOPED_TRACE(k.title);
        const xcb_window_t window = Show(k.title, WS_POPUP | WS_CAPTION | WS_SYSMENU, k.exStyle, k.owned ? owner : nullptr);
        ASSERT_NE(window, XCB_WINDOW_NONE);
        const std::vector<uint32_t> transientFor = Property(window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW);
        if (k.owned)
            EXPECT_EQ(transientFor, std::vector<uint32_t>{ownerWindow});
        else
            EXPECT_TRUE(transientFor.empty() || transientFor[0] != ownerWindow);
        const std::vector<uint32_t> states = Property(window, Atom("_NET_WM_STATE"), XCB_ATOM_ATOM);
        const bool skips = std::find(states.begin(), states.end(), skipTaskbar) != states.end();
        EXPECT_EQ(!skips, k.taskBarEntry);
    }
}

TEST_F(WindowManagerOnScreen, TheTitleIsTheWindowTextAndTheIconTheOneTheWindowWasGiven)
{
    HWND hWnd = nullptr;
    const xcb_window_t window = Show("kv-titled", WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, nullptr, &hWnd);
    ASSERT_NE(window, XCB_WINDOW_NONE);
    // The text in the program's code page, the title in UTF-8: "查看".
    SetWindowTextA(hWnd, "\xb2\xe9\xbf\xb4");
    kv::testing::ProcessEvents(50);
    EXPECT_EQ(XWindowTitled("\xe6\x9f\xa5\xe7\x9c\x8b"), window);

    // _NET_WM_ICON: width, height, then the pixels; the icon's largest image, while either icon is set.
    const auto icon = [&] { return Property(window, Atom("_NET_WM_ICON"), XCB_ATOM_CARDINAL); };
    EXPECT_TRUE(icon().empty());
    const HICON application = LoadIconA(nullptr, IDI_APPLICATION);
    ASSERT_NE(application, nullptr);
    for (const WPARAM which : {WPARAM(ICON_SMALL), WPARAM(ICON_BIG)}) {
        SCOPED_TRACE(which == ICON_SMALL ? "small" : "big");
        SendMessageA(hWnd, WM_SETICON, which, LPARAM(application));
        kv::testing::ProcessEvents(50);
        const std::vector<uint32_t> shown = icon();
        ASSERT_GE(shown.size(), 3u);
        EXPECT_EQ(shown[0], 32u);
        EXPECT_EQ(shown[1], 32u);
        SendMessageA(hWnd, WM_SETICON, which, 0);
        kv::testing::ProcessEvents(50);
        EXPECT_TRUE(icon().empty());
    }
}

TEST_F(WindowManagerOnScreen, AWindowShownAgainAfterAWindowManagerRestoredItIsMappedNormal)
{
    HWND hWnd = nullptr;
    const xcb_window_t window = Show("kv-restored", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, nullptr, &hWnd);
    ASSERT_NE(window, XCB_WINDOW_NONE);
    // WM_HINTS: the flags, the input hint, the initial state (1 normal, 3 iconic).
    const auto initialState = [&] {
        const std::vector<uint32_t> hints = Property(window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS);
        return hints.size() >= 3 && (hints[0] & (1u << 1)) ? int(hints[2]) : 0;
    };
    ShowWindow(hWnd, SW_MINIMIZE);
    kv::testing::ProcessEvents(100);
    ASSERT_EQ(initialState(), 3) << "the minimise asks for the iconic state";

    // A window manager restores it: WM_STATE becomes Normal, and the program follows.
    const uint32_t normal[2] = {1, XCB_WINDOW_NONE};
    xcb_change_property(Connection(), XCB_PROP_MODE_REPLACE, window, Atom("WM_STATE"), Atom("WM_STATE"), 32, 2, normal);
    xcb_flush(Connection());
    kv::testing::ProcessEvents(200);
    ASSERT_FALSE(IsIconic(hWnd));

    // Hidden and shown again, as ABOUT does with the main window.
    ShowWindow(hWnd, SW_HIDE);
    kv::testing::ProcessEvents(50);
    ShowWindow(hWnd, SW_SHOW);
    kv::testing::ProcessEvents(100);
    EXPECT_EQ(initialState(), 1);
}

}  // namespace
