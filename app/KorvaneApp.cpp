#include "app/KorvaneApp.h"

#include <cstdio>
#include <cstdlib>

#include "app/CommandLine.h"
#include "mainwnd/KorvaneDlg.h"
#include "res/texts.h"

BEGIN_MESSAGE_MAP(CKorvaneApp, CWinApp)
ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

// No application name: the framework takes the program file's name.
CKorvaneApp::CKorvaneApp() = default;

CKorvaneApp::~CKorvaneApp() = default;

CKorvaneApp theApp;

// --help, --version and usage errors end the program here, before any window exists.
BOOL CKorvaneApp::InitApplication()
{
    const CommandLine line = ReadCommandLine(__argc, __argv);
    if (line.action == CommandLine::kPrint) {
        std::fputs(line.message.c_str(), stdout);
        std::exit(0);
    }
    if (line.action == CommandLine::kUsageError) {
        std::fputs(line.message.c_str(), stderr);
        std::exit(kUsageErrorStatus);
    }
    return CWinApp::InitApplication();
}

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
    SetRegistryKey(kv::texts::kRegistryKey);

    // The file named on the command line opens as the window opens.
    CKorvaneDlg dlg;
    dlg.m_strPath = ReadCommandLine(__argc, __argv).path.c_str();
    m_pMainWnd = &dlg;
    dlg.DoModal();

    // The main window has ended: skip the framework's message loop and end the application.
    return FALSE;
}
