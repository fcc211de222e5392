// Each detail view opened from its "MORE" button, its controls read back; the import view's
// click through the real list view.
#include <gtest/gtest.h>
#include <unistd.h>

#include <iterator>

#include "platform/win32/testing.h"
#include "res/resource.h"
#include "tests/fixtures/PeBuilder.h"
#include "tests/support/ContentRows.h"
#include "tests/program/ProgramHarness.h"

using kv::fixtures::PeBuilder;
using kv::fixtures::TempDir;

namespace {

std::string ColumnTitle(HWND list, int col)
{
    char buffer[256] = {};
    LVCOLUMNA column{};
    column.mask = LVCF_TEXT;
    column.pszText = buffer;
    column.cchTextMax = sizeof(buffer);
    SendMessageA(list, LVM_GETCOLUMNA, (WPARAM)col, (LPARAM)&column);
    return buffer;
}

int ColumnWidth(HWND list, int col) { return (int)SendMessageA(list, LVM_GETCOLUMNWIDTH, (WPARAM)col, 0); }

POINT RowCentre(HWND list, int item)
{
    RECT rc{};
    rc.left = LVIR_BOUNDS;
    SendMessageA(list, LVM_GETITEMRECT, (WPARAM)item, (LPARAM)&rc);
    return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

}  // namespace

// Every view shows every edit and every cell of its content, as the content functions give
// them for the loaded file: the windows copy them, each into its own control and row.
TEST(Views, EveryViewShowsEveryEditAndCellOfItsContent)
{
    using Lines = std::vector<std::vector<std::string>>;
    const auto texts = [](const Rows& rows) {
        Lines lines;
        for (const Row& row : rows) {
            std::vector<std::string> cells;
            for (const CString& c : row)
                cells.emplace_back(c.GetString());
            lines.push_back(cells);
        }
        return lines;
    };
    struct List {
        int id;
        int columns;
        std::function<Rows()> rows;
    };
    struct ViewCase {
        const char* name;
        int button;
        std::function<EditTexts()> edits;  // none for a view without edits
        std::vector<List> lists;
    };
    const ViewCase views[] = {
        {"DOS header", IDC_MORE_DOS, DosHeaderContent, {}},
        {"file header", IDC_MORE_FILE, FileHeaderContent, {}},
        {"optional header", IDC_MORE_OPTIONAL, [] { return OptionalHeaderContent().edits; }, {}},
        {"sections", IDC_MORE_SECTIONS, nullptr, {{IDC_LIST_SECTIONS, 6, SectionRows}}},
        {"imports", IDC_MORE_IMPORTS, nullptr, {{IDC_LIST_DLLS, 6, ImportDllRows}}},
        {"exports", IDC_MORE_EXPORTS, ExportEdits, {{IDC_LIST_EXPORTS, 4, [] { return ExportContent().rows; }}}},
    };
    for (const ViewCase& v : views) {
        SCOPED_TRACE(v.name);
        InView(kv::fixtures::SampleDll(), v.button, [&](HWND view) {
            const EditTexts edits = v.edits ? v.edits() : EditTexts();
            EXPECT_EQ(edits.empty(), !v.edits);
            for (const EditText& e : edits)
                EXPECT_EQ(ItemText(view, e.id), e.text.GetString()) << e.id;
            for (const List& list : v.lists) {
                const Rows rows = list.rows();
                EXPECT_FALSE(rows.empty());
                EXPECT_EQ(ListRows(GetDlgItem(view, list.id), list.columns), texts(rows));
            }
            if (v.button == IDC_MORE_OPTIONAL) {
                std::vector<std::string> lines;
                for (const CString& line : OptionalHeaderContent().directoryLines)
                    lines.emplace_back(line.GetString());
                EXPECT_EQ(ListBoxLines(GetDlgItem(view, IDC_LIST_DIRECTORIES)), lines);
            }
            if (v.button == IDC_MORE_IMPORTS) {
                // Each DLL row's click shows that row's functions below.
                const HWND dlls = GetDlgItem(view, IDC_LIST_DLLS);
                for (int row = 0; row < RowCount(dlls); ++row) {
                    const POINT centre = RowCentre(dlls, row);
                    kv::testing::MouseMove(dlls, centre);
                    kv::testing::MouseClick(dlls, centre, 0);
                    EXPECT_EQ(ListRows(GetDlgItem(view, IDC_LIST_FUNCTIONS), 3), texts(ImportFunctionRows(row))) << row;
                }
            }
        });
    }
}

TEST(Views, DosHeaderViewShowsEachFieldBesideItsLabel)
{
    PeBuilder pe = kv::fixtures::SampleDll();
    pe.Dos().e_cblp = 0x0090;
    pe.Dos().e_cp = 0x0003;
    pe.Dos().e_lfanew = 0xE8;
    InView(pe, IDC_MORE_DOS, [](HWND view) {
        EXPECT_EQ(WindowText(view), "DOS头详细信息");
        EXPECT_EQ(ItemText(view, 1000), "00005A4D");
        EXPECT_EQ(ItemText(view, 1002), "00000090");  // beside "e_cblp:"
        EXPECT_EQ(ItemText(view, 1001), "00000003");  // beside "e_cp:"
        EXPECT_EQ(ItemText(view, 1018), "000000E8");
        EXPECT_EQ(GetFocus(), GetDlgItem(view, IDOK));
    });
}

TEST(Views, FileHeaderViewShowsTheSevenFields)
{
    InView(kv::fixtures::SampleDll(), IDC_MORE_FILE, [](HWND view) {
        EXPECT_EQ(WindowText(view), "文件头详细信息");
        EXPECT_EQ(ItemText(view, 1000), "0000014C");
        EXPECT_EQ(ItemText(view, 1001), "00000002");
        EXPECT_EQ(ItemText(view, 1005), "000000E0");
    });
}

TEST(Views, OptionalHeaderViewShowsFieldsAndSixtyFourDirectoryLines)
{
    InView(kv::fixtures::SampleDll(), IDC_MORE_OPTIONAL, [](HWND view) {
        EXPECT_EQ(WindowText(view), "可选头详细信息");
        EXPECT_EQ(ItemText(view, 1000), "0000010B");
        EXPECT_EQ(ItemText(view, 1009), "10000000");
        const std::vector<std::string> lines = ListBoxLines(GetDlgItem(view, IDC_LIST_DIRECTORIES));
        ASSERT_EQ(lines.size(), 64u);
        EXPECT_EQ(lines[0], "DataDirectory[0]");
        EXPECT_EQ(lines[2].substr(0, 29), "          ->VirtualAddress = ");
        EXPECT_EQ(lines[60], "DataDirectory[15]");
        EXPECT_EQ(lines[63], "");
    });
}

TEST(Views, SectionViewListsTheSectionsWithItsColumns)
{
    InView(kv::fixtures::SampleDll(), IDC_MORE_SECTIONS, [](HWND view) {
        EXPECT_EQ(WindowText(view), "PE节详细信息");
        const HWND list = GetDlgItem(view, IDC_LIST_SECTIONS);
        const char* titles[] = {"名称", "Virtual Address", "       V Size", " RAW  Address", "    RAW Size", "       标志"};
        const int widths[] = {60, 85, 85, 85, 85, 85};
        for (int c = 0; c < 6; ++c) {
            EXPECT_EQ(ColumnTitle(list, c), titles[c]);
            EXPECT_EQ(ColumnWidth(list, c), widths[c]);
        }
        const auto rows = ListRows(list, 6);
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0], (std::vector<std::string>{".text", "  00001000", "  00000100", "  00000400", "  00000200", "  60000020"}));
        EXPECT_EQ(rows[1][0], ".rdata");
    });
}

