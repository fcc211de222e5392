// The export and import views on large tables, in-process on the toolkit's platform (offscreen
// unless QT_QPA_PLATFORM says otherwise), side by side with korvane-dump on the same file.
// Each "MORE" press arrives in an event of its own in the main window's loop, as a real click
// does, right after korvane-dump has run on the same file in text and in JSON. For each open:
// the time from the press until the view is shown and painted, its ratio to the dump run
// beside it, the heap the open list holds beyond its texts per cell, and the time of one
// scroll to the last row (the End key) with its repaint; in the import view, clicks on DLL rows
// over the whole list until the lower list is filled and painted. Prints figures; asserts nothing.
//   kv_bench_dialogs [RUNS]
#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/KorvaneApp.h"
#include "bench/BenchFigures.h"
#include "mainwnd/KorvaneDlg.h"
#include "platform/win32/startup.h"
#include "platform/win32/testing.h"
#include "res/resource.h"
#include "tests/fixtures/PeBuilder.h"

namespace {

using bench::Clock;
using bench::Ms;
using bench::Spread;
using bench::SpreadOf;

void Print(const char* what, const Spread& s, const char* unit)
{
    std::printf("  %-44s %9.2f %s  (best %.2f, worst %.2f)\n", what, s.median, unit, s.best, s.worst);
}

size_t HeapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// korvane-dump FILE (or --json FILE) with its output thrown away, timed from its start to its
// exit. Spawned, not forked: a fork would copy the page tables of this process, which holds
// the fixtures and the toolkit, and the dump would be charged with it.
double DumpMs(const std::string& path, bool json)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv{const_cast<char*>(KV_DUMP_PATH)};
    if (json)
        argv.push_back(const_cast<char*>("--json"));
    argv.push_back(const_cast<char*>(path.c_str()));
    argv.push_back(nullptr);
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    int status = 0;
    if (posix_spawn(&pid, KV_DUMP_PATH, &actions, nullptr, argv.data(), environ) != 0)
        status = -1;
    else
        waitpid(pid, &status, 0);
    const double ms = Ms(start, Clock::now());
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::fprintf(stderr, "korvane-dump failed on %s\n", path.c_str());
    return ms;
}

// One press of a "MORE" button per run, each from a timer of the main window's own loop.
struct Session {
    HWND main = nullptr;
    int button = 0;
    int listId = 0;
    int runs = 0;
    int done = 0;
    Clock::time_point pressed;
    size_t heapBefore = 0;
    std::vector<double> openMs, scrollMs, bytesPerCell;
    // korvane-dump on this file in text and JSON right before each press, so that each open
    // has its dump measured beside it, in the same moment of the machine.
    std::string dumpPath;
    std::vector<double> dumpTextMs, dumpJsonMs;
    void (*inView)(HWND view) = nullptr;
};
Session g_session;

void MeasureOpenView(HWND view)
{
    Session& s = g_session;
    kv::testing::ProcessEvents();  // what the press left to do: the paint
    s.openMs.push_back(Ms(s.pressed, Clock::now()));

    const HWND list = GetDlgItem(view, s.listId);
    const int rows = (int)SendMessageA(list, LVM_GETITEMCOUNT, 0, 0);
    int columns = 0;
    char title[64];
    LVCOLUMNA col{};
    col.mask = LVCF_TEXT;
    col.pszText = title;
    col.cchTextMax = sizeof title;
    while (SendMessageA(list, LVM_GETCOLUMNA, (WPARAM)columns, (LPARAM)&col))
        ++columns;
    const size_t heap = HeapInUse();
    size_t textBytes = 0;
    char text[512];
    LVITEMA item{};
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            item.iSubItem = c;
            item.pszText = text;
            item.cchTextMax = sizeof text;
            textBytes += (size_t)SendMessageA(list, LVM_GETITEMTEXTA, (WPARAM)r, (LPARAM)&item);
        }
    }
    if (rows > 0 && columns > 0)
        s.bytesPerCell.push_back((double(heap) - double(s.heapBefore) - double(textBytes)) / (double(rows) * columns));

    if (s.inView && s.done == 0)
        s.inView(view);

    // The End key in the list: the scroll to the last row and its repaint.
    SetFocus(list);
    kv::testing::ProcessEvents();
    const Clock::time_point t0 = Clock::now();
    kv::testing::KeyPress(view, VK_END);
    kv::testing::ProcessEvents();
    s.scrollMs.push_back(Ms(t0, Clock::now()));
    EndDialog(view, IDOK);
}

void CALLBACK PressNext(HWND hWnd, UINT, UINT_PTR id, DWORD)
{
    KillTimer(hWnd, id);
    Session& s = g_session;
    if (s.done == s.runs) {
        EndDialog(s.main, IDCANCEL);
        return;
    }
    kv::testing::SetModalHook([](HWND view) {
        MeasureOpenView(view);
        ++g_session.done;
        SetTimer(g_session.main, 1, 1, &PressNext);
    });
    kv::testing::ProcessEvents();  // the previous view's leftovers are not this open's cost
    if (!s.dumpPath.empty()) {
        s.dumpTextMs.push_back(DumpMs(s.dumpPath, false));
        s.dumpJsonMs.push_back(DumpMs(s.dumpPath, true));
    }
    s.heapBefore = HeapInUse();
    s.pressed = Clock::now();
    SendMessageA(GetDlgItem(s.main, s.button), BM_CLICK, 0, 0);
}

