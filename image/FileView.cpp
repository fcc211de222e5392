/*
 * Widens small fields and copies strings out of the mapped file, relying on the inherited Read and
 * StringLength for the bounds.
 */
#include "image/FileView.h"

#include <string>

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
    // A width other than 1, 2 or 4 ends here as false.
    return width == 4 && Read(offset, out);
}

CString FileView::StringAt(uint64_t offset, uint64_t limit) const
{
    const uint64_t length = StringLength(offset, limit);
    if (length == 0)
        return CString();
    return CString(std::string(reinterpret_cast<const char*>(Base() + offset), static_cast<size_t>(length)));
}
