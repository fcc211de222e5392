// What the main window's own caption costs, in-process on the offscreen platform: one caption
// paint (PaintCaption through a window DC, and the whole WM_NCPAINT with the system's frame
// under it), and one hover repaint (WM_NCMOUSEMOVE over the close button, and the same move as
// toolkit input), each also with the toolkit showing the result. Prints medians; asserts nothing.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "app/KorvaneApp.h"
#include "mainwnd/KorvaneDlg.h"
#include "platform/win32/startup.h"
#include "platform/win32/testing.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRuns = 2000;

// Median and 90th percentile of kRuns timed calls, in microseconds.
void Measure(const char* what, const std::function<void()>& call)
{
    call();  // warm: fonts, resources
    std::vector<double> us;
    us.reserve(kRuns);
    for (int i = 0; i < kRuns; ++i) {
        const Clock::time_point start = Clock::now();
        call();
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    std::sort(us.begin(), us.end());
    std::printf("%-58s median %7.1f us   p90 %7.1f us\n", what, us[us.size() / 2], us[us.size() * 9 / 10]);
}

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    kv::InitializeGui(argc, argv);
    CKorvaneDlg dlg;
    theApp.m_pMainWnd = &dlg;
    kv::testing::SetModalHook([&](HWND main) {
        kv::testing::ProcessEvents();
        RECT window{};
        GetWindowRect(main, &window);
        const POINT overClose{dlg.m_rcClose.left + 9, dlg.m_rcClose.top + 9};
        const POINT overMin{dlg.m_rcMin.left + 9, dlg.m_rcMin.top + 9};
        // The same points in the client coordinates the toolkit input takes.
        POINT origin{0, 0};
        ClientToScreen(main, &origin);
        const POINT closeInClient{overClose.x - origin.x, overClose.y - origin.y};
        const POINT minInClient{overMin.x - origin.x, overMin.y - origin.y};
        std::printf("main window %d x %d, %d runs each\n", int(window.right - window.left), int(window.bottom - window.top),
                    kRuns);

        Measure("the toolkit's event rounds alone, nothing to show", [&] { kv::testing::ProcessEvents(); });
        Measure("caption paint: PaintCaption on a window DC", [&] {
            CDC* dc = CDC::FromHandle(GetWindowDC(main));
            PaintCaption(dc, &dlg);
            dlg.ReleaseDC(dc);
        });
        Measure("caption paint: WM_NCPAINT (system frame, then the hook)",
                [&] { SendMessageA(main, WM_NCPAINT, 1, 0); });
        Measure("caption paint: WM_NCPAINT, shown by the toolkit", [&] {
            SendMessageA(main, WM_NCPAINT, 1, 0);
            kv::testing::ProcessEvents();
        });
        bool onClose = false;
        auto alternate = [&](bool asInput) {
            onClose = !onClose;
            const POINT screen = onClose ? overClose : overMin;
            if (asInput)
                kv::testing::MouseMove(main, onClose ? closeInClient : minInClient);
            else
                SendMessageA(main, WM_NCMOUSEMOVE, HTCAPTION, MAKELPARAM(screen.x, screen.y));
        };
        Measure("hover repaint: WM_NCMOUSEMOVE, close and minimise by turns", [&] { alternate(false); });
        Measure("hover repaint: toolkit mouse move, close and minimise by turns", [&] { alternate(true); });
        Measure("hover repaint: toolkit mouse move, shown by the toolkit", [&] {
            alternate(true);
            kv::testing::ProcessEvents();
        });
        EndDialog(main, IDCANCEL);
    });
    dlg.DoModal();
    theApp.m_pMainWnd = nullptr;
    kv::ShutdownGui();
    return 0;
}
