// The built-in controls' message logic (buttons and statics) and the dialog manager's use of it,
// over the recording host: what the logic tells its native controls, and what it sends the
// parent when the native control reports the user's input.
#include <gtest/gtest.h>

#include <vector>

#include "platform/win32/resources.h"
#include "platform/win32/user/controls/control_button.h"
#include "platform/win32/user/controls/control_static.h"
#include "platform/win32/user/windows/wm_internal.h"
#include "window_logic.h"

using namespace kv::testing;
using kv::win::ControlChange;

namespace {

class ControlLogic : public WindowLogic {
protected:
    void SetUp() override
    {
        WindowLogic::SetUp();
        static const bool registered = [] {
            kv::win::RegisterButtonClass();
            kv::win::RegisterStaticClass();
            return true;
        }();
        ASSERT_TRUE(registered);
    }

    HWND Control(HWND parent, const char* cls, DWORD style, int id, const char* text = "")
    {
        return CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, 8, 9, 75, 23, parent,
                               reinterpret_cast<HMENU>(intptr_t(id)), nullptr, nullptr);
    }
    // How many times the native control was told that `what` changed.
    int Changes(HWND control, ControlChange what) const
    {
        int n = 0;
        for (const HostCall& c : host.CallsOf("ControlChanged"))
            n += c.hwnd == control && c.value == int(what);
        return n;
    }
    // The WM_COMMAND notifications hWnd got: (id, code, control).
    static std::vector<std::tuple<int, int, HWND>> Commands(HWND hWnd)
    {
        std::vector<std::tuple<int, int, HWND>> found;
        for (const Message& m : g_messages) {
            if (m.hwnd == hWnd && m.msg == WM_COMMAND)
                found.emplace_back(LOWORD(m.wParam), HIWORD(m.wParam), reinterpret_cast<HWND>(m.lParam));
        }
        return found;
    }
};

TEST_F(ControlLogic, AButtonsTypeDecidesItsCheckItsClickAndWhatItTellsTheDialogManager)
{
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
        EXPECT_EQ(Changes(button, ControlChange::check), c.checks ? 1 : 0);
        SendMessageA(button, BM_SETCHECK, BST_UNCHECKED, 0);
        EXPECT_EQ(SendMessageA(button, BM_GETCHECK, 0, 0), BST_UNCHECKED);

        // BM_CLICK clicks the native button, whose click comes back as the user's.
        SendMessageA(button, BM_CLICK, 0, 0);
        EXPECT_EQ(host.CallsOf("ClickNativeControl").size(), c.clicks ? 1u : 0u);
        kv::win::ButtonClicked(button);
        EXPECT_EQ(Commands(top), (std::vector<std::tuple<int, int, HWND>>{{77, BN_CLICKED, button}}));
        DestroyWindow(button);
    }
    DestroyWindow(top);
}

