/*
 * Fills the DOS header dialog as it opens, with texts that DosHeaderContent has already formatted;
 * a field outside the file leaves its edit empty.
 */
#include "views/PEDosHeader.h"

#include "res/resource.h"
#include "views/ViewFill.h"

IMPLEMENT_DYNAMIC(CPEDosHeader, CDialog)

CPEDosHeader::CPEDosHeader(CWnd* pParent) : CDialog(IDD_DOS_HEADER, pParent) {}

CPEDosHeader::~CPEDosHeader() = default;

BEGIN_MESSAGE_MAP(CPEDosHeader, CDialog)
ON_BN_CLICKED(IDOK, &CPEDosHeader::OnBnClickedOk)
END_MESSAGE_MAP()

BOOL CPEDosHeader::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetEditTexts(*this, DosHeaderContent());
    return TRUE;
}

void CPEDosHeader::OnBnClickedOk() { OnOK(); }
