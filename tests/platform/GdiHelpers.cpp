/*
 * Builds .bmp and .ico files in memory and wraps a window and a memory DC for the drawing tests.
 * MakeBmp and MakeIco put a file together from the same header and row writers, and the register
 * functions move such bytes into a store that lasts as long as the process before they hand out
 * their address. The window and the canvas free what they made in their destructors.
 */
#include "tests/platform/GdiHelpers.h"

#include <algorithm>
#include <deque>

#include "platform/win32/resources.h"

namespace gdi_test {
namespace {

void Put16(Bytes& b, unsigned v)
{
    b.push_back(static_cast<unsigned char>(v));
    b.push_back(static_cast<unsigned char>(v >> 8));
}
// Little-endian, low half first: 0x12345678 becomes 78 56 34 12. Bits above the 32nd are dropped,
// so a negative height cast to a 64-bit unsigned long still comes out right: -19 becomes ED FF FF
// FF.
void Put32(Bytes& b, unsigned long v)
{
    Put16(b, v & 0xFFFF);
    Put16(b, (v >> 16) & 0xFFFF);
}

// BITMAPINFOHEADER and colour table.
void PutInfo(Bytes& b, int width, int height, int bitCount, const std::vector<COLORREF>& palette)
{
    Put32(b, 40);
    Put32(b, static_cast<unsigned long>(width));
    Put32(b, static_cast<unsigned long>(height));
    Put16(b, 1);
    Put16(b, static_cast<unsigned>(bitCount));
    Put32(b, 0);  // BI_RGB
    Put32(b, 0);
    Put32(b, 2835);
    Put32(b, 2835);
    // For indexed pixels a count of 0 means a full table of 2^bitCount colours, so such images
    // need a palette that is not empty.
    Put32(b, static_cast<unsigned long>(palette.size()));
    Put32(b, 0);
    for (COLORREF c : palette) {
        // The file stores blue first, while a COLORREF has red in its lowest byte.
        b.push_back(GetBValue(c));
        b.push_back(GetGValue(c));
        b.push_back(GetRValue(c));
        b.push_back(0);
    }
}

// One row of pixels, padded to 4 bytes.
void PutRow(Bytes& b, int width, int bitCount, const std::function<COLORREF(int x)>& pixel)
{
    // The buffer may already hold a header or other rows, so the padding is counted from here.
    const size_t start = b.size();
    if (bitCount == 24) {
        for (int x = 0; x < width; ++x) {
            const COLORREF c = pixel(x);
            b.push_back(GetBValue(c));
            b.push_back(GetGValue(c));
            b.push_back(GetRValue(c));
        }
    } else {
        // The leftmost pixel takes the highest bits: at 4 bits, indices 3 and 5 make 0x35. Places
        // past the width in the last byte are filled with 0, and pixel() is not called for them.
        const int perByte = 8 / bitCount;
        for (int x = 0; x < width; x += perByte) {
            unsigned value = 0;
            for (int i = 0; i < perByte; ++i)
                value = (value << bitCount) | (x + i < width ? (pixel(x + i) & ((1u << bitCount) - 1)) : 0);
            b.push_back(static_cast<unsigned char>(value));
        }
    }
    while ((b.size() - start) % 4)
        b.push_back(0);
}

// A deque does not move its elements when one is added at the end, so bytes registered earlier
// stay where they are.
std::deque<Bytes>& Kept()
{
    static std::deque<Bytes> kept;
    return kept;
}

}  // namespace

Bytes MakeBmp(int width, int height, int bitCount, const std::vector<COLORREF>& palette,
              const std::function<COLORREF(int x, int y)>& pixel, bool topDown)
{
    Bytes info;
    // A negative height marks the rows as stored from the top down.
    PutInfo(info, width, topDown ? -height : height, bitCount, palette);
    Bytes bits;
    for (int row = 0; row < height; ++row) {
        const int y = topDown ? row : height - 1 - row;
        PutRow(bits, width, bitCount, [&](int x) { return pixel(x, y); });
    }
    Bytes file = {'B', 'M'};
    // The file header takes 14 bytes. A 19x19 image at 24 bits has rows of 57 bytes padded to 60,
    // so the file is 14 + 40 + 1140 = 1194 bytes.
    Put32(file, static_cast<unsigned long>(14 + info.size() + bits.size()));
    Put32(file, 0);
    Put32(file, static_cast<unsigned long>(14 + info.size()));
    file.insert(file.end(), info.begin(), info.end());
    file.insert(file.end(), bits.begin(), bits.end());
    return file;
}

Bytes MakeIco(const std::vector<IconPicture>& pictures, const std::vector<COLORREF>& palette)
{
    std::vector<Bytes> images;
    for (const IconPicture& pic : pictures) {
        Bytes image;
        // The height is doubled because the colour rows and the mask rows share one header.
        PutInfo(image, pic.size, pic.size * 2, 4, palette);
        for (int y = pic.size - 1; y >= 0; --y)
            PutRow(image, pic.size, 4, [&](int x) { return COLORREF(pic.pixel(x, y) < 0 ? 0 : pic.pixel(x, y)); });
        // A set mask bit keeps the background, and the colour there was written as index 0. Both
        // parts run from the bottom row up.
        for (int y = pic.size - 1; y >= 0; --y)
            PutRow(image, pic.size, 1, [&](int x) { return COLORREF(pic.pixel(x, y) < 0 ? 1 : 0); });
        images.push_back(std::move(image));
    }
    Bytes file;
    Put16(file, 0);
    Put16(file, 1);
    Put16(file, static_cast<unsigned>(images.size()));
    // Image data starts after the 6-byte header and one 16-byte entry for each picture: at 38 for
    // two.
    size_t offset = 6 + 16 * images.size();
    for (size_t i = 0; i < images.size(); ++i) {
        // One byte for each side: 256 is stored as 0, which the format reads as 256.
        file.push_back(static_cast<unsigned char>(pictures[i].size));
        file.push_back(static_cast<unsigned char>(pictures[i].size));
        file.push_back(16);
        file.push_back(0);
        Put16(file, 1);
        Put16(file, 4);
        Put32(file, static_cast<unsigned long>(images[i].size()));
        Put32(file, static_cast<unsigned long>(offset));
        offset += images[i].size();
    }
    for (const Bytes& image : images)
        file.insert(file.end(), image.begin(), image.end());
    return file;
}

void RegisterBitmap(int id, Bytes bytes)
{
    const Bytes& kept = Kept().emplace_back(std::move(bytes));
    RegisterBitmapResource(id, {kept.data(), kept.size()});
}

void RegisterIcon(int id, Bytes bytes)
{
    const Bytes& kept = Kept().emplace_back(std::move(bytes));
    RegisterIconResource(id, {kept.data(), kept.size()});
}

TestWindow::TestWindow(int width, int height, DWORD style)
{
    // Runs once, for the first window; registering the same class name again would fail.
    static const char* const kClass = [] {
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "KvGdiTestWindow";
        RegisterClassA(&wc);
        return "KvGdiTestWindow";
    }();
    m_hwnd = CreateWindowExA(0, kClass, "gdi", style, 20, 20, width, height, nullptr, nullptr, nullptr, nullptr);
}

TestWindow::~TestWindow()
{
    DestroyWindow(m_hwnd);
}

MemoryCanvas::MemoryCanvas(int width, int height) : m_width(width), m_height(height)
{
    HDC screen = GetDC(nullptr);
    m_dc = CreateCompatibleDC(screen);
    // Made from the screen DC, because m_dc still holds its 1x1 monochrome bitmap and would give a
    // monochrome one.
    m_bitmap = CreateCompatibleBitmap(screen, width, height);
    ReleaseDC(nullptr, screen);
    m_previous = SelectObject(m_dc, m_bitmap);
    PatBlt(m_dc, 0, 0, width, height, WHITENESS);
}

MemoryCanvas::~MemoryCanvas()
{
    // The bitmap has to be out of the DC before it can be deleted.
    SelectObject(m_dc, m_previous);
    DeleteObject(m_bitmap);
    DeleteDC(m_dc);
}

RECT MemoryCanvas::InkBox() const
{
    // Starts inside out, so the first ink pixel sets all four sides: (3, 2) alone gives {3, 2, 4,
    // 3}, right and bottom exclusive. Without ink, left stays at the width and the last line
    // returns zeros.
    RECT box{m_width, m_height, 0, 0};
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
            if (GetPixel(m_dc, x, y) != RGB(255, 255, 255)) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    return box.left < box.right ? box : RECT{0, 0, 0, 0};
}

}  // namespace gdi_test
