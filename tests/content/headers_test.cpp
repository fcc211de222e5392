// The main window's summary and guards, and the three header views.
#include "tests/fixtures/ImageTest.h"
#include "tests/fixtures/SummaryFixture.h"
#include "views/content/ViewContent.h"

using namespace kv::fixtures;

namespace {

// Returns the first match. A missing id is reported here because the empty string returned for it
// would otherwise satisfy a comparison with "".
CString TextOf(const EditTexts& edits, int id)
{
    for (const EditText& e : edits) {
        if (e.id == id)
            return e.text;
    }
    ADD_FAILURE() << "no edit " << id;
    return CString();
}

// Keeps order and duplicates, so comparing the result with a list catches missing, extra, repeated
// and misplaced edits alike.
std::vector<int> IdsOf(const EditTexts& edits)
{
    std::vector<int> ids;
    for (const EditText& e : edits)
        ids.push_back(e.id);
    return ids;
}

}  // namespace

using ContentTest = ImageTest;

TEST_F(ContentTest, SummaryFieldsInTheirOrderWithOffsetsFromELfanew)
{
    MustLoad(SummaryFixture());
    const EditTexts s = SummaryContent();
    std::vector<int> ids;
    for (const auto& [id, text] : kSummaryOfFixture) {
        ids.push_back(id);
        EXPECT_EQ(TextOf(s, id), text) << id;
    }
    EXPECT_EQ(IdsOf(s), ids);
}

TEST_F(ContentTest, SummaryOfAFileWithoutReadableHeadersIsWrittenEmpty)
{
    // A negative e_lfanew: the offsets are modulo 2^32; no header lies in the file, so the
    // fields taken from the headers are empty texts (written, not left as they were).
    PeBuilder pe;
    pe.Dos().e_lfanew = -8;
    pe.SetFileSize(0x200);
    MustLoad(pe);
    const EditTexts s = SummaryContent();
    EXPECT_EQ(s.size(), 18u);
    // The sums wrap: 0xFFFFFFF8 + 4 is 0xFFFFFFFC, and + 24 is 0x10. The section table then falls
    // at 0x10 + 0xE0 = 0xF0, using the 32-bit optional header's size because no file header can be
    // read.
    EXPECT_EQ(TextOf(s, 1006), "FFFFFFF8");
    EXPECT_EQ(TextOf(s, 1007), "00000010");
    EXPECT_EQ(TextOf(s, 1013), "FFFFFFFC");
    EXPECT_EQ(TextOf(s, 1014), "000000F0");
    for (const int id : {1002, 1003, 1009, 1017, 1025, 1029})
        EXPECT_EQ(TextOf(s, id), "") << id;
}

TEST_F(ContentTest, GuardsTestTheStateInOrderAndSayWhatIsMissing)
{
    // Must stand in the order of kMoreButtonIds, since the results are compared position by
    // position.
    const char* all[] = {"无可用PE头信息", "无可用文件头信息", "无可用节信息", "无可用可选头信息", "无可用输入表信息", "无可用输出表信息"};
    // Turns the null of a passing guard into "", so one comparison covers all six buttons.
    auto failures = [](bool pathEmpty) {
        std::vector<std::string> out;
        for (const int id : kMoreButtonIds) {
            const char* f = GuardFailure(id, pathEmpty);
            out.push_back(f ? f : "");
        }
        return out;
    };
    EXPECT_EQ(failures(false), std::vector<std::string>(std::begin(all), std::end(all)));  // nothing loaded

    MustLoad(SampleDll());
    EXPECT_EQ(failures(false), std::vector<std::string>(6, ""));
    // An empty path stops only the import and export guards; the other four look at the loaded
    // image alone.
    EXPECT_EQ(failures(true), (std::vector<std::string>{"", "", "", "", all[4], all[5]}));

    // Only a DOS header in the file.
    MustLoad(PeBuilder().SetFileSize(64));
    // 64 bytes is exactly a DOS header, so only the first guard passes.
    EXPECT_EQ(failures(false), (std::vector<std::string>{"", all[1], all[2], all[3], all[4], all[5]}));
}

TEST_F(ContentTest, TheImportGuardWantsANonZeroDirectoryRvaEvenWhenItWasLocated)
{
    // RVA 0 lies in a section at 0, so the directory is located, but its RVA is 0.
    PeBuilder pe;
    // Address 0 and raw offset 0 make each RVA in this section equal to its file offset.
    pe.AddSection(".all", 0, 0x1000, 0, 0x1000);
    pe.Directory(1).VirtualAddress = 0;
    pe.Directory(0).VirtualAddress = 0x40;
    MustLoad(pe);
    // Both pointers must be set first; otherwise the import guard could fail for a missing
    // directory instead of its zero RVA.
    ASSERT_NE(g_pImportDescriptors, nullptr);
    ASSERT_NE(g_pExportDirectory, nullptr);
    EXPECT_STREQ(GuardFailure(1034, false), "无可用输入表信息");
    EXPECT_EQ(GuardFailure(1035, false), nullptr);
}

