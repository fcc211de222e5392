#include "about/PEAbout.h"

#include <cstring>

#include "about/AboutText.h"
#include "mainwnd/KorvaneDlg.h"
#include "res/resource.h"
#include "res/texts.h"

namespace {

// The window ends by itself after this long.
constexpr UINT_PTR kCloseTimerId = 1;
constexpr UINT kCloseAfterMs = 15000;

}  // namespace

// Lines 1 to 7 are 40 pixels apart; the hint stands lower and further right.
const AboutTextLine kAboutText[kAboutLineCount] = {
    {50, 30, kv::texts::kAboutTitle},
    {50, 70, kv::texts::kAboutMaker},
    {50, 110, kv::texts::kAboutScope},
    {50, 150, kv::texts::kAboutReadOnly},
    {50, 190, kv::texts::kAboutFeedback},
    {50, 230, kv::texts::kAboutContact},
    {50, 270, kv::texts::kAboutThanks},
    {150, 350, kv::texts::kAboutEscapeHint},
};

IMPLEMENT_DYNAMIC(CPEAbout, CDialog)

CPEAbout::CPEAbout(CWnd* pParent) : CDialog(IDD_ABOUT, pParent) {}

// On the timer path the main window was shown already; showing it again does no harm.
CPEAbout::~CPEAbout() { ::ShowWindow(g_hMainWnd, SW_SHOW); }

BEGIN_MESSAGE_MAP(CPEAbout, CDialog)
ON_WM_TIMER()
END_MESSAGE_MAP()

BOOL CPEAbout::OnInitDialog()
{
    CDialog::OnInitDialog();

    CClientDC dc(this);
    CFont font;
    if (dc.GetSafeHdc() != nullptr) {
        font.Attach(::CreateFont(30, 20, 0, 0, FW_HEAVY, TRUE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS | DEFAULT_PITCH, kv::texts::kSongFace));

        // Inside the path bracket TextOut paints nothing: the glyph outlines become the path.
        dc.BeginPath();
        dc.SetBkMode(TRANSPARENT);
        CFont* oldFont = dc.SelectObject(&font);
        for (const AboutTextLine& line : kAboutText)
            dc.TextOut(line.x, line.y, line.text, (int)std::strlen(line.text));
        dc.SelectObject(oldFont);
        dc.EndPath();

        // Client and window coordinates coincide (no frame, no caption), so the region fits
        // the window as recorded. The system owns it from here on.
        HRGN rgn = ::PathToRegion(dc.GetSafeHdc());
        SetWindowRgn(rgn, TRUE);

        SetTimer(kCloseTimerId, kCloseAfterMs, nullptr);
    }
    font.DeleteObject();
    return TRUE;
}

void CPEAbout::OnTimer(UINT_PTR nIDEvent)
{
    KillTimer(kCloseTimerId);
    ::ShowWindow(g_hMainWnd, SW_SHOW);
    OnOK();
    CDialog::OnTimer(nIDEvent);
}
