// The main window on a real display (run under Xvfb, without a window manager): what its
// opening animation has put on the screen when it returns is the whole window, every control
// painted, the same as the window shown again without an animation.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <cstdlib>
#include <cstring>

#include "mainwnd/KorvaneDlg.h"
#include "platform/win32/testing.h"
#include "tests/program/ProgramHarness.h"

namespace {

bool OnADisplay()
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    return platform && std::strcmp(platform, "xcb") == 0;
}

// The window's pixels as the display server shows them.
QImage OnScreen(HWND hWnd)
{
    RECT r{};
    GetWindowRect(hWnd, &r);
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, r.left, r.top, r.right - r.left, r.bottom - r.top)
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The focused control blinks its caret: it is left out of the comparison.
void BlankFocus(QImage& image, HWND main)
{
    HWND focus = GetFocus();
    if (!focus || focus == main)
        return;
    RECT window{}, control{};
    GetWindowRect(main, &window);
    GetWindowRect(focus, &control);
    for (int y = control.top - window.top; y < control.bottom - window.top; ++y)
        for (int x = control.left - window.left; x < control.right - window.left; ++x)
            if (image.rect().contains(x, y))
                image.setPixel(x, y, 0);
}

// Takes the screen as the opening animation leaves it, before any later event repaints.
class AnimatedDlg : public CKorvaneDlg {
public:
    QImage animated;

protected:
    BOOL OnInitDialog() override
    {
        const BOOL result = CKorvaneDlg::OnInitDialog();
        animated = OnScreen(m_hWnd);
        return result;
    }
};

TEST(MainWindowOnScreen, TheOpeningAnimationLeavesEveryControlPainted)
{
    if (!OnADisplay())
        GTEST_SKIP() << "needs a display: runs under Xvfb";
    ProgramHarness h;
    AnimatedDlg dlg;
    h.Run(dlg, [&](HWND main) {
        QImage animated = dlg.animated;

        ShowWindow(main, SW_HIDE);
        kv::testing::ProcessEvents(300);
        ShowWindow(main, SW_SHOW);
        kv::testing::ProcessEvents(300);
        QImage shown = OnScreen(main);

        ASSERT_EQ(animated.size(), shown.size());
        BlankFocus(animated, main);
        BlankFocus(shown, main);
        int differing = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                differing += animated.pixel(x, y) != shown.pixel(x, y);
        EXPECT_EQ(differing, 0) << "pixels of the window that its animation left otherwise";
    });
}

}  // namespace