TEST(Views, ExportViewShowsTheDirectoryAndOneRowPerName)
{
    InView(kv::fixtures::SampleDll(), IDC_MORE_EXPORTS, [](HWND view) {
        EXPECT_EQ(WindowText(view), "输出表详细信息");
        EXPECT_EQ(ItemText(view, 1000), "00002200");
        EXPECT_EQ(ItemText(view, 1002), "00000001");
        EXPECT_EQ(ItemText(view, 1004), "sample.dll");
        EXPECT_EQ(ItemText(view, 1005), "00000003");
        const HWND list = GetDlgItem(view, IDC_LIST_EXPORTS);
        const auto rows = ListRows(list, 4);
        ASSERT_EQ(rows.size(), 3u);
        // Name order, ordinal entries unbiased by Base, raw offsets through the export section even
        // for code that lies in another section.
        EXPECT_EQ(rows[1], (std::vector<std::string>{"2", "00001020", "FFFFF620", "Beta"}));
        EXPECT_EQ(ColumnTitle(list, 1), "Virtual  Address");
        EXPECT_EQ(ColumnWidth(list, 3), 255);
        EXPECT_EQ(SendMessageA(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & 0x129, 0x121);
    });
}

// The list shows a name of the file as far as its zero byte, its first 259 characters, or the
// end of the file. The file ends at the end of a page, where a read past it would usually
// fault.
TEST(Views, ExportNamesEndAtTheirZeroByteTheCellsLimitOrTheFile)
{
    const std::string longName(300, 'N');
    kv::fixtures::Exports exports;
    exports.dllName = "ends.dll";
    exports.functions = {0x1100, 0x1200, 0x1300};
    exports.names = {{"Alpha", 0}, {longName, 1}, {"Zed", 2}};
    const auto build = [&](DWORD exportsRva, uint64_t* zedEnd) {
        PeBuilder pe;
        pe.AddSection(".edata", 0x1000, 0x1000, 0x400, 0x1000, 0x40000040);
        const kv::fixtures::ExportLayout layout = pe.AddExports(exportsRva, exports);
        *zedEnd = pe.RvaToOffset(layout.nameRvas.back()) + 3;
        return pe;
    };
    uint64_t zedEnd = 0;
    build(0x1000, &zedEnd);
    const uint64_t kPage = 4096;
    PeBuilder pe = build(DWORD(0x1000 + (kPage - zedEnd)), &zedEnd);
    ASSERT_EQ(zedEnd, kPage);
    pe.SetFileSize(kPage);  // "Zed" without its zero byte, the file's last bytes
    InView(
        pe, IDC_MORE_EXPORTS,
        [&](HWND view) {
            const auto rows = ListRows(GetDlgItem(view, IDC_LIST_EXPORTS), 4);
            ASSERT_EQ(rows.size(), 3u);
            EXPECT_EQ(rows[0][3], "Alpha");
            EXPECT_EQ(rows[1][3], longName.substr(0, 259));
            EXPECT_EQ(rows[2][3], "Zed");
            EXPECT_EQ(rows[2][0], "2");
        });
}

// A name in Chinese is cut after its 259th character, never inside one: the content reads a
// list cell's characters, not its bytes, so a 150-character name (300 bytes) shows whole.
TEST(Views, ChineseExportNamesAreCutAfterTheCellsCharactersNeverInsideOne)
{
    const std::string zhong = "\xD6\xD0";  // one character of code page 936, two bytes
    std::string chinese150, chinese300;
    for (int i = 0; i < 300; ++i)
        (i < 150 ? chinese150 : chinese300) += zhong;
    chinese300 = chinese150 + chinese300;
    struct Case {
        std::string name, shown;
    };
    const Case cases[] = {
        {chinese150, chinese150},
        {chinese300, chinese300.substr(0, 2 * 259)},
        {"N" + chinese300, "N" + chinese300.substr(0, 2 * 258)},
    };
    kv::fixtures::Exports exports;
    exports.dllName = "zh.dll";
    for (const Case& c : cases) {
        exports.functions.push_back(0x1100 + 0x10 * DWORD(exports.names.size()));
        exports.names.push_back({c.name, WORD(exports.names.size())});
    }
    PeBuilder pe;
    pe.AddSection(".edata", 0x1000, 0x1000, 0x400, 0x1000, 0x40000040);
    pe.AddExports(0x1000, exports);
    InView(
        pe, IDC_MORE_EXPORTS,
        [&](HWND view) {
            const auto rows = ListRows(GetDlgItem(view, IDC_LIST_EXPORTS), 4);
            ASSERT_EQ(rows.size(), std::size(cases));
            for (size_t i = 0; i < std::size(cases); ++i)
                EXPECT_EQ(rows[i][3], cases[i].shown) << i;
        });
}

TEST(Views, ImportViewFillsTheLowerListFromALeftClickOnTheHotRowOnly)
{
    InView(kv::fixtures::SampleDll(), IDC_MORE_IMPORTS, [](HWND view) {
        EXPECT_EQ(WindowText(view), "输入表详细信息");
        const HWND dlls = GetDlgItem(view, IDC_LIST_DLLS);
        const HWND functions = GetDlgItem(view, IDC_LIST_FUNCTIONS);
        ASSERT_EQ(RowCount(dlls), 2);
        EXPECT_EQ(CellText(dlls, 0, 0), "KERNEL32.dll");
        EXPECT_EQ(RowCount(functions), 0);
        EXPECT_EQ(SendMessageA(dlls, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & 0x129, 0x129);

        // A right click and keyboard selection change nothing.
        const POINT second = RowCentre(dlls, 1);
        kv::testing::MouseMove(dlls, second);
        kv::testing::MouseClick(dlls, second, 1);
        SetFocus(dlls);
        kv::testing::KeyPress(dlls, VK_DOWN);
        EXPECT_EQ(RowCount(functions), 0);

        // A left click on the second DLL shows its thunks by ordinal, once however often.
        for (int clicks = 0; clicks < 2; ++clicks) {
            kv::testing::MouseMove(dlls, second);
            kv::testing::MouseClick(dlls, second, 0);
        }
        auto rows = ListRows(functions, 3);
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0][1], "          ---");
        EXPECT_EQ(rows[0][2], "序号:23d   17h");

        // Below the last row there is no hot item: the lower list keeps what it shows.
        RECT client{};
        GetClientRect(dlls, &client);
        const POINT below{second.x, client.bottom - 4};
        kv::testing::MouseMove(dlls, below);
        kv::testing::MouseClick(dlls, below, 0);
        EXPECT_EQ(ListRows(functions, 3), rows);

        const POINT first = RowCentre(dlls, 0);
        kv::testing::MouseMove(dlls, first);
        kv::testing::MouseClick(dlls, first, 0);
        rows = ListRows(functions, 3);
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0][1], "     000001A3");
        EXPECT_EQ(rows[0][2], "ExitProcess");

        // Resting the pointer on the second row until hot tracking selects it leaves the
        // lower list as the last click made it.
        kv::testing::MouseMove(dlls, second);
        for (int i = 0; i < 300 && SendMessageA(dlls, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED) != 1; ++i)
            kv::testing::ProcessEvents(10);
        EXPECT_EQ(SendMessageA(dlls, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED), 1) << "the rest selected the row";
        kv::testing::ProcessEvents();
        EXPECT_EQ(ListRows(functions, 3), rows);
    });
}

