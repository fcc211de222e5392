// CWinThread, CWinApp, threads and the framework's global functions.
#pragma once

#include "platform/mfc/cstring.h"
#include "platform/mfc/wnd.h"

typedef UINT (*AFX_THREADPROC)(LPVOID);

#define THREAD_PRIORITY_NORMAL 0
#define CREATE_SUSPENDED 0x00000004

class CWinThread : public CCmdTarget {
    DECLARE_DYNAMIC(CWinThread)
public:
    CWinThread() = default;
    CWinThread(AFX_THREADPROC proc, LPVOID param) : m_pfnThreadProc(proc), m_pThreadParams(param) {}
    ~CWinThread() override = default;

    CWnd* m_pMainWnd = nullptr;
    BOOL m_bAutoDelete = TRUE;  // a worker's object deletes itself when its function returns
    DWORD m_nThreadID = 0;
    AFX_THREADPROC m_pfnThreadProc = nullptr;
    LPVOID m_pThreadParams = nullptr;

    virtual BOOL InitInstance();
    virtual int Run();
    virtual int ExitInstance();
    // Starts a worker created with a thread function (used by AfxBeginThread).
    BOOL CreateThread(DWORD flags = 0, UINT stackSize = 0);
    DWORD ResumeThread();
};

class CWinApp : public CWinThread {
    DECLARE_DYNAMIC(CWinApp)
public:
    // With no name the application's name is the program file's name without its extension.
    explicit CWinApp(LPCSTR appName = nullptr);
    ~CWinApp() override;

    const char* m_pszAppName = nullptr;
    const char* m_pszRegistryKey = nullptr;
    const char* m_pszProfileName = nullptr;
    HINSTANCE m_hInstance = nullptr;

    // Called before the GUI side starts, so before any window can exist; FALSE ends the
    // program at once.
    virtual BOOL InitApplication();
    BOOL InitInstance() override;
    int Run() override;
    // Only names the key; nothing is read or written anywhere.
    void SetRegistryKey(LPCSTR key);
    HICON LoadIcon(UINT id) const;
    // MB_OK and MB_OKCANCEL boxes without an icon get the exclamation icon; the caption is
    // the application's name; the owner is the main window.
    virtual int DoMessageBox(LPCSTR prompt, UINT type, UINT helpId);

    afx_msg void OnHelp();

    DECLARE_MESSAGE_MAP()
};

CWinApp* AfxGetApp();
// The application's name: the one given to the application object's constructor, else the
// program's title string (AFX_IDS_APP_TITLE), else the program file's name without extension
// (also when there is no application object).
const char* AfxGetAppName();
#define AFX_IDS_APP_TITLE 0xE000
CWnd* AfxGetMainWnd();
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
int AfxMessageBox(LPCSTR text, UINT type = MB_OK, UINT helpId = 0);
void AfxEnableControlContainer();
CWinThread* AfxBeginThread(AFX_THREADPROC proc, LPVOID param, int priority = THREAD_PRIORITY_NORMAL,
                           UINT stackSize = 0, DWORD createFlags = 0, LPSECURITY_ATTRIBUTES sa = nullptr);

// The framework's entry: keeps the command line in __argc and __argv, calls InitApplication,
// starts the GUI side, then InitInstance, Run when it returned TRUE, and ExitInstance.
int AfxWinMain(int argc, char** argv);

// The program's command line, as the C runtime of a Windows program keeps it: the arguments
// as the system gave them, __argv[0] the program. 0 and nullptr until AfxWinMain runs.
extern int __argc;
extern char** __argv;