// Loads `path` in the real main window and opens the view behind `button` `runs` times.
void OpenViews(const std::string& path, int button, int listId, int runs, void (*inView)(HWND), bool withDumps)
{
    CKorvaneDlg dlg;
    theApp.m_pMainWnd = &dlg;
    g_session = Session{};
    if (withDumps)
        g_session.dumpPath = path;
    g_session.button = button;
    g_session.listId = listId;
    g_session.runs = runs;
    g_session.inView = inView;
    kv::testing::SetFileDialogHook([&](const OPENFILENAMEA&) { return path; });
    kv::testing::SetModalHook([](HWND main) {
        g_session.main = main;
        SendMessageA(GetDlgItem(main, IDC_BROWSE), BM_CLICK, 0, 0);
        SetTimer(main, 1, 1, &PressNext);
    });
    dlg.DoModal();
    theApp.m_pMainWnd = nullptr;
}

// Clicks on DLL rows spread over the list (the first, the last and three between, in turns,
// each brought into sight first), each timed from the click until the lower list is filled
// and painted: a frame is 16.7 ms.
constexpr int kClickRounds = 5;
std::vector<double> g_clickMs;
int g_lastFunctions = 0;

void ClickDllRows(HWND view)
{
    const HWND dlls = GetDlgItem(view, IDC_LIST_DLLS);
    const HWND functions = GetDlgItem(view, IDC_LIST_FUNCTIONS);
    const int rows = (int)SendMessageA(dlls, LVM_GETITEMCOUNT, 0, 0);
    if (rows == 0)
        return;
    const int picks[] = {0, rows - 1, rows / 2, rows / 4, 3 * rows / 4};
    for (int round = 0; round < kClickRounds; ++round) {
        for (const int pick : picks) {
            SendMessageA(dlls, LVM_ENSUREVISIBLE, (WPARAM)pick, FALSE);
            kv::testing::ProcessEvents();
            RECT rc{};
            rc.left = LVIR_BOUNDS;
            SendMessageA(dlls, LVM_GETITEMRECT, (WPARAM)pick, (LPARAM)&rc);
            const POINT row{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
            kv::testing::MouseMove(dlls, row);
            kv::testing::ProcessEvents();
            const Clock::time_point t0 = Clock::now();
            kv::testing::MouseClick(dlls, row, 0);
            kv::testing::ProcessEvents();
            g_clickMs.push_back(Ms(t0, Clock::now()));
            g_lastFunctions = (int)SendMessageA(functions, LVM_GETITEMCOUNT, 0, 0);
        }
    }
}

// The import view of a file of `dlls` DLLs of `perDll` functions each.
void MeasureImportView(const kv::fixtures::TempDir& dir, int dlls, int perDll, int runs)
{
    const std::string path =
        kv::fixtures::ManyImports(dlls, perDll).Write(dir.File("imports-" + std::to_string(dlls) + ".dll"));
    g_clickMs.clear();
    std::printf("import view, %d DLLs of %d functions, %d runs\n", dlls, perDll, runs);
    OpenViews(path, IDC_MORE_IMPORTS, IDC_LIST_DLLS, runs, &ClickDllRows, false);
    Print("press of MORE until the view is painted", SpreadOf(g_session.openMs), "ms");
    Print("End key in the DLL list", SpreadOf(g_session.scrollMs), "ms");
    char what[64];
    std::snprintf(what, sizeof what, "click on a DLL row, filled and painted (%d)", (int)g_clickMs.size());
    Print(what, SpreadOf(g_clickMs), "ms");
    std::printf("  %-44s %9d        goal: every click <= 16.7 ms\n", "functions listed after the last click",
                g_lastFunctions);
}

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    kv::InitializeGui(argc, argv);
    kv::fixtures::TempDir dir;
    const int kNames = 100000;
    const std::string exports = kv::fixtures::ManyExports(kNames).Write(dir.File("exports.dll"));

    OpenViews(exports, IDC_MORE_EXPORTS, IDC_LIST_EXPORTS, runs, nullptr, true);
    const Spread open = SpreadOf(g_session.openMs);
    const Spread dumpText = SpreadOf(g_session.dumpTextMs), dumpJson = SpreadOf(g_session.dumpJsonMs);
    // Each open against the dump run just before it: the machine's moods cancel out.
    std::vector<double> ratios;
    for (size_t i = 0; i < g_session.openMs.size() && i < g_session.dumpTextMs.size(); ++i)
        ratios.push_back(g_session.openMs[i] / g_session.dumpTextMs[i]);
    const Spread ratio = SpreadOf(ratios);

    std::printf("export view, %d names, %d runs (median, best, worst)\n", kNames, runs);
    Print("korvane-dump, text", dumpText, "ms");
    Print("korvane-dump --json", dumpJson, "ms");
    Print("press of MORE until the view is painted", open, "ms");
    Print("list heap beyond the texts, per cell", SpreadOf(g_session.bytesPerCell), "bytes");
    Print("End key: scroll to the last row and repaint", SpreadOf(g_session.scrollMs), "ms");
    std::printf("  %-44s %9.2f        (best %.2f, worst %.2f)\n", "ratio open+paint / dump (text), goal <= 2",
                ratio.median, ratio.best, ratio.worst);
    std::printf("  %-44s %9.2f\n", "ratio of the medians", open.median / dumpText.median);

    MeasureImportView(dir, 50, 40, runs);
    MeasureImportView(dir, 2000, 50, runs);
    MeasureImportView(dir, 1, 100000, runs);
    kv::ShutdownGui();
    return 0;
}
