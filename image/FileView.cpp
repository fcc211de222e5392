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
    return width == 4 && Read(offset, out);
}

CString FileView::EditTextAt(uint64_t offset) const
{
    // Two bytes a character at most.
    EditTextBuilder text;
    text.Append(TextAt(offset, 2 * kEditTextLimit));
    return CString(text.Text());
}
