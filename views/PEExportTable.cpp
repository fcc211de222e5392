#include "views/PEExportTable.h"

#include "res/resource.h"
#include "views/ViewFill.h"

namespace {
const int kExportList = 1030;
}

IMPLEMENT_DYNAMIC(CPEExportTable, CDialog)

CPEExportTable::CPEExportTable(CWnd* pParent) : CDialog(IDD_EXPORT_TABLE, pParent) {}

CPEExportTable::~CPEExportTable() = default;

void CPEExportTable::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kExportList, m_listExports);
}

BEGIN_MESSAGE_MAP(CPEExportTable, CDialog)
ON_NOTIFY(NM_CLICK, kExportList, &CPEExportTable::OnClickExportList)
END_MESSAGE_MAP()

BOOL CPEExportTable::OnInitDialog()
{
    CDialog::OnInitDialog();

    const ExportContentData content = ExportContent();
    SetEditTexts(*this, content.edits);
    AddExtendedStyle(m_listExports, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_FLATSB);
    InsertColumns(m_listExports, kExportColumns, 4);
    AppendRows(m_listExports, content.rows);
    return TRUE;
}

// A click only moves the list's own selection.
void CPEExportTable::OnClickExportList(NMHDR* pNMHDR, LRESULT* pResult) { *pResult = 0; }
