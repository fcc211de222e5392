// Inside the host, and the drawing, control and common dialog code that belongs to it: the
// toolkit's side of a window (its surface), of icons, bitmaps and fonts, and text between the
// program's code page and the toolkit.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/win32/user/windows/window_internal.h"

class QObject;

namespace kv::win {

// ---- the surface of a top-level window
// What the host keeps of a top-level window besides its widgets.
struct TopLevelSurface final : HostTopLevel {
    QWidget* overlay = nullptr;  // shows the surface above the client area's controls
    QImage surface;
    QRegion shown;               // where the surface has shown paint; elsewhere it shows nothing
    // The caption's title as the last non-client paint left it, drawn on the surface when the
    // surface is next used (SettleCaptionTitle): one painted over first is never drawn.
    struct Title {
        QRect rect;  // window coordinates; the text is clipped to it
        QString text;
        QColor color;
    };
    std::optional<Title> pendingTitle;
};
// The surface record of a top-level window's record; nullptr for any other window's.
TopLevelSurface* SurfaceOf(const WindowRecord& rec);
// An ARGB image (premultiplied) the size of the whole window (window coordinates), shown above
// the client area's controls and transparent where nothing was painted. WM_ERASEBKGND's
// default processing makes a window's client area transparent again. Every DC of a window of
// that top-level paints here: GetWindowDC at (0, 0), GetDC and BeginPaint at the origin of the
// window's client area. nullptr for a dead window.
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

// ---- icons, bitmaps and fonts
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
// The classic caption's font: the sans face that stands for MS Sans Serif, bold.
QFont CaptionFont();

// ---- the GUI thread's queue (gui_bridge.cpp)
// Opens it (at start-up, on the GUI thread); closes it: new calls are refused, and the queued
// ones dropped unrun, which releases every thread that waits on one.
void OpenGuiBridge();
void CloseGuiBridge();

// ---- input and the toolkit's events (input_filter.cpp, file_drop.cpp, toolkit_events.cpp)
// The filter that routes the toolkit's input as Windows would, and where the last mouse input
// was (screen coordinates).
void InstallInputFilter();
QPoint LastMousePosition();
// Drops of local files on windows that accept files become WM_DROPFILES.
void InstallFileDropFilter();
// VK_ codes and the toolkit's keys (virtual_keys.cpp).
int VirtualKeyOf(int qtKey);
int QtKeyOf(int vk);
// Lets the toolkit free the widgets it was asked to delete, when no event loop runs.
void DeleteLaterAtTopLevel();
// Marks a widget as (part of) the window hWnd, and the innermost window of ours that holds a
// widget, looking no further than its Qt window.
void TagWidget(QWidget* widget, HWND hWnd);
HWND WindowOfWidget(const QWidget* widget);
// Tells whether the object still exists; whenGone runs once it is destroyed. Empty for none.
std::function<bool()> WatchLifetime(QObject* object, std::function<void()> whenGone);

// ---- the classic look (classic_look.cpp)
// A system colour (GetSysColor) as the toolkit's colour.
QColor SystemColor(int index);

// ---- rectangles, points and sizes between Win32 and the toolkit
// A record's native windows are toolkit widgets.
inline QWidget* FrameOf(const WindowRecord& rec) { return reinterpret_cast<QWidget*>(rec.native); }
inline QWidget* ClientOf(const WindowRecord& rec) { return reinterpret_cast<QWidget*>(rec.nativeClient); }
inline void SetNativeWidgets(WindowRecord& rec, QWidget* frame, QWidget* client)
{
    rec.native = reinterpret_cast<NativeWindow*>(frame);
    rec.nativeClient = reinterpret_cast<NativeWindow*>(client);
}

inline RECT ToRECT(const QRect& r) { return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }
inline QRect ToQRect(const RECT& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }
inline POINT ToPOINT(QPoint p) { return POINT{p.x(), p.y()}; }
inline QPoint ToQPoint(POINT p) { return QPoint(p.x, p.y); }
inline SIZE ToSIZE(QSize s) { return SIZE{s.width(), s.height()}; }
inline QSize ToQSize(SIZE s) { return QSize(s.cx, s.cy); }
inline LPARAM PointToLParam(QPoint p) { return MAKELPARAM(p.x(), p.y()); }

// ---- text between the program's code page and the toolkit
QString ToQt(std::string_view ansi);
std::string FromQt(const QString& text);

}  // namespace kv::win
