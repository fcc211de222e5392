/*
 * Lists the section headers in a table that is filled as the dialog opens, row by row through a
 * ListFiller.
 */
#include "views/PESectionHeader.h"

#include "res/resource.h"
#include "views/ViewFill.h"

IMPLEMENT_DYNAMIC(CPESectionHeader, CDialog)

CPESectionHeader::CPESectionHeader(CWnd* pParent) : CDialog(IDD_SECTION_HEADER, pParent) {}

CPESectionHeader::~CPESectionHeader() = default;

void CPESectionHeader::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LIST_SECTIONS, m_listSections);
}

BEGIN_MESSAGE_MAP(CPESectionHeader, CDialog)
ON_BN_CLICKED(IDOK, &CPESectionHeader::OnBnClickedOk)
END_MESSAGE_MAP()

BOOL CPESectionHeader::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Columns go in before the rows, whose cells beyond the first are set as subitems of these
    // columns.
    InsertColumns(m_listSections, kSectionColumns, 6);
    ForEachSectionRow(ListFiller(m_listSections));
    return TRUE;
}

void CPESectionHeader::OnBnClickedOk() { OnOK(); }
