// Inside the drawing files only: the table of drawing objects behind HDC, HBRUSH, HFONT,
// HBITMAP, HRGN, HPEN and HICON, the device context record, and where a DC paints.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QWidget>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "platform/win32/gdi.h"
#include "platform/win32/user.h"

namespace kv::win::gdi {

// ---- the object table (GUI thread only)
struct Object {
    virtual ~Object() = default;
    bool stock = false;     // never deleted
    int selections = 0;     // how many DCs have it selected
    bool deletePending = false;  // DeleteObject while selected: freed when the last DC lets go
};

struct Brush : Object {
    std::optional<QColor> color;  // none: NULL_BRUSH, paints nothing
};
struct Pen : Object {
    std::optional<QColor> color;
};
struct Font : Object {
    LOGFONTA logFont{};
    QFont font;
    // A stock font is built when first drawn or measured with: every new DC selects the
    // system font, and fitting its cell height loads font engines a DC may never use.
    bool built = true;
    QString stockFamily;  // the family a stock font is built with
};
struct Bitmap : Object {
    QImage image;  // RGB32 for colour bitmaps
    int bitsPixel = 32;
};
struct Region : Object {
    QRegion region;
};
struct IconImageEntry {
    QImage image;  // ARGB32, the mask folded into alpha
    int bitsPixel = 32;
};
// Icons from LoadIconA are shared, as on Windows: they live as long as the process.
struct Icon : Object {
    std::vector<IconImageEntry> images;
};

struct DeviceContext : Object {
    enum class Kind { Screen, Window, Client, Memory };
    Kind kind = Kind::Screen;
    HWND hwnd = nullptr;  // Window and Client kinds
    HGDIOBJ brush = nullptr;
    HGDIOBJ pen = nullptr;
    HGDIOBJ font = nullptr;
    HGDIOBJ bitmap = nullptr;  // Memory kind: what it paints into
    int bkMode = OPAQUE;
    int polyFillMode = ALTERNATE;
    COLORREF textColor = 0x000000;
    COLORREF bkColor = 0xFFFFFF;
    // Path bracket: open between BeginPath and EndPath; a closed path waits for PathToRegion.
    std::optional<QPainterPath> path;
    bool pathOpen = false;
    // What this DC has painted of its target so far (image coordinates): what ReleaseDC shows.
    mutable QRegion painted;
};

void* AddObject(std::unique_ptr<Object> object);
Object* FindObject(const void* handle);
template <class T>
T* Find(const void* handle)
{
    return dynamic_cast<T*>(FindObject(handle));
}
// Frees at once, whatever selects it: for DCs and objects nobody else holds.
void FreeObject(const void* handle);

// A new DC with the stock objects a DC starts with selected.
HDC NewDeviceContext(DeviceContext::Kind kind, HWND hwnd);
// Deselects everything (finishing deferred deletes) and frees the DC.
void FreeDeviceContext(HDC dc);

// ---- where a DC paints
struct Target {
    QImage* image = nullptr;
    QPoint origin;  // the DC's (0, 0) in image coordinates
    QRect clip;     // image coordinates
};
// `opaque` (the DC's coordinates): what the caller is about to paint over opaquely, which a
// window's surface need not show first.
Target TargetOf(const DeviceContext& dc, const QRect& opaque = QRect());

// Runs paint with a painter on the DC's target, translated to the DC's origin and clipped to
// it; false when the DC paints nowhere. `bounds` (the DC's coordinates) holds every pixel the
// paint may change; a null rectangle stands for anywhere in the DC.
template <class Paint>
bool PaintOn(const DeviceContext& dc, const QRect& bounds, Paint&& paint)
{
    Target target = TargetOf(dc);
    if (!target.image || target.image->isNull() || target.clip.isEmpty())
        return false;
    dc.painted += bounds.isNull() ? target.clip : bounds.translated(target.origin) & target.clip;
    QPainter painter(target.image);
    painter.setClipRect(target.clip);
    painter.translate(target.origin);
    paint(painter);
    return true;
}

inline QColor ToQColor(COLORREF c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}
inline COLORREF ToColorRef(QRgb c)
{
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

// The colour a brush paints with; also takes a system colour index + 1 as Windows does.
std::optional<QColor> BrushColor(HBRUSH brush);
// The font selected into the DC (the system font when the DC is unknown).
QFont SelectedFont(const DeviceContext* dc);
// A QFont for a logical font: face in the program's code page, sizes in pixels.
QFont MakeQFont(const LOGFONTA& lf);
// The stock font behind GetStockObject(index), or nullptr for an index that is not a font;
// its QFont is built by QFontOf.
std::unique_ptr<Font> NewStockFont(int index);
// The font's QFont, built first for a stock font that has not been used yet.
const QFont& QFontOf(Font& font);

// ---- decoding .bmp and .ico bytes; every read is checked against size
struct DecodedImage {
    QImage image;
    int bitsPixel = 0;
};
std::optional<DecodedImage> DecodeBmpFile(const unsigned char* data, size_t size);
std::vector<DecodedImage> DecodeIcoFile(const unsigned char* data, size_t size);

// NULLREGION, SIMPLEREGION or COMPLEXREGION.
int RegionType(const QRegion& region);

// ---- window shapes (SetWindowRgn), kept on the window's widget
// The shape set with SetWindowRgn, in window coordinates; nullopt when the window has none.
std::optional<QRegion> WindowShape(const QWidget* window);
// Applies a mask limited to visible (and to the window's shape, if it has one); nullopt
// restores the plain shape.
void ApplyWindowMask(QWidget* window, const std::optional<QRegion>& visible);

}  // namespace kv::win::gdi
