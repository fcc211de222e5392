// Code page 936 as Windows has it, on the bytes where it differs from GBK and from GB18030,
// over its whole two-byte table, and the lossless form of file-system paths.
#include <gtest/gtest.h>

#include <random>

#include "platform/win32/codepage.h"

namespace {

std::string Utf8(char32_t c)
{
    std::string s;
    if (c < 0x80) {
        s += char(c);
    } else if (c < 0x800) {
        s += char(0xC0 | (c >> 6));
        s += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += char(0xE0 | (c >> 12));
        s += char(0x80 | ((c >> 6) & 0x3F));
        s += char(0x80 | (c & 0x3F));
    } else {
        s += char(0xF0 | (c >> 18));
        s += char(0x80 | ((c >> 12) & 0x3F));
        s += char(0x80 | ((c >> 6) & 0x3F));
        s += char(0x80 | (c & 0x3F));
    }
    return s;
}

bool IsTrail(int t) { return t >= 0x40 && t <= 0xFE && t != 0x7F; }

}  // namespace

TEST(CodePage936, MapsTheBytesWhereWindowsDiffersFromGbkAndGb18030)
{
    const struct {
        const char* bytes;
        char32_t character;
        const char* why;
    } cases[] = {
        {"\x80", 0x20AC, "the euro sign; GB18030 has no single byte 0x80"},
        {"\xFF", 0xF8F5, "a private-use character"},
        // The user-defined areas, in the private use area row by row.
        {"\xAA\xA1", 0xE000, "AAA1-AFFE"},
        {"\xAF\xFE", 0xE233, "AAA1-AFFE"},
        {"\xF8\xA1", 0xE234, "F8A1-FEFE"},
        {"\xFE\xFE", 0xE4C5, "F8A1-FEFE"},
        {"\xA1\x40", 0xE4C6, "A140-A7A0"},
        {"\xA1\x7E", 0xE504, "A140-A7A0, before the gap at 0x7F"},
        {"\xA1\x80", 0xE505, "A140-A7A0, after the gap"},
        {"\xA7\xA0", 0xE765, "A140-A7A0"},
        // Pairs GBK leaves unassigned, in code order from U+E766; GB18030 gives some of them
        // characters of their own.
        {"\xA2\xAB", 0xE766, "the first unassigned pair"},
        {"\xA2\xE3", 0xE76C, "GB18030's euro sign"},
        {"\xA6\xD9", 0xE78D, "a vertical form in GB18030"},
        {"\xA8\xBC", 0xE7C7, "GB18030's U+1E3F"},
        {"\xA8\xBF", 0xE7C8, "GB18030's U+01F9"},
        {"\xA9\x89", 0xE7E7, "an ideographic description character in GB18030"},
        {"\xFE\x50", 0xE815, "a CJK radical in GB18030"},
        {"\xFE\x51", 0xE816, "a character beyond the BMP in GB18030"},
        {"\xFE\xA0", 0xE864, "the last unassigned pair"},
        // GBK's own, as Windows maps them.
        {"\xA1\xA4", 0x00B7, "middle dot"},
        {"\xA1\xAA", 0x2014, "em dash"},
        {"\xA8\x44", 0x2015, "horizontal bar"},
        {"\xFE\x40", 0xFA0C, "a compatibility ideograph"},
        {"\x81\x40", 0x4E02, "the first pair"},
        {"\xB0\xA1", 0x554A, "the first GB2312 ideograph"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(kv::AnsiToUtf8(c.bytes), Utf8(c.character));
        EXPECT_EQ(kv::Utf8ToAnsi(Utf8(c.character)), c.bytes);
    }
}

TEST(CodePage936, EveryPairIsOneCharacterThatConvertsBack)
{
    int pairs = 0;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (!IsTrail(trail))
                continue;
            const std::string bytes{char(lead), char(trail)};
            const std::string text = kv::AnsiToUtf8(bytes);
            ASSERT_NE(text, u8"\uFFFD") << std::hex << lead << trail;
            ASSERT_EQ(kv::Utf8ToAnsi(text), bytes) << std::hex << lead << trail;
            ++pairs;
        }
    }
    EXPECT_EQ(pairs, 126 * 190);
}

