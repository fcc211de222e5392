// The main window on the files of hostile shapes whose texts or tables claim far more than a
// window shows: the time and the peak memory of the window, for the report beside those of
// korvane-dump on the same files. Prints figures; asserts nothing.
//   kv_bench_hostile write DIRECTORY   writes version-8150.dll (8,150 translations naming
//                                      one version of 16,300 Chinese characters), sparse-exports-4g.dll
//                                      and long-name-256m.dll (a 256 MB DLL name)
//   kv_bench_hostile version FILE [LOADS]   loads FILE LOADS times in a row (default 1) and
//                                      waits for the last load's version to show
//   kv_bench_hostile exports FILE      loads FILE and opens its export view
// Each window figure is of one process: run each in a process of its own.
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "app/KorvaneApp.h"
#include "mainwnd/KorvaneDlg.h"
#include "platform/win32/startup.h"
#include "platform/win32/testing.h"
#include "res/resource.h"
#include "tests/fixtures/HostileFiles.h"
#include "tests/fixtures/VersionResource.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// VmHWM and VmRSS of this process, in MiB.
double StatusMiB(const char* key)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key, 0) == 0)
            return std::atof(line.c_str() + std::strlen(key)) / 1024.0;
    return -1;
}

int WriteFiles(const std::string& dir)
{
    using namespace kv::fixtures;
    mkdir(dir.c_str(), 0755);
    version::WithVersion(version::ManyTranslations(8150, std::u16string(16300, u'版'))).Write(dir + "/version-8150.dll");
    SparseExports(uint64_t(4) << 30).Write(dir + "/sparse-exports-4g.dll");
    WriteLongExportName(dir + "/long-name-256m.dll", 256u << 20, "A");
    return 0;
}

struct Run {
    std::string path;
    int loads = 1;
    bool exports = false;
    Clock::time_point start;
    double baseMiB = 0;
    HWND main = nullptr;
};
Run g_run;

void CALLBACK WaitForVersion(HWND hWnd, UINT, UINT_PTR id, DWORD)
{
    char text[8];
    if (GetDlgItemTextA(hWnd, IDC_FILE_VERSION, text, sizeof text) == 0)
        return;
    KillTimer(hWnd, id);
    const double shown = Seconds(g_run.start);
    const int length = GetWindowTextLengthA(GetDlgItem(hWnd, IDC_FILE_VERSION));
    // Workers superseded by the last load may still be running: give them time to end.
    kv::testing::ProcessEvents(2000);
    std::printf("  %d load(s): version shown after %.3f s, %d characters; peak %.1f MiB (%.1f MiB before the "
                "first load)\n",
                g_run.loads, shown, length, StatusMiB("VmHWM:"), g_run.baseMiB);
    EndDialog(hWnd, IDCANCEL);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "write") == 0)
        return WriteFiles(argv[2]);
    if (argc < 3 || (std::strcmp(argv[1], "version") != 0 && std::strcmp(argv[1], "exports") != 0)) {
        std::fprintf(stderr, "usage: %s write DIRECTORY | version FILE [LOADS] | exports FILE\n", argv[0]);
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    g_run.path = argv[2];
    g_run.exports = std::strcmp(argv[1], "exports") == 0;
    g_run.loads = argc > 3 ? std::max(1, std::atoi(argv[3])) : 1;
    kv::InitializeGui(argc, argv);

    CKorvaneDlg dlg;
    theApp.m_pMainWnd = &dlg;
    kv::testing::SetFileDialogHook([](const OPENFILENAMEA&) { return g_run.path; });
    kv::testing::SetModalHook([](HWND main) {
        g_run.main = main;
        kv::testing::ProcessEvents();
        g_run.baseMiB = StatusMiB("VmHWM:");
        g_run.start = Clock::now();
        for (int i = 0; i < g_run.loads; ++i)
            SendMessageA(GetDlgItem(main, IDC_BROWSE), BM_CLICK, 0, 0);
        if (!g_run.exports) {
            SetTimer(main, 1, 1, &WaitForVersion);
            return;
        }
        kv::testing::SetModalHook([](HWND view) {
            kv::testing::ProcessEvents();  // the paint
            const int rows = (int)SendMessageA(GetDlgItem(view, IDC_LIST_EXPORTS), LVM_GETITEMCOUNT, 0, 0);
            const int nameLength = GetWindowTextLengthA(GetDlgItem(view, IDC_FIRST_FIELD + 4));
            std::printf("  export view: shown after %.3f s, %d rows, name edit %d characters; peak %.1f MiB "
                        "(%.1f MiB before the load)\n",
                        Seconds(g_run.start), rows, nameLength, StatusMiB("VmHWM:"), g_run.baseMiB);
            EndDialog(view, IDOK);
            EndDialog(g_run.main, IDCANCEL);
        });
        g_run.start = Clock::now();
        SendMessageA(GetDlgItem(main, IDC_MORE_EXPORTS), BM_CLICK, 0, 0);
    });
    dlg.DoModal();
    theApp.m_pMainWnd = nullptr;
    kv::ShutdownGui();
    return 0;
}
