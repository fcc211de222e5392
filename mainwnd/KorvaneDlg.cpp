#include "mainwnd/KorvaneDlg.h"

#include "about/PEAbout.h"
#include "image/glue/FileInfoThread.h"
#include "image/ImageState.h"
#include "image/glue/LoadPeFile.h"
#include "res/resource.h"
#include "views/PEDosHeader.h"
#include "views/PEExportTable.h"
#include "views/PEFileHeader.h"
#include "views/PEImportTable.h"
#include "views/PEOptionHeader.h"
#include "views/PESectionHeader.h"
#include "views/content/ViewContent.h"

CKorvaneDlg* g_pMainDlg = nullptr;
HWND g_hMainWnd = nullptr;

CKorvaneDlg::CKorvaneDlg(CWnd* pParent)
    : CDialog(IDD_KORVANE_DIALOG, pParent), m_rcClose{}, m_rcMin{}, m_rcIcon{}
{
    m_hIcon = AfxGetApp()->LoadIcon(IDR_MAINFRAME);
}

CKorvaneDlg::~CKorvaneDlg() = default;

void CKorvaneDlg::DoDataExchange(CDataExchange* pDX) { CDialog::DoDataExchange(pDX); }

BEGIN_MESSAGE_MAP(CKorvaneDlg, CDialog)
ON_WM_PAINT()
ON_WM_QUERYDRAGICON()
ON_BN_CLICKED(IDC_EXIT, &CKorvaneDlg::OnExit)
ON_BN_CLICKED(IDC_BROWSE, &CKorvaneDlg::OnBrowse)
ON_BN_CLICKED(IDC_MORE_DOS, &CKorvaneDlg::OnMoreDosHeader)
ON_BN_CLICKED(IDC_MORE_FILE, &CKorvaneDlg::OnMoreFileHeader)
ON_BN_CLICKED(IDC_MORE_SECTIONS, &CKorvaneDlg::OnMoreSections)
ON_BN_CLICKED(IDC_MORE_OPTIONAL, &CKorvaneDlg::OnMoreOptionalHeader)
ON_BN_CLICKED(IDC_MORE_IMPORTS, &CKorvaneDlg::OnMoreImports)
ON_BN_CLICKED(IDC_MORE_EXPORTS, &CKorvaneDlg::OnMoreExports)
ON_BN_CLICKED(IDC_ABOUT, &CKorvaneDlg::OnAbout)
ON_WM_CLOSE()
ON_WM_NCLBUTTONDOWN()
ON_WM_NCMOUSEMOVE()
ON_WM_DROPFILES()
END_MESSAGE_MAP()

BOOL CKorvaneDlg::OnInitDialog()
{
    CDialog::OnInitDialog();

    SendMessage(WM_SETICON, ICON_BIG, (LPARAM)m_hIcon);
    SendMessage(WM_SETICON, ICON_SMALL, (LPARAM)m_hIcon);

    g_hMainWnd = m_hWnd;
    g_pMainDlg = this;

    CenterWindow();
    AnimateWindow(m_hWnd, 200, AW_CENTER);

    EmptyImageState();

    DragAcceptFiles();
    if (!m_strPath.IsEmpty())
        OpenPath(m_strPath);
    return TRUE;
}

void CKorvaneDlg::OnPaint()
{
    if (IsIconic()) {
        CPaintDC dc(this);
        SendMessage(WM_ICONERASEBKGND, (WPARAM)dc.GetSafeHdc(), 0);

        const int cxIcon = GetSystemMetrics(SM_CXICON);
        const int cyIcon = GetSystemMetrics(SM_CYICON);
        CRect rect;
        GetClientRect(&rect);
        // The added 1 rounds an odd spare pixel up: a client width of 35 and an icon of 32 give (3
        // + 1) / 2 = 2.
        const int x = (rect.Width() - cxIcon + 1) / 2;
        const int y = (rect.Height() - cyIcon + 1) / 2;
        dc.DrawIcon(x, y, m_hIcon);
    } else {
        CDialog::OnPaint();
    }
}

