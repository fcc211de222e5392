// CFileDialog over the common file-open dialog.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/mfc/app.h"
#include "platform/mfc/filedialog.h"

IMPLEMENT_DYNAMIC(CFileDialog, CDialog)

CFileDialog::CFileDialog(BOOL openFileDialog, LPCSTR defExt, LPCSTR fileName, DWORD flags, LPCSTR filter,
                         CWnd* parent)
    : m_bOpenFileDialog(openFileDialog)
{
    m_pParentWnd = parent;

    // "text|pattern|...||" becomes the dialog's pairs of zero-terminated strings; the string's
    // own terminator after the last zero ends the list.
    std::string pairs = filter ? filter : "";
    for (char& ch : pairs) {
        if (ch == '|')
            ch = '\0';
    }
    m_strFilter = CString(std::move(pairs));

    // The dialog takes the default extension without its dot.
    if (defExt != nullptr)
        m_strDefExt = defExt[0] == '.' ? defExt + 1 : defExt;

    if (fileName != nullptr) {
        std::strncpy(m_szFileName, fileName, MAX_PATH - 1);
        m_szFileName[MAX_PATH - 1] = '\0';
    }

    m_ofn.lStructSize = sizeof(m_ofn);
    m_ofn.lpstrFilter = m_strFilter.IsEmpty() ? nullptr : m_strFilter.GetString();
    m_ofn.nFilterIndex = 1;
    m_ofn.lpstrFile = m_szFileName;
    m_ofn.nMaxFile = MAX_PATH;
    m_ofn.lpstrDefExt = defExt != nullptr ? m_strDefExt.GetString() : nullptr;
    m_ofn.Flags = flags | OFN_EXPLORER | OFN_ENABLESIZING;
}

INT_PTR CFileDialog::DoModal()
{
    HWND owner = nullptr;
    if (m_pParentWnd != nullptr) {
        owner = m_pParentWnd->m_hWnd;
    } else if (CWnd* main = AfxGetMainWnd(); main != nullptr && ::IsWindow(main->m_hWnd)) {
        owner = main->m_hWnd;
    }
    m_ofn.hwndOwner = owner;
    // Only the open dialog exists in this program; a save dialog is answered the same way.
    return ::GetOpenFileNameA(&m_ofn) ? IDOK : IDCANCEL;
}

CString CFileDialog::GetPathName() const { return CString(m_ofn.lpstrFile); }

CString CFileDialog::GetFileName() const
{
    const CString path = GetPathName();
    const int slash = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
    return path.Mid(slash + 1);
}
