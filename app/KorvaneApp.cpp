#include "app/KorvaneApp.h"

#include "mainwnd/KorvaneDlg.h"

BEGIN_MESSAGE_MAP(CKorvaneApp, CWinApp)
ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

// No application name: the framework takes the program file's name.
CKorvaneApp::CKorvaneApp() = default;

CKorvaneApp::~CKorvaneApp() = default;

CKorvaneApp theApp;

BOOL CKorvaneApp::InitInstance()
{
    // The detail views' list views need the common-control classes.
    INITCOMMONCONTROLSEX initCtrls;
    initCtrls.dwSize = sizeof(initCtrls);
    initCtrls.dwICC = ICC_WIN95_CLASSES;
    InitCommonControlsEx(&initCtrls);

    CWinApp::InitInstance();
    AfxEnableControlContainer();

    // Only names the key; no profile setting is ever read or written.
    SetRegistryKey("应用程序向导生成的本地应用程序");

    CKorvaneDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();

    // The main window has ended: skip the framework's message loop and end the application.
    return FALSE;
}