TEST_F(ContentTest, DosHeaderFieldsGoToTheirEdits)
{
    PeBuilder pe;
    pe.Dos().e_cblp = 0x1111;  // bytes 2 and 3, edit 1002
    pe.Dos().e_cp = 0x2222;    // bytes 4 and 5, edit 1001
    pe.Dos().e_res[0] = 0xA1;
    pe.Dos().e_res2[0] = 0xB2;
    pe.Dos().e_lfanew = 0xE8;
    MustLoad(pe);
    const EditTexts d = DosHeaderContent();
    // The edits come in structure order, which puts 1002 before 1001. The reserved arrays e_res
    // and e_res2 get one edit each, 1014 and 1017.
    std::vector<int> order{1000, 1002, 1001};
    for (int id = 1003; id <= 1018; ++id)
        order.push_back(id);
    EXPECT_EQ(IdsOf(d), order);
    EXPECT_EQ(TextOf(d, 1000), "00005A4D");
    EXPECT_EQ(TextOf(d, 1002), "00001111");
    EXPECT_EQ(TextOf(d, 1001), "00002222");
    EXPECT_EQ(TextOf(d, 1014), "000000A1");
    EXPECT_EQ(TextOf(d, 1017), "000000B2");
    EXPECT_EQ(TextOf(d, 1018), "000000E8");
}

TEST_F(ContentTest, ADosHeaderCutShortShowsTheFieldsThatFit)
{
    // e_oeminfo fills bytes 38 and 39, so edit 1016 shows a real zero, while e_res2 at 40 and
    // e_lfanew at 60 are beyond the end and give empty texts.
    MustLoad(PeBuilder().SetFileSize(40));  // up to e_oeminfo
    const EditTexts d = DosHeaderContent();
    EXPECT_EQ(TextOf(d, 1000), "00005A4D");
    EXPECT_EQ(TextOf(d, 1016), "00000000");
    EXPECT_EQ(TextOf(d, 1017), "");
    EXPECT_EQ(TextOf(d, 1018), "");
}

TEST_F(ContentTest, FileHeaderFieldsAreRawHexNumbers)
{
    PeBuilder pe;
    pe.FileHeader().TimeDateStamp = 0x5F5E0FF1;
    pe.FileHeader().Characteristics = 0x2102;
    MustLoad(pe);
    const EditTexts f = FileHeaderContent();
    EXPECT_EQ(IdsOf(f), (std::vector<int>{1000, 1001, 1002, 1003, 1004, 1005, 1006}));
    EXPECT_EQ(TextOf(f, 1000), "0000014C");
    // The time stamp stays a hex number here and is not turned into a date.
    EXPECT_EQ(TextOf(f, 1002), "5F5E0FF1");
    EXPECT_EQ(TextOf(f, 1005), "000000E0");
    EXPECT_EQ(TextOf(f, 1006), "00002102");
}

TEST_F(ContentTest, OptionalHeaderFieldsAndAlwaysSixteenDirectories)
{
    // Counts below, at and above 16 must all give the same list; with 2, directory 15 is still
    // shown.
    for (const DWORD count : {2u, 16u, 0x20u}) {
        PeBuilder pe;
        pe.Optional().NumberOfRvaAndSizes = count;
        pe.Optional().MajorLinkerVersion = 8;
        pe.Optional().MinorLinkerVersion = 0;
        pe.Optional().DllCharacteristics = 0x8140;
        pe.Directory(15) = {0x00ABC000, 0x10};
        MustLoad(pe);
        const OptionalHeaderContentData o = OptionalHeaderContent();
        // Asserted rather than expected, because front() and back() need a non-empty vector.
        ASSERT_EQ(o.edits.size(), 30u);
        EXPECT_EQ(o.edits.front().id, 1000);
        EXPECT_EQ(o.edits.back().id, 1029);
        EXPECT_EQ(TextOf(o.edits, 1000), "0000010B");
        EXPECT_EQ(TextOf(o.edits, 1001), "00000008");
        EXPECT_EQ(TextOf(o.edits, 1002), "00000000");
        EXPECT_EQ(TextOf(o.edits, 1023), "00008140");
        // Each directory takes four lines: heading, Size, VirtualAddress and a blank. Directory 15
        // therefore starts at 4 * 15 = 60, and 16 directories make 64 lines.
        ASSERT_EQ(o.directoryLines.size(), 64u) << count;
        EXPECT_EQ(o.directoryLines[0], "DataDirectory[0]");
        EXPECT_EQ(o.directoryLines[1], "          ->Size                  = 00000000");
        EXPECT_EQ(o.directoryLines[60], "DataDirectory[15]");
        EXPECT_EQ(o.directoryLines[61], "          ->Size                  = 00000010");
        EXPECT_EQ(o.directoryLines[62], "          ->VirtualAddress = 00ABC000");
        EXPECT_EQ(o.directoryLines[63], "");
    }
}
