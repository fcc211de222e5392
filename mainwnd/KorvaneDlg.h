// The main window: the path of the chosen file, its summary, and the program's commands.
#pragma once

#include "platform/mfc/mfc.h"

class CKorvaneDlg : public CDialog {
public:
    explicit CKorvaneDlg(CWnd* pParent = nullptr);
    ~CKorvaneDlg() override;

    HICON m_hIcon;
    CString m_strPath;  // the full path last chosen in the file dialog

protected:
    void DoDataExchange(CDataExchange* pDX) override;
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
    afx_msg void OnClose();

    DECLARE_MESSAGE_MAP()

private:
    // Tests the "MORE" button's guard; shows its message and returns false when it fails.
    bool GuardHolds(int buttonId);
};

// Set once by the main window's initialisation, never cleared.
extern CKorvaneDlg* g_pMainDlg;
extern HWND g_hMainWnd;
