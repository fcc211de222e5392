// The drawing object table: handles with a generation, so a deleted handle is never mistaken
// for a live one; stock objects; selection into DCs with deferred deletion; brushes.
#include <array>
#include <cstring>
#include <mutex>

#include "platform/win32/user/gdi/gdi_internal.h"

namespace kv::win::gdi {
namespace {

// A handle is (generation << 24) | (index + 1): never a small integer, never reused unchanged.
constexpr uintptr_t kIndexBits = 24;
constexpr uintptr_t kIndexMask = (uintptr_t(1) << kIndexBits) - 1;

struct Slot {
    std::unique_ptr<Object> object;
    uint32_t generation = 1;
};
struct ObjectTable {
    std::vector<Slot> entries;  // by index; a handle names an entry and its generation
    std::vector<size_t> freeSlots;
};

// Made on first use and never destroyed: objects are deleted from the destructors of static
// objects too (a window record's dialog font, a program's global CFont), which run at exit in
// an order nobody chooses, possibly after the table's own would have run.
ObjectTable& Table()
{
    static ObjectTable* const table = new ObjectTable;
    return *table;
}

void* HandleOf(size_t index)
{
    return reinterpret_cast<void*>((uintptr_t(Table().entries[index].generation) << kIndexBits) | (index + 1));
}

Slot* SlotOf(const void* handle)
{
    std::vector<Slot>& entries = Table().entries;
    const uintptr_t value = reinterpret_cast<uintptr_t>(handle);
    const uintptr_t low = value & kIndexMask;
    if (low == 0 || low > entries.size())
        return nullptr;
    Slot& slot = entries[low - 1];
    if (!slot.object || slot.generation != (value >> kIndexBits))
        return nullptr;
    return &slot;
}

std::unique_ptr<Object> SolidBrush(std::optional<QColor> color)
{
    auto brush = std::make_unique<Brush>();
    brush->color = color;
    return brush;
}

std::unique_ptr<Object> SolidPen(std::optional<QColor> color)
{
    auto pen = std::make_unique<Pen>();
    pen->color = color;
    return pen;
}

HGDIOBJ AddStock(std::unique_ptr<Object> object)
{
    if (!object)
        return nullptr;
    object->stock = true;
    return AddObject(std::move(object));
}

// What a fresh memory DC paints into: 1x1 monochrome, as on Windows.
HGDIOBJ DefaultBitmap()
{
    static HGDIOBJ bitmap = [] {
        auto bmp = std::make_unique<Bitmap>();
        bmp->image = QImage(1, 1, QImage::Format_RGB32);
        bmp->image.fill(Qt::black);
        bmp->bitsPixel = 1;
        return AddStock(std::move(bmp));
    }();
    return bitmap;
}

void Deselect(HGDIOBJ handle)
{
    Object* object = FindObject(handle);
    if (!object)
        return;
    if (--object->selections <= 0 && object->deletePending)
        FreeObject(handle);
}

}  // namespace

void* AddObject(std::unique_ptr<Object> object)
{
    ObjectTable& table = Table();
    size_t index;
    if (!table.freeSlots.empty()) {
        index = table.freeSlots.back();
        table.freeSlots.pop_back();
    } else {
        if (table.entries.size() >= kIndexMask)
            return nullptr;
        index = table.entries.size();
        table.entries.emplace_back();
    }
    table.entries[index].object = std::move(object);
    return HandleOf(index);
}

Object* FindObject(const void* handle)
{
    Slot* slot = SlotOf(handle);
    return slot ? slot->object.get() : nullptr;
}

void FreeObject(const void* handle)
{
    Slot* slot = SlotOf(handle);
    if (!slot)
        return;
    std::unique_ptr<Object> dying = std::move(slot->object);
    ++slot->generation;
    Table().freeSlots.push_back(size_t(slot - Table().entries.data()));
}

HDC NewDeviceContext(DeviceContext::Kind kind, HWND hwnd)
{
    auto dc = std::make_unique<DeviceContext>();
    dc->kind = kind;
    dc->hwnd = hwnd;
    HDC handle = static_cast<HDC>(AddObject(std::move(dc)));
    if (!handle)
        return nullptr;
    SelectObject(handle, GetStockObject(WHITE_BRUSH));
    SelectObject(handle, GetStockObject(BLACK_PEN));
    SelectObject(handle, GetStockObject(SYSTEM_FONT));
    if (kind == DeviceContext::Kind::Memory)
        SelectObject(handle, DefaultBitmap());
    return handle;
}

void FreeDeviceContext(HDC handle)
{
    DeviceContext* dc = Find<DeviceContext>(handle);
    if (!dc)
        return;
    for (HGDIOBJ selected : {dc->brush, dc->pen, dc->font, dc->bitmap})
        Deselect(selected);
    FreeObject(handle);
}

std::optional<QColor> BrushColor(HBRUSH brush)
{
    // (HBRUSH)(COLOR_xxx + 1) stands for the system colour, as in a window class.
    const uintptr_t value = reinterpret_cast<uintptr_t>(brush);
    if (value >= 1 && value <= COLOR_GRADIENTINACTIVECAPTION + 1)
        return ToQColor(GetSysColor(int(value - 1)));
    if (Brush* b = Find<Brush>(brush))
        return b->color;
    return std::nullopt;
}

}  // namespace kv::win::gdi

