// The section table view: one row per section header.
#pragma once

#include "platform/mfc/mfc.h"

class CPESectionHeader : public CDialog {
    DECLARE_DYNAMIC(CPESectionHeader)
public:
    explicit CPESectionHeader(CWnd* pParent = nullptr);
    ~CPESectionHeader() override;

    CListCtrl m_listSections;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnBnClickedOk();

    DECLARE_MESSAGE_MAP()
};
