#include "image/FileView.h"

#include <cstring>

bool FileView::ReadWord(uint64_t offset, WORD& out) const
{
    if (!Holds(offset, 2))
        return false;
    out = static_cast<WORD>(m_base[offset] | (m_base[offset + 1] << 8));
    return true;
}

bool FileView::ReadDword(uint64_t offset, DWORD& out) const
{
    if (!Holds(offset, 4))
        return false;
    out = DWORD(m_base[offset]) | DWORD(m_base[offset + 1]) << 8 | DWORD(m_base[offset + 2]) << 16 |
          DWORD(m_base[offset + 3]) << 24;
    return true;
}

bool FileView::ReadField(uint64_t offset, int width, DWORD& out) const
{
    if (width == 1) {
        if (!Holds(offset, 1))
            return false;
        out = m_base[offset];
        return true;
    }
    WORD word = 0;
    if (width == 2 && ReadWord(offset, word)) {
        out = word;
        return true;
    }
    return width == 4 && ReadDword(offset, out);
}

CString FileView::StringAt(uint64_t offset, uint64_t limit) const
{
    if (offset >= m_size)
        return CString();
    uint64_t length = m_size - offset;
    if (length > limit)
        length = limit;
    const void* zero = std::memchr(m_base + offset, 0, static_cast<size_t>(length));
    if (zero)
        length = static_cast<uint64_t>(static_cast<const BYTE*>(zero) - (m_base + offset));
    return CString(std::string(reinterpret_cast<const char*>(m_base + offset), static_cast<size_t>(length)));
}
