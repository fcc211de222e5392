// The text forms the windows show, in one place: the edits' fields and the lists' cells are
// made here, for the windows and korvane-dump alike.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

#include "platform/mfc/cstring.h"
#include "platform/win32/wintypes.h"

// A text the producer makes, in a buffer of its own with a zero byte after it (so a list
// takes it as it is): blanks, hexadecimal and decimal numbers and literals put side by side.
// Its printf forms: Hex is "%p" (eight upper-case hexadecimal digits of a 32-bit value, 8-
// and 16-bit values widened), Decimal "%d".
class TextForm {
public:
    TextForm& Clear()
    {
        m_size = 0;
        m_text[0] = '\0';
        return *this;
    }
    TextForm& Blanks(size_t count) { return Put("                ", count); }  // at most 16
    TextForm& Hex(DWORD value)
    {
        static const char kDigits[] = "0123456789ABCDEF";
        char* p = m_text + m_size;
        for (int i = 7; i >= 0; --i, value >>= 4)
            p[i] = kDigits[value & 15];
        return Done(8);
    }
    TextForm& Decimal(int value)
    {
        char digits[11];
        size_t n = 0;
        unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
        do
            digits[10 - n++] = static_cast<char>('0' + magnitude % 10);
        while (magnitude /= 10);
        if (value < 0)
            digits[10 - n++] = '-';
        return Put(digits + 11 - n, n);
    }
    TextForm& Literal(std::string_view s) { return Put(s.data(), s.size()); }

    std::string_view Text() const { return std::string_view(m_text, m_size); }
    CString Copy() const { return CString(m_text, static_cast<int>(m_size)); }

private:
    TextForm& Done(size_t n)
    {
        m_size += n;
        m_text[m_size] = '\0';
        return *this;
    }
    TextForm& Put(const char* s, size_t n)
    {
        std::memcpy(m_text + m_size, s, n);
        return Done(n);
    }

    // Room for the longest form, "DataDirectory[15]", and more: the forms are the program's own,
    // none longer than 39 bytes.
    char m_text[40] = {};
    size_t m_size = 0;
};

// "%p"
inline CString HexField(DWORD value) { return TextForm().Hex(value).Copy(); }

// "%d"
inline CString Decimal(int value) { return TextForm().Decimal(value).Copy(); }
