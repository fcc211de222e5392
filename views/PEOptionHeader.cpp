/*
 * Shows the optional header's fields in edits and its data directories as text lines in a list
 * box, both taken from one OptionalHeaderContent result as the dialog opens.
 */
#include "views/PEOptionHeader.h"

#include "res/resource.h"
#include "views/ViewFill.h"

IMPLEMENT_DYNAMIC(CPEOptionHeader, CDialog)

CPEOptionHeader::CPEOptionHeader(CWnd* pParent) : CDialog(IDD_OPTION_HEADER, pParent) {}

CPEOptionHeader::~CPEOptionHeader() = default;

void CPEOptionHeader::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LIST_DIRECTORIES, m_listDirectories);
}

BEGIN_MESSAGE_MAP(CPEOptionHeader, CDialog)
ON_BN_CLICKED(IDOK, &CPEOptionHeader::OnBnClickedOk)
END_MESSAGE_MAP()

BOOL CPEOptionHeader::OnInitDialog()
{
    CDialog::OnInitDialog();

    const OptionalHeaderContentData content = OptionalHeaderContent();
    SetEditTexts(*this, content.edits);
    // Four lines per directory, the last one blank, so 64 in all; none without an optional header.
    for (const CString& line : content.directoryLines)
        m_listDirectories.SendMessage(LB_ADDSTRING, 0, (LPARAM)line.GetString());
    return TRUE;
}

void CPEOptionHeader::OnBnClickedOk() { OnOK(); }