TEST(Views, AFileTruncatedAfterItsLoadShowsZerosAndTheProgramGoesOn)
{
    TempDir dir;
    const std::string path = kv::fixtures::SampleDll().Write(dir.File("shrinks.dll"));
    ProgramHarness h;
    h.Run([&](HWND main) {
        h.Browse(main, path);
        ASSERT_TRUE(h.boxes.empty());
        // Another process cuts the file after its headers: the tables go.
        // (Windows would refuse while the file is mapped; Linux does not.)
        ASSERT_EQ(truncate(path.c_str(), 0x200), 0);
        EXPECT_TRUE(h.Press(main, IDC_MORE_DOS, [](HWND view) { EXPECT_EQ(ItemText(view, 1000), "00005A4D"); }));
        EXPECT_TRUE(h.Press(main, IDC_MORE_EXPORTS, [](HWND view) {
            EXPECT_EQ(ItemText(view, 1000), "00002200");  // from the optional header
            EXPECT_EQ(ItemText(view, 1002), "00000000");  // Base, from the lost page
            EXPECT_TRUE(ListRows(GetDlgItem(view, IDC_LIST_EXPORTS), 4).empty());
        }));
        // Then to nothing: the export directory's RVA now reads 0, so its button says so.
        ASSERT_EQ(truncate(path.c_str(), 0), 0);
        EXPECT_TRUE(h.Press(main, IDC_MORE_DOS, [](HWND view) { EXPECT_EQ(ItemText(view, 1000), "00000000"); }));
        EXPECT_TRUE(h.boxes.empty());
        EXPECT_FALSE(h.Press(main, IDC_MORE_EXPORTS, [](HWND) {}));
        ASSERT_EQ(h.boxes.size(), 1u);
        EXPECT_EQ(h.boxes[0].text, "无可用输出表信息");
    });
}

TEST(Views, AViewOpenedWithItsOwnerNearTheScreensCornerLiesWhollyOnTheWorkArea)
{
    TempDir dir;
    const std::string path = kv::fixtures::SampleDll().Write(dir.File("sample.dll"));
    ProgramHarness h;
    h.Run([&](HWND main) {
        h.Browse(main, path);
        RECT area{};
        ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0));
        // The main window's top-left corner a little inside the bottom-right corner: the
        // view, placed at its client origin, would run off the screen.
        SetWindowPos(main, nullptr, area.right - 120, area.bottom - 90, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        for (const int button : {IDC_MORE_OPTIONAL, IDC_MORE_DOS}) {
            SCOPED_TRACE(button);
            EXPECT_TRUE(h.Press(main, button, [&](HWND view) {
                RECT r{};
                GetWindowRect(view, &r);
                EXPECT_GE(r.left, area.left);
                EXPECT_GE(r.top, area.top);
                EXPECT_LE(r.right, area.right);
                EXPECT_LE(r.bottom, area.bottom);
                // Still as near its place as it can be: against the right and bottom edges.
                EXPECT_EQ(r.right, area.right);
                EXPECT_EQ(r.bottom, area.bottom);
            }));
        }
    });
}
