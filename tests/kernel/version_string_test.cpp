// GetFileVersionString over version resources found through the real PE32 and PE32+ layouts,
// and over resource trees made to mislead the lookup.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>

#include "image/FileInfo.h"
#include "tests/fixtures/VersionResource.h"

using namespace kv::fixtures;
using namespace kv::fixtures::version;

namespace {

// Both tests below call file again, so each starts from a fresh PeBuilder. expected tells two
// failures apart: "Unknown" when no readable version resource is found, and an empty string when
// there is one but no translation leads to a FileVersion.
struct Case {
    const char* name;
    std::function<PeBuilder()> file;
    const char* expected;
};

PeBuilder WithStrings(std::vector<Node> rootChildren) { return WithVersion(Serialize(Root(std::move(rootChildren)))); }

const Case kCases[] = {
    {"no resource directory", [] { return PeBuilder(); }, "Unknown"},
    {"resources without a version", [] { return WithResources(ResourceSection(kResourceRva, OneTranslation(u"1.0"), 3)); },
     "Unknown"},
    // The text as stored, whatever the fixed-size numbers (2.3.4.5) say.
    {"one translation", [] { return WithVersion(OneTranslation(u"1.0.0.1")); }, "1.0.0.1"},
    {"two translations of 1.0",
     [] {
         // The texts are joined in turn with nothing between them, so "1.0" twice gives "1.01.0".
         return WithStrings({StringInfo({Table(u"040904b0", {Text(u"FileVersion", u"1.0")}),
                                         Table(u"080403a8", {Text(u"FileVersion", u"1.0")})}),
                             VarInfo({{0x0409, 0x04B0}, {0x0804, 0x03A8}})});
     },
     "1.01.0"},
    {"translation table order, not string table order",
     [] {
         // The pairs name table 080403a8 first, which gives "B", then 040904b0, which gives "A",
         // although the tables are stored the other way round.
         return WithStrings({StringInfo({Table(u"040904b0", {Text(u"FileVersion", u"A")}),
                                         Table(u"080403a8", {Text(u"FileVersion", u"B")})}),
                             VarInfo({{0x0804, 0x03A8}, {0x0409, 0x04B0}})});
     },
     "BA"},
    {"no translation table",
     [] { return WithStrings({StringInfo({Table(u"040904b0", {Text(u"FileVersion", u"1.0")})})}); }, ""},
    {"a translation without its string table",
     [] {
         // The pair asks for table 041104b0, which is not there. It adds nothing, and the lookup
         // does not fall back to the table that is.
         return WithStrings({StringInfo({Table(u"040904b0", {Text(u"FileVersion", u"1.0")})}),
                             VarInfo({{0x0411, 0x04B0}})});
     },
     ""},
    {"a string table without FileVersion",
     [] {
         return WithStrings({StringInfo({Table(u"040904b0", {Text(u"ProductVersion", u"1.0")})}),
                             VarInfo({{0x0409, 0x04B0}})});
     },
     ""},
    {"keys in another case",
     [] {
         Node info = StringInfo({Table(u"040904B0", {Text(u"fileVERSION", u"1.0.0.1")})});
         info.key = u"stringfileinfo";
         Node var = VarInfo({{0x0409, 0x04B0}});
         var.key = u"VARFILEINFO";
         var.children[0].key = u"translation";
         return WithStrings({info, var});
     },
     "1.0.0.1"},
    // Converted into the program's code page, in which the expected literal is compiled.
    {"Chinese text", [] { return WithVersion(OneTranslation(u"版本 1.0（测试）")); }, "版本 1.0（测试）"},
    {"PE32+ image", [] { return WithVersion64(OneTranslation(u"1.0.0.1")); }, "1.0.0.1"},
    // Read as a file loaded as data: what starts in a section's raw data is read on from the
    // file, past the section's raw size, as far as the file goes.
    {"the block runs past the raw size",
     [] {
         // Only the size in the header changes: the section now ends 8 bytes into the block, while
         // the rest of the block still follows in the file.
         PeBuilder pe = WithVersion(OneTranslation(u"1.0.0.1"));
         pe.Section(1).SizeOfRawData = at::kBlock + 8;
         return pe;
     },
     "1.0.0.1"},
    {"the block runs past the end of the file",
     [] {
         // The same header as above, but the file is cut at that point too, so the block has only
         // its first 8 bytes.
         PeBuilder pe = WithVersion(OneTranslation(u"1.0.0.1"));
         pe.Section(1).SizeOfRawData = at::kBlock + 8;
         pe.SetFileSize(pe.Section(1).PointerToRawData + at::kBlock + 8);
         return pe;
     },
     "Unknown"},
    {"the data starts past the raw size",
     [] {
         // The section now ends just where the block begins. The bytes are still in the file, but
         // reading on past the raw size holds only for data that starts inside it.
         PeBuilder pe = WithVersion(OneTranslation(u"1.0.0.1"));
         pe.Section(1).SizeOfRawData = at::kBlock;
         return pe;
     },
     "Unknown"},
};

// GoogleTest finds this through the argument's namespace and prints the parameter with it; without
// it a failure would show the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class VersionString : public ::testing::TestWithParam<Case> {};

TEST_P(VersionString, GivesTheFileVersionText)
{
    TempDir dir;
    const std::string path = GetParam().file().Write(dir.File("v.exe"));
    EXPECT_EQ(GetFileVersionString(path.c_str()), GetParam().expected);
}

// The same text from the file's bytes in memory, as korvane-dump takes it from its mapping.
TEST_P(VersionString, GivesTheSameTextFromTheImage)
{
    const Bytes image = GetParam().file().Build();
    EXPECT_EQ(ImageFileVersionString(image.data(), image.size()), GetParam().expected);
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info)
{
    std::string name;
    // GoogleTest takes only letters, digits and underscores in a test name, so "PE32+ image"
    // becomes "PE32__image". Names that differ only in punctuation would collide. The cast is
    // needed because isalnum is undefined for a negative char.
    for (const char* p = info.param.name; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Files, VersionString, ::testing::ValuesIn(kCases), CaseName);

TEST(VersionStringFile, UnknownWhenTheFileCannotBeRead)
{
    TempDir dir;
    const std::string mzOnly = WriteFile(dir.File("mz.exe"), {'M', 'Z'});
    const std::string empty = WriteFile(dir.File("empty.exe"), {});
    // The last path is a folder, which exists but has no bytes to read as a file.
    for (const std::string& path : {dir.File("missing.exe"), empty, mzOnly, dir.path()})
        EXPECT_EQ(GetFileVersionString(path.c_str()), "Unknown") << path;
    for (const Bytes& image : {Bytes{}, Bytes{'M', 'Z'}})
        EXPECT_EQ(ImageFileVersionString(image.data(), image.size()), "Unknown") << image.size() << " bytes";
}

TEST(VersionStringFile, NonAsciiPath)
{
    TempDir dir;
    // The file is made under a UTF-8 name and asked for below by its code page bytes, so it is
    // found only if the path is converted on the way.
    const std::string path = WithVersion(OneTranslation(u"1.0.0.1")).Write(dir.File("\xE6\xB5\x8B\xE8\xAF\x95.exe"));
    // The program's path is in its code page; the file system's name is UTF-8.
    EXPECT_EQ(GetFileVersionString((dir.path() + "/\xB2\xE2\xCA\xD4.exe").c_str()), "1.0.0.1");
}

TEST(VersionStringFile, ReadsWhileTheLoaderHoldsItsHandle)
{
    TempDir dir;
    const std::string path = WithVersion(OneTranslation(u"1.0.0.1")).Write(dir.File("held.exe"));
    // The loader's open: read access, sharing reads.
    HANDLE loader = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(loader, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetFileVersionString(path.c_str()), "1.0.0.1");
    // The loader's handle has to go first: an open that shares nothing fails while another handle
    // is open on the file, and the lookup below would then succeed.
    CloseHandle(loader);
    // An open that shares nothing keeps the lookup out, as a file that cannot be read.
    HANDLE exclusive = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(GetFileVersionString(path.c_str()), "Unknown");
    CloseHandle(exclusive);
}

// ---- resource trees made to mislead: each damage ends the lookup, and the file reads as one
// without a version resource.
struct Damage {
    const char* name;
    std::function<void(Bytes& section)> apply;
};

const Damage kDamages[] = {
    // Every directory entry leads back to the root: the walk must not go round.
    {"entries lead back to the root",
     [](Bytes& s) {
         // An entry is 8 bytes, an id and then an offset whose top bit marks a subdirectory, so
         // 0x80000000 means the directory at offset 0, the root. The second entry has id 16,
         // RT_VERSION, so a search for the version type finds a match and is led on instead of
         // stopping at the first level.
         SetWord(s, at::kRootCounts + 2, 2);
         SetDword(s, at::kTypeEntry, 1);
         SetDword(s, at::kTypeEntry + 4, 0x80000000u);
         SetDword(s, at::kTypeEntry + 8, 16);
         SetDword(s, at::kTypeEntry + 12, 0x80000000u);
     }},
    {"a directory that holds itself", [](Bytes& s) { SetDword(s, at::kLanguageEntry + 4, 0x80000030u); }},
    {"a language entry leading to a directory", [](Bytes& s) { SetDword(s, at::kLanguageEntry + 4, 0x80000018u); }},
    {"a type entry leading to data", [](Bytes& s) { SetDword(s, at::kTypeEntry + 4, at::kDataEntry); }},
    {"huge entry counts", [](Bytes& s) {
         // Named and numbered entries together now claim 131070 entries of 8 bytes, about 1 MB.
         SetWord(s, at::kRootCounts, 0xFFFF);
         SetWord(s, at::kRootCounts + 2, 0xFFFF);
     }},
    {"a subdirectory far past the end", [](Bytes& s) { SetDword(s, at::kTypeEntry + 4, 0xFFFFFFF0u); }},
    {"data larger than the file", [](Bytes& s) { SetDword(s, at::kDataEntry + 4, 0xFFFFFFF0u); }},
    {"data at an RVA in no section", [](Bytes& s) { SetDword(s, at::kDataEntry, 0x00F00000u); }},
    {"an empty data entry", [](Bytes& s) { SetDword(s, at::kDataEntry + 4, 0); }},
};

void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

class DamagedTree : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedTree, EndsTheLookup)
{
    // The damage goes into the finished section before the file is built around it, so the headers
    // still lead to the tree and the lookup has to fail inside it.
    Bytes section = ResourceSection(kResourceRva, OneTranslation(u"1.0.0.1"));
    GetParam().apply(section);
    TempDir dir;
    const std::string path = WithResources(section).Write(dir.File("d.exe"));
    EXPECT_EQ(GetFileVersionString(path.c_str()), "Unknown");
}

std::string DamageName(const ::testing::TestParamInfo<Damage>& info)
{
    std::string name;
    for (const char* p = info.param.name; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Trees, DamagedTree, ::testing::ValuesIn(kDamages), DamageName);

// Headers that do not lead to the resource directory.
TEST(VersionStringHeaders, ResourceDirectoryOnlyThroughValidHeaders)
{
    // The resource directory is the third data directory, so a count of 2 leaves it out. The short
    // optional header does the same by size: 96 bytes of PE32 fields and 16 bytes for two entries
    // of 8 end just before the third.
    const std::vector<std::pair<const char*, std::function<void(PeBuilder&)>>> damages = {
        {"two data directories", [](PeBuilder& pe) { pe.Optional().NumberOfRvaAndSizes = 2; }},
        {"optional header too short for the entry",
         [](PeBuilder& pe) { pe.FileHeader().SizeOfOptionalHeader = 96 + 16; }},
        {"unknown optional header magic", [](PeBuilder& pe) { pe.Optional().Magic = 0x107; }},
        {"an NE signature", [](PeBuilder& pe) { pe.Nt().Signature = 0x454E; }},
        {"negative e_lfanew", [](PeBuilder& pe) { pe.Dos().e_lfanew = -8; }},
        {"e_lfanew past the end", [](PeBuilder& pe) { pe.Dos().e_lfanew = 0x7FFFFF00; }},
        {"a section table past the end", [](PeBuilder& pe) { pe.FileHeader().NumberOfSections = 0xFFFF; }},
    };
    TempDir dir;
    for (const auto& [name, damage] : damages) {
        PeBuilder pe = WithVersion(OneTranslation(u"1.0.0.1"));
        damage(pe);
        const std::string path = pe.Write(dir.File("h.exe"));
        EXPECT_EQ(GetFileVersionString(path.c_str()), "Unknown") << name;
    }
}

}  // namespace