TEST(CodePage936, BytesThatAreNoCharacterShowAsReplacements)
{
    const struct {
        const char* bytes;
        const char* text;
    } cases[] = {
        {"ok\xB2", u8"ok\uFFFD"},             // a lead byte cut at the end
        {"\x81\x30\x81\x30", u8"\uFFFD0\uFFFD0"},  // a GB18030 four-byte sequence (U+0080)
        {"\x81\x7F", u8"\uFFFD\x7F"},         // 0x7F is no trail byte: read on its own
        {"\x81\xFF", u8"\uFFFD\uF8F5"},
        {"\xB4\xFA\xC2\xEB\x80\xFF", u8"代码€\uF8F5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kv::AnsiToUtf8(c.bytes), c.text) << c.bytes;
}

TEST(CodePage936, TextThatTheCodePageCannotWriteBecomesTheDefaultCharacter)
{
    EXPECT_EQ(kv::Utf8ToAnsi(u8"版本 1.0（测试）"), "\xB0\xE6\xB1\xBE 1.0\xA3\xA8\xB2\xE2\xCA\xD4\xA3\xA9");
    EXPECT_EQ(kv::Utf8ToAnsi(u8"a\U0001F600b"), "a?b");
    EXPECT_EQ(kv::Utf8ToAnsi(u8"\u0080\u1E3F"), "??");  // not in 936 (GB18030 has U+1E3F)
    EXPECT_EQ(kv::Utf8ToAnsi("x\xFFy\xC0\xAF"), "x?y??");  // invalid and overlong UTF-8
}

TEST(CodePage936, NarrowLiteralsAreCompiledInIt)
{
    EXPECT_STREQ("€", "\x80");
    EXPECT_STREQ("不是有效的PE文件", "\xB2\xBB\xCA\xC7\xD3\xD0\xD0\xA7\xB5\xC4PE\xCE\xC4\xBC\xFE");
    EXPECT_EQ(kv::AnsiToUtf8("不是有效的PE文件"), u8"不是有效的PE文件");
}

TEST(CodePagePaths, EveryFileNameComesBackUnchanged)
{
    const std::string names[] = {
        "plain.exe",
        u8"/tmp/输入表.dll",
        u8"\U0001F600€\uE000\uF8F5.exe",  // outside 936, then 936's single bytes and private use
        "\xFF\xFE\x80 not UTF-8",
        "\xED\xA0\x80 a surrogate",
        u8"\u0080\u1E3F\U0010FFFF",
    };
    for (const std::string& name : names)
        EXPECT_EQ(kv::PathToUtf8(kv::Utf8ToPath(name)), name) << name;

    std::mt19937 random(936);
    for (int i = 0; i < 2000; ++i) {
        std::string name(random() % 12, '\0');
        for (char& c : name)
            c = char(1 + random() % 255);
        ASSERT_EQ(kv::PathToUtf8(kv::Utf8ToPath(name)), name);
    }
}

TEST(CodePagePaths, ANameThatTheCodePageCanWriteIsItsText)
{
    // So the path edit shows such a path as Windows would.
    for (const char* name : {u8"/tmp/输入表-€.dll", u8"\uE000"})
        EXPECT_EQ(kv::Utf8ToPath(name), kv::Utf8ToAnsi(name)) << name;
    // What 936 cannot write takes four bytes that it never reads as a character.
    const std::string escaped = kv::Utf8ToPath(u8"\U0001F600");
    EXPECT_EQ(escaped.size(), 4u);
    EXPECT_EQ(kv::AnsiToUtf8(escaped).find(u8"\U0001F600"), std::string::npos);
}
