// Regions, and paths turned into regions: TextOut inside a path bracket adds glyph outlines,
// PathToRegion renders them into a bitmap and reads the covered pixels back as a region.
#include <QBitmap>
#include <algorithm>

#include "platform/win32/user/gdi/gdi_internal.h"
#include "platform/win32/user/host/accessibility.h"

using namespace kv::win::gdi;

namespace {

HRGN NewRegion(const QRegion& region)
{
    auto object = std::make_unique<Region>();
    object->region = region;
    return static_cast<HRGN>(AddObject(std::move(object)));
}

// The pixels whose centres the path covers.
QRegion RegionFromPath(const QPainterPath& path)
{
    const QRect box = path.boundingRect().toAlignedRect();
    if (box.isEmpty())
        return QRegion();
    QBitmap bits(box.size());
    bits.clear();
    QPainter painter(&bits);
    painter.translate(-box.topLeft());
    painter.fillPath(path, Qt::color1);
    painter.end();
    QRegion region(bits);
    region.translate(box.topLeft());
    return region;
}

}  // namespace

namespace kv::win::gdi {
int RegionType(const QRegion& region)
{
    if (region.isEmpty())
        return NULLREGION;
    return region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}
}  // namespace kv::win::gdi

BOOL BeginPath(HDC hdc)
{
    DeviceContext* dc = Find<DeviceContext>(hdc);
    if (!dc)
        return FALSE;
    dc->path = QPainterPath();
    dc->pathOpen = true;
    if (dc->hwnd)
        kv::win::ForgetOutlineText(dc->hwnd);
    return TRUE;
}

BOOL EndPath(HDC hdc)
{
    DeviceContext* dc = Find<DeviceContext>(hdc);
    if (!dc || !dc->pathOpen)
        return FALSE;
    dc->pathOpen = false;
    return TRUE;
}

HRGN PathToRegion(HDC hdc)
{
    DeviceContext* dc = Find<DeviceContext>(hdc);
    if (!dc || dc->pathOpen || !dc->path)
        return nullptr;
    QPainterPath path = std::move(*dc->path);
    dc->path.reset();
    // As Windows fills it: by the DC's mode, ALTERNATE unless the program chose WINDING, so
    // where the outlines of one glyph overlap an odd number of times the region has a hole.
    path.setFillRule(dc->polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    return NewRegion(RegionFromPath(path));
}

HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    return NewRegion(QRegion(QRect(left, top, right - left, bottom - top).normalized()));
}

int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode)
{
    Region* out = Find<Region>(dst);
    Region* first = Find<Region>(a);
    Region* second = mode == RGN_COPY ? first : Find<Region>(b);
    if (!out || !first || !second)
        return ERROR;
    switch (mode) {
    case RGN_AND:
        out->region = first->region & second->region;
        break;
    case RGN_OR:
        out->region = first->region | second->region;
        break;
    case RGN_XOR:
        out->region = first->region ^ second->region;
        break;
    case RGN_DIFF:
        out->region = first->region - second->region;
        break;
    case RGN_COPY:
        out->region = first->region;
        break;
    default:
        return ERROR;
    }
    return RegionType(out->region);
}

BOOL PtInRegion(HRGN rgn, int x, int y)
{
    Region* region = Find<Region>(rgn);
    if (!region)
        return FALSE;
    // The rectangles come in bands from top to bottom, each from left to right: a binary
    // search finds the band (a text's region has thousands of rectangles).
    const QRect* end = region->region.end();
    const QRect* band = std::partition_point(region->region.begin(), end, [y](const QRect& r) { return r.bottom() < y; });
    for (const QRect* r = band; r != end && r->top() <= y; ++r) {
        if (r->left() <= x && x <= r->right())
            return TRUE;
    }
    return FALSE;
}

int GetRgnBox(HRGN rgn, LPRECT rc)
{
    Region* region = Find<Region>(rgn);
    if (!region || !rc)
        return ERROR;
    const QRect box = region->region.boundingRect();
    *rc = box.isEmpty() ? RECT{0, 0, 0, 0} : RECT{box.x(), box.y(), box.x() + box.width(), box.y() + box.height()};
    return RegionType(region->region);
}
