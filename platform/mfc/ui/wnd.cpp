// CWnd: the handle maps, subclassing, and message dispatch through the message maps.
#include <typeinfo>

#include "platform/mfc/controls.h"
#include "platform/mfc/ui/handlemap.h"
#include "platform/mfc/wnd.h"

using kv::mfc::Windows;

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

namespace {

// The messages being dispatched on this thread, innermost first: what Default() passes on.
// Each frame lives on the stack of the AfxWndProc that dispatches it.
struct CurrentMessage {
    CurrentMessage(UINT msg, WPARAM wp, LPARAM lp) : message(msg), wParam(wp), lParam(lp), outer(t_innermost)
    {
        t_innermost = this;
    }
    ~CurrentMessage()
    {
        t_innermost = outer;
        // Back in the message loop: the framework's temporary objects of the message go.
        if (outer == nullptr)
            kv::mfc::FreeTemporaryObjects();
    }
    CurrentMessage(const CurrentMessage&) = delete;
    CurrentMessage& operator=(const CurrentMessage&) = delete;

    const UINT message;
    const WPARAM wParam;
    const LPARAM lParam;
    CurrentMessage* const outer;
    static thread_local CurrentMessage* t_innermost;
};
thread_local CurrentMessage* CurrentMessage::t_innermost = nullptr;

}  // namespace

CWnd::~CWnd()
{
    if (m_hWnd != nullptr && Windows().LookupPermanent(m_hWnd) == this) {
        ::DestroyWindow(m_hWnd);
        if (m_hWnd != nullptr)
            Detach();
    }
}

namespace {

// Out of line, so the common case above it stays a compare.
[[gnu::noinline]] CWnd* LookUpPermanent(HWND hWnd) { return Windows().LookupPermanent(hWnd); }

}  // namespace

CWnd* CWnd::FromHandlePermanent(HWND hWnd)
{
    if (CWnd* wnd = kv::mfc::WindowMap::LastPermanent(hWnd))
        return wnd;
    return LookUpPermanent(hWnd);
}

CWnd* CWnd::FromHandle(HWND hWnd) { return Windows().FromHandle(hWnd); }

BOOL CWnd::Attach(HWND hWnd)
{
    if (hWnd == nullptr || m_hWnd != nullptr || Windows().LookupPermanent(hWnd) != nullptr)
        return FALSE;
    Windows().DeleteTemporary(hWnd);
    Windows().SetPermanent(hWnd, this);
    m_hWnd = hWnd;
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND hWnd = m_hWnd;
    if (hWnd != nullptr && Windows().LookupPermanent(hWnd) == this)
        Windows().RemovePermanent(hWnd);
    m_hWnd = nullptr;
    return hWnd;
}

namespace {

// The framework's own window classes handle no message: their maps are empty and they override
// none of the dispatch. A window subclassed by an object of exactly one of them (nothing the
// program derived from it) would see every message pass WindowProc, OnWndMsg and the maps to
// reach DefWindowProc, its old procedure. A program sends one such message per list cell.
// The type records' addresses are compared, not their names: a type that is not recognised
// so only takes the longer way.
bool AddsNoHandlers(const CWnd& wnd)
{
    const std::type_info* type = &typeid(wnd);
    return type == &typeid(CListCtrl) || type == &typeid(CListBox) || type == &typeid(CButton) ||
           type == &typeid(CEdit) || type == &typeid(CStatic) || type == &typeid(CWnd);
}

}  // namespace

BOOL CWnd::SubclassWindow(HWND hWnd)
{
    if (!::IsWindow(hWnd) || !Attach(hWnd))
        return FALSE;
    const WNDPROC old = (WNDPROC)::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, (LONG_PTR)&AfxWndProc);
    // A window that already runs AfxWndProc keeps the procedure the framework had before it.
    if (old != &AfxWndProc)
        m_pfnSuper = old;
    m_addsNoHandlers = AddsNoHandlers(*this);  // the object is whole: its type is final
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent)
{
    if (parent == nullptr)
        return FALSE;
    HWND item = ::GetDlgItem(parent->m_hWnd, (int)id);
    return item != nullptr && SubclassWindow(item);
}

