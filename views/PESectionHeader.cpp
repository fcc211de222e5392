#include "views/PESectionHeader.h"

#include "res/resource.h"
#include "views/ViewFill.h"

namespace {
const int kSectionList = 1024;
}

IMPLEMENT_DYNAMIC(CPESectionHeader, CDialog)

CPESectionHeader::CPESectionHeader(CWnd* pParent) : CDialog(IDD_SECTION_HEADER, pParent) {}

CPESectionHeader::~CPESectionHeader() = default;

void CPESectionHeader::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kSectionList, m_listSections);
}

BEGIN_MESSAGE_MAP(CPESectionHeader, CDialog)
ON_BN_CLICKED(IDOK, &CPESectionHeader::OnBnClickedOk)
END_MESSAGE_MAP()

BOOL CPESectionHeader::OnInitDialog()
{
    CDialog::OnInitDialog();
    InsertColumns(m_listSections, kSectionColumns, 6);
    AppendRows(m_listSections, SectionRows());
    return TRUE;
}

void CPESectionHeader::OnBnClickedOk() { OnOK(); }
