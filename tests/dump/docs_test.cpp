// docs/korvane-dump.md, and so the manual page made from it, tells the JSON shape key by key:
// its tables must name the ids the dump writes, in their order, with the labels, messages and
// column titles the windows show.
#include <fstream>
#include <map>
#include <sstream>

#include "platform/win32/codepage.h"
#include "res/resource.h"
#include "tests/fixtures/ImageTest.h"
#include "views/content/ViewContent.h"

using namespace kv::fixtures;

namespace {

std::string Trim(std::string s)
{
    const size_t begin = s.find_first_not_of(' '), end = s.find_last_not_of(' ');
    return begin == std::string::npos ? std::string() : s.substr(begin, end - begin + 1);
}

// The table rows of each "## " part of the page, as cells without their backticks.
std::map<std::string, std::vector<std::vector<std::string>>> TablesByPart()
{
    std::ifstream page(KV_SOURCE_DIR "/docs/korvane-dump.md");
    EXPECT_TRUE(page) << "no docs/korvane-dump.md";
    std::map<std::string, std::vector<std::vector<std::string>>> parts;
    std::string part;
    for (std::string line; std::getline(page, line);) {
        if (line.rfind("## ", 0) == 0)
            part = line.substr(3);
        if (line.rfind("| ", 0) != 0)
            continue;
        std::vector<std::string> cells;
        std::stringstream in(line.substr(1));
        for (std::string cell; std::getline(in, cell, '|');) {
            std::string bare;
            for (const char c : cell)
                if (c != '`')
                    bare += c;
            cells.push_back(Trim(bare));
        }
        parts[part].push_back(cells);
    }
    return parts;
}

bool IsNumber(const std::string& s) { return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos; }

// The rows whose first cell is a control id (4 digits).
std::vector<std::vector<std::string>> IdRows(const std::vector<std::vector<std::string>>& rows)
{
    std::vector<std::vector<std::string>> out;
    for (const auto& r : rows)
        if (IsNumber(r[0]) && r[0].size() == 4)
            out.push_back(r);
    return out;
}

// The column tables: rows whose first cell is a column number, one table per run from 0.
std::vector<std::vector<std::string>> ColumnTitleTables(const std::vector<std::vector<std::string>>& rows)
{
    std::vector<std::vector<std::string>> tables;
    for (const auto& r : rows) {
        if (!IsNumber(r[0]) || r[0].size() != 1)
            continue;
        if (r[0] == "0")
            tables.emplace_back();
        tables.back().push_back(r[1]);
    }
    return tables;
}

std::vector<std::string> Titles(const ColumnSpec* columns, int count)
{
    std::vector<std::string> titles;
    for (int i = 0; i < count; ++i)
        titles.push_back(Trim(kv::AnsiToUtf8(columns[i].title)));
    return titles;
}

}  // namespace

using DocsTest = ImageTest;

TEST_F(DocsTest, EveryEditTableNamesTheDumpsIdsAndTheWindowsLabels)
{
    MustLoad(SampleDll());
    const auto parts = TablesByPart();
    const struct {
        const char* part;
        EditTexts edits;
    } views[] = {
        {"summary", SummaryContent()},
        {"metadata", MetadataContent({}, {})},
        {"dos", DosHeaderContent()},
        {"file_header", FileHeaderContent()},
        {"optional", OptionalHeaderContent().edits},
        {"exports", ExportContent().edits},
    };
    for (const auto& v : views) {
        SCOPED_TRACE(v.part);
        ASSERT_TRUE(parts.count(v.part)) << "no part ## " << v.part;
        const auto rows = IdRows(parts.at(v.part));
        ASSERT_EQ(rows.size(), v.edits.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i][0], std::to_string(v.edits[i].id)) << "row " << i;
            EXPECT_EQ(rows[i][1], kv::AnsiToUtf8(v.edits[i].label)) << "id " << v.edits[i].id;
        }
    }
}

TEST_F(DocsTest, GuardsAndColumnsAreTheWindows)
{
    const auto parts = TablesByPart();
    // With nothing loaded and the path field empty, every button refuses with its message.
    const auto guards = IdRows(parts.at("guards"));
    ASSERT_EQ(guards.size(), 6u);
    for (size_t i = 0; i < guards.size(); ++i) {
        EXPECT_EQ(guards[i][0], std::to_string(kMoreButtonIds[i]));
        EXPECT_EQ(guards[i][3], kv::AnsiToUtf8(GuardFailure(kMoreButtonIds[i], true))) << guards[i][0];
    }

    using Tables = std::vector<std::vector<std::string>>;
    EXPECT_EQ(ColumnTitleTables(parts.at("sections")), Tables{Titles(kSectionColumns, 6)});
    EXPECT_EQ(ColumnTitleTables(parts.at("imports")),
              (Tables{Titles(kImportDllColumns, 6), Titles(kImportFunctionColumns, 3)}));
    EXPECT_EQ(ColumnTitleTables(parts.at("exports")), Tables{Titles(kExportColumns, 4)});
}
