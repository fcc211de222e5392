#include <gtest/gtest.h>

#include "platform/win32/codepage.h"

TEST(CodePage, ConvertsBothWaysIncludingCharactersOutsideGbk)
{
    // Narrow literals are compiled in the program's code page; u8 literals are UTF-8.
    const struct {
        const char* ansi;
        const char* utf8;
    } cases[] = {
        {"Korvane", u8"Korvane"},
        {"不是有效的PE文件", u8"不是有效的PE文件"},
        {"宋体", u8"宋体"},
        {"😀€", u8"😀€"},  // four-byte GB18030 sequences
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kv::AnsiToUtf8(c.ansi), c.utf8);
        EXPECT_EQ(kv::Utf8ToAnsi(c.utf8), c.ansi);
    }
}

TEST(CodePage, BadBytesStillConvert)
{
    // Not valid in the code page: each bad byte becomes U+FFFD, the rest converts.
    EXPECT_EQ(kv::AnsiToUtf8("a\x80z\xFF"), u8"a\uFFFDz\uFFFD");
    EXPECT_EQ(kv::AnsiToUtf8("ok\xB2"), u8"ok\uFFFD");  // a lead byte cut at the end
    // Invalid UTF-8 passes through byte for byte.
    EXPECT_EQ(kv::Utf8ToAnsi("x\xFFy"), "x\xFFy");
}
