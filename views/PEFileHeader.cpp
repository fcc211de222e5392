/*
 * Fills the file header dialog as it opens, with the hex texts from FileHeaderContent; when there
 * is no file header, the edits are set to empty texts.
 */
#include "views/PEFileHeader.h"

#include "res/resource.h"
#include "views/ViewFill.h"

IMPLEMENT_DYNAMIC(CPEFileHeader, CDialog)

CPEFileHeader::CPEFileHeader(CWnd* pParent) : CDialog(IDD_FILE_HEADER, pParent) {}

CPEFileHeader::~CPEFileHeader() = default;

BEGIN_MESSAGE_MAP(CPEFileHeader, CDialog)
ON_BN_CLICKED(IDOK, &CPEFileHeader::OnBnClickedOk)
END_MESSAGE_MAP()

BOOL CPEFileHeader::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetEditTexts(*this, FileHeaderContent());
    return TRUE;
}

void CPEFileHeader::OnBnClickedOk() { OnOK(); }
