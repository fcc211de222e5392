// docs/korvane-dump.md, and so the manual page made from it, tells the JSON shape key by key:
// its tables must name the ids and keys the dump writes, in their order, with the labels,
// messages and column titles the windows show; and its jq examples must print what they say.
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/win32/codepage.h"
#include "res/resource.h"
#include "tests/fixtures/ImageTest.h"
#include "tests/support/ContentRows.h"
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

// The column tables: rows whose first cell is a column number, one table per run from 0, as
// the title and the key of each column.
std::vector<std::vector<std::string>> ColumnTables(const std::vector<std::vector<std::string>>& rows)
{
    std::vector<std::vector<std::string>> tables;
    for (const auto& r : rows) {
        if (!IsNumber(r[0]) || r[0].size() != 1)
            continue;
        if (r[0] == "0")
            tables.emplace_back();
        tables.back().push_back(r[1] + " = " + r[2]);
    }
    return tables;
}

std::vector<std::string> Columns(const ColumnSpec* columns, int count)
{
    std::vector<std::string> titles;
    for (int i = 0; i < count; ++i)
        titles.push_back(Trim(kv::AnsiToUtf8(columns[i].title)) + " = " + columns[i].key);
    return titles;
}

// A shell command's standard output.
std::string Output(const std::string& command)
{
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;)
            out.append(buffer, n);
        pclose(p);
    }
    return out;
}

// The page's examples: each line "$ korvane-dump ... | jq ..." in a code block, with the
// lines it prints after it.
struct Example {
    std::string command;
    std::string output;
};
std::vector<Example> Examples()
{
    std::ifstream page(KV_SOURCE_DIR "/docs/korvane-dump.md");
    std::vector<Example> examples;
    bool block = false, inExample = false;
    for (std::string line; std::getline(page, line);) {
        if (line.rfind("```", 0) == 0) {
            block = !block;
            inExample = false;
        } else if (block && line.rfind("$ ", 0) == 0) {
            inExample = line.rfind("$ korvane-dump ", 0) == 0;
            if (inExample)
                examples.push_back({line.substr(2), ""});
        } else if (inExample) {
            examples.back().output += line + "\n";
        }
    }
    return examples;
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
            EXPECT_EQ(rows[i][1], v.edits[i].key) << "id " << v.edits[i].id;
            EXPECT_EQ(rows[i][2], kv::AnsiToUtf8(v.edits[i].label)) << "id " << v.edits[i].id;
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
    EXPECT_EQ(ColumnTables(parts.at("sections")), Tables{Columns(kSectionColumns, 6)});
    EXPECT_EQ(ColumnTables(parts.at("imports")),
              (Tables{Columns(kImportDllColumns, 6), Columns(kImportFunctionColumns, 3)}));
    EXPECT_EQ(ColumnTables(parts.at("exports")), Tables{Columns(kExportColumns, 4)});
}

// The object's keys, the guards' keys and the examples, held against what the dump writes
// for the sample of the page.
TEST_F(DocsTest, TheKeysAndExamplesAreWhatTheDumpWrites)
{
    const std::string sample = SampleDll().Write(dir.File("sample.dll"));
    const std::string dump = std::string("'") + KV_DUMP_PATH + "' --json '" + sample + "'";
    ASSERT_EQ(Output("command -v jq >/dev/null && echo jq"), "jq\n") << "jq is one of the test packages";

    const auto parts = TablesByPart();
    std::string keys, guards;
    for (const auto& row : parts.at("The keys of a file's object"))
        // Less the header and the keys written only for some files.
        if (row[0] != "key" && row[1].find("only") == std::string::npos)
            keys += row[0] + "\n";
    for (const auto& row : IdRows(parts.at("guards")))
        guards += row[2] + "\n";
    EXPECT_EQ(Output(dump + " | jq -r 'keys_unsorted[]'"), keys);
    EXPECT_EQ(Output(dump + " | jq -r '.guards | keys_unsorted[]'"), guards);
    EXPECT_EQ(Output(dump + " | jq -r '.optional.DataDirectory[0] | keys_unsorted[]'"),
              "index\nname\nVirtualAddress\nSize\n");

    const std::vector<Example> examples = Examples();
    ASSERT_GE(examples.size(), 4u);
    for (const Example& e : examples) {
        std::string command = e.command;
        const std::string path = "build/samples/sample.dll";
        const size_t at = command.find(path);
        ASSERT_NE(at, std::string::npos) << command;
        command.replace(at, path.size(), "'" + sample + "'");
        command.replace(0, std::string("korvane-dump").size(), std::string("'") + KV_DUMP_PATH + "'");
        EXPECT_EQ(Output(command), e.output) << e.command;
    }
}
