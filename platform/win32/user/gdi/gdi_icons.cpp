// Icons: every image of an .ico resource, the best one picked for the size drawn; the stock
// application icon; drawing with the mask (alpha) and the colour image.
#include <map>

#include "platform/win32/resources.h"
#include "platform/win32/user/gdi/gdi_internal.h"
#include "platform/win32/user/host/host_internal.h"

using namespace kv::win::gdi;

namespace {

constexpr int kApplicationIconId = 32512;  // IDI_APPLICATION

// The classic application icon: a small window with a blue caption.
IconImageEntry ApplicationIconImage(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    const int inset = size / 16;
    const QRect window(inset, inset * 2, size - 2 * inset - 1, size - 4 * inset - 1);
    p.fillRect(window, Qt::white);
    p.fillRect(QRect(window.left(), window.top(), window.width(), size / 5), QColor(0, 0, 128));
    p.setPen(Qt::black);
    p.drawRect(window);
    return {image, 32};
}

HICON NewIcon(std::vector<IconImageEntry> images)
{
    if (images.empty())
        return nullptr;
    auto icon = std::make_unique<Icon>();
    icon->images = std::move(images);
    return static_cast<HICON>(AddObject(std::move(icon)));
}

// Exact size first (the deepest colours among those), else the smallest larger image, else
// the largest one; size 0 asks for the largest.
const IconImageEntry& BestImage(const Icon& icon, int size)
{
    const IconImageEntry* best = &icon.images.front();
    auto score = [size](const IconImageEntry& e) {
        const int w = e.image.width();
        const int fit = size <= 0 ? w : (w == size ? 1 << 20 : (w > size ? (1 << 19) - w : w));
        return (int64_t(fit) << 8) | e.bitsPixel;
    };
    for (const IconImageEntry& entry : icon.images)
        if (score(entry) > score(*best))
            best = &entry;
    return *best;
}

}  // namespace

namespace kv::win {
QImage IconImage(HICON handle, int size)
{
    Icon* icon = Find<Icon>(handle);
    if (!icon)
        return QImage();
    const QImage& image = BestImage(*icon, size).image;
    if (size <= 0 || (image.width() == size && image.height() == size))
        return image;
    return image.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
}  // namespace kv::win

HICON LoadIconA(HINSTANCE, LPCSTR name)
{
    if (!name || !IS_INTRESOURCE(name))
        return nullptr;
    const int id = LOWORD(reinterpret_cast<uintptr_t>(name));
    // Shared, as icons from LoadIcon are: one per id for the life of the process.
    static std::map<int, HICON> loaded;
    HICON& icon = loaded[id];
    if (Find<Icon>(icon))
        return icon;
    const BinaryResource ico = FindIconResource(id);
    std::vector<DecodedImage> decoded = DecodeIcoFile(ico.data, ico.size);
    std::vector<IconImageEntry> images;
    for (DecodedImage& d : decoded)
        images.push_back({std::move(d.image), d.bitsPixel});
    if (images.empty() && id == kApplicationIconId)
        images = {ApplicationIconImage(32), ApplicationIconImage(16)};
    icon = NewIcon(std::move(images));
    return icon;
}

BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int width, int height, UINT, HBRUSH flickerFree, UINT flags)
{
    DeviceContext* dc = Find<DeviceContext>(hdc);
    if (!dc || !Find<Icon>(icon))
        return FALSE;
    if (width <= 0)
        width = GetSystemMetrics(SM_CXICON);
    if (height <= 0)
        height = GetSystemMetrics(SM_CYICON);
    QImage image = kv::win::IconImage(icon, width);
    if (image.height() != height || image.width() != width)
        image = image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QRect rect(x, y, width, height);
    const std::optional<QColor> background = flickerFree ? BrushColor(flickerFree) : std::nullopt;
    PaintOn(*dc, rect, [&](QPainter& p) {
        if (background)
            p.fillRect(rect, *background);
        if ((flags & DI_NORMAL) == DI_NORMAL) {
            p.drawImage(rect.topLeft(), image);
        } else if (flags & DI_IMAGE) {
            // The colour image alone: black where the mask is transparent.
            p.fillRect(rect, Qt::black);
            p.drawImage(rect.topLeft(), image);
        } else if (flags & DI_MASK) {
            // The mask alone (ANDed): black where the icon is opaque.
            QImage mask = image;
            mask.fill(Qt::black);
            mask.setAlphaChannel(image.convertToFormat(QImage::Format_Alpha8));
            p.drawImage(rect.topLeft(), mask);
        }
    });
    return TRUE;
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon)
{
    return DrawIconEx(hdc, x, y, icon, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0, nullptr,
                      DI_NORMAL);
}
