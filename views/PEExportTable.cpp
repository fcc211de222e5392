/*
 * Shows the export directory in edits and its names in a list, both filled as the dialog opens.
 * Without an export directory the producers supply nothing, and just the column titles appear.
 */
#include "views/PEExportTable.h"

#include "res/resource.h"
#include "views/ViewFill.h"

IMPLEMENT_DYNAMIC(CPEExportTable, CDialog)

CPEExportTable::CPEExportTable(CWnd* pParent) : CDialog(IDD_EXPORT_TABLE, pParent) {}

CPEExportTable::~CPEExportTable() = default;

void CPEExportTable::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LIST_EXPORTS, m_listExports);
}

BEGIN_MESSAGE_MAP(CPEExportTable, CDialog)
ON_NOTIFY(NM_CLICK, IDC_LIST_EXPORTS, &CPEExportTable::OnClickExportList)
END_MESSAGE_MAP()

BOOL CPEExportTable::OnInitDialog()
{
    // Must come first: it runs DoDataExchange, which attaches m_listExports to its control.
    CDialog::OnInitDialog();

    SetEditTexts(*this, ExportEdits());
    AddExtendedStyle(m_listExports, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_FLATSB);
    InsertColumns(m_listExports, kExportColumns, 4);
    ForEachExportRow(ListFiller(m_listExports), kListCellChars);
    return TRUE;
}

// A click only moves the list's own selection.
void CPEExportTable::OnClickExportList(NMHDR* pNMHDR, LRESULT* pResult) { *pResult = 0; }
