/*
 * Widens small fields and finishes strings that outgrow the header's inline scan, going on in
 * pieces of kLongScan bytes with the hook run before each.
 */
#include "image/FileView.h"

#include "image/EditText.h"

bool FileView::ReadField(uint64_t offset, int width, DWORD& out) const
{
    BYTE byte = 0;
    WORD word = 0;
    if (width == 1 && Read(offset, byte)) {
        out = byte;
        return true;
    }
    if (width == 2 && Read(offset, word)) {
        out = word;
        return true;
    }
    // A width other than 1, 2 or 4 fails.
    return width == 4 && Read(offset, out);
}

void (*FileView::s_afterLongScan)() = nullptr;

uint64_t FileView::LongStringLength(uint64_t offset, uint64_t limit) const
{
    // The first kLongScan bytes held no zero byte.
    uint64_t length = kLongScan;
    for (;;) {
        if (s_afterLongScan)
            s_afterLongScan();
        // Cannot wrap, since TextAt calls this only with limit above kLongScan: 600 KiB leaves 344
        // KiB, then 88.
        const uint64_t left = limit - length;
        const uint64_t piece = StringLength(offset + length, left < kLongScan ? left : kLongScan);
        length += piece;
        if (piece < kLongScan || length == limit)
            return length;
    }
}

CString FileView::EditTextAt(uint64_t offset) const
{
    // Two bytes a character at most.
    EditTextBuilder text;
    text.Append(TextAt(offset, 2 * kEditTextLimit));
    return CString(text.Text());
}
