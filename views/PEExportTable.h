// The export table view: the export directory's fields and one row per exported name.
#pragma once

#include "platform/mfc/mfc.h"

class CPEExportTable : public CDialog {
    DECLARE_DYNAMIC(CPEExportTable)
public:
    explicit CPEExportTable(CWnd* pParent = nullptr);
    ~CPEExportTable() override;

    CListCtrl m_listExports;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnClickExportList(NMHDR* pNMHDR, LRESULT* pResult);

    DECLARE_MESSAGE_MAP()
};
