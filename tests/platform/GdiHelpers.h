// Small bitmaps and icons built byte by byte, and a plain top-level window, for the drawing
// tests.
#pragma once

#include <functional>
#include <vector>

#include "platform/win32/gdi.h"
#include "platform/win32/user.h"

namespace gdi_test {

using Bytes = std::vector<unsigned char>;

// An uncompressed .bmp, bottom-up unless topDown. For 1 to 8 bits per pixel pixel() gives a
// palette index, for 24 bits a COLORREF.
Bytes MakeBmp(int width, int height, int bitCount, const std::vector<COLORREF>& palette,
              const std::function<COLORREF(int x, int y)>& pixel, bool topDown = false);

// One 16-colour image of an icon with its AND mask; pixel() gives a palette index, or -1
// where the icon is transparent.
struct IconPicture {
    int size;
    std::function<int(int x, int y)> pixel;
};
Bytes MakeIco(const std::vector<IconPicture>& pictures, const std::vector<COLORREF>& palette);

// Registers the bytes as a resource; they are kept until the process ends.
void RegisterBitmap(int id, Bytes bytes);
void RegisterIcon(int id, Bytes bytes);

// A visible top-level window, destroyed with the object.
class TestWindow {
public:
    TestWindow(int width, int height, DWORD style = WS_POPUP | WS_VISIBLE);
    ~TestWindow();
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;
    operator HWND() const { return m_hwnd; }

private:
    HWND m_hwnd;
};

// A memory DC painting into a white bitmap of the screen's depth; both freed with the object.
class MemoryCanvas {
public:
    MemoryCanvas(int width, int height);
    ~MemoryCanvas();
    MemoryCanvas(const MemoryCanvas&) = delete;
    MemoryCanvas& operator=(const MemoryCanvas&) = delete;
    operator HDC() const { return m_dc; }
    // Pixels that are not white, as a bounding box (empty when there are none).
    RECT InkBox() const;

private:
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_previous;
    int m_width, m_height;
};

}  // namespace gdi_test
