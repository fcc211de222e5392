// How long the export and import views take to open and fill for large tables, in-process on
// the offscreen platform: from the press of "MORE" until the dialog's loop runs, and from a
// click on a DLL row until the lower list is filled. Prints figures; asserts nothing.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "app/KorvaneApp.h"
#include "mainwnd/KorvaneDlg.h"
#include "platform/win32/startup.h"
#include "platform/win32/testing.h"
#include "res/resource.h"
#include "tests/fixtures/PeBuilder.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

// Loads `path` in the real main window and opens the view behind `button`; `inView` runs inside it.
void OpenView(const std::string& path, int button, const char* what, const std::function<void(HWND)>& inView)
{
    CKorvaneDlg dlg;
    theApp.m_pMainWnd = &dlg;
    kv::testing::SetFileDialogHook([&](const OPENFILENAMEA&) { return path; });
    kv::testing::SetModalHook([&](HWND main) {
        SendMessageA(GetDlgItem(main, IDC_BROWSE), BM_CLICK, 0, 0);
        for (int run = 0; run < 3; ++run) {
            Clock::time_point pressed = Clock::now();
            kv::testing::SetModalHook([&](HWND view) {
                const Clock::time_point shown = Clock::now();
                kv::testing::ProcessEvents();
                const Clock::time_point painted = Clock::now();
                std::printf("%-34s open and fill %8.1f ms, first paint after %6.1f ms\n", what, Ms(pressed, shown),
                            Ms(shown, painted));
                if (run == 0 && inView)
                    inView(view);
                EndDialog(view, IDOK);
            });
            SendMessageA(GetDlgItem(main, button), BM_CLICK, 0, 0);
        }
        EndDialog(main, IDCANCEL);
    });
    dlg.DoModal();
    theApp.m_pMainWnd = nullptr;
}

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    kv::InitializeGui(argc, argv);
    kv::fixtures::TempDir dir;
    const std::string exports = kv::fixtures::ManyExports(100000).Write(dir.File("exports.dll"));
    const std::string imports = kv::fixtures::ManyImports(50, 40).Write(dir.File("imports.dll"));

    OpenView(exports, IDC_MORE_EXPORTS, "export view, 100,000 names", nullptr);
    OpenView(imports, IDC_MORE_IMPORTS, "import view, 50 DLLs", [](HWND view) {
        const HWND dlls = GetDlgItem(view, IDC_LIST_DLLS);
        const HWND functions = GetDlgItem(view, IDC_LIST_FUNCTIONS);
        RECT rc{};
        rc.left = LVIR_BOUNDS;
        SendMessageA(dlls, LVM_GETITEMRECT, 0, (LPARAM)&rc);
        const POINT row{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
        kv::testing::MouseMove(dlls, row);
        const Clock::time_point t0 = Clock::now();
        kv::testing::MouseClick(dlls, row, 0);
        const Clock::time_point t1 = Clock::now();
        std::printf("%-34s click fills %d rows in %6.2f ms\n", "import view, DLL row 0",
                    (int)SendMessageA(functions, LVM_GETITEMCOUNT, 0, 0), Ms(t0, t1));
    });
    kv::ShutdownGui();
    return 0;
}
