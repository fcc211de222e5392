// The DOS header view: one read-only edit per field of the MS-DOS header.
#pragma once

#include "platform/mfc/mfc.h"

class CPEDosHeader : public CDialog {
    DECLARE_DYNAMIC(CPEDosHeader)
public:
    explicit CPEDosHeader(CWnd* pParent = nullptr);
    ~CPEDosHeader() override;

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnBnClickedOk();

    DECLARE_MESSAGE_MAP()
};
