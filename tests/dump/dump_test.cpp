// korvane-dump, run as a program: exit codes, --help, the JSON shape, the readable text.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/win32/codepage.h"
#include "tests/fixtures/PeBuilder.h"

using namespace kv::fixtures;

namespace {

struct DumpRun {
    int status;
    std::string out, err;
};

DumpRun Dump(const std::vector<std::string>& args, const TempDir& dir)
{
    std::string command = std::string("'") + KV_DUMP_PATH + "'";
    for (const std::string& a : args)
        command += " '" + a + "'";
    const std::string outPath = dir.File("stdout"), errPath = dir.File("stderr");
    command += " >'" + outPath + "' 2>'" + errPath + "'";
    const int raw = std::system(command.c_str());
    auto slurp = [](const std::string& p) {
        std::ifstream f(p, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    };
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(outPath), slurp(errPath)};
}

std::vector<std::string> Lines(const std::string& s)
{
    std::vector<std::string> lines;
    std::istringstream in(s);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

bool Has(const std::string& haystack, const std::string& needle) { return haystack.find(needle) != std::string::npos; }

}  // namespace

TEST(Dump, ExitStatusAndHelp)
{
    TempDir dir;
    const std::string good = SampleDll().Write(dir.File("good.dll"));
    const DumpRun help = Dump({"--help"}, dir);
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(Has(help.out, "usage: korvane-dump [--json] FILE...")) << help.out;
    EXPECT_TRUE(Has(help.out, "Exit status")) << help.out;

    EXPECT_EQ(Dump({}, dir).status, 2);
    EXPECT_EQ(Dump({"--jsn", good}, dir).status, 2);
    EXPECT_EQ(Dump({good}, dir).status, 0);
    EXPECT_EQ(Dump({"--json", good, good}, dir).status, 0);

    const DumpRun failed = Dump({"--json", good, dir.File("missing.exe")}, dir);
    EXPECT_EQ(failed.status, 1);
    EXPECT_TRUE(Has(failed.err, u8"打开文件失败")) << failed.err;
    const std::vector<std::string> lines = Lines(failed.out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "{\"path\": \"" + dir.File("missing.exe") + u8"\", \"load\": \"打开文件失败\"}");
}

TEST(Dump, JsonShapeOfOneFile)
{
    TempDir dir;
    PeBuilder pe = SampleDll();
    pe.Directory(0).VirtualAddress = 0;  // the export guard fails
    const std::string path = pe.Write(dir.File(u8"样本.dll"));
    const DumpRun run = Dump({"--json", path}, dir);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 1u);
    const std::string& j = lines[0];
    const char* parts[] = {
        u8"{\"path\": \"",  // then the path, in UTF-8
        u8"样本.dll\", \"load\": \"ok\", \"summary\": {\"1002\": \"00001000\", \"1003\": \"10000000\"",
        u8"\"1017\": \"2\"",
        u8"\"guards\": {\"1012\": null, \"1016\": null, \"1018\": null, \"1031\": null, \"1034\": null, "
        u8"\"1035\": \"无可用输出表信息\"}",
        u8"\"dos\": {\"1000\": \"00005A4D\", \"1002\": \"00000090\", \"1001\": \"00000003\"",
        u8"\"file_header\": {\"1000\": \"0000014C\"",
        u8"\"optional\": {\"edits\": {\"1000\": \"0000010B\"",
        u8"\"directories\": [\"DataDirectory[0]\", \"          ->Size                  = 00000062\", "
        u8"\"          ->VirtualAddress = 00000000\", \"\", \"DataDirectory[1]\"",
        u8"\"sections\": [[\".text\", \"  00001000\", \"  00000100\", \"  00000400\", \"  00000200\", \"  60000020\"], "
        u8"[\".rdata\"",
        u8"\"imports\": {\"dlls\": [[\"KERNEL32.dll\", \"     0000203C\"",
        u8"\"functions\": [[[\"     00002062\", \"     000001A3\", \"ExitProcess\"], ",
        u8"[[\"     80000017\", \"          ---\", \"序号:23d   17h\"], ",
        u8"\"exports\": null",
    };
    size_t at = 0;
    for (const char* part : parts) {
        const size_t found = j.find(part, at);
        EXPECT_NE(found, std::string::npos) << "missing, in this order: " << part << "\n" << j;
        if (found != std::string::npos)
            at = found;
    }
    EXPECT_EQ(j.back(), '}');
}

TEST(Dump, ReadableTextUsesTheWindowsLabels)
{
    TempDir dir;
    const DumpRun run = Dump({SampleDll().Write(dir.File("s.dll"))}, dir);
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* line : {u8"  程序入口: 00001000", u8"  节数目: 2", u8"  e_cblp: 00000090", u8"  名称字串: sample.dll",
                             u8"  0\t00001000\tFFFFF600\tAlpha"})
        EXPECT_TRUE(Has(run.out, std::string(line) + "\n")) << line << "\n" << run.out;
}

TEST(Dump, JsonEscapesWhatAStringInTheFileMayHold)
{
    // A DLL name with a quote, a backslash, a line break and a byte that is not valid in the
    // code page: the line stays one valid JSON object.
    TempDir dir;
    PeBuilder pe;
    pe.AddSection(".idata", 0x2000, 0x400, 0x400, 0x400);
    pe.AddImports(0x2000, {{std::string("A\"B\\C\nD\x80"), {ImportThunk::ByOrdinal(1)}}});
    const DumpRun run = Dump({"--json", pe.Write(dir.File("odd.dll"))}, dir);
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(Lines(run.out).size(), 1u);
    EXPECT_TRUE(Has(run.out, u8"[[\"A\\\"B\\\\C\\u000aD\uFFFD\", ")) << run.out;
}
