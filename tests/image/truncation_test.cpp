// A loaded file that another process truncates: every window shows what the view now reads,
// zeros where the file's bytes vanished, and the program goes on.
#include <unistd.h>

#include "tests/fixtures/ImageTest.h"
#include "tests/support/ContentRows.h"
#include "views/content/ViewContent.h"

using namespace kv::fixtures;

namespace {

const DWORD kPage = static_cast<DWORD>(sysconf(_SC_PAGESIZE));

// The headers and the section table in the first page; imports and exports from the third,
// in a section whose RVAs equal its file offsets.
PeBuilder HeadersInFirstPageTablesBeyond()
{
    PeBuilder pe;
    pe.AddSection(".rdata", 2 * kPage, 0x1000, 2 * kPage, 0x1000);
    pe.AddImports(2 * kPage, {{"KERNEL32.dll", {ImportThunk::ByName("ExitProcess", 0x1A3)}}});
    Exports ex;
    ex.dllName = "cut.dll";
    ex.functions = {0x1000, 0x1010};
    ex.names = {{"Alpha", 0}, {"Beta", 1}};
    pe.AddExports(2 * kPage + 0x800, ex);
    return pe;
}

std::vector<CString> Texts(const EditTexts& edits)
{
    std::vector<CString> texts;
    for (const EditText& e : edits)
        texts.push_back(e.text);
    return texts;
}

class TruncationTest : public ImageTest {};

}  // namespace

TEST_F(TruncationTest, AFileCutToNothingAfterTheLoadShowsZerosEverywhere)
{
    const std::string path = HeadersInFirstPageTablesBeyond().Write(dir.File("cut.dll"));
    ASSERT_TRUE(LoadPeImage(path.c_str()).ok);
    ASSERT_EQ(ExportContent().rows.size(), 2u);
    ASSERT_EQ(truncate(path.c_str(), 0), 0);

    for (const CString& text : Texts(DosHeaderContent()))
        EXPECT_EQ(text.str(), "00000000");
    for (const CString& text : Texts(FileHeaderContent()))
        EXPECT_EQ(text.str(), "00000000");
    EXPECT_TRUE(SectionRows().empty());  // NumberOfSections now reads 0
    EXPECT_TRUE(ImportDllRows().empty());
    const ExportContentData exports = ExportContent();
    for (const EditText& e : exports.edits)
        EXPECT_EQ(e.text.str(), e.id == 1004 ? "" : "00000000") << e.id;  // 1004: the DLL's name
    EXPECT_TRUE(exports.rows.empty());

    // The view that lost its pages is released like any other when the next file loads.
    MustLoad(SampleDll(), "next.dll");
    EXPECT_EQ(ExportContent().rows.size(), 3u);
}

TEST_F(TruncationTest, AFileCutToOnePageKeepsItsHeadersAndLosesItsTables)
{
    const std::string path = HeadersInFirstPageTablesBeyond().Write(dir.File("cut.dll"));
    ASSERT_TRUE(LoadPeImage(path.c_str()).ok);
    const std::vector<CString> dos = Texts(DosHeaderContent()), fileHeader = Texts(FileHeaderContent());
    const OptionalHeaderContentData optional = OptionalHeaderContent();
    const Rows sections = SectionRows();
    const ExportContentData exports = ExportContent();
    ASSERT_EQ(ImportDllRows().size(), 1u);
    ASSERT_EQ(exports.rows.size(), 2u);
    ASSERT_EQ(truncate(path.c_str(), kPage), 0);

    EXPECT_EQ(Texts(DosHeaderContent()), dos);
    EXPECT_EQ(Texts(FileHeaderContent()), fileHeader);
    EXPECT_EQ(Texts(OptionalHeaderContent().edits), Texts(optional.edits));
    EXPECT_EQ(OptionalHeaderContent().directoryLines, optional.directoryLines);
    EXPECT_EQ(SectionRows(), sections);
    EXPECT_TRUE(ImportDllRows().empty());
    const ExportContentData cut = ExportContent();
    ASSERT_EQ(cut.edits.size(), exports.edits.size());
    for (size_t i = 0; i < cut.edits.size(); ++i) {
        // 1000 is the directory's RVA, read from the optional header in the first page; the
        // name's RVA now reads 0, which leads to file offset 0 in this section: "MZ".
        const int id = cut.edits[i].id;
        const std::string expected = id == 1000 ? exports.edits[i].text.str() : id == 1004 ? "MZ" : "00000000";
        EXPECT_EQ(cut.edits[i].text.str().substr(0, expected.size()), expected) << id;
    }
    EXPECT_TRUE(cut.rows.empty());
}
