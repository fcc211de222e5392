// The section, import and export views: their rows, the section-relative conversion, and
// where a walk ends.
#include "image/FileView.h"
#include "tests/fixtures/ImageTest.h"
#include "tests/fuzz/GuardedBuffer.h"
#include "tests/support/ContentRows.h"
#include "views/content/TextForms.h"
#include "views/content/ViewContent.h"

using namespace kv::fixtures;

namespace {

Row R(std::initializer_list<const char*> cells)
{
    Row r;
    for (const char* c : cells)
        r.push_back(c);
    return r;
}

// .idata at 0x2000 (raw 0x400), roomy enough for small tables.
PeBuilder WithImportSection()
{
    PeBuilder pe;
    pe.AddSection(".idata", 0x2000, 0x800, 0x400, 0x800);
    return pe;
}

}  // namespace

using TablesTest = ImageTest;

TEST_F(TablesTest, SectionRowsShowNamesOfAtMostEightBytesAndTheFiveFields)
{
    PeBuilder pe;
    pe.AddSection("ABCDEFGH", 0x1000, 0x12345678, 0x400, 0x200, 0xE0000020);  // no zero byte after the name
    pe.AddSection("", 0x2000, 0x100, 0x600, 0x200, 0x40000040);
    pe.AddSection("名称", 0x3000, 0x100, 0x800, 0x200);
    MustLoad(pe);
    EXPECT_EQ(SectionRows(), (Rows{
                                 R({"ABCDEFGH", "  00001000", "  12345678", "  00000400", "  00000200", "  E0000020"}),
                                 R({"", "  00002000", "  00000100", "  00000600", "  00000200", "  40000040"}),
                                 R({"名称", "  00003000", "  00000100", "  00000800", "  00000200", "  60000020"}),
                             }));
}

TEST_F(TablesTest, SectionRowsFollowNumberOfSectionsUpToTheEndOfTheFile)
{
    PeBuilder none;
    MustLoad(none);
    EXPECT_TRUE(SectionRows().empty());

    // 300 sections claimed, room for two and a half headers.
    PeBuilder lying;
    lying.AddSection(".a", 0x1000, 0x100, 0, 0);
    lying.AddSection(".b", 0x2000, 0x100, 0, 0);
    lying.AddSection(".c", 0x3000, 0x100, 0, 0);
    lying.FileHeader().NumberOfSections = 300;
    lying.SetFileSize(0x80 + 248 + 100);
    MustLoad(lying);
    EXPECT_EQ(SectionRows().size(), 2u);
}

TEST_F(TablesTest, ImportRowsEndAtTheFirstZeroOriginalFirstThunk)
{
    PeBuilder pe = WithImportSection();
    const ImportLayout layout = pe.AddImports(0x2000, {
                                                          {"A.dll", {ImportThunk::ByName("f")}, 0, 0xFFFFFFFF},
                                                          {"B.dll", {ImportThunk::ByName("g")}},
                                                          {"C.dll", {ImportThunk::ByName("h")}},
                                                      });
    pe.PutDwordAtRva(layout.descriptorsRva + 20, 0);  // B: OriginalFirstThunk 0, FirstThunk kept
    MustLoad(pe);
    const Rows dlls = ImportDllRows();
    ASSERT_EQ(dlls.size(), 1u);
    char oft[16], name[16], iat[16];
    std::snprintf(oft, sizeof oft, "     %08X", layout.dlls[0].lookupRva);
    std::snprintf(name, sizeof name, "     %08X", layout.dlls[0].nameRva);
    std::snprintf(iat, sizeof iat, "     %08X", layout.dlls[0].addressRva);
    EXPECT_EQ(dlls[0], R({"A.dll", oft, "     00000000", "     FFFFFFFF", name, iat}));
}

// The first descriptor alone decides: with its OriginalFirstThunk 0 the list has no rows,
// whatever its other fields and the descriptors after it hold, and it gives no functions.
TEST_F(TablesTest, AFirstDescriptorWithoutOriginalFirstThunkGivesNoRows)
{
    PeBuilder pe = WithImportSection();
    const ImportLayout layout = pe.AddImports(0x2000, {
                                                          {"A.dll", {ImportThunk::ByName("f")}, 0x1234, 0xFFFFFFFF},
                                                          {"B.dll", {ImportThunk::ByName("g")}},
                                                      });
    pe.PutDwordAtRva(layout.descriptorsRva, 0);
    MustLoad(pe);
    EXPECT_TRUE(ImportDllRows().empty());
    EXPECT_TRUE(ImportFunctionRows(0).empty());
}

