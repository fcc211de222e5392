#include "views/PEImportTable.h"

#include "res/resource.h"
#include "views/ViewFill.h"

IMPLEMENT_DYNAMIC(CPEImportTable, CDialog)

CPEImportTable::CPEImportTable(CWnd* pParent) : CDialog(IDD_IMPORT_TABLE, pParent) {}

CPEImportTable::~CPEImportTable() = default;

void CPEImportTable::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LIST_DLLS, m_listDlls);
    DDX_Control(pDX, IDC_LIST_FUNCTIONS, m_listFunctions);
}

BEGIN_MESSAGE_MAP(CPEImportTable, CDialog)
ON_NOTIFY(NM_CLICK, IDC_LIST_DLLS, &CPEImportTable::OnClickDllList)
END_MESSAGE_MAP()

BOOL CPEImportTable::OnInitDialog()
{
    CDialog::OnInitDialog();

    // Hot tracking in the upper list: a click acts on the row under the pointer.
    AddExtendedStyle(m_listDlls, LVS_EX_GRIDLINES | LVS_EX_TRACKSELECT | LVS_EX_FULLROWSELECT | LVS_EX_FLATSB);
    AddExtendedStyle(m_listFunctions, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_FLATSB);

    InsertColumns(m_listDlls, kImportDllColumns, 6);
    InsertColumns(m_listFunctions, kImportFunctionColumns, 3);
    ForEachImportDllRow(ListFiller(m_listDlls), kListCellChars);
    return TRUE;
}

void CPEImportTable::OnClickDllList(NMHDR* pNMHDR, LRESULT* pResult)
{
    // The hot item, not the notification's item or the selection: the row under the pointer.
    const int hot = (int)m_listDlls.SendMessage(LVM_GETHOTITEM, 0, 0);
    if (hot != -1) {
        m_listFunctions.SendMessage(LVM_DELETEALLITEMS, 0, 0);
        ForEachImportFunctionRow(static_cast<uint64_t>(hot), ListFiller(m_listFunctions), kListCellChars);
    }
    *pResult = 0;
}
