// Drawing objects: each owns its GDI object and deletes it when it goes.
#include "platform/mfc/app.h"
#include "platform/mfc/gdiobj.h"
#include "platform/mfc/ui/handlemap.h"

using kv::mfc::GdiObjects;

CGdiObject::~CGdiObject() { DeleteObject(); }

BOOL CGdiObject::Attach(HGDIOBJ obj)
{
    if (obj == nullptr || m_hObject != nullptr)
        return FALSE;
    GdiObjects().DeleteTemporary(obj);
    GdiObjects().SetPermanent(obj, this);
    m_hObject = obj;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ obj = m_hObject;
    if (obj != nullptr && GdiObjects().LookupPermanent(obj) == this)
        GdiObjects().RemovePermanent(obj);
    m_hObject = nullptr;
    return obj;
}

BOOL CGdiObject::DeleteObject()
{
    if (m_hObject == nullptr)
        return FALSE;
    return ::DeleteObject(Detach());
}

namespace {

// A wrapper of the object's own class, so that the CBrush*, CFont* or CBitmap* that
// CDC::SelectObject hands back for the previous object really is one. The object's size tells
// bitmaps and fonts apart; anything else (brushes, pens) is wrapped as a brush.
std::unique_ptr<CGdiObject> MakeWrapperFor(HGDIOBJ obj)
{
    switch (::GetObjectA(obj, 0, nullptr)) {
    case sizeof(BITMAP):
        return std::make_unique<CBitmap>();
    case sizeof(LOGFONTA):
        return std::make_unique<CFont>();
    default:
        return std::make_unique<CBrush>();
    }
}

}  // namespace

CGdiObject* CGdiObject::FromHandle(HGDIOBJ obj) { return GdiObjects().FromHandle(obj, &MakeWrapperFor); }

CBrush::CBrush(COLORREF color) { CreateSolidBrush(color); }

BOOL CBrush::CreateSolidBrush(COLORREF color) { return Attach(::CreateSolidBrush(color)); }

BOOL CBitmap::LoadBitmap(UINT id) { return Attach(::LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCEA(id))); }

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height)
{
    return Attach(::CreateCompatibleBitmap(dc ? dc->m_hDC : nullptr, width, height));
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                       BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                       BYTE quality, BYTE pitchAndFamily, LPCSTR faceName)
{
    return Attach(::CreateFontA(height, width, escapement, orientation, weight, italic, underline, strikeOut, charSet,
                                outPrecision, clipPrecision, quality, pitchAndFamily, faceName));
}

BOOL CFont::CreatePointFont(int pointSizeTenths, LPCSTR faceName, CDC*)
{
    // Tenths of a point at 96 pixels per inch, as a character height (negative).
    const int height = -((pointSizeTenths * 96 + 360) / 720);
    return Attach(::CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, faceName));
}

BOOL CRgn::CreateRectRgn(int l, int t, int r, int b) { return Attach(::CreateRectRgn(l, t, r, b)); }