TEST_F(TablesTest, ThunksByNameAndByOrdinalInArrayOrder)
{
    PeBuilder pe = WithImportSection();
    const ImportLayout layout = pe.AddImports(
        0x2000, {{"KERNEL32.dll",
                  {ImportThunk::ByName("ExitProcess", 0x1A3), ImportThunk::ByOrdinal(0x10), ImportThunk::ByOrdinal(0x7FFFFFFF),
                   ImportThunk::ByName("", 0)}}});
    MustLoad(pe);
    char first[16], last[16];
    std::snprintf(first, sizeof first, "     %08X", layout.dlls[0].hintNameRvas[0]);
    std::snprintf(last, sizeof last, "     %08X", layout.dlls[0].hintNameRvas[3]);
    EXPECT_EQ(ImportFunctionRows(0), (Rows{
                                         R({first, "     000001A3", "ExitProcess"}),
                                         R({"     80000010", "          ---", "序号:16d   10h"}),
                                         R({"     FFFFFFFF", "          ---", "序号:2147483647d   7fffffffh"}),
                                         R({last, "     00000000", ""}),
                                     }));
}

TEST_F(TablesTest, ADllWhoseFirstThunkIsZeroHasNoFunctions)
{
    PeBuilder pe = WithImportSection();
    pe.AddImports(0x2000, {{"EMPTY.dll", {}}});
    MustLoad(pe);
    ASSERT_EQ(ImportDllRows().size(), 1u);
    EXPECT_TRUE(ImportFunctionRows(0).empty());
}

TEST_F(TablesTest, ImportRvasAreConvertedThroughTheImportSectionOnly)
{
    // The DLL name's RVA lies in .data, but the view converts it with .idata's values, as
    // every RVA of the import table: 0x3000 - 0x2000 + 0x400 = 0x1400.
    PeBuilder pe = WithImportSection();
    pe.AddSection(".data", 0x3000, 0x100, 0xC00, 0x200);
    const ImportLayout layout = pe.AddImports(0x2000, {{"IGNORED.dll", {ImportThunk::ByOrdinal(1)}}});
    pe.PutDwordAtRva(layout.descriptorsRva + 12, 0x3000);
    pe.PutString(0xC00, "RIGHT.dll").PutString(0x1400, "TAKEN.dll");
    MustLoad(pe);
    EXPECT_EQ(ImportDllRows().at(0).at(0), "TAKEN.dll");
}

TEST_F(TablesTest, DescriptorsThatNeverEndStopAtTheEndOfTheFile)
{
    // Descriptors up to the last byte of the file; their name lies in the last four bytes,
    // with no zero byte before the end.
    PeBuilder pe;
    pe.AddSection(".idata", 0x2000, 0x1000, 0x400, 0);
    pe.Directory(1).VirtualAddress = 0x2000;
    for (DWORD k = 0; k < 26; ++k)
        pe.PutDword(0x400 + 20 * k, 0x2300).PutDword(0x400 + 20 * k + 12, 0x21FC);
    pe.Put(0x5FC, {'N', 'A', 'M', 'E'});
    pe.SetFileSize(0x600);
    MustLoad(pe);
    const Rows dlls = ImportDllRows();
    EXPECT_EQ(dlls.size(), 25u);  // the 26th is cut
    EXPECT_EQ(dlls.back()[0], "NAME");
    EXPECT_TRUE(ImportFunctionRows(0).empty());  // its thunks would lie beyond the end
}

TEST_F(TablesTest, ThunksThatNeverEndStopAtTheEndOfTheFile)
{
    PeBuilder pe;
    pe.AddSection(".idata", 0x2000, 0x1000, 0x400, 0);
    pe.Directory(1).VirtualAddress = 0x2000;
    pe.PutDword(0x400, 0x2100).PutDword(0x40C, 0x2050).PutDword(0x410, 0x2100).PutString(0x450, "T.dll");
    for (DWORD j = 0; j < 62; ++j)
        pe.PutDword(0x500 + 4 * j, 0x21F8);
    // The hint/name entry at 0x5F8, its name cut by the end of the file; these bytes are also
    // the last two thunks, by name, whose entries lie outside the file.
    pe.Put(0x5F8, {0x02, 0x01, 'a', 'b', 'c', 'd', 'e', 'f'});
    MustLoad(pe);
    const Rows functions = ImportFunctionRows(0);
    ASSERT_EQ(functions.size(), 64u);
    EXPECT_EQ(functions[0], R({"     000021F8", "     00000102", "abcdef"}));
    EXPECT_EQ(functions[62], R({"     62610102", "", ""}));
    EXPECT_EQ(functions[63], R({"     66656463", "", ""}));
}

