// CFileDialog over GetOpenFileNameA.
#pragma once

#include "platform/mfc/wnd.h"
#include "platform/win32/commdlg.h"

class CFileDialog : public CDialog {
    DECLARE_DYNAMIC(CFileDialog)
public:
    // filter: "text|pattern|...||" as MFC takes it; turned into OPENFILENAMEA's pairs.
    explicit CFileDialog(BOOL openFileDialog, LPCSTR defExt = nullptr, LPCSTR fileName = nullptr,
                         DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCSTR filter = nullptr,
                         CWnd* parent = nullptr);
    INT_PTR DoModal() override;  // IDOK or IDCANCEL
    CString GetPathName() const;
    CString GetFileName() const;

    OPENFILENAMEA m_ofn{};

private:
    BOOL m_bOpenFileDialog;
    CString m_strFilter;  // with zero bytes between the parts
    CString m_strDefExt;
    char m_szFileName[MAX_PATH]{};
};
