// The program's code page (936, read as GB18030, which maps all of Unicode) and its conversion
// to and from UTF-8, the file system's and the terminal's encoding. No Qt here.
#pragma once

#include <string>
#include <string_view>

#define CP_ACP 0
#define CP_UTF8 65001

namespace kv {
// Bytes in the program's code page to UTF-8. A byte sequence that is not valid in the code
// page becomes U+FFFD, so any string read from a file converts.
std::string AnsiToUtf8(std::string_view ansi);
// UTF-8 to the program's code page. Invalid UTF-8 is passed through byte for byte.
std::string Utf8ToAnsi(std::string_view utf8);
}  // namespace kv
