#include "tests/program/ProgramHarness.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstring>

#include "app/KorvaneApp.h"
#include "mainwnd/KorvaneDlg.h"
#include "platform/win32/testing.h"
#include "res/resource.h"

ProgramHarness::ProgramHarness()
{
    kv::testing::SetMessageBoxHook([this](HWND owner, const std::string& text, const std::string& caption, UINT type) {
        boxes.push_back({owner, text, caption, type});
        return IDOK;
    });
    kv::testing::SetFileDialogHook([this](const OPENFILENAMEA& ofn) {
        fileDialogs.push_back(ofn);
        std::string filter;
        // The filter is a run of zero-terminated strings closed by an empty one; each is copied
        // with a bar after it, so "A\0*.a\0\0" becomes "A|*.a|". The text is copied because the
        // recorded struct keeps just the program's pointers.
        for (const char* p = ofn.lpstrFilter; p && *p; p += std::char_traits<char>::length(p) + 1)
            filter += std::string(p) + "|";
        fileDialogFilters.push_back(filter);
        return m_answer;
    });
}

ProgramHarness::~ProgramHarness()
{
    // The hooks hold this object's address, so they must go before it does.
    kv::testing::SetMessageBoxHook(nullptr);
    kv::testing::SetFileDialogHook(nullptr);
    kv::testing::SetModalHook(nullptr);
}

INT_PTR ProgramHarness::Run(const std::function<void(HWND main)>& drive)
{
    CKorvaneDlg dlg;
    return Run(dlg, drive);
}

INT_PTR ProgramHarness::Run(CKorvaneDlg& dlg, const std::function<void(HWND main)>& drive)
{
    theApp.m_pMainWnd = &dlg;
    kv::testing::SetModalHook([&](HWND main) {
        drive(main);
        if (IsWindow(main) && IsWindowVisible(main))
            EndDialog(main, IDCANCEL);
    });
    const INT_PTR result = dlg.DoModal();
    theApp.m_pMainWnd = nullptr;
    return result;
}

void ProgramHarness::RunProgram(const std::vector<std::string>& commandLine, const std::function<void(HWND main)>& drive)
{
    std::vector<std::string> args = commandLine;
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const int savedArgc = __argc;
    char** const savedArgv = __argv;
    __argc = int(args.size());
    __argv = argv.data();
    kv::testing::SetModalHook([&](HWND main) {
        drive(main);
        if (IsWindow(main) && IsWindowVisible(main))
            EndDialog(main, IDCANCEL);
    });
    theApp.InitInstance();
    theApp.m_pMainWnd = nullptr;
    __argc = savedArgc;
    __argv = savedArgv;
}

bool ProgramHarness::DropFiles(HWND main, int controlId, const std::vector<std::string>& paths)
{
    std::string uriList;
    for (const std::string& path : paths)
        uriList += FileUrl(path) + "\r\n";
    RECT rect{};
    const HWND control = GetDlgItem(main, controlId);
    GetWindowRect(control, &rect);
    POINT middle{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    ScreenToClient(main, &middle);
    const bool accepted = kv::testing::DropUriList(main, middle, uriList);
    kv::testing::ProcessEvents();
    return accepted;
}

std::string FileUrl(const std::string& path)
{
    std::string url = "file://";
    for (const char c : path) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || std::strchr("/-._~", c)) {
            url += c;
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof(escaped), "%%%02X", byte);
            url += escaped;
        }
    }
    return url;
}

void ProgramHarness::Browse(HWND main, const std::string& path)
{
    AnswerFileDialogWith(path);
    SendMessageA(GetDlgItem(main, IDC_BROWSE), BM_CLICK, 0, 0);
}

bool ProgramHarness::Press(HWND main, int buttonId, const std::function<void(HWND dialog)>& inspect)
{
    bool opened = false;
    kv::testing::SetModalHook([&](HWND dialog) {
        opened = true;
        if (inspect)
            inspect(dialog);
        if (IsWindow(dialog))
            EndDialog(dialog, IDOK);
    });
    // BM_CLICK returns after a modal dialog it opened has closed, so the locals the hook refers to
    // are still alive while it runs.
    SendMessageA(GetDlgItem(main, buttonId), BM_CLICK, 0, 0);
    kv::testing::SetModalHook(nullptr);
    return opened;
}

std::string ItemText(HWND dialog, int id)
{
    char buffer[1024] = {};
    GetDlgItemTextA(dialog, id, buffer, sizeof(buffer));
    return buffer;
}

std::string WindowText(HWND hWnd)
{
    char buffer[1024] = {};
    GetWindowTextA(hWnd, buffer, sizeof(buffer));
    return buffer;
}

std::string CellText(HWND list, int item, int subItem)
{
    char buffer[1024] = {};
    LVITEMA lvi{};
    lvi.iSubItem = subItem;
    lvi.pszText = buffer;
    lvi.cchTextMax = sizeof(buffer);
    SendMessageA(list, LVM_GETITEMTEXTA, (WPARAM)item, (LPARAM)&lvi);
    return buffer;
}

int RowCount(HWND list) { return (int)SendMessageA(list, LVM_GETITEMCOUNT, 0, 0); }

std::vector<std::vector<std::string>> ListRows(HWND list, int columns)
{
    std::vector<std::vector<std::string>> rows;
    for (int i = 0; i < RowCount(list); ++i) {
        std::vector<std::string> row;
        for (int c = 0; c < columns; ++c)
            row.push_back(CellText(list, i, c));
        rows.push_back(row);
    }
    return rows;
}

std::vector<std::string> ListBoxLines(HWND listBox)
{
    std::vector<std::string> lines;
    const int count = (int)SendMessageA(listBox, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; ++i) {
        char buffer[512] = {};
        SendMessageA(listBox, LB_GETTEXT, (WPARAM)i, (LPARAM)buffer);
        lines.push_back(buffer);
    }
    return lines;
}

void InView(const std::string& path, int button, const std::function<void(HWND view)>& inspect)
{
    ProgramHarness h;
    h.Run([&](HWND main) {
        h.Browse(main, path);
        ASSERT_TRUE(h.boxes.empty());
        EXPECT_TRUE(h.Press(main, button, [&](HWND view) {
            EXPECT_FALSE(IsWindowEnabled(main)) << "the main window owns the view and is disabled meanwhile";
            inspect(view);
        }));
        EXPECT_TRUE(IsWindowEnabled(main));
    });
}

void InView(const kv::fixtures::PeBuilder& pe, int button, const std::function<void(HWND view)>& inspect)
{
    kv::fixtures::TempDir dir;
    InView(pe.Write(dir.File("view.dll")), button, inspect);
}
