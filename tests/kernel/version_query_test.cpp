// GetFileVersionInfoSizeA, GetFileVersionInfoA and VerQueryValueA: the block, its queries,
// and the bounds every walk keeps.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/win32/kernel.h"
#include "platform/win32/verinfo.h"
#include "tests/fixtures/VersionResource.h"

using namespace kv::fixtures;
using namespace kv::fixtures::version;

namespace {

// The block of a file holding this VS_VERSIONINFO, read as the program reads it.
struct Block {
    explicit Block(const Bytes& versionInfo)
    {
        const std::string path = WithVersion(versionInfo).Write(dir.File("q.exe"));
        DWORD handle = 7;
        const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &handle);
        EXPECT_EQ(handle, 0u);
        bytes.resize(size);
        EXPECT_TRUE(size > 0 && GetFileVersionInfoA(path.c_str(), 0, size, bytes.data()));
    }
    // The string at a path, or nullptr when the query fails.
    const char* Text(const char* query, UINT* length = nullptr)
    {
        LPVOID value = nullptr;
        UINT n = 0;
        if (!VerQueryValueA(bytes.data(), query, &value, &n))
            return nullptr;
        if (length)
            *length = n;
        return static_cast<const char*>(value);
    }
    TempDir dir;
    Bytes bytes;
};

TEST(VersionQuery, FixedInfoAndTranslations)
{
    Block block(Serialize(Root({VarInfo({{0x0409, 0x04B0}, {0x0804, 0x03A8}})}, 0x00010002, 0x00030004)));
    LPVOID value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(block.bytes.data(), "\\", &value, &length));
    ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    VS_FIXEDFILEINFO fixed;
    std::memcpy(&fixed, value, sizeof(fixed));
    EXPECT_EQ(fixed.dwSignature, VS_FFI_SIGNATURE);
    EXPECT_EQ(fixed.dwFileVersionMS, 0x00010002u);
    EXPECT_EQ(fixed.dwFileVersionLS, 0x00030004u);

    ASSERT_TRUE(VerQueryValueA(block.bytes.data(), "\\VarFileInfo\\Translation", &value, &length));
    ASSERT_EQ(length, 8u);
    WORD pairs[4];
    std::memcpy(pairs, value, sizeof(pairs));
    EXPECT_EQ(pairs[0], 0x0409);
    EXPECT_EQ(pairs[1], 0x04B0);
    EXPECT_EQ(pairs[2], 0x0804);
    EXPECT_EQ(pairs[3], 0x03A8);
    EXPECT_FALSE(VerQueryValueA(block.bytes.data(), "\\VarFileInfo\\Nothing", &value, &length));
}

TEST(VersionQuery, StringsInTheProgramsCodePage)
{
    Block block(Serialize(Root({StringInfo({Table(u"040904b0", {Text(u"FileVersion", u"1.0.0.1"),
                                                                Text(u"\u4E57", u"\u7248\u672C")})})})));
    UINT length = 0;
    const char* version = block.Text("\\StringFileInfo\\040904b0\\FileVersion", &length);
    ASSERT_NE(version, nullptr);
    EXPECT_STREQ(version, "1.0.0.1");
    EXPECT_EQ(length, 8u);  // characters, the zero included
    // The text lives in the block: another query does not move or change it.
    EXPECT_EQ(block.Text("\\StringFileInfo\\040904B0\\fileversion"), version);
    // "乗" is 81 5C in the code page: its second byte is a backslash and must not split the key.
    const char* chinese = block.Text("\\StringFileInfo\\040904b0\\乗");
    ASSERT_NE(chinese, nullptr);
    EXPECT_STREQ(chinese, "版本");
    EXPECT_EQ(block.Text("\\StringFileInfo\\040904b0\\CompanyName"), nullptr);
}