using namespace kv::win::gdi;

HGDIOBJ GetStockObject(int index)
{
    static const std::array<HGDIOBJ, DEFAULT_GUI_FONT + 1> stock = [] {
        std::array<HGDIOBJ, DEFAULT_GUI_FONT + 1> objects{};
        objects[WHITE_BRUSH] = AddStock(SolidBrush(QColor(255, 255, 255)));
        objects[LTGRAY_BRUSH] = AddStock(SolidBrush(QColor(192, 192, 192)));
        objects[GRAY_BRUSH] = AddStock(SolidBrush(QColor(128, 128, 128)));
        objects[DKGRAY_BRUSH] = AddStock(SolidBrush(QColor(64, 64, 64)));
        objects[BLACK_BRUSH] = AddStock(SolidBrush(QColor(0, 0, 0)));
        objects[NULL_BRUSH] = AddStock(SolidBrush(std::nullopt));
        objects[WHITE_PEN] = AddStock(SolidPen(QColor(255, 255, 255)));
        objects[BLACK_PEN] = AddStock(SolidPen(QColor(0, 0, 0)));
        objects[NULL_PEN] = AddStock(SolidPen(std::nullopt));
        return objects;
    }();
    if (index < 0 || size_t(index) >= stock.size())
        return nullptr;
    if (stock[size_t(index)])
        return stock[size_t(index)];

    // A stock font is made when it is first asked for, and its QFont when first drawn or
    // measured with: matching a face and fitting its cell height loads the toolkit's font
    // engines, milliseconds at start-up for fonts never used.
    static std::mutex fontsMade;
    static std::array<HGDIOBJ, DEFAULT_GUI_FONT + 1> fonts{};
    const std::lock_guard<std::mutex> lock(fontsMade);
    HGDIOBJ& font = fonts[size_t(index)];
    if (!font) {
        if (std::unique_ptr<Font> made = NewStockFont(index))
            font = AddStock(std::move(made));
    }
    return font;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ handle)
{
    DeviceContext* dc = Find<DeviceContext>(hdc);
    Object* object = FindObject(handle);
    if (!dc || !object)
        return nullptr;
    HGDIOBJ* slot = nullptr;
    if (dynamic_cast<Brush*>(object))
        slot = &dc->brush;
    else if (dynamic_cast<Pen*>(object))
        slot = &dc->pen;
    else if (dynamic_cast<Font*>(object))
        slot = &dc->font;
    else if (dynamic_cast<Bitmap*>(object)) {
        // A bitmap goes into one memory DC at a time.
        if (dc->kind != DeviceContext::Kind::Memory ||
            (object->selections > 0 && !object->stock && dc->bitmap != handle))
            return nullptr;
        slot = &dc->bitmap;
    }
    if (!slot)
        return nullptr;
    HGDIOBJ previous = *slot;
    if (previous == handle)
        return previous;
    *slot = handle;
    ++object->selections;
    Deselect(previous);
    return previous;
}

BOOL DeleteObject(HGDIOBJ handle)
{
    Object* object = FindObject(handle);
    if (!object || dynamic_cast<DeviceContext*>(object) || dynamic_cast<Icon*>(object))
        return FALSE;
    if (object->stock)
        return TRUE;  // harmless, as documented
    if (object->selections > 0) {
        object->deletePending = true;
        return TRUE;
    }
    FreeObject(handle);
    return TRUE;
}

int GetObjectA(HGDIOBJ handle, int size, LPVOID out)
{
    auto copyOut = [&](const auto& value) {
        const int full = int(sizeof(value));
        if (!out)
            return full;
        const int n = size < full ? size : full;
        if (n <= 0)
            return 0;
        std::memcpy(out, &value, size_t(n));
        return n;
    };
    Object* object = FindObject(handle);
    if (auto* bmp = dynamic_cast<Bitmap*>(object)) {
        BITMAP info{};
        info.bmWidth = bmp->image.width();
        info.bmHeight = bmp->image.height();
        info.bmWidthBytes = ((info.bmWidth * bmp->bitsPixel + 15) / 16) * 2;
        info.bmPlanes = 1;
        info.bmBitsPixel = WORD(bmp->bitsPixel);
        return copyOut(info);
    }
    if (auto* font = dynamic_cast<Font*>(object))
        return copyOut(font->logFont);
    return 0;
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    return static_cast<HBRUSH>(AddObject(SolidBrush(ToQColor(color))));
}
