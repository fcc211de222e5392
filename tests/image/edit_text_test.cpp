// Texts made for an edit from the file: the version strings joined and the export's DLL name
// are cut at what an edit shows, at a character boundary of the code page, and korvane-dump
// takes the very text the window's worker writes.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "cli/FileDump.h"
#include "image/EditText.h"
#include "image/FileInfo.h"
#include "platform/win32/codepage.h"
#include "res/resource.h"
#include "tests/fixtures/HostileFiles.h"
#include "tests/fixtures/VersionResource.h"

using namespace kv::fixtures;

namespace {

// The number of characters of code-page text, as the conversion to Unicode reads them.
size_t Characters(const std::string& ansi)
{
    size_t n = 0;
    for (const char c : kv::AnsiToUtf8(ansi))
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// `text` is what an edit shows of `whole`: its first kEditTextLimit characters (all of it
// when shorter), and no character split, so that it converts to the start of what `whole`
// converts to.
void ExpectEditCut(const std::string& text, const std::string& whole)
{
    EXPECT_EQ(text, whole.substr(0, text.size())) << "a start of the whole text";
    EXPECT_EQ(Characters(text), std::min(Characters(whole), kEditTextLimit));
    const std::string shown = kv::AnsiToUtf8(text);
    EXPECT_EQ(kv::AnsiToUtf8(whole).compare(0, shown.size(), shown), 0) << "no character split";
}

std::string Repeat(const std::string& s, size_t times)
{
    std::string out;
    for (size_t i = 0; i < times; ++i)
        out += s;
    return out;
}

struct PiecesCase {
    const char* name;
    std::vector<std::string> pieces;
};

// Double-byte characters at either parity of the cut, pairs split across pieces, lead bytes
// without a trail byte, and a text shorter than the limit.
const PiecesCase kPieces[] = {
    {"ASCII in one piece", {std::string(100000, '7')}},
    {"double-byte in one piece", {Repeat("版", 40000)}},
    {"one byte, then double-byte", {"A" + Repeat("版", 40000)}},
    {"many short pieces", std::vector<std::string>(30000, "版1")},
    {"every pair split across two pieces", [] {
         std::vector<std::string> p;
         for (int i = 0; i < 40000; ++i) {
             p.push_back("A\xB0");
             p.push_back("\xA1");
         }
         return p;
     }()},
    {"lead bytes before non-trail bytes", {Repeat("\x81 ", 40000)}},
    {"a lead byte at the end of the last piece", {std::string(100, 'x') + "\xB0"}},
    {"shorter than the limit", {"1.0", "版本", "2.0"}},
};

class EditTextCut : public ::testing::TestWithParam<PiecesCase> {};

TEST_P(EditTextCut, KeepsWhatTheEditShowsOfTheJoinedText)
{
    EditTextBuilder builder;
    std::string whole;
    bool full = false;
    for (const std::string& piece : GetParam().pieces) {
        whole += piece;
        const bool more = builder.Append(piece);
        EXPECT_TRUE(more || builder.Full());
        full = full || !more;
    }
    ExpectEditCut(builder.Text(), whole);
    EXPECT_EQ(full, Characters(whole) >= kEditTextLimit);
    const std::string before = builder.Text();
    builder.Append("more");
    if (full) {
        EXPECT_EQ(builder.Text(), before) << "a full text takes nothing more";
    }
}

std::string CaseName(const ::testing::TestParamInfo<PiecesCase>& info)
{
    std::string name;
    for (const char* p = info.param.name; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Pieces, EditTextCut, ::testing::ValuesIn(kPieces), CaseName);

// A version resource naming one long FileVersion from thousands of translations: the text
// joins it only up to what the edit shows, the same text from the path (the window's worker)
// and from the mapped file (korvane-dump), and korvane-dump prints that text.
TEST(EditTexts, AVersionNamedByManyTranslationsIsCutAlikeInTheWorkerAndTheDump)
{
    const struct {
        size_t translations;
        std::u16string version;
        std::string ansi;  // the version in the code page
    } cases[] = {
        {3000, std::u16string(700, u'7'), std::string(700, '7')},
        {3000, u"1." + std::u16string(699, u'版'), "1." + Repeat("版", 699)},
        {2, u"1.0", "1.0"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string path =
            version::WithVersion(version::ManyTranslations(c.translations, c.version)).Write(dir.File("v.dll"));
        const std::string worker = GetFileVersionString(path.c_str()).str();
        ExpectEditCut(worker, Repeat(c.ansi, c.translations));
        const FileDump dump = DumpFile(path);
        ASSERT_EQ(dump.metadata.size(), 2u);
        EXPECT_EQ(dump.metadata[1].id, IDC_FILE_VERSION);
        EXPECT_EQ(dump.metadata[1].text, worker);
    }
}

// A worker told that its load is superseded stops building the text at the next string.
TEST(EditTexts, TheVersionLookupStopsOnceSuperseded)
{
    TempDir dir;
    const std::string path = version::WithVersion(version::ManyTranslations(50, u"1.0;")).Write(dir.File("v.dll"));
    for (const int strings : {0, 1, 7}) {
        int asked = 0;
        const CString text = GetFileVersionString(path.c_str(), [&] { return asked++ >= strings; });
        EXPECT_EQ(text.str(), Repeat("1.0;", size_t(strings)));
        EXPECT_EQ(asked, strings + 1) << "nothing asked after it said so";
    }
}

// The export's DLL name in edit 1004, from a file whose name runs for 8 MiB: cut at what the
// edit shows, without splitting a character, in the content that the window and the dump
// both take.
TEST(EditTexts, TheExportsNameIsCutAtWhatTheEditShows)
{
    for (const std::string pattern : {"A", "版", "A版"}) {
        TempDir dir;
        const std::string path = WriteLongExportName(dir.File("name.dll"), 8 << 20, pattern);
        const FileDump dump = DumpFile(path);
        ASSERT_TRUE(dump.exports.has_value());
        ASSERT_EQ(dump.exports->at(4).id, IDC_FIRST_FIELD + 4);
        ExpectEditCut(dump.exports->at(4).text.str(), Repeat(pattern, 2 * kEditTextLimit / pattern.size() + 2));
    }
}

}  // namespace
