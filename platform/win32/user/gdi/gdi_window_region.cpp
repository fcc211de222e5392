// A window's shape (SetWindowRgn): a mask on the window's widget. The region, in window
// coordinates, is kept on the widget so that it dies with the window and an animation can
// put it back.
#include <QVariant>

#include "platform/win32/user/gdi/gdi_internal.h"
#include "platform/win32/user/host/host_internal.h"

namespace kv::win::gdi {
namespace {
constexpr char kShapeProperty[] = "kvWindowRgn";
}

std::optional<QRegion> WindowShape(const QWidget* window)
{
    const QVariant shape = window->property(kShapeProperty);
    if (!shape.isValid())
        return std::nullopt;
    return shape.value<QRegion>();
}

void ApplyWindowMask(QWidget* window, const std::optional<QRegion>& visible)
{
    std::optional<QRegion> mask = WindowShape(window);
    if (visible)
        mask = mask ? (*mask & *visible) : *visible;
    if (!mask) {
        window->clearMask();
        return;
    }
    // To Qt an empty mask means no mask; to Windows an empty region shows nothing.
    window->setMask(mask->isEmpty() ? QRegion(-1, -1, 1, 1) : *mask);
}

}  // namespace kv::win::gdi

using namespace kv::win;
using namespace kv::win::gdi;

int SetWindowRgn(HWND hWnd, HRGN rgn, BOOL redraw)
{
    WindowRecord* rec = FindWindowRecord(hWnd);
    if (!rec || !FrameOf(*rec))
        return 0;
    if (rgn) {
        Region* region = Find<Region>(rgn);
        if (!region)
            return 0;
        FrameOf(*rec)->setProperty(kShapeProperty, QVariant::fromValue(region->region));
        FreeObject(rgn);  // the system owns it now; the program does not use it again
    } else {
        FrameOf(*rec)->setProperty(kShapeProperty, QVariant());
    }
    ApplyWindowMask(FrameOf(*rec), std::nullopt);
    if (redraw)
        FrameOf(*rec)->update();
    return 1;
}

int GetWindowRgn(HWND hWnd, HRGN rgn)
{
    WindowRecord* rec = FindWindowRecord(hWnd);
    Region* region = Find<Region>(rgn);
    if (!rec || !FrameOf(*rec) || !region)
        return ERROR;
    const std::optional<QRegion> shape = WindowShape(FrameOf(*rec));
    if (!shape)
        return ERROR;
    region->region = *shape;
    return RegionType(*shape);
}
