// The texts' tables become headers of code-page-936 bytes (tools/texts/make_texts.cpp): the
// bytes are the ones this test's own narrow literals are compiled to, and a table that is not
// exactly right fails the build with the line at fault.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "tests/fixtures/PeBuilder.h"

namespace {

using kv::fixtures::TempDir;

struct Outcome {
    int status;
    std::string header;
    std::string errors;
};

Outcome MakeTexts(const std::string& table)
{
    TempDir dir;
    std::ofstream(dir.File("texts.txt"), std::ios::binary) << table;
    const std::string command = std::string(KV_MAKE_TEXTS) + " " + dir.File("texts.txt") + " " + dir.File("texts.h") +
                                " kv::sample 2>" + dir.File("errors");
    Outcome run{std::system(command.c_str()), "", ""};
    std::ostringstream header, errors;
    header << std::ifstream(dir.File("texts.h"), std::ios::binary).rdbuf();
    errors << std::ifstream(dir.File("errors"), std::ios::binary).rdbuf();
    run.header = header.str();
    run.errors = errors.str();
    return run;
}

// Each `inline constexpr char NAME[] = "...";` of a header, its literal read back to bytes.
std::map<std::string, std::string> Texts(const std::string& header)
{
    std::map<std::string, std::string> texts;
    std::istringstream lines(header);
    const std::string prefix = "inline constexpr char ";
    for (std::string line; std::getline(lines, line);) {
        if (line.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string name = line.substr(prefix.size(), line.find('[') - prefix.size());
        std::string bytes;
        for (size_t i = line.find('"') + 1; line[i] != '"'; ++i) {
            if (line[i] != '\\') {
                bytes += line[i];
                continue;
            }
            bytes += char(std::stoi(line.substr(i + 1, 3), nullptr, 8));
            i += 3;
        }
        texts[name] = bytes;
    }
    return texts;
}

TEST(TextTables, EachTextIsWrittenInTheCodePageUnderItsName)
{
    const Outcome run = MakeTexts(u8"# a comment, and a blank line\n"
                              u8"\n"
                              u8"kLabel \"函数名序号地址:\"\n"
                              u8"kPadded\t\"   Thunk 值\"  \n"
                              u8"kEscapes \"说\\\"打开\\\"\\\\\\n\\t完\"\n"
                              u8"kAsciiOnly \"what?? ok\"\r\n"
                              u8"kFullWidth \"只读打开文件，从不写入。\"\n"
                              u8"kEmpty \"\"\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::map<std::string, std::string> expected = {
        {"kLabel", "函数名序号地址:"},         {"kPadded", "   Thunk 值"},
        {"kEscapes", "说\"打开\"\\\n\t完"},  {"kAsciiOnly", "what?? ok"},
        {"kFullWidth", "只读打开文件，从不写入。"}, {"kEmpty", ""},
    };
    EXPECT_EQ(Texts(run.header), expected);
    EXPECT_NE(run.header.find("namespace kv::sample {"), std::string::npos);
}

TEST(TextTables, AFaultyTableFailsWithItsLine)
{
    const struct {
        const char* table;
        const char* line;
    } cases[] = {
        {u8"kGood \"好\"\nkBad 坏\n", ":2:"},                        // no quotes
        {u8"kBad \"坏\n", ":1:"},                                   // no closing quote
        {u8"kBad \"坏\" trailing\n", ":1:"},                        // something after the text
        {u8"kBad \"\\x41\"\n", ":1:"},                              // an escape the table does not know
        {u8"kBad\"坏\"\n", ":1:"},                                  // no space after the name
        {u8"1Bad \"坏\"\n", ":1:"},                                 // not a name
        {u8"  kBad \"坏\"\n", ":1:"},                               // indented
        {u8"kSame \"一\"\n\nkSame \"二\"\n", ":3:"},                // a name given twice
        {u8"kGood \"好\"\nkBad \"\U0001F600\"\n", ":2:"},           // outside code page 936
        {u8"kBad \"\xE5\xA5\"\n", ":1:"},                           // not UTF-8
    };
    for (const auto& c : cases) {
        const Outcome run = MakeTexts(c.table);
        EXPECT_NE(run.status, 0) << c.table;
        EXPECT_NE(run.errors.find(c.line), std::string::npos) << c.table << " gave: " << run.errors;
    }
}

}  // namespace
