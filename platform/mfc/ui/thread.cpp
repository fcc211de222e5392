// CWinThread: the application's thread and the workers started with AfxBeginThread.
#include <thread>

#include "platform/mfc/app.h"
#include "platform/win32/kernel.h"

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

BOOL CWinThread::InitInstance() { return FALSE; }

// The thread's message loop, until WM_QUIT. The program runs its windows modally, so its
// application thread never gets here; the loop serves a program whose InitInstance returns TRUE.
int CWinThread::Run()
{
    MSG msg;
    while (::GetMessageA(&msg, nullptr, 0, 0)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return (int)msg.wParam;
}

int CWinThread::ExitInstance() { return 0; }

BOOL CWinThread::CreateThread(DWORD flags, UINT)
{
    if (m_pfnThreadProc == nullptr)
        return FALSE;
    if (flags & CREATE_SUSPENDED)
        return TRUE;
    ResumeThread();
    return TRUE;
}

DWORD CWinThread::ResumeThread()
{
    if (m_pfnThreadProc == nullptr || m_nThreadID != 0)
        return 0;
    m_nThreadID = (DWORD)-1;  // started; the thread writes its own id
    // Never joined: the object lives until the function returns, then deletes itself.
    std::thread([this] {
        m_nThreadID = ::GetCurrentThreadId();
        m_pfnThreadProc(m_pThreadParams);
        if (m_bAutoDelete)
            delete this;
    }).detach();
    return 1;
}

CWinThread* AfxBeginThread(AFX_THREADPROC proc, LPVOID param, int, UINT stackSize, DWORD createFlags,
                           LPSECURITY_ATTRIBUTES)
{
    CWinThread* thread = new CWinThread(proc, param);
    if (!thread->CreateThread(createFlags, stackSize)) {
        delete thread;
        return nullptr;
    }
    return thread;
}