TEST_F(TablesTest, ExportRowsInNameOrderWithUnbiasedOrdinals)
{
    PeBuilder pe = WithImportSection();
    Exports ex;
    ex.dllName = "x.dll";
    ex.base = 1;
    ex.functions = {0x1000, 0x1010, 0x5000};
    ex.names = {{"A", 1}, {"B", 0}};  // the third function has no name
    const ExportLayout layout = pe.AddExports(0x2000, ex);
    MustLoad(pe);
    const ExportContentData e = ExportContent();
    EXPECT_EQ(e.rows, (Rows{
                          // RAW column: (A - 0x2000 + 0x400) mod 2^32, the export section's values
                          R({"1", "00001010", "FFFFF410", "A"}),
                          R({"0", "00001000", "FFFFF400", "B"}),
                      }));
    char name[16];
    std::snprintf(name, sizeof name, "%08X", layout.nameRva);
    ASSERT_EQ(e.edits.size(), 10u);
    EXPECT_EQ(e.edits[0].text, "00002000");
    EXPECT_EQ(e.edits[2].text, "00000001");
    EXPECT_EQ(e.edits[3].text, name);
    EXPECT_EQ(e.edits[4].text, "x.dll");
    EXPECT_EQ(e.edits[5].text, "00000003");
    EXPECT_EQ(e.edits[6].text, "00000002");
}

// A forwarded export's slot holds the RVA of its forwarder text, inside the export directory:
// the row shows that RVA and its file offset like any other, never the text.
TEST_F(TablesTest, AForwardedExportShowsItsSlotsRvaAndOffsetNotTheForwarderText)
{
    PeBuilder pe = WithImportSection();
    const DWORD forwarderRva = 0x2700;
    pe.PutString(pe.RvaToOffset(forwarderRva), "OTHER.Function");
    Exports ex;
    ex.dllName = "fwd.dll";
    ex.functions = {0x1000, forwarderRva};
    ex.names = {{"Forwarded", 1}, {"Own", 0}};
    pe.AddExports(0x2000, ex);
    MustLoad(pe);
    // RAW column: 0x2700 - 0x2000 + 0x400
    EXPECT_EQ(ExportContent().rows, (Rows{R({"1", "00002700", "00000B00", "Forwarded"}), R({"0", "00001000", "FFFFF400", "Own"})}));
}

TEST_F(TablesTest, ExportsWithoutNamesFillTheEditsAndNoRows)
{
    PeBuilder pe = WithImportSection();
    Exports ex;
    ex.dllName = "byordinal.dll";
    ex.functions = {0x1000, 0x1010};
    pe.AddExports(0x2000, ex);
    MustLoad(pe);
    const ExportContentData e = ExportContent();
    EXPECT_TRUE(e.rows.empty());
    EXPECT_EQ(e.edits.size(), 10u);
    EXPECT_EQ(e.edits[5].text, "00000002");
}

TEST_F(TablesTest, AnOrdinalEntryThatSelectsNoFunctionGivesEmptyAddressCells)
{
    PeBuilder pe = WithImportSection();
    Exports ex;
    ex.dllName = "x.dll";
    ex.functions = {0x1000};
    ex.names = {{"Known", 0}, {"Beyond", 1}};
    pe.AddExports(0x2000, ex);
    MustLoad(pe);
    EXPECT_EQ(ExportContent().rows, (Rows{R({"0", "00001000", "FFFFF400", "Known"}), R({"1", "", "", "Beyond"})}));
}

TEST_F(TablesTest, ExportRowsEndWhereTheNameTablesLeaveTheFile)
{
    PeBuilder pe;
    pe.AddSection(".edata", 0x2000, 0x1000, 0x400, 0);
    Exports ex;
    ex.dllName = "x.dll";
    ex.functions = {0x1000};
    ex.names = {{"F", 0}};
    const ExportLayout layout = pe.AddExports(0x2000, ex);
    // NumberOfNames 0xFFFFFFFF, both tables moved to the last bytes of the file: room for
    // three name-table entries (12 bytes) beside the ordinal table.
    pe.PutDwordAtRva(0x2000 + 24, 0xFFFFFFFF);
    pe.PutDwordAtRva(0x2000 + 32, 0x2000 + 0x1F0);
    pe.PutDwordAtRva(0x2000 + 36, 0x2000 + 0x1E0);
    pe.PutDword(0x5F0, layout.nameRvas[0]).PutDword(0x5F4, layout.nameRvas[0]).PutDword(0x5F8, layout.nameRvas[0]);
    pe.SetFileSize(0x5FC);
    MustLoad(pe);
    const ExportContentData e = ExportContent();
    EXPECT_EQ(e.edits[6].text, "FFFFFFFF");
    EXPECT_EQ(e.rows.size(), 3u);
}

