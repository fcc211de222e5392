// The About window: what its region costs to build, step by step, and the time from a click on
// ABOUT until the text-shaped window is on the screen, read back from the display server (a
// pixel inside a letter shows the photograph, one beside the letters the desktop). Run it on a
// display, under Xvfb: bench/about/about.sh. Prints figures; asserts nothing.
//   kv_bench_about [RUNS]
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "about/AboutText.h"
#include "app/KorvaneApp.h"
#include "bench/BenchFigures.h"
#include "mainwnd/KorvaneDlg.h"
#include "platform/win32/startup.h"
#include "platform/win32/testing.h"
#include "res/resource.h"
#include "res/texts.h"

namespace {

using bench::Clock;
using bench::Ms;
using bench::Spread;
using bench::SpreadOf;

void Print(const char* what, const std::vector<double>& v)
{
    const Spread s = SpreadOf(v);
    std::printf("  %-46s %8.2f ms  (best %.2f, worst %.2f, %zu runs)\n", what, s.median, s.best, s.worst, v.size());
}

// The About window's region, made as its OnInitDialog makes it, on a window of its size.
struct RegionSteps {
    std::vector<double> font, path, toRegion, apply, total;
};

void BuildRegion(HWND window, RegionSteps& steps)
{
    const Clock::time_point t0 = Clock::now();
    HFONT font = CreateFontA(30, 20, 0, 0, FW_HEAVY, TRUE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS | DEFAULT_PITCH, kv::texts::kSongFace);
    HDC dc = GetDC(window);
    const Clock::time_point t1 = Clock::now();
    BeginPath(dc);
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ previous = SelectObject(dc, font);
    for (const AboutTextLine& line : kAboutText)
        TextOutA(dc, line.x, line.y, line.text, int(std::strlen(line.text)));
    SelectObject(dc, previous);
    EndPath(dc);
    const Clock::time_point t2 = Clock::now();
    HRGN rgn = PathToRegion(dc);
    const Clock::time_point t3 = Clock::now();
    SetWindowRgn(window, rgn, TRUE);
    const Clock::time_point t4 = Clock::now();
    DeleteObject(font);
    ReleaseDC(window, dc);
    steps.font.push_back(Ms(t0, t1));
    steps.path.push_back(Ms(t1, t2));
    steps.toRegion.push_back(Ms(t2, t3));
    steps.apply.push_back(Ms(t3, t4));
    steps.total.push_back(Ms(t0, t4));
}

QRgb ScreenPixel(QPoint at)
{
    return QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), 1, 1).toImage().pixel(0, 0);
}

// A point of the first line well inside a letter, in client coordinates of the window.
QPoint LetterPoint(HWND about)
{
    HRGN shape = CreateRectRgn(0, 0, 0, 0);
    GetWindowRgn(about, shape);
    QPoint found;
    for (int y = 30; y < 60 && found.isNull(); ++y)
        for (int x = 50; x < 400 && found.isNull(); ++x) {
            bool inside = true;
            for (int d = -2; d <= 2 && inside; ++d)
                inside = PtInRegion(shape, x + d, y) && PtInRegion(shape, x, y + d);
            if (inside)
                found = QPoint(x, y);
        }
    DeleteObject(shape);
    return found;
}

}  // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    kv::InitializeGui(argc, argv);
    const bool onDisplay = QGuiApplication::platformName() != QStringLiteral("offscreen");
    std::printf("About window, %d runs, platform %s\n", runs, qPrintable(QGuiApplication::platformName()));

    // The region alone, on a plain window of the About window's size.
    {
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "KvBenchAbout";
        RegisterClassA(&wc);
        HWND window = CreateWindowExA(WS_EX_TOPMOST, "KvBenchAbout", "", WS_POPUP | WS_VISIBLE, 0, 0, 884, 517, nullptr,
                                      nullptr, nullptr, nullptr);
        RegionSteps first, warm;
        BuildRegion(window, first);
        for (int i = 0; i < runs; ++i)
            BuildRegion(window, warm);
        DestroyWindow(window);
        std::printf("Building the region (font and DC, 8 lines into the path, PathToRegion, SetWindowRgn):\n");
        Print("first time in the process (fonts loaded)", first.total);
        Print("font and client DC", warm.font);
        Print("TextOut x 8 into the path", warm.path);
        Print("PathToRegion", warm.toRegion);
        Print("SetWindowRgn", warm.apply);
        Print("all of it", warm.total);
    }
    if (!onDisplay) {
        std::printf("No display: run bench/about/about.sh for the time from the click to the screen.\n");
        kv::ShutdownGui();
        return 0;
    }

    // From the click on ABOUT to the shaped window on the screen.
    std::vector<double> toScreen, first;
    CKorvaneDlg dlg;
    theApp.m_pMainWnd = &dlg;
    kv::testing::SetModalHook([&](HWND main) {
        kv::testing::ProcessEvents(500);  // the opening animation
        HWND button = GetDlgItem(main, IDC_ABOUT);
        RECT rc{};
        GetClientRect(button, &rc);
        const POINT centre{rc.right / 2, rc.bottom / 2};
        QPoint letter;
        for (int i = 0; i <= runs; ++i) {
            Clock::time_point clicked;
            kv::testing::SetModalHook([&](HWND about) {
                RECT window{};
                GetWindowRect(about, &window);
                const QPoint origin(window.left, window.top);
                if (letter.isNull())
                    letter = LetterPoint(about);
                const QRgb desktop = ScreenPixel(QPoint(0, 0));
                // On screen once a letter shows the photograph and the desktop shows beside it.
                for (int polls = 0; polls < 2000; ++polls) {
                    if (ScreenPixel(origin + letter) != desktop && ScreenPixel(origin + QPoint(3, 3)) == desktop) {
                        (i == 0 ? first : toScreen).push_back(Ms(clicked, Clock::now()));
                        break;
                    }
                    kv::testing::ProcessEvents(0);
                }
                EndDialog(about, IDCANCEL);
            });
            clicked = Clock::now();
            kv::testing::MouseClick(button, centre);
            kv::testing::ProcessEvents(100);
        }
        EndDialog(main, IDCANCEL);
    });
    dlg.DoModal();
    theApp.m_pMainWnd = nullptr;
    std::printf("From the click on ABOUT to the shaped window on the screen:\n");
    Print("first click (the photograph loaded)", first);
    Print("click to on screen", toScreen);
    kv::ShutdownGui();
    return 0;
}
