// The file header view: the seven fields of the COFF file header.
#pragma once

#include "platform/mfc/mfc.h"

class CPEFileHeader : public CDialog {
    DECLARE_DYNAMIC(CPEFileHeader)
public:
    explicit CPEFileHeader(CWnd* pParent = nullptr);
    ~CPEFileHeader() override;

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnBnClickedOk();

    DECLARE_MESSAGE_MAP()
};
