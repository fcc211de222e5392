// The main window's own caption: a blue frame and band with white lines, the icon, three
// bitmap buttons and the title, painted over the system's caption through the window DC after
// every message whose default processing may have painted over it or moved the window. The
// close and minimise buttons light up under the pointer; the icon, close and minimise act on a
// click. Nothing is cached: every paint reads the window and the metrics afresh and frees what
// it made before it returns.
#include "mainwnd/KorvaneDlg.h"
#include "res/resource.h"
#include "res/texts.h"

namespace {

const COLORREF kCaptionBlue = RGB(0, 100, 255);
const COLORREF kWhite = RGB(255, 255, 255);
const int kButtonSize = 19;
const int kIconSize = 32;

// Copies one bitmap resource to (x, y) of the DC through the memory DC, and frees it again. A
// bitmap that does not load paints nothing: the memory DC's own bitmap would paint black.
void CopyBitmap(CDC* pDC, CDC& memDC, UINT id, int x, int y, int width, int height)
{
    CBitmap bitmap;
    if (!bitmap.LoadBitmap(id))
        return;
    CBitmap* pOldBitmap = memDC.SelectObject(&bitmap);
    pDC->BitBlt(x, y, width, height, &memDC, 0, 0, SRCCOPY);
    memDC.SelectObject(pOldBitmap);
    bitmap.DeleteObject();
}

}  // namespace

LRESULT CKorvaneDlg::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = CDialog::DefWindowProc(message, wParam, lParam);
    // The window may have gone during the default processing.
    if (!::IsWindow(m_hWnd))
        return result;
    switch (message) {
    case WM_MOVE:
    case WM_PAINT:
    case WM_NOTIFY:
    case WM_NCPAINT:
    case WM_NCACTIVATE: {
        CDC* pDC = CDC::FromHandle(::GetWindowDC(m_hWnd));
        if (pDC != nullptr) {
            PaintCaption(pDC, this);
            ReleaseDC(pDC);
        }
        break;
    }
    default:
        break;
    }
    return result;
}

