// Inside the layer only: the window record behind every HWND, and how a built-in class
// (controls, dialogs) registers with the window manager. Includes Qt; nothing outside
// platform/win32 includes this file.
#pragma once

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QString>
#include <QWidget>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/user.h"

namespace kv::win {

// Per-window state that a control class keeps (its Qt model, selection, ...).
class ControlState {
public:
    virtual ~ControlState() = default;
    // Set by a class that must tell its own state from another's on every message, cheaply.
    const void* classTag = nullptr;
};

struct TopLevelState;  // frame, client area, surface and caption state (window manager only)

struct WindowRecord {
    HWND hwnd = nullptr;
    std::string className;   // as registered, e.g. "BUTTON", "#32770" for dialogs
    WNDPROC proc = nullptr;  // current window procedure (GWLP_WNDPROC, may be subclassed)
    DWORD style = 0;
    DWORD exStyle = 0;
    int id = 0;              // GWLP_ID of a child window
    HWND parent = nullptr;   // child windows: the parent; top-level windows: nullptr
    HWND owner = nullptr;    // top-level windows: the owner
    std::string text;        // window text, program code page
    QWidget* widget = nullptr;  // the whole window: the frame for top-level windows, the control itself for children
    // Where children live: the client-area widget. For a built-in control class it is the
    // control itself: the whole widget of a child control, filling a top-level one's client area.
    QWidget* client = nullptr;
    LONG_PTR userData = 0;      // GWLP_USERDATA
    LONG_PTR msgResult = 0;     // DWLP_MSGRESULT of dialogs
    HFONT font = nullptr;       // WM_SETFONT / WM_GETFONT
    std::unique_ptr<ControlState> state;
    bool destroyed = false;

    // Kept by the window manager.
    std::vector<HWND> children;        // creation order: GW_CHILD/GW_HWNDNEXT order and tab order
    std::unique_ptr<TopLevelState> top;  // top-level windows only
    HICON classIcon = nullptr;           // WM_QUERYDRAGICON's answer
    std::vector<unsigned char> extraBytes;  // the class's window extra bytes (index >= 0)
    bool destroying = false;                // between DestroyWindow and WM_NCDESTROY
    bool ncPaintPending = false;            // owed by the next paint pass
    bool paintPending = false;
    bool erasePending = false;

    WindowRecord();
    ~WindowRecord();
};

// The record of a live window, or nullptr for a null, stale or destroyed handle. A run of
// messages goes to one window, so the last record found is kept; retiring a record forgets it.
WindowRecord* FindWindowRecordInTable(HWND hWnd);
struct LastFoundRecord {
    HWND hwnd = nullptr;
    WindowRecord* rec = nullptr;
};
extern LastFoundRecord g_lastFoundRecord;
inline WindowRecord* FindWindowRecord(HWND hWnd)
{
    if (hWnd == g_lastFoundRecord.hwnd && hWnd != nullptr)
        return g_lastFoundRecord.rec;
    return FindWindowRecordInTable(hWnd);
}

// A built-in window class. createWidget builds the control's Qt widget as a child of
// parentClient: the parent's client widget for a child window, which the window manager then
// gives its geometry, visibility and enabled state from the CreateWindowEx arguments and styles;
// the frame of a top-level window, where it becomes the client area.
struct BuiltinClass {
    const char* name;
    WNDPROC proc;
    QWidget* (*createWidget)(WindowRecord& rec, QWidget* parentClient);
};
void RegisterBuiltinClass(const BuiltinClass& cls);

// ---- between the window manager and GDI
// The top-level window that holds hWnd (hWnd itself for a top-level window).
HWND TopLevelOf(HWND hWnd);
// The top-level window's surface: an ARGB image (premultiplied) the size of the whole window
// (window coordinates), shown above the client area's controls and transparent where nothing
// was painted. WM_ERASEBKGND's default processing makes a window's client area transparent
// again. Every DC of a window of that top-level paints here: GetWindowDC at (0, 0), GetDC
// and BeginPaint at the origin of the window's client area. nullptr for a dead window.
QImage* WindowSurface(HWND topLevel);
// Draws on the surface the caption title the last non-client paint left to draw, unless
// `covered` (window coordinates), which the caller is about to paint over opaquely, holds all
// of it: a title painted over at once (as a program painting its own caption does) never loads
// the caption's face. Everything that paints, reads or shows the surface calls it first.
void SettleCaptionTitle(HWND topLevel, const QRect& covered = QRect());
// Shows what was painted on the surface in `painted` (window coordinates); call after painting
// (ReleaseDC, EndPaint). Only that part of the window is shown again: the toolkit repaints
// every control beneath the part of the surface it shows.
void UpdateWindowSurface(HWND topLevel, const QRegion& painted);
// Where the client area of hWnd lies in its top-level window's coordinates. A child control's
// client area is its whole widget.
QPoint ClientOriginInTopLevel(HWND hWnd);
// An icon made by LoadIconA, at the requested size (0: its largest image).
QImage IconImage(HICON icon, int size = 0);
// A bitmap made by LoadBitmapA or CreateCompatibleBitmap, as an image (null when invalid).
QImage BitmapImage(HBITMAP bitmap);
// Lays the font's text out as GDI does: hinted glyphs at whole-pixel advances and no kerning,
// so that what GetTextExtentPoint32 measures is what is drawn, letter by letter.
inline void UseGdiSpacing(QFont& font)
{
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setKerning(false);
}
// The QFont behind an HFONT from CreateFontA/CreateFontIndirectA or a stock font.
QFont FontOf(HFONT font);
// The font a dialog template asks for (face in the program's code page, point size, weight,
// italic), with the face substituted by an installed one.
HFONT CreateDialogFont(const char* face, int pointSize, int weight, bool italic);

// Text between the program's code page and Qt.
QString ToQt(std::string_view ansi);
std::string FromQt(const QString& text);

}  // namespace kv::win