// Whether a cell may be handed over as a C string: a string of the file ending at the file's
// last byte, in front of unreadable memory, is not, and its end is never read.
TEST(CellEnds, AZeroByteFollowsTheProducersCellsAndTheFilesStringsThatEndInIt)
{
    static const char kBytes[] = "Alpha\0Zed";  // the file ends with "Zed", without its zero byte
    kv::fuzz::GuardedBuffer guarded(4096, 4096);
    const uint8_t* bytes = guarded.Hold(reinterpret_cast<const uint8_t*>(kBytes), sizeof kBytes - 1);
    ASSERT_NE(bytes, nullptr);
    const kv::ByteView file(bytes, sizeof kBytes - 1);
    const char* text = reinterpret_cast<const char*>(bytes);
    CString number;
    number.Format("%p", 0x401000u);
    const std::string_view whole = number.str();
    struct Case {
        const char* name;
        Cell cell;
        bool endsInZero;
    };
    const Case cases[] = {
        {"a string of the file with its zero byte", Cell(text, 5), true},
        {"a string cut at its limit", Cell(text, 3), false},
        {"a string the file ends inside", Cell(text + 6, 3), false},
        {"a producer's CString", whole, true},
        {"a part of a producer's CString", whole.substr(0, 4), false},
        {"a literal", Cell("          ---"), true},
        {"an empty cell", Cell(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EndsInZero(c.cell, file), c.endsInZero) << c.name;
}

// The cells' and fields' numbers are made by TextForm: each form writes what its printf form
// writes, for every width of value and both signs.
TEST(TextForms, EachFormWritesWhatItsPrintfFormWrites)
{
    const DWORD values[] = {0, 1, 9, 10, 0xF, 0x10, 0x1A3, 0xFFFF, 0x10000, 0x7FFFFFFF, 0x80000000, 0x80000010, 0xFFFFFFFF};
    for (const DWORD v : values) {
        CString hex, decimal, blanks;
        hex.Format("%p", v);
        decimal.Format("%d", static_cast<int>(v));
        blanks.Format("     %p", v);
        EXPECT_EQ(TextForm().Hex(v).Copy(), hex) << v;
        EXPECT_EQ(TextForm().Decimal(static_cast<int>(v)).Copy(), decimal) << v;
        EXPECT_EQ(TextForm().Blanks(5).Hex(v).Copy(), blanks) << v;
        EXPECT_EQ(HexField(v), hex);
        // Made again in the same buffer, as a producer does row after row: nothing is left
        // of the longer text before, and a zero byte follows.
        TextForm reused;
        reused.Literal("DataDirectory[").Decimal(-2147483647 - 1).Literal("]").Hex(0xFFFFFFFF);
        const std::string_view again = reused.Clear().Decimal(static_cast<int>(v)).Text();
        EXPECT_EQ(std::string(again), decimal.str());
        EXPECT_EQ(again.data()[again.size()], '\0');
    }
}

// A writer copies the cells a row marks plain as they are: every one of them must be the
// producer's own printable ASCII, without a quote or a backslash, followed by a zero byte;
// the file's strings (whatever they hold) and the ordinal cell in Chinese never are.
TEST_F(TablesTest, CellsMarkedPlainAreTheProducersOwnPrintableAscii)
{
    PeBuilder pe;
    pe.AddSection(".idata", 0x2000, 0x1000, 0x400, 0x1000);
    pe.AddImports(0x2000, {{"A\"B\\.dll", {ImportThunk::ByName("Quote\"Back\\slash", 0xFFFF), ImportThunk::ByOrdinal(0x7FFFFFFF)}},
                           {"K.dll", {ImportThunk::ByName("x", 7)}}});
    Exports ex;
    ex.dllName = "x.dll";
    ex.functions = {0x1000, 0xFFFFFFFF};
    ex.names = {{"E\"1", 0}, {"E2", 1}, {"E3", 9}};  // the last selects no function
    pe.AddExports(0x2800, ex);
    MustLoad(pe);
    const kv::ByteView& file = LoadedView();
    size_t plainCells = 0, otherCells = 0;
    const auto check = [&](const RowCells& row) {
        for (size_t i = 0; i < row.count; ++i) {
            const Cell& c = row[i];
            if (!row.Plain(i)) {
                ++otherCells;
                continue;
            }
            ++plainCells;
            EXPECT_FALSE(file.Contains(c.data())) << c;
            for (const char ch : c)
                EXPECT_TRUE(ch >= 0x20 && ch < 0x7F && ch != '"' && ch != '\\') << c;
            if (c.data()) {
                EXPECT_EQ(c.data()[c.size()], '\0') << c;
            }
        }
        return true;
    };
    ForEachSectionRow(check);
    ForEachImportDllRow(check);
    ForEachImportFunctionRow(0, check);
    ForEachImportFunctionRow(1, check);
    ForEachExportRow(check);
    // 5 a section, 5 a DLL, 2 a function, 3 an export; names and the ordinal cell besides.
    EXPECT_EQ(plainCells, 5u + 2 * 5 + 3 * 2 + 3 * 3);
    EXPECT_EQ(otherCells, 1u + 2 + 3 + 3);
}
