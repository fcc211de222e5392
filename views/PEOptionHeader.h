// The optional header view: thirty fields and the sixteen data directories.
#pragma once

#include "platform/mfc/mfc.h"

class CPEOptionHeader : public CDialog {
    DECLARE_DYNAMIC(CPEOptionHeader)
public:
    explicit CPEOptionHeader(CWnd* pParent = nullptr);
    ~CPEOptionHeader() override;

    CListBox m_listDirectories;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnBnClickedOk();

    DECLARE_MESSAGE_MAP()
};
