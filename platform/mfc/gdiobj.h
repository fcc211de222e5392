// Geometry helpers and the CDC family over the layer's GDI.
#pragma once

#include "platform/mfc/cstring.h"
#include "platform/mfc/object.h"
#include "platform/win32/user.h"  // before gdi.h, which uses its PAINTSTRUCT
#include "platform/win32/gdi.h"

// Wraps GDI handles and the Win32 geometry structures in C++ classes, many of whose methods
// forward to the global function of the same name. An object or DC wrapper holds a single handle,
// null when it has none, and Attach and Detach move a handle in and out of it. Drawing code gets a
// CDC, selects objects into it, draws, then selects the returned earlier objects back. The paint,
// client and window variants take their DC in the constructor and give it back in the destructor,
// so their scope sets how long it is held.
class CWnd;

// Adds no fields to POINT, so a CPoint can be passed wherever Win32 takes a POINT or a pointer to
// one.
class CPoint : public POINT {
public:
    CPoint() { x = y = 0; }
    CPoint(int ix, int iy) { x = ix; y = iy; }
    CPoint(POINT p) { x = p.x; y = p.y; }
};

class CSize : public SIZE {
public:
    CSize() { cx = cy = 0; }
    CSize(int w, int h) { cx = w; cy = h; }
};

// Right and bottom lie just outside the rectangle: CRect(10, 20, 110, 70) is 100 wide and 50 high,
// and PtInRect rejects x = 110. Nothing sorts the edges, so swapped ones give a negative width or
// height.
class CRect : public RECT {
public:
    CRect() { left = top = right = bottom = 0; }
    CRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
    CRect(const RECT& rc) { left = rc.left; top = rc.top; right = rc.right; bottom = rc.bottom; }
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    BOOL PtInRect(POINT pt) const { return ::PtInRect(this, pt); }
    void OffsetRect(int dx, int dy) { ::OffsetRect(this, dx, dy); }
    BOOL IsRectEmpty() const { return ::IsRectEmpty(this); }
    // Yields the address of this object itself, so a function taking LPRECT writes its result
    // straight into the CRect.
    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }
};

class CGdiObject : public CObject {
public:
    HGDIOBJ m_hObject = nullptr;

    ~CGdiObject() override;
    operator HGDIOBJ() const { return m_hObject; }
    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    BOOL Attach(HGDIOBJ obj);
    HGDIOBJ Detach();
    BOOL DeleteObject();
    // A temporary wrapper owned by the framework, for objects returned by SelectObject.
    static CGdiObject* FromHandle(HGDIOBJ obj);
};

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    explicit CBrush(COLORREF color);
    BOOL CreateSolidBrush(COLORREF color);
    operator HBRUSH() const { return (HBRUSH)m_hObject; }
};

class CBitmap : public CGdiObject {
public:
    BOOL LoadBitmap(UINT id);
    BOOL CreateCompatibleBitmap(class CDC* dc, int width, int height);
    int GetBitmap(BITMAP* bm) { return GetObjectA(m_hObject, sizeof(BITMAP), bm); }
    operator HBITMAP() const { return (HBITMAP)m_hObject; }
};

class CFont : public CGdiObject {
public:
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                    BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                    BYTE quality, BYTE pitchAndFamily, LPCSTR faceName);
    // The size is in tenths of a point: 90 asks for a 9 point font.
    BOOL CreatePointFont(int pointSizeTenths, LPCSTR faceName, class CDC* dc = nullptr);
    operator HFONT() const { return (HFONT)m_hObject; }
};

class CRgn : public CGdiObject {
public:
    BOOL CreateRectRgn(int l, int t, int r, int b);
    operator HRGN() const { return (HRGN)m_hObject; }
};

class CDC : public CObject {
public:
    HDC m_hDC = nullptr;

    CDC() = default;
    ~CDC() override;  // deletes a DC made by CreateCompatibleDC
    // A temporary wrapper, valid until the DC is released (CWnd::ReleaseDC) or the next idle time.
    static CDC* FromHandle(HDC dc);
    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }
    BOOL Attach(HDC dc);
    HDC Detach();
    BOOL CreateCompatibleDC(CDC* dc);
    BOOL DeleteDC();

    CGdiObject* SelectObject(CGdiObject* obj);
    // The inner cast picks the CGdiObject overload; without it the call would resolve to this same
    // overload and recurse without end. The outer cast lets the caller keep the previous brush as
    // a CBrush and select it back later.
    CBrush* SelectObject(CBrush* brush) { return static_cast<CBrush*>(SelectObject(static_cast<CGdiObject*>(brush))); }
    CFont* SelectObject(CFont* font) { return static_cast<CFont*>(SelectObject(static_cast<CGdiObject*>(font))); }
    CBitmap* SelectObject(CBitmap* bmp) { return static_cast<CBitmap*>(SelectObject(static_cast<CGdiObject*>(bmp))); }
    CGdiObject* SelectStockObject(int index);

    int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
    COLORREF SetTextColor(COLORREF color) { return ::SetTextColor(m_hDC, color); }
    BOOL PatBlt(int x, int y, int w, int h, DWORD rop) { return ::PatBlt(m_hDC, x, y, w, h, rop); }
    // A null src passes a null source DC, which suits raster operations that read no source, such
    // as BLACKNESS.
    BOOL BitBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, DWORD rop)
    {
        return ::BitBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, sx, sy, rop);
    }
    void FillSolidRect(LPCRECT rc, COLORREF color);
    BOOL DrawIcon(int x, int y, HICON icon) { return ::DrawIcon(m_hDC, x, y, icon); }
    BOOL DrawIcon(POINT pt, HICON icon) { return ::DrawIcon(m_hDC, pt.x, pt.y, icon); }
    int DrawText(LPCSTR text, int length, LPRECT rc, UINT format) { return ::DrawTextA(m_hDC, text, length, rc, format); }
    int DrawText(const CString& text, LPRECT rc, UINT format) { return DrawText(text, text.GetLength(), rc, format); }
    BOOL TextOut(int x, int y, LPCSTR text, int length) { return ::TextOutA(m_hDC, x, y, text, length); }
    BOOL TextOut(int x, int y, const CString& text) { return TextOut(x, y, text, text.GetLength()); }
    BOOL BeginPath() { return ::BeginPath(m_hDC); }
    BOOL EndPath() { return ::EndPath(m_hDC); }

private:
    // Set by CreateCompatibleDC and cleared by Detach; it decides whether the destructor deletes
    // the DC or merely lets go of it.
    bool m_ownsCompatibleDC = false;
};

class CPaintDC : public CDC {
public:
    // Needs a non-null wnd, as the constructor reads its handle unchecked; CClientDC and CWindowDC
    // accept null.
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;
    // Filled by BeginPaint and handed back to EndPaint, so it must stay intact while the object
    // lives. Its rcPaint holds the area to redraw.
    PAINTSTRUCT m_ps{};

protected:
    HWND m_hWnd;
};

class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* wnd);
    ~CClientDC() override;

protected:
    HWND m_hWnd;
};

// Covers the whole window with its frame and caption, with the origin at the window's corner
// rather than the client area's.
class CWindowDC : public CDC {
public:
    explicit CWindowDC(CWnd* wnd);
    ~CWindowDC() override;

protected:
    HWND m_hWnd;
};
