// Drawing subset: device contexts over the window surface or the client area, brushes,
// bitmaps, fonts, stock objects, block transfers, icons, text, paths and regions.
#pragma once

#include "platform/win32/wintypes.h"

// raster operations
#define SRCCOPY 0x00CC0020u
// Bits 16-23 of each code are its truth table over pattern (0xF0), source (0xCC) and destination
// (0xAA): here 0xCC | 0xAA = 0xEE, and SRCAND below is 0xCC & 0xAA = 0x88.
#define SRCPAINT 0x00EE0086u
#define SRCAND 0x008800C6u
#define PATCOPY 0x00F00021u
#define BLACKNESS 0x00000042u
#define WHITENESS 0x00FF0062u

// background modes
#define TRANSPARENT 1
#define OPAQUE 2

// stock objects
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
// An object that paints nothing, not a null handle: it is fetched and selected like the other
// stock brushes.
#define NULL_BRUSH 5
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define SYSTEM_FIXED_FONT 16
#define DEFAULT_GUI_FONT 17

// font constants
#define FW_DONTCARE 0
#define FW_NORMAL 400
#define FW_BOLD 700
#define FW_HEAVY 900
#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define GB2312_CHARSET 134
#define OUT_DEFAULT_PRECIS 0
#define CLIP_DEFAULT_PRECIS 0
#define DEFAULT_QUALITY 0
#define NONANTIALIASED_QUALITY 3
#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define FF_DONTCARE 0x00
// The family takes the high four bits and the pitch the low two of one byte, lfPitchAndFamily:
// VARIABLE_PITCH | FF_SWISS is 0x22.
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30
// Counted in bytes with the terminating zero, so a name has at most 31 bytes, or 15 double-byte
// characters.
#define LF_FACESIZE 32

// DrawText formats
#define DT_TOP 0x00000000
// Zero like DT_TOP, so neither can be tested with &: they hold when the other alignment bits are
// clear.
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
// Takes effect only together with DT_SINGLELINE, as does DT_BOTTOM.
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_WORDBREAK 0x00000010
#define DT_SINGLELINE 0x00000020
#define DT_NOCLIP 0x00000100
#define DT_NOPREFIX 0x00000800
// Measures instead of drawing and writes the size into the rectangle, which is why DrawTextA takes
// it non-const.
#define DT_CALCRECT 0x00000400
#define DT_END_ELLIPSIS 0x00008000

// DrawIconEx
#define DI_MASK 0x0001
#define DI_IMAGE 0x0002
#define DI_NORMAL 0x0003

// regions
#define ERROR 0
#define NULLREGION 1
// An empty region is a success with a nonzero value; only ERROR (0) means that the call failed.
#define SIMPLEREGION 2
#define COMPLEXREGION 3
#define RGN_AND 1
#define RGN_OR 2
#define RGN_XOR 3
#define RGN_DIFF 4
#define RGN_COPY 5

// polygon fill modes (PathToRegion fills by the DC's)
#define ALTERNATE 1
#define WINDING 2

// The high byte is set, which no RGB colour has, so a failed GetPixel differs from black (0) and
// white (0x00FFFFFF).
#define CLR_INVALID 0xFFFFFFFFu

struct LOGFONTA {
    // Negative asks for a character height, positive for a cell height that includes the internal
    // leading, 0 for the default.
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    CHAR lfFaceName[LF_FACESIZE];
};

struct TEXTMETRICA {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
};

struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    // The step from one row to the next, padding included; it can exceed the width times the bytes
    // of a pixel.
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
};

// device contexts (PAINTSTRUCT is user.h's)
struct PAINTSTRUCT;
// The declaration above is enough for pointers; code that reads the members needs user.h.
typedef PAINTSTRUCT* LPPAINTSTRUCT;
HDC GetDC(HWND hWnd);
HDC GetWindowDC(HWND hWnd);
int ReleaseDC(HWND hWnd, HDC dc);
HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT ps);
BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* ps);
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);

// objects
HGDIOBJ SelectObject(HDC dc, HGDIOBJ obj);
// An object still selected into a device context must first be replaced there, usually by the one
// SelectObject returned.
BOOL DeleteObject(HGDIOBJ obj);
HGDIOBJ GetStockObject(int index);
int GetObjectA(HGDIOBJ obj, int size, LPVOID out);
HBRUSH CreateSolidBrush(COLORREF color);
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
HBITMAP LoadBitmapA(HINSTANCE inst, LPCSTR name);
HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, LPCSTR faceName);
HFONT CreateFontIndirectA(const LOGFONTA* lf);
BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* tm);
BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int length, LPSIZE size);

// attributes
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF SetBkColor(HDC dc, COLORREF color);
int SetPolyFillMode(HDC dc, int mode);
int GetPolyFillMode(HDC dc);

// drawing
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);
BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop);
int FillRect(HDC dc, const RECT* rc, HBRUSH brush);
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT step, HBRUSH flickerFree,
                UINT flags);
int DrawTextA(HDC dc, LPCSTR text, int length, LPRECT rc, UINT format);
BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int length);
COLORREF GetPixel(HDC dc, int x, int y);

// paths and regions
BOOL BeginPath(HDC dc);
BOOL EndPath(HDC dc);
HRGN PathToRegion(HDC dc);
HRGN CreateRectRgn(int left, int top, int right, int bottom);
// `dst` must already be a region, since its content is replaced and no handle is created; it may
// also be `a` or `b`.
int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode);
BOOL PtInRegion(HRGN rgn, int x, int y);
int GetRgnBox(HRGN rgn, LPRECT rc);
int GetWindowRgn(HWND hWnd, HRGN rgn);

// These macros rename every later use of the word, members of other classes included, so include
// order matters.
#define DrawText DrawTextA
#define TextOut TextOutA
#define LoadBitmap LoadBitmapA
#define CreateFont CreateFontA
