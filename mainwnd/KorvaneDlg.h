// The main window: the path of the chosen file, its summary, and the program's commands.
#pragma once

#include "platform/mfc/mfc.h"

class CKorvaneDlg : public CDialog {
public:
    explicit CKorvaneDlg(CWnd* pParent = nullptr);
    ~CKorvaneDlg() override;

    HICON m_hIcon;
    // The path of the file last opened: chosen in the file dialog, dropped on the window, or
    // named on the command line, which InitInstance puts here before the window opens it.
    CString m_strPath;
    // The painted caption's buttons and icon, in screen coordinates: rewritten by every caption
    // paint, read by the mouse handlers, empty until the first paint.
    RECT m_rcClose;
    RECT m_rcMin;
    RECT m_rcIcon;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // Repaints the caption after the default processing of the messages that may have painted
    // over it or moved the window.
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnInitDialog() override;

    afx_msg void OnPaint();
    afx_msg HCURSOR OnQueryDragIcon();
    afx_msg void OnExit();
    afx_msg void OnBrowse();
    afx_msg void OnMoreDosHeader();
    afx_msg void OnMoreFileHeader();
    afx_msg void OnMoreSections();
    afx_msg void OnMoreOptionalHeader();
    afx_msg void OnMoreImports();
    afx_msg void OnMoreExports();
    afx_msg void OnAbout();
    afx_msg void OnClose();
    afx_msg void OnNcLButtonDown(UINT nHitTest, CPoint point);
    afx_msg void OnNcMouseMove(UINT nHitTest, CPoint point);
    afx_msg void OnDropFiles(HDROP hDropInfo);

    DECLARE_MESSAGE_MAP()

private:
    // Shows the path, loads the file, starts the metadata worker and fills the summary: the
    // one road of every file the window opens, whether chosen through "...", dropped on the
    // window or named on the command line. A file that fails to load shows its message and
    // changes nothing but the path.
    void OpenPath(const CString& path);
    // Tests the "MORE" button's guard; shows its message and returns false when it fails.
    bool GuardHolds(int buttonId);
};

// Paints the main window's own caption, frame, icon, buttons and title over the system's,
// through its window DC (window coordinates), and stores where the buttons and the icon went.
void PaintCaption(CDC* pDC, CKorvaneDlg* pDlg);

// Set once by the main window's initialisation, never cleared.
extern CKorvaneDlg* g_pMainDlg;
extern HWND g_hMainWnd;
