// Bitmaps from the program's resources or made compatible with a DC; pattern fills and block
// transfers between DCs; single pixels.
#include "platform/win32/resources.h"
#include "platform/win32/user/gdi/gdi_internal.h"
#include "platform/win32/user/host/host_internal.h"

namespace kv::win {
QImage BitmapImage(HBITMAP bitmap)
{
    gdi::Bitmap* bmp = gdi::Find<gdi::Bitmap>(bitmap);
    return bmp ? bmp->image : QImage();
}
}  // namespace kv::win

using namespace kv::win::gdi;

namespace {

constexpr int kMaxBitmapSide = 16384;
// A bitmap made from the resources is a device bitmap: it has the screen's depth.
constexpr int kScreenBitsPixel = 32;

// Fills a rectangle given in the DC's coordinates, replacing what was there.
BOOL FillWith(const DeviceContext& dc, const QRect& rect, const QColor& color)
{
    TargetOf(dc, rect);  // nothing waiting to be drawn wholly under the fill is drawn first
    PaintOn(dc, rect, [&](QPainter& p) {
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(rect, color);
    });
    return TRUE;
}

// x, y, width, height as Windows takes them: a negative extent reaches left or up.
QRect Extent(int x, int y, int width, int height)
{
    return QRect(x, y, width, height).normalized();
}

}  // namespace

HBITMAP LoadBitmapA(HINSTANCE, LPCSTR name)
{
    if (!name || !IS_INTRESOURCE(name))
        return nullptr;
    const BinaryResource bmp = FindBitmapResource(LOWORD(reinterpret_cast<uintptr_t>(name)));
    std::optional<DecodedImage> decoded = DecodeBmpFile(bmp.data, bmp.size);
    if (!decoded)
        return nullptr;
    auto bitmap = std::make_unique<Bitmap>();
    bitmap->image = std::move(decoded->image);
    bitmap->bitsPixel = kScreenBitsPixel;
    return static_cast<HBITMAP>(AddObject(std::move(bitmap)));
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height)
{
    DeviceContext* dc = Find<DeviceContext>(hdc);
    if (!dc || width <= 0 || height <= 0 || width > kMaxBitmapSide || height > kMaxBitmapSide)
        return nullptr;
    // Compatible with a fresh memory DC means monochrome, the classic surprise.
    Bitmap* selected = dc->kind == DeviceContext::Kind::Memory ? Find<Bitmap>(dc->bitmap) : nullptr;
    auto bitmap = std::make_unique<Bitmap>();
    bitmap->image = QImage(width, height, QImage::Format_RGB32);
    bitmap->image.fill(Qt::black);
    bitmap->bitsPixel = selected && selected->bitsPixel == 1 ? 1 : kScreenBitsPixel;
    return static_cast<HBITMAP>(AddObject(std::move(bitmap)));
}

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop)
{
    DeviceContext* dc = Find<DeviceContext>(hdc);
    if (!dc)
        return FALSE;
    const QRect rect = Extent(x, y, width, height);
    switch (rop) {
    case PATCOPY:
        if (std::optional<QColor> color = BrushColor(static_cast<HBRUSH>(dc->brush)))
            return FillWith(*dc, rect, *color);
        return TRUE;  // the null brush paints nothing
    case BLACKNESS:
        return FillWith(*dc, rect, Qt::black);
    case WHITENESS:
        return FillWith(*dc, rect, Qt::white);
    default:
        return FALSE;
    }
}

int FillRect(HDC hdc, const RECT* rc, HBRUSH brush)
{
    DeviceContext* dc = Find<DeviceContext>(hdc);
    if (!dc || !rc)
        return 0;
    std::optional<QColor> color = BrushColor(brush);
    if (!color)
        return 0;
    // The right and bottom edges are not filled.
    FillWith(*dc, QRect(rc->left, rc->top, rc->right - rc->left, rc->bottom - rc->top), *color);
    return 1;
}

BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop)
{
    if (rop == PATCOPY || rop == BLACKNESS || rop == WHITENESS)
        return PatBlt(dst, x, y, width, height, rop);
    QPainter::CompositionMode mode;
    switch (rop) {
    case SRCCOPY:
        mode = QPainter::CompositionMode_Source;
        break;
    case SRCAND:
        mode = QPainter::RasterOp_SourceAndDestination;
        break;
    case SRCPAINT:
        mode = QPainter::RasterOp_SourceOrDestination;
        break;
    default:
        return FALSE;
    }
    DeviceContext* to = Find<DeviceContext>(dst);
    DeviceContext* from = Find<DeviceContext>(src);
    if (!to || !from)
        return FALSE;
    if (width <= 0 || height <= 0)
        return TRUE;
    const Target source = TargetOf(*from);
    if (!source.image)
        return FALSE;
    // A copy: source and destination may be the same image. Outside the source is black.
    const QImage pixels = source.image->copy(QRect(source.origin + QPoint(srcX, srcY), QSize(width, height)));
    PaintOn(*to, QRect(x, y, width, height), [&](QPainter& p) {
        p.setCompositionMode(mode);
        p.drawImage(QPoint(x, y), pixels);
    });
    return TRUE;
}

COLORREF GetPixel(HDC hdc, int x, int y)
{
    DeviceContext* dc = Find<DeviceContext>(hdc);
    if (!dc)
        return CLR_INVALID;
    const Target target = TargetOf(*dc);
    const QPoint at = target.origin + QPoint(x, y);
    if (!target.image || !target.clip.contains(at))
        return CLR_INVALID;
    return ToColorRef(target.image->pixel(at));
}
