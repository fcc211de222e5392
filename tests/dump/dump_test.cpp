// korvane-dump, run as a program: exit codes, --help, the JSON shape, the readable text, and
// the many files it takes: folders walked, lists of paths, names that are not UTF-8.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

#include "cli/FileDump.h"
#include "platform/win32/codepage.h"
#include "tests/fixtures/PeBuilder.h"
#include "tests/fixtures/VersionResource.h"

using namespace kv::fixtures;

namespace {

// status is the exit code, or -1 when there is none to trust; out and err hold the two output
// files whole, byte for byte.
struct DumpRun {
    int status;
    std::string out, err;
};

// Runs korvane-dump with its outputs in `dir`, and standard input from `input` when given.
// A run that would wait (on a FIFO, say) is stopped and reads as status -1.
DumpRun Dump(const std::vector<std::string>& args, const TempDir& dir, const std::string& input = "")
{
    // The command goes through a shell, and single quotes keep spaces, line breaks and bytes that
    // are not UTF-8 literal. An argument must therefore not hold a single quote itself.
    std::string command = std::string("timeout 60 '") + KV_DUMP_PATH + "'";
    for (const std::string& a : args)
        command += " '" + a + "'";
    // Runs that share a folder overwrite the same two files, so the contents are copied into the
    // result before returning. A test that walks a folder walks a subfolder of `dir`, to keep
    // these files out of the walk.
    const std::string outPath = dir.File("stdout"), errPath = dir.File("stderr");
    command += " >'" + outPath + "' 2>'" + errPath + "'";
    if (!input.empty())
        command += " <'" + input + "'";
    const int raw = std::system(command.c_str());
    auto slurp = [](const std::string& p) {
        std::ifstream f(p, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    };
    const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    // timeout exits with 124 when it had to stop the command after its 60 seconds; that becomes
    // -1, which no expected status equals.
    return {status == 124 ? -1 : status, slurp(outPath), slurp(errPath)};
}

std::vector<std::string> Lines(const std::string& s)
{
    // getline drops each line break and adds no empty entry after the last one: "a\nb\n" gives two
    // lines. The size thus counts JSON objects, one per file.
    std::vector<std::string> lines;
    std::istringstream in(s);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

bool Has(const std::string& haystack, const std::string& needle) { return haystack.find(needle) != std::string::npos; }

bool EndsWith(const std::string& s, const std::string& end)
{
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

TEST(Dump, ExitStatusAndHelp)
{
    TempDir dir;
    const std::string good = SampleDll().Write(dir.File("good.dll"));
    const DumpRun help = Dump({"--help"}, dir);
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(Has(help.out, "usage: korvane-dump [--json[=ids]] [--max-output BYTES] [--files-from LIST] [--] PATH..."))
        << help.out;
    EXPECT_TRUE(Has(help.out, "Exit status")) << help.out;

    EXPECT_EQ(Dump({}, dir).status, 2);
    EXPECT_EQ(Dump({"--jsn", good}, dir).status, 2);
    EXPECT_EQ(Dump({good}, dir).status, 0);
    EXPECT_EQ(Dump({"--json", good, good}, dir).status, 0);

    const DumpRun failed = Dump({"--json=ids", good, dir.File("missing.exe")}, dir);
    EXPECT_EQ(failed.status, 1);
    EXPECT_TRUE(Has(failed.err, u8"打开文件失败")) << failed.err;
    const std::vector<std::string> lines = Lines(failed.out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "{\"path\": \"" + dir.File("missing.exe") + u8"\", \"load\": \"打开文件失败\"}");
}

// Each failure keeps the viewer's message and adds why, on standard error and in the JSON
// keyed by names (the form by ids stays as it was).
TEST(Dump, FailuresSayWhyInTheSystemsWords)
{
    TempDir dir;
    const std::string notPe = WriteFile(dir.File("not-pe.exe"), {'N', 'O'});
    const std::string empty = WriteFile(dir.File("empty.exe"), {});
    const std::string fifo = dir.File("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const struct {
        std::string path;
        const char* message;
        const char* reason;
    } cases[] = {
        {dir.File("missing.exe"), u8"打开文件失败", "No such file or directory"},
        {notPe + "/inside.exe", u8"打开文件失败", "Not a directory"},
        {fifo, u8"打开文件失败", "not a regular file"},
        {empty, u8"创建文件映射失败", "an empty file"},
        {notPe, u8"不是有效的PE文件", "no \\\"MZ\\\" at its start"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const DumpRun run = Dump({"--json", c.path}, dir);
        EXPECT_EQ(run.status, 1);
        std::string reason = c.reason;  // as JSON writes it
        EXPECT_EQ(run.out, "{\"path\": \"" + c.path + "\", \"load\": \"" + c.message + "\", \"reason\": \"" + reason + "\"}\n");
        for (size_t at; (at = reason.find('\\')) != std::string::npos;)
            reason.erase(at, 1);
        EXPECT_EQ(run.err, "korvane-dump: " + c.path + ": " + c.message + ": " + reason + "\n");
    }
}

// A PE32+ file is read with the 32-bit layouts, as the viewer reads it; the dump says so,
// without failing.
TEST(Dump, APe32PlusFileIsNotedOnStandardErrorAndInTheJson)
{
    TempDir dir;
    PeBuilder pe = SampleDll();
    pe.Optional().Magic = IMAGE_NT_OPTIONAL_HDR64_MAGIC;
    const std::string wide = pe.Write(dir.File("wide.dll"));
    const std::string narrow = SampleDll().Write(dir.File("narrow.dll"));
    const std::string note = "korvane-dump: " + wide + ": note: a PE32+ (64-bit) header, read with the PE32 layouts\n";
    const std::string key = "\"load\": \"ok\", \"pe32plus_read_as_pe32\": true, \"summary\": {";
    for (const char* form : {"--json", "--json=ids", "--max-output=0"}) {
        SCOPED_TRACE(form);
        const DumpRun run = Dump({form, narrow, wide}, dir);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, note) << "only the PE32+ file is noted";
        const std::vector<std::string> lines = Lines(run.out);
        if (std::string(form) == "--json") {
            ASSERT_EQ(lines.size(), 2u);
            EXPECT_FALSE(Has(lines[0], "pe32plus")) << lines[0];
            EXPECT_TRUE(Has(lines[1], key)) << lines[1];
        } else {
            EXPECT_FALSE(Has(run.out, "pe32plus")) << "the form by ids and the text are as they were";
        }
    }
}

namespace {

// The option forms of the lines that begin with "  -" in --help, or with "**-" in the
// manual page's OPTIONS: "--max-output BYTES, --max-output=BYTES" gives both forms.
std::set<std::string> OptionForms(const std::vector<std::string>& lines)
{
    std::set<std::string> forms;
    for (std::string line : lines) {
        line.erase(std::remove(line.begin(), line.end(), '*'), line.end());
        line = line.substr(line.find_first_not_of(' '));
        line = line.substr(0, line.find("  "));
        for (size_t at = 0; at <= line.size();) {
            const size_t comma = std::min(line.find(", ", at), line.size());
            forms.insert(line.substr(at, comma - at));
            at = comma + 2;
        }
    }
    return forms;
}

}  // namespace

TEST(Dump, HelpListsEveryOptionFormOfTheManualPage)
{
    TempDir dir;
    std::vector<std::string> helpLines, pageLines;
    for (const std::string& line : Lines(Dump({"--help"}, dir).out))
        if (line.rfind("  -", 0) == 0)
            helpLines.push_back(line);
    std::ifstream page(KV_SOURCE_DIR "/docs/korvane-dump.md");
    bool options = false;
    for (std::string line; std::getline(page, line);) {
        if (line.rfind("# ", 0) == 0)
            options = line == "# OPTIONS";
        else if (options && line.rfind("**-", 0) == 0)
            pageLines.push_back(line);
    }
    ASSERT_GE(pageLines.size(), 5u) << "no OPTIONS in the manual page";
    EXPECT_EQ(OptionForms(helpLines), OptionForms(pageLines));
}

TEST(Dump, JsonByIdsShapeOfOneFile)
{
    TempDir dir;
    PeBuilder pe = SampleDll();
    pe.Directory(0).VirtualAddress = 0;  // the export guard fails
    const std::string path = pe.Write(dir.File(u8"样本.dll"));
    const DumpRun run = Dump({"--json=ids", path}, dir);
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

// The form keyed by names: each view an object of the PE/COFF field names, each row an object
// of its columns, each DLL with its own functions; the list's blanks around its numbers left
// out, a name from the file kept whole, blanks included.
TEST(Dump, JsonByNamesShapeOfOneFile)
{
    TempDir dir;
    PeBuilder pe = SampleDll();
    pe.Directory(0).VirtualAddress = 0;  // the export guard fails
    pe.AddSection(" pad ", 0x3000, 0x10, 0, 0, 0);
    const std::string path = pe.Write(dir.File(u8"样本.dll"));
    const DumpRun run = Dump({"--json", path}, dir);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 1u);
    const std::string& j = lines[0];
    const char* parts[] = {
        u8"{\"path\": \"",
        u8"样本.dll\", \"load\": \"ok\", \"summary\": {\"AddressOfEntryPoint\": \"00001000\", \"ImageBase\": \"10000000\"",
        u8"\"e_lfanew\": \"00000080\", \"NumberOfSections\": \"3\"",
        u8"\"guards\": {\"dos\": null, \"file_header\": null, \"sections\": null, \"optional\": null, \"imports\": null, "
        u8"\"exports\": \"无可用输出表信息\"}",
        u8"\"dos\": {\"e_magic\": \"00005A4D\", \"e_cblp\": \"00000090\", \"e_cp\": \"00000003\"",
        u8"\"e_res\": \"00000000\"",
        u8"\"file_header\": {\"Machine\": \"0000014C\", \"NumberOfSections\": \"00000003\"",
        u8"\"optional\": {\"Magic\": \"0000010B\"",
        u8"\"NumberOfRvaAndSizes\": \"00000010\", \"DataDirectory\": [{\"index\": 0, \"name\": \"EXPORT\", "
        u8"\"VirtualAddress\": \"00000000\", \"Size\": \"00000062\"}, {\"index\": 1, \"name\": \"IMPORT\", "
        u8"\"VirtualAddress\": \"00002000\"",
        u8"{\"index\": 15, \"name\": \"RESERVED\", \"VirtualAddress\": \"00000000\", \"Size\": \"00000000\"}]}",
        u8"\"sections\": [{\"Name\": \".text\", \"VirtualAddress\": \"00001000\", \"VirtualSize\": \"00000100\", "
        u8"\"PointerToRawData\": \"00000400\", \"SizeOfRawData\": \"00000200\", \"Characteristics\": \"60000020\"}, ",
        u8"{\"Name\": \" pad \", \"VirtualAddress\": \"00003000\"",
        u8"\"imports\": [{\"Name\": \"KERNEL32.dll\", \"OriginalFirstThunk\": \"0000203C\", \"TimeDateStamp\": \"00000000\", "
        u8"\"ForwarderChain\": \"00000000\", \"NameRVA\": \"00002054\", \"FirstThunk\": \"00002048\", "
        u8"\"functions\": [{\"Thunk\": \"00002062\", \"Hint\": \"000001A3\", \"Name\": \"ExitProcess\"}, ",
        u8"{\"Name\": \"WS2_32.dll\"",
        u8"\"functions\": [{\"Thunk\": \"80000017\", \"Hint\": \"---\", \"Name\": \"序号:23d   17h\"}, ",
        u8"\"exports\": null, \"metadata\": {\"CreationTime\": \"",
        u8"\", \"FileVersion\": \"Unknown\"}}",
    };
    size_t at = 0;
    for (const char* part : parts) {
        const size_t found = j.find(part, at);
        EXPECT_NE(found, std::string::npos) << "missing, in this order: " << part << "\n" << j;
        if (found != std::string::npos)
            at = found;
    }
}

TEST(Dump, ReadableTextUsesTheWindowsLabels)
{
    TempDir dir;
    const DumpRun run = Dump({SampleDll().Write(dir.File("s.dll"))}, dir);
    ASSERT_EQ(run.status, 0) << run.err;
    // The line break added to each needle pins the end of the row: a section count of 2 cannot be
    // satisfied by 20.
    for (const char* line : {u8"  程序入口: 00001000", u8"  节数目: 2", u8"  e_cblp: 00000090", u8"  名称字串: sample.dll",
                             u8"  0\t00001000\tFFFFF600\tAlpha"})
        EXPECT_TRUE(Has(run.out, std::string(line) + "\n")) << line << "\n" << run.out;
}

// The dump prints a string of the file whole, where a list cell keeps 259 characters: a long
// Chinese export name, in both forms.
TEST(Dump, ALongChineseExportNameIsPrintedWhole)
{
    std::string name;
    for (int i = 0; i < 300; ++i)
        name += "\xD6\xD0";  // one character of code page 936, two bytes
    const std::string utf8 = kv::AnsiToUtf8(name);
    TempDir dir;
    PeBuilder pe;
    pe.AddSection(".edata", 0x1000, 0x1000, 0x400, 0x1000, 0x40000040);
    pe.AddExports(0x1000, {"zh.dll", 0, 1, {0x1100}, {{name, 0}}});
    const std::string path = pe.Write(dir.File("zh.dll"));
    const DumpRun text = Dump({path}, dir);
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_TRUE(Has(text.out, "\t" + utf8 + "\n")) << text.out;
    const DumpRun json = Dump({"--json", path}, dir);
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_TRUE(Has(json.out, "\"" + utf8 + "\"")) << json.out;
}

TEST(Dump, JsonEscapesWhatAStringInTheFileMayHold)
{
    // A DLL name with a quote, a backslash, a line break and a byte that is not valid in the
    // code page (a lead byte without its trail byte): the line stays one valid JSON object.
    TempDir dir;
    PeBuilder pe;
    pe.AddSection(".idata", 0x2000, 0x400, 0x400, 0x400);
    pe.AddImports(0x2000, {{std::string("A\"B\\C\nD\xB2"), {ImportThunk::ByOrdinal(1)}}});
    const DumpRun run = Dump({"--json=ids", pe.Write(dir.File("odd.dll"))}, dir);
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(Lines(run.out).size(), 1u);
    EXPECT_TRUE(Has(run.out, u8"[[\"A\\\"B\\\\C\\u000aD\uFFFD\", ")) << run.out;
}

TEST(Dump, TheNamedJsonTakesTheListsBlanksOffACellAndNothingElse)
{
    const struct {
        std::string cell, unpadded;
    } cases[] = {
        {"", ""},
        {"0000ADFA", "0000ADFA"},
        {"     0000ADFA", "0000ADFA"},       // an import list's number
        {"         0000ADFA", "0000ADFA"},   // eight blanks and more
        {"        ", ""},
        {"   ", ""},
        {"  A B  ", "A B"},
        {"0000ADFA   ", "0000ADFA"},
        {"  Ordinal: 12 ", "Ordinal: 12"},
        {" x", "x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithoutBlanks(c.cell), c.unpadded) << "'" << c.cell << "'";
}

namespace {

// The "path" of each JSON line, as written (escapes kept).
std::vector<std::string> JsonPaths(const std::string& out)
{
    std::vector<std::string> paths;
    for (const std::string& line : Lines(out)) {
        const std::string head = "{\"path\": \"";
        // A quote inside a path is written with a backslash before it, so this unescaped sequence
        // cannot occur within the path and the first match is its end.
        const size_t end = line.find("\", \"load\": ");
        // A line of another form yields a placeholder instead of being dropped, so counts and
        // positions still match the output and the failed comparison shows the line.
        paths.push_back(line.rfind(head, 0) == 0 && end != std::string::npos ? line.substr(head.size(), end - head.size())
                                                                                : "<not a dump line: " + line + ">");
    }
    return paths;
}

// Makes one level only, so callers create parents first. The assertion leaves just this helper;
// the calling test goes on after a failure.
void Mkdir(const std::string& path) { ASSERT_EQ(::mkdir(path.c_str(), 0755), 0) << path; }

}  // namespace

TEST(Dump, FolderIsWalkedInByteOrderWithoutFollowingLinksOrWaitingOnFifos)
{
    TempDir dir;
    const std::string tree = dir.File("tree");
    Mkdir(tree);
    Mkdir(tree + "/b");
    Mkdir(tree + "/b/deeper");
    Mkdir(tree + "/empty");
    SampleDll().Write(tree + "/a.dll");
    SampleDll().Write(tree + "/B.dll");
    SampleDll().Write(tree + "/b/deeper/z.dll");
    WriteFile(tree + "/b/not-pe.exe", {'N', 'O'});
    SampleDll().Write(tree + "/c.dll");
    ASSERT_EQ(::mkfifo((tree + "/b/fifo").c_str(), 0644), 0);
    ASSERT_EQ(::symlink("..", (tree + "/b/deeper/loop").c_str()), 0);  // would walk forever
    ASSERT_EQ(::symlink("../a.dll", (tree + "/b/link.dll").c_str()), 0);
    // A device can be made only with the privilege to; reading one might never end.
    const bool device = ::mknod((tree + "/b/zero").c_str(), S_IFCHR | 0444, makedev(1, 5)) == 0;

    const DumpRun run = Dump({"--json", tree}, dir);
    EXPECT_EQ(run.status, 1) << "one file failed to load\n" << run.err;
    const std::vector<std::string> expected = {tree + "/B.dll", tree + "/a.dll", tree + "/b/deeper/z.dll",
                                               tree + "/b/not-pe.exe", tree + "/c.dll"};
    EXPECT_EQ(JsonPaths(run.out), expected);
    EXPECT_TRUE(Has(Lines(run.out)[3], u8"\"load\": \"不是有效的PE文件\", \"reason\": \"no \\\"MZ\\\" at its start\"}")) << run.out;
    for (const std::string& line :
         {tree + "/b/fifo: skipped: a FIFO, not a regular file", tree + "/b/deeper/loop: skipped: a symbolic link, not followed",
          tree + "/b/link.dll: skipped: a symbolic link, not followed",
          tree + u8"/b/not-pe.exe: 不是有效的PE文件: no \"MZ\" at its start"})
        EXPECT_TRUE(Has(run.err, "korvane-dump: " + line + "\n")) << line << "\n" << run.err;
    if (device) {
        EXPECT_TRUE(Has(run.err, "korvane-dump: " + tree + "/b/zero: skipped: a device, not a regular file\n")) << run.err;
    }

    // Named on the command line, a link to the folder is walked; a FIFO is a file that fails.
    ASSERT_EQ(::symlink(tree.c_str(), dir.File("named-link").c_str()), 0);
    const DumpRun named = Dump({"--json", dir.File("named-link"), tree + "/b/fifo"}, dir);
    EXPECT_EQ(named.status, 1);
    EXPECT_EQ(JsonPaths(named.out).size(), 6u) << named.out;
    EXPECT_EQ(JsonPaths(named.out).front(), dir.File("named-link") + "/B.dll");

    // The text form: one block per file, in the same order.
    const DumpRun text = Dump({tree + "/b"}, dir);
    EXPECT_EQ(text.status, 1);
    const size_t z = text.out.find("/b/deeper/z.dll\n"), bad = text.out.find("/b/not-pe.exe\n");
    EXPECT_TRUE(z != std::string::npos && bad != std::string::npos && z < bad) << text.out;
}

TEST(Dump, FilesFromAListOrStandardInput)
{
    TempDir dir;
    const std::string tree = dir.File("tree");
    Mkdir(tree);
    SampleDll().Write(tree + "/one.dll");
    SampleDll().Write(tree + "/two.dll");
    // The spaces at the start and before the extension are part of the name, so a list line must
    // be taken untrimmed.
    const std::string spaced = SampleDll().Write(dir.File(" spaced name .dll"));
    const std::string list = dir.File("list");
    WriteFile(list, [&] {
        // The blank line is passed over, the folder stands for its two files, and one.dll, named
        // again after it, is dumped a second time: repeats are kept.
        const std::string text = spaced + "\n\n" + dir.File("missing.dll") + "\n" + tree + "\n" + tree + "/one.dll";
        return Bytes(text.begin(), text.end());  // the last line without a line break
    }());

    const std::vector<std::string> expected = {spaced, dir.File("missing.dll"), tree + "/one.dll", tree + "/two.dll",
                                               tree + "/one.dll"};
    const DumpRun fromFile = Dump({"--json", tree + "/two.dll", "--files-from", list}, dir);
    EXPECT_EQ(fromFile.status, 1) << "missing.dll failed\n" << fromFile.err;
    // Paths given as operands come before those of the list, so two.dll appears first and once
    // more from the folder.
    std::vector<std::string> withOperand = {tree + "/two.dll"};
    withOperand.insert(withOperand.end(), expected.begin(), expected.end());
    EXPECT_EQ(JsonPaths(fromFile.out), withOperand);

    const DumpRun fromStdin = Dump({"--json", "--files-from=-"}, dir, list);
    EXPECT_EQ(fromStdin.status, 1);
    EXPECT_EQ(JsonPaths(fromStdin.out), expected);
}

TEST(Dump, UsageErrorsStopBeforeAnythingIsPrinted)
{
    TempDir dir;
    const std::string good = SampleDll().Write(dir.File("good.dll"));
    Mkdir(dir.File("folder"));
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{good, "--jsn"}, "korvane-dump: unknown option --jsn\n"},
        {{good, "--json=xml"}, "korvane-dump: --json=xml: the JSON forms are --json and --json=ids\n"},
        {{good, "--files-from"}, "korvane-dump: --files-from needs a LIST"},
        {{good, "--files-from", dir.File("no-list")}, "korvane-dump: cannot read the list "},
        {{good, "--files-from", dir.File("folder")}, "Is a directory"},
        {{}, "korvane-dump: no file given\n"},
    };
    for (const auto& c : cases) {
        const DumpRun run = Dump(c.args, dir);
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_EQ(run.out, "") << c.message;
        EXPECT_TRUE(Has(run.err, c.message)) << run.err;
        EXPECT_TRUE(Has(run.err, "usage: korvane-dump")) << run.err;
    }
    const DumpRun version = Dump({"--version"}, dir);
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "korvane-dump " KV_VERSION "\n");
}

TEST(Dump, NamesThatAreNotUtf8AreDumpedAndWrittenWithoutLoss)
{
    // Bytes C4 E3 are not UTF-8 but read in the code page they are the name "你": the dump must
    // open the file of these bytes, not the one called "你".
    TempDir dir;
    const std::string tree = dir.File("tree");
    Mkdir(tree);
    SampleDll().Write(tree + "/\xC4\xE3.dll");
    WriteFile(tree + u8"/你.dll", {'N', 'O'});
    SampleDll().Write(tree + "/line\nbreak\xFF.dll");

    const DumpRun run = Dump({"--json=ids", tree}, dir);
    EXPECT_EQ(run.status, 1) << "only the file called 你 fails\n" << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 3u) << run.out;
    EXPECT_EQ(JsonPaths(run.out),
              (std::vector<std::string>{tree + "/line\\u000abreak\\udcff.dll", tree + "/\\udcc4\\udce3.dll", tree + u8"/你.dll"}));
    EXPECT_TRUE(Has(lines[0], "\"load\": \"ok\"")) << lines[0];
    EXPECT_TRUE(Has(lines[1], "\"load\": \"ok\"")) << lines[1];
    EXPECT_TRUE(Has(lines[1], u8"\"1004\": \"sample.dll\"")) << "the exports of the right file\n" << lines[1];

    // The text form and the messages keep the bytes as they are.
    const DumpRun text = Dump({tree + "/\xC4\xE3.dll"}, dir);
    EXPECT_EQ(text.status, 0) << text.err;
    EXPECT_TRUE(Has(text.out, " " + tree + "/\xC4\xE3.dll\n")) << text.out;
}

namespace {

// A text dump as its views: the lines before the first caption, then each caption with the
// lines under it (without the empty line that parts the views).
std::vector<std::vector<std::string>> TextViews(const std::string& out)
{
    std::vector<std::vector<std::string>> views(1);
    const std::vector<std::string> lines = Lines(out);
    for (size_t i = 0; i < lines.size(); ++i) {
        const bool caption = i > 0 && lines[i - 1].empty() && !lines[i].empty() && lines[i][0] != ' ' &&
                             lines[i][0] != '[';
        if (caption) {
            views.back().pop_back();
            views.emplace_back();
        }
        views.back().push_back(lines[i]);
    }
    return views;
}

const char kTableMarker[] = "[truncated: the rest of this table passed the output limit]";

// Many rows in every table: a section table claimed 2,000 long, three DLLs of 300 functions,
// 600 exports.
PeBuilder LongTables()
{
    PeBuilder pe;
    std::vector<ImportDll> dlls;
    char name[32];
    for (int k = 0; k < 3; ++k) {
        std::snprintf(name, sizeof name, "LIB%d.dll", k);
        dlls.push_back({name, {}});
        for (int j = 0; j < 300; ++j) {
            std::snprintf(name, sizeof name, "Import_%d_%03d", k, j);
            dlls.back().thunks.push_back(ImportThunk::ByName(name, static_cast<WORD>(j)));
        }
    }
    pe.AddSectionWithData(".idata", 0x10000, Bytes(0x8000, 0));
    pe.AddImports(0x10000, dlls);
    Exports ex;
    ex.dllName = "long.dll";
    for (int i = 0; i < 600; ++i) {
        std::snprintf(name, sizeof name, "Export_%03d", i);
        ex.functions.push_back(0x1000 + 0x10 * static_cast<DWORD>(i));
        ex.names.push_back({name, static_cast<WORD>(i)});
    }
    pe.AddSectionWithData(".edata", 0x20000, Bytes(0x8000, 0));
    pe.AddExports(0x20000, ex);
    pe.FileHeader().NumberOfSections = 2000;
    return pe;
}

}  // namespace

TEST(Dump, ACutTextKeepsEveryViewAndCutsEachTableAtItsRows)
{
    TempDir dir;
    const std::string path = LongTables().Write(dir.File("long.dll"));
    const DumpRun full = Dump({"--max-output", "0", path}, dir);
    ASSERT_EQ(full.status, 0) << full.err;
    const uint64_t limit = 40000;
    ASSERT_GT(full.out.size(), 4 * limit) << "the tables must not fit";
    const DumpRun cut = Dump({"--max-output", std::to_string(limit), path}, dir);
    EXPECT_EQ(cut.status, 3) << cut.err;
    EXPECT_LE(cut.out.size(), limit);
    EXPECT_TRUE(EndsWith(cut.out, "\n[truncated: the output of this file reached its limit of 40000 bytes]\n"));

    // Every view is there, in order; a fixed view is whole, a table the first of its rows,
    // each cut one marked, and the tables after a cut one have their share of rows too.
    std::vector<std::vector<std::string>> whole = TextViews(full.out), kept = TextViews(cut.out);
    kept.back().pop_back();  // the file's marker
    ASSERT_EQ(kept.size(), whole.size()) << cut.out;
    const std::vector<std::string> tables = {u8"PE节详细信息", u8"输入表详细信息", u8"输出表详细信息"};
    for (size_t v = 0; v < whole.size(); ++v) {
        SCOPED_TRACE(whole[v][0]);
        std::vector<std::string>& lines = kept[v];
        const bool table = std::find(tables.begin(), tables.end(), whole[v][0]) != tables.end();
        const size_t markers = std::count(lines.begin(), lines.end(), std::string("  ") + kTableMarker);
        EXPECT_EQ(markers, table ? 1u : 0u);
        lines.erase(std::remove(lines.begin(), lines.end(), std::string("  ") + kTableMarker), lines.end());
        ASSERT_LE(lines.size(), whole[v].size());
        EXPECT_TRUE(std::equal(lines.begin(), lines.end(), whole[v].begin())) << "not the first lines of the view";
        if (table)
            EXPECT_GT(lines.size(), 100u) << "a share of the rows";
        else
            EXPECT_EQ(lines.size(), whole[v].size());
    }
    // The exports' edits come after the cut imports all the same.
    EXPECT_TRUE(Has(cut.out, u8"\n  名称字串: long.dll\n")) << cut.out;
}

TEST(Dump, ALongVersionTextPassingTheLimitCostsNoOtherView)
{
    // The version line alone passes the limit: it is left out, everything else is whole.
    TempDir dir;
    PeBuilder pe = version::WithVersion(version::OneTranslation(std::u16string(16000, u'9')));
    const std::string path = pe.Write(dir.File("version.dll"));
    const DumpRun full = Dump({"--max-output", "0", path}, dir);
    ASSERT_EQ(full.status, 0) << full.err;
    const DumpRun cut = Dump({"--max-output", "10000", path}, dir);
    EXPECT_EQ(cut.status, 3) << cut.err;
    std::vector<std::string> expected = Lines(full.out);
    const std::string versionLine = u8"  文件版本: " + std::string(16000, '9');
    ASSERT_EQ(std::count(expected.begin(), expected.end(), versionLine), 1);
    expected.erase(std::find(expected.begin(), expected.end(), versionLine));
    expected.push_back("[truncated: the output of this file reached its limit of 10000 bytes]");
    EXPECT_EQ(Lines(cut.out), expected);
}

TEST(Dump, TextEscapesWhatAStringInTheFileOrAPathMayHold)
{
    // Terminal sequences and forged lines and columns in every kind of string from the file,
    // and in a name found in a folder: each written visibly, as it was meant.
    const struct {
        std::string raw, written;
    } cases[] = {
        {".t\x1b[2J", ".t\\x1b[2J"},                                     // a section name
        {"a\\b\r\n  fake\tline.dll", "a\\\\b\\x0d\\x0a  fake\\x09line.dll"},  // a DLL name
        {"\x1b]0;title\x07", "\\x1b]0;title\\x07"},                     // a function name
        {"x\x7fy\x01.dll", "x\\x7fy\\x01.dll"},                         // the export's DLL name
        {"\x1b[31mred", "\\x1b[31mred"},                                 // an export name
    };
    TempDir dir;
    const std::string tree = dir.File("tree");
    Mkdir(tree);
    PeBuilder pe;
    pe.AddSection(cases[0].raw, 0x1000, 0x100, 0x400, 0x200);
    pe.AddSection(".idata", 0x2000, 0x800, 0x600, 0x800);
    pe.AddImports(0x2000, {{cases[1].raw, {ImportThunk::ByName(cases[2].raw)}}});
    Exports ex;
    ex.dllName = cases[3].raw;
    ex.functions = {0x1000};
    ex.names = {{cases[4].raw, 0}};
    pe.AddExports(0x2400, ex);
    const std::string name = "e\x1b[1m\xC2\x9B.dll";  // ESC, and U+009B (CSI) in UTF-8
    pe.Write(tree + "/" + name);

    const DumpRun run = Dump({tree}, dir);
    ASSERT_EQ(run.status, 0) << run.err;
    for (const auto& c : cases)
        EXPECT_TRUE(Has(run.out, c.written)) << c.written << "\n" << run.out;
    EXPECT_TRUE(Has(run.out, u8"文件: " + tree + "/e\\x1b[1m\\u009b.dll\n")) << run.out;
    for (const std::string& line : Lines(run.out)) {
        EXPECT_NE(line.rfind("  fake", 0), 0u) << "a forged line";
        for (size_t i = 0; i < line.size(); ++i) {
            const unsigned char u = static_cast<unsigned char>(line[i]);
            EXPECT_FALSE((u < 0x20 && u != '\t') || u == 0x7F) << "a raw control in: " << line;
            EXPECT_FALSE(u == 0xC2 && i + 1 < line.size() && static_cast<unsigned char>(line[i + 1]) < 0xA0)
                << "a raw C1 control in: " << line;
        }
    }
    // The DLL row keeps its six columns.
    const size_t row = run.out.find("  a\\\\b");
    ASSERT_NE(row, std::string::npos);
    const std::string dllRow = run.out.substr(row, run.out.find('\n', row) - row);
    EXPECT_EQ(std::count(dllRow.begin(), dllRow.end(), '\t'), 5) << dllRow;
}

TEST(Dump, AWriteErrorEndsTheRunAtOnceWithItsOwnStatus)
{
    TempDir dir;
    const std::string tree = dir.File("tree");
    Mkdir(tree);
    ManyExports(10000).Write(tree + "/a.dll");         // many blocks of output
    WriteFile(tree + "/b-not-pe.exe", {'N', 'O'});     // would fail, and say so, if walked to
    ASSERT_EQ(::mkfifo((tree + "/c-fifo").c_str(), 0644), 0);  // would be noted
    const std::string full = "No space left on device", closed = "Bad file descriptor";
    const struct {
        std::vector<std::string> args;
        const char* redirect;
        const std::string& error;
    } cases[] = {
        {{tree}, ">/dev/full", full},
        {{"--json", tree}, ">/dev/full", full},
        {{tree}, ">&-", closed},
        // Cut at the limit, but never written: no warning of the cut.
        {{"--max-output", "100000", tree}, ">/dev/full", full},
        {{"--help"}, ">/dev/full", full},
        {{"--version"}, ">&-", closed},
    };
    const std::string errPath = dir.File("stderr");
    for (const auto& c : cases) {
        std::string command = std::string("'") + KV_DUMP_PATH + "'";
        for (const std::string& a : c.args)
            command += " '" + a + "'";
        command += std::string(" ") + c.redirect + " 2>'" + errPath + "'";
        SCOPED_TRACE(command);
        const int raw = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(raw));
        EXPECT_EQ(WEXITSTATUS(raw), 4);
        std::ifstream err(errPath);
        std::stringstream text;
        text << err.rdbuf();
        EXPECT_EQ(text.str(), "korvane-dump: cannot write the output: " + c.error + "\n");
    }

    // A pipe closed by its reader ends the run by SIGPIPE, without a word.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::signal(SIGPIPE, SIG_DFL);  // as a shell starts a command
        ::dup2(fds[1], 1);
        ::close(fds[0]);
        ::close(fds[1]);
        if (!std::freopen(errPath.c_str(), "w", stderr))
            _exit(126);
        ::execl(KV_DUMP_PATH, KV_DUMP_PATH, tree.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    ::close(fds[1]);
    char first;
    EXPECT_EQ(::read(fds[0], &first, 1), 1);
    ::close(fds[0]);  // while the dump still has far more to write
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE) << status;
    std::ifstream err(errPath);
    EXPECT_EQ(err.peek(), std::ifstream::traits_type::eof()) << "no message";
}

TEST(Dump, AListLineThatCannotBeAPathIsReportedAndPassedOver)
{
    TempDir dir;
    const std::string one = SampleDll().Write(dir.File("one.dll")), two = SampleDll().Write(dir.File("two.dll"));
    // The longest a path can be is still a path: one.dll again, through "./" after "./".
    std::string longest = dir.File("");
    while (longest.size() + std::strlen("one.dll") < PATH_MAX - 1)
        longest += longest.size() + std::strlen("one.dll") == PATH_MAX - 2 ? "/" : "./";
    longest += "one.dll";
    ASSERT_EQ(longest.size(), size_t(PATH_MAX - 1));
    const std::string list = dir.File("list");
    const std::string text = one + "\n" + std::string("ab\0cd", 5) + "\n" + std::string(PATH_MAX, 'a') + "\n" +
                             longest + "\n" + two;
    WriteFile(list, Bytes(text.begin(), text.end()));
    const DumpRun run = Dump({"--json", "--files-from", list}, dir);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(JsonPaths(run.out), (std::vector<std::string>{one, longest, two}));
    EXPECT_TRUE(Has(run.err, "korvane-dump: " + list + ":2: skipped: a line holding a NUL byte\n")) << run.err;
    EXPECT_TRUE(Has(run.err, "korvane-dump: " + list + ":3: skipped: a line longer than a path can be")) << run.err;
    EXPECT_FALSE(Has(run.err, list + ":4:")) << run.err;
}

TEST(Dump, AListThatCannotBeReadToItsEndIsAUsageError)
{
    TempDir dir;
    const std::string good = SampleDll().Write(dir.File("good.dll"));
    // Reading this process's memory from address 0 fails at once.
    const DumpRun run = Dump({"--json", good, "--files-from", "/proc/self/mem"}, dir);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(JsonPaths(run.out), std::vector<std::string>{good}) << "what came before is dumped";
    EXPECT_TRUE(Has(run.err, "korvane-dump: cannot read the list /proc/self/mem to its end: Input/output error\n"))
        << run.err;
}