namespace {

// Through the object's WindowProc, with the message as Default() sees it; `super` is the
// object's old procedure.
[[gnu::noinline]] LRESULT DispatchThroughObject(CWnd* wnd, WNDPROC& super, HWND hWnd, UINT message, WPARAM wParam,
                                                LPARAM lParam)
{
    LRESULT result;
    {
        CurrentMessage current(message, wParam, lParam);
        result = wnd->WindowProc(message, wParam, lParam);
    }

    // The window is gone: hand the handle back to its own procedure and let the object go.
    if (message == WM_NCDESTROY && CWnd::FromHandlePermanent(hWnd) == wnd) {
        if ((WNDPROC)::GetWindowLongPtrA(hWnd, GWLP_WNDPROC) == &AfxWndProc && super != nullptr)
            ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, (LONG_PTR)super);
        super = nullptr;
        wnd->Detach();
        wnd->PostNcDestroy();
    }
    return result;
}

}  // namespace

// The procedure the message goes straight on to, when the object adds no handler: none can
// run, so none can ask for Default(), and no frame of the current message is needed either.
// The window's last message still lets go of the object.
inline WNDPROC CWnd::StraightOn(const CWnd& wnd, UINT message)
{
    return message != WM_NCDESTROY && wnd.m_addsNoHandlers ? wnd.m_pfnSuper : nullptr;
}

[[gnu::noinline]] LRESULT CWnd::DispatchLookingUp(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* wnd = CWnd::FromHandlePermanent(hWnd);
    if (wnd == nullptr)
        return ::DefWindowProcA(hWnd, message, wParam, lParam);
    if (const WNDPROC super = StraightOn(*wnd, message))
        return super(hWnd, message, wParam, lParam);
    return DispatchThroughObject(wnd, wnd->m_pfnSuper, hWnd, message, wParam, lParam);
}

// A run of messages goes to one window: the object found last, and for one that adds no
// handler (a list being filled, one message per cell) a jump to the old procedure with no
// frame of its own here; anything else out of line.
LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (const CWnd* wnd = kv::mfc::WindowMap::LastPermanent(hWnd)) {
        if (const WNDPROC super = CWnd::StraightOn(*wnd, message))
            return super(hWnd, message, wParam, lParam);
    }
    return CWnd::DispatchLookingUp(hWnd, message, wParam, lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        *result = 1;
        return TRUE;
    }
    if (message == WM_NOTIFY)
        return OnNotify(wParam, lParam, result);

    const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(message, 0, 0);
    if (entry == nullptr)
        return FALSE;
    *result = entry->pfn(this, wParam, lParam);
    return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    return OnCmdMsg(LOWORD(wParam), HIWORD(wParam), wParam, lParam);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const NMHDR* hdr = reinterpret_cast<const NMHDR*>(lParam);
    if (hdr == nullptr)
        return FALSE;
    const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(WM_NOTIFY, hdr->code, (UINT)hdr->idFrom);
    if (entry == nullptr)
        return FALSE;
    *result = entry->pfn(this, wParam, lParam);
    return TRUE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // What CallWindowProcA would do, without its call on every message of a subclassed control.
    if (m_pfnSuper != nullptr)
        return m_pfnSuper(m_hWnd, message, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default()
{
    const CurrentMessage* current = CurrentMessage::t_innermost;
    if (current == nullptr)
        return 0;
    return DefWindowProc(current->message, current->wParam, current->lParam);
}

void CWnd::PostNcDestroy() {}

void CWnd::DoDataExchange(CDataExchange*) {}

BOOL CWnd::UpdateData(BOOL saveAndValidate)
{
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control)
{
    if (control.m_hWnd == nullptr)
        control.SubclassDlgItem((UINT)id, dx->m_pDlgWnd);
}

// Default handlers: what the map's entry does when the class adds nothing.
void CWnd::OnPaint() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
void CWnd::OnNcMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnDropFiles(HDROP) { Default(); }
HCURSOR CWnd::OnQueryDragIcon() { return (HCURSOR)Default(); }