// Nodes whose lengths do not fit end the walk there; what came before stays readable.
TEST(VersionQuery, LengthsPastTheirParentEndTheWalk)
{
    Node tooLong = Text(u"FileVersion", u"2.0");
    tooLong.length = 0x400;  // runs past its table and the whole block
    Block pastEnd(Serialize(Root({StringInfo({Table(u"040904b0", {Text(u"ProductName", u"K"), tooLong})})})));
    EXPECT_STREQ(pastEnd.Text("\\StringFileInfo\\040904b0\\ProductName"), "K");
    EXPECT_EQ(pastEnd.Text("\\StringFileInfo\\040904b0\\FileVersion"), nullptr);

    Node empty{u"", {}, 0, 0, {}, 0};  // a zero length must not stall the walk
    Block zero(Serialize(Root({StringInfo({Table(u"040904b0", {empty, Text(u"FileVersion", u"2.0")})})})));
    EXPECT_EQ(zero.Text("\\StringFileInfo\\040904b0\\FileVersion"), nullptr);

    Node unterminated = Text(u"FileVersion", u"");
    unterminated.length = 6 + 4;  // the key's characters run to the node's end without a zero
    Block key(Serialize(Root({StringInfo({Table(u"040904b0", {unterminated})})})));
    EXPECT_EQ(key.Text("\\StringFileInfo\\040904b0\\FileVersion"), nullptr);
}

// A root that claims more than the resource holds is cut to the bytes that are there.
TEST(VersionQuery, RootLongerThanTheResource)
{
    Node root = Root({StringInfo({Table(u"040904b0", {Text(u"FileVersion", u"1.0.0.1")})})});
    root.length = 0xFFFF;
    Block block(Serialize(root));
    EXPECT_LT(block.bytes.size(), 0x1000u);
    EXPECT_STREQ(block.Text("\\StringFileInfo\\040904b0\\FileVersion"), "1.0.0.1");
}

// A buffer shorter than the reported size: nothing is written past it, the binary values that
// fit stay readable and the strings are gone.
TEST(VersionQuery, ShortBufferIsNeverOverrun)
{
    TempDir dir;
    const std::string path = WithVersion(OneTranslation(u"1.0.0.1")).Write(dir.File("s.exe"));
    const DWORD size = GetFileVersionInfoSizeA(path.c_str(), nullptr);
    ASSERT_GT(size, 120u);
    for (DWORD length : {DWORD(120), size - 1}) {
        Bytes buffer(size + 16, 0xAB);
        ASSERT_TRUE(GetFileVersionInfoA(path.c_str(), 0, length, buffer.data())) << length;
        for (size_t i = length; i < buffer.size(); ++i)
            ASSERT_EQ(buffer[i], 0xAB) << "byte " << i << " of a " << length << "-byte buffer";
        LPVOID value = nullptr;
        UINT n = 0;
        EXPECT_TRUE(VerQueryValueA(buffer.data(), "\\", &value, &n));
        EXPECT_FALSE(VerQueryValueA(buffer.data(), "\\StringFileInfo\\040904b0\\FileVersion", &value, &n));
    }
    Bytes tiny(16, 0xAB);
    SetLastError(0);
    EXPECT_FALSE(GetFileVersionInfoA(path.c_str(), 0, 8, tiny.data()));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(tiny, Bytes(16, 0xAB));
}

TEST(VersionQuery, SizeZeroWithTheReason)
{
    TempDir dir;
    const std::string plain = PeBuilder().Write(dir.File("plain.exe"));
    const std::string noVersion =
        WithResources(ResourceSection(kResourceRva, OneTranslation(u"1.0"), 3)).Write(dir.File("icons.exe"));
    const struct {
        std::string path;
        DWORD error;
    } cases[] = {
        {dir.File("missing.exe"), ERROR_FILE_NOT_FOUND},
        {plain, ERROR_RESOURCE_DATA_NOT_FOUND},
        {noVersion, ERROR_RESOURCE_TYPE_NOT_FOUND},
    };
    for (const auto& c : cases) {
        DWORD handle = 7;
        SetLastError(0);
        EXPECT_EQ(GetFileVersionInfoSizeA(c.path.c_str(), &handle), 0u) << c.path;
        EXPECT_EQ(GetLastError(), c.error) << c.path;
        EXPECT_EQ(handle, 0u);
        Bytes buffer(64, 0);
        EXPECT_FALSE(GetFileVersionInfoA(c.path.c_str(), 0, 64, buffer.data()));
    }
}

TEST(VersionQuery, QueryPathIsFormattedWithFourHexDigitsEach)
{
    char query[64];
    EXPECT_EQ(wsprintfA(query, "\\StringFileInfo\\%04x%04x\\FileVersion", 0x0409, 0x04B0), 36);
    EXPECT_STREQ(query, "\\StringFileInfo\\040904b0\\FileVersion");
    wsprintfA(query, "\\StringFileInfo\\%04x%04x\\FileVersion", 0x0004, 0xFFFF);
    EXPECT_STREQ(query, "\\StringFileInfo\\0004ffff\\FileVersion");
}

}  // namespace
