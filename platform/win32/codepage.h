// The program's code page, 936 as Windows has it, and its conversion to and from UTF-8, the
// encoding of the toolkit, the terminal and the file system. No Qt here.
//
// Two conversions, for two kinds of string:
// - Text (everything shown, and strings read from the inspected file): AnsiToUtf8 and
//   Utf8ToAnsi convert as MultiByteToWideChar and WideCharToMultiByte do for code page 936,
//   so a string shows as it would on Windows.
// - Paths of the user's file system: PathToUtf8 and Utf8ToPath. A name that code page 936 can
//   write is written as 936 writes it, so that it also shows as text; anything else in the name
//   (a character outside 936, a byte that is not UTF-8) is kept in a four-byte sequence of the
//   shape of GB18030's, which 936 never reads as a character. Every name the file system gives
//   comes back unchanged: Utf8ToPath then PathToUtf8 is the identity.
#pragma once

#include <string>
#include <string_view>

#define CP_ACP 0
#define CP_UTF8 65001

namespace kv {
// A lead byte and a trail byte of code page 936: a lead byte followed by a trail byte is one
// double-byte character; any other byte is a character of its own.
inline bool IsLeadByte(unsigned char b) { return b >= 0x81 && b <= 0xFE; }
inline bool IsTrailByte(unsigned char b) { return b >= 0x40 && b <= 0xFE && b != 0x7F; }
// The bytes of the character that begins text[at..]: 2 for a lead byte with a trail byte
// after it, else 1, as the conversions below read them.
inline size_t CharBytesAt(std::string_view text, size_t at)
{
    return at + 1 < text.size() && IsLeadByte(static_cast<unsigned char>(text[at])) &&
                   IsTrailByte(static_cast<unsigned char>(text[at + 1]))
               ? 2
               : 1;
}
// The bytes of the first `chars` characters of `text` (all of it when it has no more): a text
// cut there never ends in half a double-byte character.
inline size_t BytesOfChars(std::string_view text, size_t chars)
{
    if (text.size() <= chars)
        return text.size();  // a character takes at least a byte
    size_t at = 0;
    for (size_t n = 0; n < chars && at < text.size(); ++n)
        at += CharBytesAt(text, at);
    return at;
}

// Code-page text to UTF-8. 0x80 is the euro sign and 0xFF U+F8F5; a lead byte (0x81-0xFE)
// with a trail byte (0x40-0x7E, 0x80-0xFE) is one character, every such pair being defined
// (the user-defined areas and the pairs GBK leaves unassigned are in the private use area);
// a lead byte without a trail byte after it becomes U+FFFD, and the next byte is read on its
// own.
std::string AnsiToUtf8(std::string_view ansi);
// UTF-8 text to the code page: a character that 936 cannot write, and each byte of invalid
// UTF-8, becomes the code page's default character '?'.
std::string Utf8ToAnsi(std::string_view utf8);

// A file-system path to the program's code page and back, without loss (see above).
std::string Utf8ToPath(std::string_view utf8);
std::string PathToUtf8(std::string_view ansi);
}  // namespace kv
