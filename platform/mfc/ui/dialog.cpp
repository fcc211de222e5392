// CDialog: modal dialogs from the program's templates, attached to their object while they run.
#include "platform/mfc/app.h"
#include "platform/mfc/wnd.h"
#include "platform/win32/kernel.h"
#include "platform/win32/resources.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

namespace {

// F1 in a dialog becomes the ID_HELP command, which the application's map ends up with.
LRESULT OnHelpMessage(CCmdTarget* target, WPARAM, LPARAM)
{
    static_cast<CWnd*>(target)->SendMessage(WM_COMMAND, ID_HELP, 0);
    return TRUE;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, &CDialog::OnOK)
ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
{WM_HELP, 0, 0, 0, &OnHelpMessage},
END_MESSAGE_MAP()

namespace {

// The dialog that the next window created on this thread belongs to, and the hook that catches
// that window's creation.
thread_local CDialog* t_pendingDialog = nullptr;
thread_local HHOOK t_createHook = nullptr;

LRESULT CALLBACK CatchDialogCreation(int code, WPARAM wParam, LPARAM lParam)
{
    HHOOK hook = t_createHook;
    const LRESULT next = ::CallNextHookEx(hook, code, wParam, lParam);
    if (code == HCBT_CREATEWND && t_pendingDialog != nullptr) {
        CDialog* dialog = t_pendingDialog;
        t_pendingDialog = nullptr;
        t_createHook = nullptr;
        ::UnhookWindowsHookEx(hook);
        // From its first message on, the dialog's window runs through the object.
        dialog->SubclassWindow((HWND)wParam);
    }
    return next;
}

INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM lParam)
{
    if (message != WM_INITDIALOG)
        return FALSE;
    CWnd* wnd = CWnd::FromHandlePermanent(hWnd);
    if (wnd == nullptr) {
        // The creation was not seen: attach now, from the parameter DoModal passed.
        wnd = reinterpret_cast<CDialog*>(lParam);
        if (wnd == nullptr || !wnd->SubclassWindow(hWnd))
            return TRUE;
    }
    CDialog* dialog = static_cast<CDialog*>(wnd);
    return dialog->OnInitDialog();
}

}  // namespace

CDialog::CDialog() = default;

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDTemplate(templateId), m_pParentWnd(parent) {}

CDialog::~CDialog() = default;

INT_PTR CDialog::DoModal()
{
    const DialogTemplate* tmpl = FindDialogResource((int)m_nIDTemplate);
    if (tmpl == nullptr)
        return -1;

    // Owned by the parent or, with none, by the application's main window (not by itself).
    HWND owner = nullptr;
    if (m_pParentWnd != nullptr) {
        owner = m_pParentWnd->m_hWnd;
    } else if (CWnd* main = AfxGetMainWnd(); main != nullptr && main != this && ::IsWindow(main->m_hWnd)) {
        owner = main->m_hWnd;
    }

    t_pendingDialog = this;
    t_createHook = ::SetWindowsHookExA(WH_CBT, &CatchDialogCreation, nullptr, ::GetCurrentThreadId());
    const INT_PTR result = ::DialogBoxIndirectParamA(AfxGetResourceHandle(), tmpl, owner, &AfxDlgProc, (LPARAM)this);
    if (t_pendingDialog == this) {
        // No window was made: take the hook down again.
        t_pendingDialog = nullptr;
        if (t_createHook != nullptr)
            ::UnhookWindowsHookEx(t_createHook);
        t_createHook = nullptr;
    }
    if (m_hWnd != nullptr)
        Detach();
    return result;
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::EndDialog(int result) { ::EndDialog(m_hWnd, result); }

BOOL CDialog::OnCmdMsg(UINT nID, int nCode, WPARAM wParam, LPARAM lParam)
{
    if (CWnd::OnCmdMsg(nID, nCode, wParam, lParam))
        return TRUE;
    // A command the dialog leaves alone goes on to the application, as the framework routes it.
    CWinApp* app = AfxGetApp();
    return app != nullptr && app->OnCmdMsg(nID, nCode, wParam, lParam);
}
