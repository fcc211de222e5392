// Code page 936 as Windows has it, from the table written at build time
// (tools/cp936/make_cp936_table.cpp), and the lossless form of file-system paths.
#include "platform/win32/codepage.h"

#include <cstdint>
#include <vector>

#include "cp936_table.inc"

namespace {

const char32_t kEuro = 0x20AC;        // the single byte 0x80
const char32_t kByteFF = 0xF8F5;      // the single byte 0xFF
const char32_t kReplacement = 0xFFFD;  // a lead byte without its trail byte
const char32_t kNoCharacter = 0xFFFFFFFF;

using kv::IsLeadByte;
using kv::IsTrailByte;

// ---- UTF-8

void PutUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// The scalar value of the well-formed UTF-8 sequence at s[i] (its length in `length`), or
// kNoCharacter for a byte that does not begin one (overlong forms and surrogates included).
char32_t TakeUtf8(std::string_view s, size_t i, size_t& length)
{
    const unsigned char b = static_cast<unsigned char>(s[i]);
    length = 1;
    if (b < 0x80)
        return b;
    const size_t extra = b >= 0xC2 && b <= 0xDF ? 1 : b >= 0xE0 && b <= 0xEF ? 2 : b >= 0xF0 && b <= 0xF4 ? 3 : 0;
    if (extra == 0 || s.size() - i <= extra)
        return kNoCharacter;
    char32_t c = b & (0x3F >> extra);
    for (size_t k = 1; k <= extra; ++k) {
        const unsigned char t = static_cast<unsigned char>(s[i + k]);
        if ((t & 0xC0) != 0x80)
            return kNoCharacter;
        c = (c << 6) | (t & 0x3F);
    }
    const char32_t least[] = {0, 0x80, 0x800, 0x10000};
    if (c < least[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return kNoCharacter;
    length = extra + 1;
    return c;
}

// ---- code page 936

// The character of the code-page bytes at s[i] (their count in `length`), or kReplacement for
// a lead byte without a trail byte.
char32_t TakeAnsi(std::string_view s, size_t i, size_t& length)
{
    const unsigned char b = static_cast<unsigned char>(s[i]);
    length = 1;
    if (b < 0x80)
        return b;
    if (b == 0x80)
        return kEuro;
    if (b == 0xFF)
        return kByteFF;
    const unsigned char trail = i + 1 < s.size() ? static_cast<unsigned char>(s[i + 1]) : 0;
    if (!IsTrailByte(trail))
        return kReplacement;
    length = 2;
    return kCp936Pairs[b - 0x81][trail - 0x40];
}

// Code page 936's bytes for each character of the basic multilingual plane (a pair as
// lead << 8 | trail, a single byte as itself), 0 where it has none; made once from the table.
const std::vector<uint16_t>& EncodeTable()
{
    static const std::vector<uint16_t> table = [] {
        std::vector<uint16_t> t(0x10000, 0);
        for (int lead = 0x81; lead <= 0xFE; ++lead)
            for (int trail = 0x40; trail <= 0xFE; ++trail)
                if (IsTrailByte(static_cast<unsigned char>(trail)))
                    t[kCp936Pairs[lead - 0x81][trail - 0x40]] = static_cast<uint16_t>(lead << 8 | trail);
        for (char32_t c = 1; c < 0x80; ++c)
            t[c] = static_cast<uint16_t>(c);
        t[kEuro] = 0x80;
        t[kByteFF] = 0xFF;
        return t;
    }();
    return table;
}

// Appends the code-page bytes of `c`; false (nothing appended) when 936 has none.
bool PutAnsi(std::string& out, char32_t c)
{
    if (c == 0) {
        out += '\0';
        return true;
    }
    const uint16_t code = c < 0x10000 ? EncodeTable()[c] : 0;
    if (code == 0)
        return false;
    if (code > 0xFF)
        out += char(code >> 8);
    out += char(code & 0xFF);
    return true;
}

bool IsAscii(std::string_view s)
{
    for (const char c : s) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

// ---- the four-byte form of what a path holds beyond code page 936: GB18030's shape (lead,
// digit, lead, digit), numbered from 0 by the character, and after the characters by the
// stray byte (0x110000 + byte).
const uint32_t kStrayByteBase = 0x110000;

void PutEscape(std::string& out, uint32_t index)
{
    out += char(0x81 + index / 12600);
    out += char(0x30 + index / 1260 % 10);
    out += char(0x81 + index / 10 % 126);
    out += char(0x30 + index % 10);
}

bool IsEscapedCharacterOrByte(uint32_t index)
{
    const bool character = index < 0xD800 || (index > 0xDFFF && index < kStrayByteBase);
    return character || (index >= kStrayByteBase + 0x80 && index < kStrayByteBase + 0x100);
}

bool TakeEscape(std::string_view s, size_t i, uint32_t& index)
{
    if (s.size() - i < 4)
        return false;
    const auto b0 = static_cast<unsigned char>(s[i]), b1 = static_cast<unsigned char>(s[i + 1]),
               b2 = static_cast<unsigned char>(s[i + 2]), b3 = static_cast<unsigned char>(s[i + 3]);
    if (!IsLeadByte(b0) || b1 < 0x30 || b1 > 0x39 || !IsLeadByte(b2) || b3 < 0x30 || b3 > 0x39)
        return false;
    index = (b0 - 0x81) * 12600u + (b1 - 0x30) * 1260u + (b2 - 0x81) * 10u + (b3 - 0x30);
    return true;
}

}  // namespace

namespace kv {

std::string AnsiToUtf8(std::string_view ansi)
{
    if (IsAscii(ansi))
        return std::string(ansi);
    std::string out;
    for (size_t i = 0, n = 0; i < ansi.size(); i += n)
        PutUtf8(out, TakeAnsi(ansi, i, n));
    return out;
}

std::string Utf8ToAnsi(std::string_view utf8)
{
    if (IsAscii(utf8))
        return std::string(utf8);
    std::string out;
    for (size_t i = 0, n = 0; i < utf8.size(); i += n) {
        const char32_t c = TakeUtf8(utf8, i, n);
        if (c == kNoCharacter || !PutAnsi(out, c))
            out += '?';
    }
    return out;
}

std::string Utf8ToPath(std::string_view utf8)
{
    if (IsAscii(utf8))
        return std::string(utf8);
    std::string out;
    for (size_t i = 0, n = 0; i < utf8.size(); i += n) {
        const char32_t c = TakeUtf8(utf8, i, n);
        if (c == kNoCharacter)
            PutEscape(out, kStrayByteBase + static_cast<unsigned char>(utf8[i]));
        else if (!PutAnsi(out, c))
            PutEscape(out, c);
    }
    return out;
}

std::string PathToUtf8(std::string_view ansi)
{
    if (IsAscii(ansi))
        return std::string(ansi);
    std::string out;
    for (size_t i = 0, n = 0; i < ansi.size(); i += n) {
        uint32_t index = 0;
        if (TakeEscape(ansi, i, index) && IsEscapedCharacterOrByte(index)) {
            n = 4;
            if (index < kStrayByteBase)
                PutUtf8(out, index);
            else
                out += char(index - kStrayByteBase);
            continue;
        }
        const char32_t c = TakeAnsi(ansi, i, n);
        if (c == kReplacement)
            out += ansi[i];  // not code-page text: the byte as it is
        else
            PutUtf8(out, c);
    }
    return out;
}

}  // namespace kv
