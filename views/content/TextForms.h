// The text forms the windows show, in one place: the edits' fields and the lists' cells are
// made here, for the windows and korvane-dump alike.
#pragma once

#include <cstddef>
#include <cstdint>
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
    TextForm& Blanks(size_t count)  // at most 16
    {
        std::memcpy(m_text + m_size, "                ", 16);
        return Done(count);
    }
    TextForm& Hex(DWORD value)
    {
        // The eight nibbles spread to a byte each, the most significant first, then each
        // made its digit: '0' + d, and 7 more for A to F (d + 6 carries into bit 4 from 10 on).
        uint64_t x = value;
        x = (x | (x << 16)) & 0x0000FFFF0000FFFFull;
        x = (x | (x << 8)) & 0x00FF00FF00FF00FFull;
        x = (x | (x << 4)) & 0x0F0F0F0F0F0F0F0Full;
        x = __builtin_bswap64(x);
        x += 0x3030303030303030ull + 7 * (((x + 0x0606060606060606ull) >> 4) & 0x0101010101010101ull);
        std::memcpy(m_text + m_size, &x, 8);
        return Done(8);
    }
    TextForm& Decimal(int value)
    {
        static const char kPairs[] =
            "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
            "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
            "8081828384858687888990919293949596979899";
        // Written backwards to the middle of `digits`, then 16 bytes copied from the first.
        char digits[32] = {};
        char* const end = digits + 16;
        char* p = end;
        unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
        for (; magnitude >= 100; magnitude /= 100)
            std::memcpy(p -= 2, kPairs + 2 * (magnitude % 100), 2);
        if (magnitude >= 10)
            std::memcpy(p -= 2, kPairs + 2 * magnitude, 2);
        else
            *--p = static_cast<char>('0' + magnitude);
        if (value < 0)
            *--p = '-';
        std::memcpy(m_text + m_size, p, 16);
        const size_t n = static_cast<size_t>(end - p);
        return Done(n);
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

    // The forms are the program's own, none longer than 31 bytes ("DataDirectory[15]" is the
    // longest); a piece may write up to 16 bytes past its end before the zero byte ends it.
    char m_text[48] = {};
    size_t m_size = 0;
};

// "%p"
inline CString HexField(DWORD value) { return TextForm().Hex(value).Copy(); }

// "%d"
inline CString Decimal(int value) { return TextForm().Decimal(value).Copy(); }
