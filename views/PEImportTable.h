// The import table view: the imported DLLs above; a click on one lists its thunks below.
#pragma once

#include "platform/mfc/mfc.h"

class CPEImportTable : public CDialog {
    DECLARE_DYNAMIC(CPEImportTable)
public:
    explicit CPEImportTable(CWnd* pParent = nullptr);
    ~CPEImportTable() override;

    CListCtrl m_listDlls;
    CListCtrl m_listFunctions;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnClickDllList(NMHDR* pNMHDR, LRESULT* pResult);

    DECLARE_MESSAGE_MAP()
};
