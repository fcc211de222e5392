// Device contexts: CDC and the three that get and give back a window's DC for their lifetime.
#include "platform/mfc/gdiobj.h"
#include "platform/mfc/ui/handlemap.h"
#include "platform/mfc/wnd.h"

using kv::mfc::Dcs;

CDC::~CDC()
{
    if (m_ownsCompatibleDC)
        DeleteDC();
    else
        Detach();
}

CDC* CDC::FromHandle(HDC dc) { return Dcs().FromHandle(dc); }

BOOL CDC::Attach(HDC dc)
{
    // An object already holding a DC must Detach or DeleteDC before it can take another.
    if (dc == nullptr || m_hDC != nullptr)
        return FALSE;
    // The temporary wrapper goes first, so that this object takes over as the wrapper for the
    // handle.
    Dcs().DeleteTemporary(dc);
    Dcs().SetPermanent(dc, this);
    m_hDC = dc;
    return TRUE;
}

HDC CDC::Detach()
{
    HDC dc = m_hDC;
    // A temporary wrapper is not in the permanent map, so the entry is removed only if it is this
    // object's own.
    if (dc != nullptr && Dcs().LookupPermanent(dc) == this)
        Dcs().RemovePermanent(dc);
    m_hDC = nullptr;
    m_ownsCompatibleDC = false;
    return dc;
}

BOOL CDC::CreateCompatibleDC(CDC* dc)
{
    if (!Attach(::CreateCompatibleDC(dc ? dc->m_hDC : nullptr)))
        return FALSE;
    // Set only after Attach succeeds, so the destructor deletes just a DC this object really
    // holds.
    m_ownsCompatibleDC = true;
    return TRUE;
}

BOOL CDC::DeleteDC()
{
    if (m_hDC == nullptr)
        return FALSE;
    // Detach runs before the deletion, so the map entry is gone by the time the handle dies.
    return ::DeleteDC(Detach());
}

CGdiObject* CDC::SelectObject(CGdiObject* obj)
{
    return CGdiObject::FromHandle(::SelectObject(m_hDC, obj ? obj->m_hObject : nullptr));
}

CGdiObject* CDC::SelectStockObject(int index)
{
    return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(index)));
}

void CDC::FillSolidRect(LPCRECT rc, COLORREF color)
{
    // FillRect takes the brush directly, so the DC's selected brush stays as it was.
    HBRUSH brush = ::CreateSolidBrush(color);
    ::FillRect(m_hDC, rc, brush);
    ::DeleteObject(brush);
}

CPaintDC::CPaintDC(CWnd* wnd) : m_hWnd(wnd->m_hWnd) { Attach(::BeginPaint(m_hWnd, &m_ps)); }

CPaintDC::~CPaintDC()
{
    ::EndPaint(m_hWnd, &m_ps);
    // EndPaint has already given the DC back; this only drops the handle and its map entry.
    Detach();
}

CClientDC::CClientDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) { Attach(::GetDC(m_hWnd)); }

CClientDC::~CClientDC()
{
    // Null if Attach failed or the DC was detached earlier. Detach also clears m_hDC, leaving the
    // base destructor nothing to do.
    if (m_hDC != nullptr)
        ::ReleaseDC(m_hWnd, Detach());
}

// A null window passes a null handle, which in Win32 asks for the DC of the whole screen.
CWindowDC::CWindowDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) { Attach(::GetWindowDC(m_hWnd)); }

CWindowDC::~CWindowDC()
{
    if (m_hDC != nullptr)
        ::ReleaseDC(m_hWnd, Detach());
}