constexpr int kApply = 3, kField = 4;
const DialogItemTemplate kButtons[] = {
    {kField, kLogged, "", 7, 7, 100, 14, WS_VISIBLE | WS_TABSTOP, 0, 0},
    {IDOK, "BUTTON", "确定", 7, 30, 50, 14, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 0},
    {IDCANCEL, "BUTTON", "取消", 60, 30, 50, 14, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 0},
    {kApply, "BUTTON", "应用", 113, 30, 50, 14, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 0},
};
const DialogTemplate kButtonDialog = {
    "", 0, 0, 170, 50, DS_SETFONT | WS_POPUP | WS_CAPTION, 0, "宋体", 9, 400, 0, 0, kButtons, std::size(kButtons)};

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
    EXPECT_EQ(SendMessageA(dlg, DM_GETDEFID, 0, 0), MAKELRESULT(IDOK, DC_HASDEFID)) << "the template's default";

    struct Key {
        int focus;
        int vk;
        int command;  // the button whose BN_CLICKED the dialog gets
    };
    const auto press = [&](const Key& k) {
        g_messages.clear();
        EXPECT_TRUE(kv::win::HandleDialogKey(dlg, item(k.focus), k.vk, false));
        EXPECT_EQ(Commands(dlg), (std::vector<std::tuple<int, int, HWND>>{{k.command, BN_CLICKED, item(k.command)}}));
    };
    for (const Key& k : {Key{kField, VK_RETURN, IDOK}, Key{kApply, VK_RETURN, kApply}, Key{IDOK, VK_RETURN, IDOK},
                         Key{kField, VK_ESCAPE, IDCANCEL}}) {
        SCOPED_TRACE(testing::Message() << "focus " << k.focus << ", key " << k.vk);
        press(k);
    }

    // A new default: the old one is drawn plain, the new one with its heavy frame.
    host.calls.clear();
    SendMessageA(dlg, DM_SETDEFID, kApply, 0);
    EXPECT_EQ(GetWindowLongA(item(IDOK), GWL_STYLE) & BS_TYPEMASK, LONG(BS_PUSHBUTTON));
    EXPECT_EQ(GetWindowLongA(item(kApply), GWL_STYLE) & BS_TYPEMASK, LONG(BS_DEFPUSHBUTTON));
    EXPECT_EQ(Changes(item(IDOK), ControlChange::defaultButton), 1);
    EXPECT_EQ(Changes(item(kApply), ControlChange::defaultButton), 1);
    EXPECT_EQ(SendMessageA(item(kApply), WM_GETDLGCODE, 0, 0), LRESULT(DLGC_BUTTON | DLGC_DEFPUSHBUTTON));
    press(Key{kField, VK_RETURN, kApply});

    // A disabled default button takes no Enter: a beep, and no command.
    EnableWindow(item(kApply), FALSE);
    g_messages.clear();
    host.calls.clear();
    EXPECT_TRUE(kv::win::HandleDialogKey(dlg, item(kField), VK_RETURN, false));
    EXPECT_TRUE(Commands(dlg).empty());
    EXPECT_EQ(host.CallsOf("Beep").size(), 1u);
    DestroyWindow(dlg);
}

TEST_F(ControlLogic, AStaticShowsItsTextOrItsImageSizedToTheImage)
{
    const HWND top = TopLevel();
    const HWND label = Control(top, "STATIC", SS_LEFT, 5, "文字");
    const HWND picture = Control(top, "STATIC", SS_BITMAP, 6);
    host.calls.clear();

    SetWindowTextA(label, "新文字");
    EXPECT_EQ(Changes(label, ControlChange::text), 1);
    const HANDLE image = reinterpret_cast<HANDLE>(uintptr_t(0x1234));
    EXPECT_EQ(SendMessageA(label, STM_SETIMAGE, IMAGE_BITMAP, LPARAM(image)), 0) << "a text static takes no image";
    EXPECT_EQ(Changes(label, ControlChange::image), 0);

    // A bitmap static takes its bitmap's size from its top-left corner, and shows no text.
    host.controlImageSize = SIZE{40, 30};
    EXPECT_EQ(SendMessageA(picture, STM_SETIMAGE, IMAGE_BITMAP, LPARAM(image)), 0) << "no image before";
    EXPECT_EQ(Changes(picture, ControlChange::image), 1);
    EXPECT_EQ(host.natives[picture].rect, (RECT{8, 9, 48, 39}));
    EXPECT_EQ(SendMessageA(picture, STM_GETIMAGE, IMAGE_BITMAP, 0), LRESULT(image));
    EXPECT_EQ(SendMessageA(picture, STM_SETIMAGE, IMAGE_BITMAP, 0), LRESULT(image)) << "the one it replaces";
    SetWindowTextA(picture, "文字");
    EXPECT_EQ(Changes(picture, ControlChange::text), 0);

    g_messages.clear();
    kv::win::StaticClicked(label);
    EXPECT_EQ(Commands(top), (std::vector<std::tuple<int, int, HWND>>{{5, STN_CLICKED, label}}));
    DestroyWindow(top);
}

}  // namespace
