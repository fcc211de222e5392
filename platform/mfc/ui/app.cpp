// The application object and the framework's global functions.
#include <string>

#include "platform/mfc/app.h"
#include "platform/win32/kernel.h"
#include "platform/win32/resources.h"
#include "platform/win32/startup.h"

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
END_MESSAGE_MAP()

namespace {

CWinApp* g_app = nullptr;  // the one application object

// The application's strings live here: there is exactly one application. Function statics,
// as the application object is built before this file's globals may be.
std::string& AppNameStorage()
{
    static std::string name;
    return name;
}
std::string& RegistryKeyStorage()
{
    static std::string key;
    return key;
}

// The program file's name without its folder and extension, as the framework names an
// application that gives no name of its own.
std::string ProgramName()
{
    char path[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string name(path, length < MAX_PATH ? length : 0);
    const size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot != 0)
        name.erase(dot);
    return name;
}

}  // namespace

CWinApp::CWinApp(LPCSTR appName)
{
    g_app = this;
    if (appName != nullptr) {
        AppNameStorage() = appName;
        m_pszAppName = AppNameStorage().c_str();
    }
}

CWinApp::~CWinApp()
{
    if (g_app == this)
        g_app = nullptr;
}

CWinApp* AfxGetApp() { return g_app; }

const char* AfxGetAppName()
{
    if (g_app == nullptr) {
        static const std::string program = ProgramName();
        return program.c_str();
    }
    // Named when first asked: the program file's name is not known before the program runs.
    if (g_app->m_pszAppName == nullptr) {
        char title[256] = {};
        AppNameStorage() = ::LoadStringA(AfxGetResourceHandle(), AFX_IDS_APP_TITLE, title, sizeof(title)) > 0
                               ? std::string(title)
                               : ProgramName();
        g_app->m_pszAppName = AppNameStorage().c_str();
    }
    return g_app->m_pszAppName;
}

CWnd* AfxGetMainWnd() { return g_app ? g_app->m_pMainWnd : nullptr; }

HINSTANCE AfxGetInstanceHandle()
{
    if (g_app != nullptr && g_app->m_hInstance != nullptr)
        return g_app->m_hInstance;
    return ::GetModuleHandleA(nullptr);
}

HINSTANCE AfxGetResourceHandle() { return AfxGetInstanceHandle(); }

BOOL CWinApp::InitApplication() { return TRUE; }

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::Run() { return CWinThread::Run(); }

void CWinApp::SetRegistryKey(LPCSTR key)
{
    RegistryKeyStorage() = key ? key : "";
    m_pszRegistryKey = RegistryKeyStorage().c_str();
    m_pszProfileName = AfxGetAppName();
}

HICON CWinApp::LoadIcon(UINT id) const { return ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(id)); }

int CWinApp::DoMessageBox(LPCSTR prompt, UINT type, UINT)
{
    if ((type & MB_ICONMASK) == 0) {
        switch (type & MB_TYPEMASK) {
        case MB_OK:
        case MB_OKCANCEL:
        case 2:  // MB_ABORTRETRYIGNORE
        case 5:  // MB_RETRYCANCEL
            type |= MB_ICONEXCLAMATION;
            break;
        case MB_YESNO:
        case 3:  // MB_YESNOCANCEL
            type |= MB_ICONQUESTION;
            break;
        default:
            break;
        }
    }
    CWnd* main = m_pMainWnd;
    HWND owner = main != nullptr && ::IsWindow(main->m_hWnd) ? main->m_hWnd : nullptr;
    return ::MessageBoxA(owner, prompt, AfxGetAppName(), type);
}

// The program ships no help: the command ends here.
void CWinApp::OnHelp() {}

int AfxMessageBox(LPCSTR text, UINT type, UINT helpId)
{
    if (CWinApp* app = AfxGetApp())
        return app->DoMessageBox(text, type, helpId);
    return ::MessageBoxA(nullptr, text, AfxGetAppName(), type);
}

void AfxEnableControlContainer() {}

int __argc = 0;
char** __argv = nullptr;

int AfxWinMain(int argc, char** argv)
{
    __argc = argc;
    __argv = argv;
    CWinApp* app = AfxGetApp();
    if (app != nullptr) {
        app->m_hInstance = ::GetModuleHandleA(nullptr);
        if (!app->InitApplication())
            return -1;
    }
    kv::InitializeGui(argc, argv);
    int code = -1;
    if (app != nullptr) {
        AfxGetAppName();
        code = app->InitInstance() ? app->Run() : 0;
        const int exitCode = app->ExitInstance();
        if (code == 0)
            code = exitCode;
    }
    kv::ShutdownGui();
    return code;
}