HCURSOR CKorvaneDlg::OnQueryDragIcon() { return (HCURSOR)m_hIcon; }

void CKorvaneDlg::OnBrowse()
{
    CFileDialog dlg(TRUE, ".exe", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "*.exe,*.dll|*.exe;*.dll||",
                    nullptr);
    dlg.m_ofn.Flags |= OFN_NOCHANGEDIR;
    if (dlg.DoModal() == IDCANCEL)
        return;

    OpenPath(dlg.GetPathName());
}

// The first of the files dropped on the window opens.
void CKorvaneDlg::OnDropFiles(HDROP hDropInfo)
{
    CString path;
    if (DragQueryFileA(hDropInfo, 0xFFFFFFFF, nullptr, 0) > 0) {
        const UINT length = DragQueryFileA(hDropInfo, 0, nullptr, 0);
        DragQueryFileA(hDropInfo, 0, path.GetBuffer((int)length + 1), length + 1);
        path.ReleaseBuffer();
    }
    DragFinish(hDropInfo);
    if (!path.IsEmpty())
        OpenPath(path);
}

void CKorvaneDlg::OpenPath(const CString& path)
{
    // The path shows before the file is opened, so a path that fails to load stays visible.
    m_strPath = path;
    SetDlgItemText(IDC_PATH, m_strPath);

    if (!LoadPeFile(m_strPath))
        return;

    NoteNewLoad(m_strPath);
    AfxBeginThread(FileInfoThreadProc, this, THREAD_PRIORITY_NORMAL, 0, 0, nullptr);

    for (const EditText& field : SummaryContent())
        SetDlgItemText(field.id, field.text);
}

// GuardFailure picks the message from the button and from whether the path is empty; null means
// the view may open. The path is read from the edit, not from m_strPath, so the check follows what
// is on screen.
bool CKorvaneDlg::GuardHolds(int buttonId)
{
    CString path;
    GetDlgItemText(IDC_PATH, path);
    const char* failure = GuardFailure(buttonId, path.IsEmpty());
    if (failure)
        AfxMessageBox(failure);
    return failure == nullptr;
}

void CKorvaneDlg::OnMoreDosHeader()
{
    if (GuardHolds(IDC_MORE_DOS)) {
        CPEDosHeader dlg;
        dlg.DoModal();
    }
}

void CKorvaneDlg::OnMoreFileHeader()
{
    if (GuardHolds(IDC_MORE_FILE)) {
        CPEFileHeader dlg;
        dlg.DoModal();
    }
}

void CKorvaneDlg::OnMoreSections()
{
    if (GuardHolds(IDC_MORE_SECTIONS)) {
        CPESectionHeader dlg;
        dlg.DoModal();
    }
}

void CKorvaneDlg::OnMoreOptionalHeader()
{
    if (GuardHolds(IDC_MORE_OPTIONAL)) {
        CPEOptionHeader dlg;
        dlg.DoModal();
    }
}

void CKorvaneDlg::OnMoreImports()
{
    if (GuardHolds(IDC_MORE_IMPORTS)) {
        CPEImportTable dlg;
        dlg.DoModal();
    }
}

void CKorvaneDlg::OnMoreExports()
{
    if (GuardHolds(IDC_MORE_EXPORTS)) {
        CPEExportTable dlg;
        dlg.DoModal();
    }
}

// The About window shows the main window again when its object goes.
void CKorvaneDlg::OnAbout()
{
    ShowWindow(SW_HIDE);
    CPEAbout dlg;
    dlg.DoModal();
}

void CKorvaneDlg::OnExit()
{
    // The call returns once the window has collapsed and is hidden, so OnOK ends a dialog already
    // out of sight.
    AnimateWindow(m_hWnd, 200, AW_HIDE | AW_CENTER);
    OnOK();
}

void CKorvaneDlg::OnClose()
{
    AnimateWindow(m_hWnd, 200, AW_HIDE | AW_CENTER);
    // The dialog manager turns WM_CLOSE into IDCANCEL, which ends the dialog.
    Default();
}