void PaintCaption(CDC* pDC, CKorvaneDlg* pDlg)
{
    if (pDlg->GetSafeHwnd() == nullptr)
        return;

    CBrush blueBrush;
    blueBrush.CreateSolidBrush(kCaptionBlue);
    CBrush* pOldBrush = pDC->SelectObject(&blueBrush);
    CRect rcWindow;
    pDlg->GetWindowRect(&rcWindow);
    const int W = rcWindow.Width();
    const int H = rcWindow.Height();
    const int cxF = GetSystemMetrics(SM_CXFRAME);
    const int cyF = GetSystemMetrics(SM_CYFRAME);
    const int cyS = GetSystemMetrics(SM_CYSIZE);

    // The caption band, then the left, bottom and right borders.
    pDC->PatBlt(0, 0, W, cyF + cyS + 15, PATCOPY);
    pDC->PatBlt(0, 0, cxF + 1, H, PATCOPY);
    pDC->PatBlt(0, H - cyF - 1, W, cyF + 1, PATCOPY);
    pDC->PatBlt(W - cxF - 1, 0, cxF + 1, H, PATCOPY);

    // Three lines across the left part up to the vertical line, two beneath the buttons, and
    // the two that frame the block of the icon and the buttons.
    CBrush whiteBrush;
    whiteBrush.CreateSolidBrush(kWhite);
    pDC->SelectObject(&whiteBrush);
    pDC->PatBlt(cxF, cyF + 2, W - 150, 1, PATCOPY);
    pDC->PatBlt(cxF, cyF + 7, W - 150, 1, PATCOPY);
    pDC->PatBlt(cxF, cyF + 12, W - 150, 1, PATCOPY);
    pDC->PatBlt(W - 90, cyF + 24, 85, 1, PATCOPY);
    pDC->PatBlt(W - 90, cyF + 29, 85, 1, PATCOPY);
    pDC->PatBlt(W - 150 + cxF, cyF + 34, 145 - cxF, 1, PATCOPY);
    pDC->PatBlt(W - 150 + cxF, cyF + 2, 1, 32, PATCOPY);
    pDC->SelectObject(pOldBrush);

    ::SetRect(&pDlg->m_rcIcon, W - 135, cyF, W - 103, cyF + kIconSize);
    ::DrawIconEx(pDC->GetSafeHdc(), W - 135, cyF, pDlg->m_hIcon, kIconSize, kIconSize, 0, nullptr, DI_NORMAL);
    ::OffsetRect(&pDlg->m_rcIcon, rcWindow.left, rcWindow.top);

    // Close, maximise or restore, minimise: 3 pixels apart from the right-hand border.
    CDC memDC;
    memDC.CreateCompatibleDC(pDC);
    struct Button {
        int left;
        UINT bitmap;
        RECT* stored;
    };
    const Button buttons[] = {
        {W - cxF - 19, IDB_CLOSE, &pDlg->m_rcClose},
        {W - cxF - 41, pDlg->IsZoomed() ? (UINT)IDB_RESTORE : (UINT)IDB_MAXIMIZE, nullptr},
        {W - cxF - 63, IDB_MIN, &pDlg->m_rcMin},
    };
    for (const Button& button : buttons) {
        CopyBitmap(pDC, memDC, button.bitmap, button.left, cyF, kButtonSize, kButtonSize);
        if (button.stored != nullptr) {
            ::SetRect(button.stored, button.left, cyF, button.left + kButtonSize, cyF + kButtonSize);
            ::OffsetRect(button.stored, rcWindow.left, rcWindow.top);
        }
    }

    // The title in the lower part of the band, cut at the right-hand border, never wrapped.
    const int oldBkMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF oldTextColor = pDC->SetTextColor(kWhite);
    pDC->SelectStockObject(SYSTEM_FIXED_FONT);
    CString title;
    pDlg->GetWindowText(title);
    CRect rcTitle(cxF + 30, cyF + cyS, W - cxF, cyF + cyS + 30);
    pDC->DrawText(title, rcTitle, 0);

    pDC->SetBkMode(oldBkMode);
    pDC->SetTextColor(oldTextColor);
    memDC.DeleteDC();
    blueBrush.DeleteObject();
    whiteBrush.DeleteObject();
}

void CKorvaneDlg::OnNcMouseMove(UINT nHitTest, CPoint point)
{
    CDC* pDC = GetWindowDC();
    CDC memDC;
    memDC.CreateCompatibleDC(pDC);
    if (pDC != nullptr) {
        CRect rcWindow;
        GetWindowRect(&rcWindow);
        struct Hover {
            const RECT& stored;
            UINT hot;
            UINT normal;
        };
        const Hover buttons[] = {{m_rcClose, IDB_CLOSE_HOT, IDB_CLOSE}, {m_rcMin, IDB_MIN_HOT, IDB_MIN}};
        for (const Hover& button : buttons) {
            const UINT id = ::PtInRect(&button.stored, point) ? button.hot : button.normal;
            CRect rc(button.stored);
            rc.OffsetRect(-rcWindow.left, -rcWindow.top);
            CopyBitmap(pDC, memDC, id, rc.left, rc.top, rc.Width(), rc.Height());
        }
        ReleaseDC(pDC);
    }
    memDC.DeleteDC();
    Default();
}

void CKorvaneDlg::OnNcLButtonDown(UINT nHitTest, CPoint point)
{
    // Tested in this order; the hit-test code is not consulted.
    if (::PtInRect(&m_rcIcon, point)) {
        MessageBox(kv::texts::kWelcome, "Welcome", MB_OK);
        return;
    }
    if (::PtInRect(&m_rcClose, point)) {
        SendMessage(WM_CLOSE, 0, 0);
        return;
    }
    if (::PtInRect(&m_rcMin, point)) {
        SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, MAKELPARAM(point.x, point.y));
        return;
    }
    if (IsZoomed())
        return;
    Default();
}
