// korvane-dump on files whose tables claim far more than the file holds: memory (the child's
// peak resident size, from wait4) and output stay within their bounds, the output ends at a
// row with its marker, and the exit status and the warning say so. And on a file just
// written: its rows do not keep its pages resident.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tests/fixtures/HostileFiles.h"

using namespace kv::fixtures;

namespace {

struct CountedRun {
    int status = -1;
    uint64_t bytes = 0;  // of standard output
    std::string tail;    // its last 128 KiB or more
    std::string err;
    long peakKiB = 0;
};

// In a child: becomes korvane-dump with these arguments (exit status 127 if it cannot).
[[noreturn]] void ExecDump(const std::vector<std::string>& args)
{
    std::vector<char*> argv{const_cast<char*>(KV_DUMP_PATH)};
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
}

// Runs korvane-dump with its standard output read here (counted, not kept), its standard
// error in a file.
CountedRun DumpCounted(const std::vector<std::string>& args, const TempDir& dir)
{
    const std::string errPath = dir.File("stderr");
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[1], 1);
        close(pipeFds[0]);
        close(pipeFds[1]);
        if (!std::freopen(errPath.c_str(), "w", stderr))
            _exit(126);
        ExecDump(args);
    }
    close(pipeFds[1]);
    CountedRun run;
    char buffer[1 << 16];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
        run.bytes += static_cast<uint64_t>(n);
        run.tail.append(buffer, static_cast<size_t>(n));
        if (run.tail.size() > (256 << 10))
            run.tail.erase(0, run.tail.size() - (128 << 10));
    }
    close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.peakKiB = usage.ru_maxrss;
    if (FILE* f = std::fopen(errPath.c_str(), "r")) {
        for (int c; (c = std::fgetc(f)) != EOF;)
            run.err += static_cast<char>(c);
        std::fclose(f);
    }
    return run;
}

// The peak resident size of korvane-dump's own process (VmHWM, read as it is about to exit,
// stopped there by ptrace), its output thrown away. Unlike wait4's figure, it does not count
// what the child held of this process before its exec.
long OwnPeakKiB(const std::vector<std::string>& args)
{
    const pid_t pid = fork();
    if (pid == 0) {
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, 1);
        dup2(devNull, 2);
        ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        ExecDump(args);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status))  // at its exec
        return -1;
    ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL);
    ptrace(PTRACE_CONT, pid, nullptr, nullptr);
    long peak = -1;
    while (waitpid(pid, &status, 0) == pid && WIFSTOPPED(status)) {
        int signal = WSTOPSIG(status);
        if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
            signal = 0;
            std::ifstream proc("/proc/" + std::to_string(pid) + "/status");
            for (std::string line; std::getline(proc, line);)
                if (line.rfind("VmHWM:", 0) == 0)
                    peak = std::stol(line.substr(6));
        }
        ptrace(PTRACE_CONT, pid, nullptr, signal == SIGTRAP ? 0 : signal);
    }
    return peak;
}

bool EndsWith(const std::string& s, const std::string& end)
{
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

const uint64_t kMiB = 1 << 20;

}  // namespace

// Each of these took gigabytes of memory before the dump wrote its rows one at a time: a
// 32 KiB file of import rows multiplied 2.7 GB (and 504 MB of output), a 1 MiB file of
// names without end more than 8 GB, a 32 MiB sparse export table 1.8 GB.
TEST(DumpBounds, TablesThatClaimFarMoreThanTheFileHoldsStayWithinMemoryAndOutput)
{
    const struct {
        const char* name;
        PeBuilder pe;
        uint64_t size;
        bool json;
        bool truncated;  // the rows outrun the default limit, 64 times the size and 1 MiB
    } cases[] = {
        {"imports", ImportRowsMultiplied(32 << 10), 32 << 10, false, true},
        {"imports-json", ImportRowsMultiplied(1 * kMiB), kMiB, true, true},
        {"names", UnterminatedNames(1 * kMiB), kMiB, false, true},
        {"names-json", UnterminatedNames(64 << 10), 64 << 10, true, true},
        {"sparse-json", SparseExports(32 * kMiB), 32 * kMiB, true, false},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = c.pe.Write(dir.File(std::string(c.name) + ".dll"));
        std::vector<std::string> args;
        if (c.json)
            args.push_back("--json=ids");
        args.push_back(path);
        const CountedRun run = DumpCounted(args, dir);
        // A few MiB beyond the program itself, whatever the rows.
        EXPECT_LT(run.peakKiB, 24 * 1024);
        EXPECT_LE(run.bytes, 64 * c.size + kMiB);
        if (!c.truncated) {
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_TRUE(run.err.empty()) << run.err;
            EXPECT_GT(run.bytes, 16 * c.size / 4) << "every row, about size/4 of them";
            continue;
        }
        EXPECT_EQ(run.status, 3) << run.err;
        EXPECT_EQ(run.err, "korvane-dump: " + path + ": output truncated at the limit of " +
                               std::to_string(64 * c.size + kMiB) + " bytes (--max-output)\n");
        EXPECT_GT(run.bytes, 64 * c.size + kMiB - 64 * 1024) << "filled up to the limit";
        if (c.json)
            EXPECT_TRUE(EndsWith(run.tail, "]]}, \"truncated\": true}\n") || EndsWith(run.tail, "]]]}, \"truncated\": true}\n"))
                << run.tail.substr(run.tail.size() - 200);
        else
            EXPECT_TRUE(EndsWith(run.tail, "\n[truncated: the output of this file reached its limit of " +
                                               std::to_string(64 * c.size + kMiB) + " bytes]\n"))
                << run.tail.substr(run.tail.size() - 200);
    }
}

// A file written moments before lies in the page cache in folios of up to 2 MiB, and a fault
// maps a folio whole where it can: the dump's peak still does not grow with the export or
// import rows it walks.
TEST(DumpBounds, RowsOfAFileJustWrittenDoNotKeepItsPagesResident)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps what the rows freed";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "the sanitizer's allocator keeps what the rows freed";
#endif
#endif
    TempDir dir;
    const std::string one = SampleDll().Write(dir.File("one.dll"));
    // Export rows walk four tables side by side; the DLLs' rows read each DLL's name, which
    // lies beside its functions, all over the file, for little output (7 MB of them here);
    // a sparse file's export tables run on through its hole, past the sections; and rows
    // whose name runs to the end of a file of 4 MiB, each row as long as the file (the
    // output limited to ten of them).
    const struct {
        std::string path;
        std::vector<const char*> forms;
    } files[] = {{ManyExports(300000).Write(dir.File("exports.dll")), {"--json", "--json=ids", "text"}},
                 {ManyImports(5000, 50).Write(dir.File("imports.dll")), {"--json", "--json=ids", "text"}},
                 {SparseExports(64 << 20).Write(dir.File("sparse.dll")), {"text"}},
                 {UnterminatedNames(4 << 20).Write(dir.File("names.dll")), {"--json", "--json=ids", "text"}}};
    for (const auto& [many, forms] : files) {
        for (const char* form : forms) {
            SCOPED_TRACE(many + " " + form);
            auto args = [form](const std::string& path) {
                std::vector<std::string> a{"--max-output=44000000", path};
                if (std::string(form) != "text")
                    a.insert(a.begin(), form);
                return a;
            };
            const long small = OwnPeakKiB(args(one));
            const long rows = OwnPeakKiB(args(many));
            ASSERT_GT(small, 0) << "no peak read: ptrace refused?";
            ASSERT_GT(rows, 0);
            EXPECT_LT(rows - small, 2 * 1024) << small << " KiB for one export";
        }
    }
}

TEST(DumpBounds, MaxOutputEndsEachFileAtARowAndZeroLiftsTheLimit)
{
    TempDir dir;
    const std::string many = ManyExports(1000).Write(dir.File("many.dll"));
    const std::string small = SampleDll().Write(dir.File("small.dll"));

    // The limit holds per file: the small one after the cut one is whole.
    const CountedRun cut = DumpCounted({"--json=ids", "--max-output", "6000", many, small}, dir);
    EXPECT_EQ(cut.status, 3);
    const size_t newline = cut.tail.find('\n');
    ASSERT_NE(newline, std::string::npos);
    const std::string first = cut.tail.substr(0, newline + 1), second = cut.tail.substr(newline + 1);
    EXPECT_LE(first.size(), 6000u);
    // The last export row whole, the brackets closed, the marker.
    EXPECT_TRUE(EndsWith(first, "\"]]}, \"truncated\": true}\n")) << first.substr(first.size() - 100);
    EXPECT_EQ(second.find("truncated"), std::string::npos);
    EXPECT_TRUE(EndsWith(second, "}}\n")) << second;

    // Text: each line whole, then the marker.
    const CountedRun text = DumpCounted({"--max-output=3000", many}, dir);
    EXPECT_EQ(text.status, 3);
    EXPECT_LE(text.bytes, 3000u);
    const size_t marker = text.tail.rfind("\n[truncated:");
    ASSERT_NE(marker, std::string::npos);
    const size_t lastRow = text.tail.rfind('\n', marker - 1);
    EXPECT_EQ(text.tail.substr(lastRow + 1, 2), "  ") << "the last row before the marker is whole";

    // 0: no limit at all, even for a file past the default.
    const std::string names = UnterminatedNames(16 << 10).Write(dir.File("names.dll"));
    const CountedRun unlimited = DumpCounted({"--max-output", "0", names}, dir);
    EXPECT_EQ(unlimited.status, 0) << unlimited.err;
    EXPECT_GT(unlimited.bytes, 64 * (16u << 10) + kMiB);

    for (const char* bad : {"-1", "12k", "", "99999999999999999999999"})
        EXPECT_EQ(DumpCounted({"--max-output", bad, small}, dir).status, 2) << bad;
}

// A list whose first line is 400 MB long (a hole: zeros, which takes no disk): it is read
// through, never held, and the path after it is dumped.
TEST(DumpBounds, AListLineOf400MBIsNotHeld)
{
    TempDir dir;
    const std::string good = SampleDll().Write(dir.File("good.dll"));
    const std::string list = dir.File("list");
    const off_t hole = 400 * 1000 * 1000;
    {
        const int fd = ::open(list.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        const std::string tail = "\n" + good + "\n";
        EXPECT_EQ(::pwrite(fd, tail.data(), tail.size(), hole), static_cast<ssize_t>(tail.size()));
        ::close(fd);
    }
    const CountedRun run = DumpCounted({"--json", "--files-from", list}, dir);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.err, "korvane-dump: " + list + ":1: skipped: a line longer than a path can be (PATH_MAX, 4096 bytes)\n");
    EXPECT_EQ(run.tail.rfind("{\"path\": \"" + good + "\", \"load\": \"ok\"", 0), 0u) << run.tail.substr(0, 200);
    EXPECT_LT(run.peakKiB, 24 * 1024);
}

namespace {

// DLLs without one function each: every empty list is bytes of the output around no row.
PeBuilder EmptyFunctionLists(int count)
{
    PeBuilder pe;
    pe.AddSection(".idata", 0x2000, 0x20000, 0x400, 0x20000);
    std::vector<ImportDll> dlls;
    for (int k = 0; k < count; ++k)
        dlls.push_back({"D" + std::to_string(k) + ".dll", {}});
    pe.AddImports(0x2000, dlls);
    return pe;
}

}  // namespace

namespace {

// The files the output-limit tests cut at every kind of limit: one under a path of more than
// 800 bytes, one whose DLLs have empty function lists, one of many exports.
struct LimitFile {
    const char* name;
    std::string path;
};
std::vector<LimitFile> LimitFiles(TempDir& dir)
{
    std::string folder = dir.File("");
    for (int depth = 0; depth < 4; ++depth) {
        folder += std::string(200, 'd') + "/";
        if (::mkdir(folder.c_str(), 0755) != 0)
            return {};
    }
    return {
        {"a long path", SampleDll().Write(folder + "sample.dll")},
        {"empty function lists", EmptyFunctionLists(1000).Write(dir.File("empty-lists.dll"))},
        {"many exports", ManyExports(300).Write(dir.File("many.dll"))},
    };
}

}  // namespace

// The limit counts every byte of a file's JSON: the path, the keys and brackets around empty
// lists, what closes a cut object and its marker. Whatever the limit, the output is at most
// that, one line of valid JSON ending with the marker when cut, or nothing at all when not
// even the path and the marker fit.
TEST(DumpBounds, EveryByteOfAFilesJsonIsWithinTheLimit)
{
    ASSERT_EQ(std::system("command -v jq >/dev/null"), 0) << "jq is one of the test packages";
    TempDir dir;
    const std::vector<LimitFile> files = LimitFiles(dir);
    ASSERT_EQ(files.size(), 3u);
    const std::string marker = ", \"truncated\": true}\n";
    for (const auto& f : files) {
        for (const char* form : {"--json", "--json=ids"}) {
            SCOPED_TRACE(std::string(f.name) + " " + form);
            const CountedRun whole = DumpCounted({form, "--max-output=0", f.path}, dir);
            ASSERT_EQ(whole.status, 0) << whole.err;
            ASSERT_EQ(whole.bytes, whole.tail.size());
            const uint64_t full = whole.bytes;
            const uint64_t least = std::string("{\"path\": \"\", \"load\": \"ok\"").size() + f.path.size() + marker.size();
            std::vector<uint64_t> limits = {1, least - 1, least, least + 1, full - 1, full, full + 1};
            for (uint64_t k = 1; k < 24; ++k)
                limits.push_back(least + (full - least) * k / 24);
            for (const uint64_t limit : limits) {
                SCOPED_TRACE("--max-output " + std::to_string(limit));
                const CountedRun run = DumpCounted({form, "--max-output", std::to_string(limit), f.path}, dir);
                EXPECT_LE(run.bytes, limit);
                if (limit >= full) {
                    EXPECT_EQ(run.status, 0) << run.err;
                    EXPECT_EQ(run.tail, whole.tail);
                    continue;
                }
                EXPECT_EQ(run.status, 3) << run.err;
                EXPECT_TRUE(EndsWith(run.err, "output truncated at the limit of " + std::to_string(limit) +
                                                  " bytes (--max-output)\n"))
                    << run.err;
                if (limit < least) {
                    EXPECT_EQ(run.bytes, 0u) << run.tail;
                    continue;
                }
                EXPECT_TRUE(EndsWith(run.tail, marker)) << run.tail.substr(run.tail.size() - std::min<size_t>(200, run.tail.size()));
                EXPECT_EQ(run.tail.find('\n'), run.tail.size() - 1) << "one line";
                const std::string json = dir.File("cut.json");
                std::ofstream(json, std::ios::binary) << run.tail;
                EXPECT_EQ(std::system(("jq -e .path '" + json + "' >/dev/null").c_str()), 0) << run.tail.substr(0, 300);
                if (limit == least) {
                    EXPECT_EQ(run.tail, "{\"path\": \"" + f.path + "\", \"load\": \"ok\"" + marker);
                }
            }
        }
    }
}

// The text form alike: every byte of a file's output within the limit, the file's line first
// and the marker last when it is cut, nothing at all when not even the file's line fits.
TEST(DumpBounds, EveryByteOfAFilesTextIsWithinTheLimit)
{
    TempDir dir;
    const std::vector<LimitFile> files = LimitFiles(dir);
    ASSERT_EQ(files.size(), 3u);
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        const CountedRun whole = DumpCounted({"--max-output=0", f.path}, dir);
        ASSERT_EQ(whole.status, 0) << whole.err;
        ASSERT_EQ(whole.bytes, whole.tail.size());
        const uint64_t full = whole.bytes;
        const std::string fileLine = whole.tail.substr(0, whole.tail.find('\n') + 1);
        // The text form keeps room for its markers and shares the limit among the tables
        // beforehand, so a file that only just fits may be cut too; one given four times its
        // output is not.
        std::vector<uint64_t> limits = {1, fileLine.size(), fileLine.size() + 100, full - 1, full, 4 * full};
        for (uint64_t k = 1; k < 24; ++k)
            limits.push_back(full * k / 24);
        for (const uint64_t limit : limits) {
            SCOPED_TRACE("--max-output " + std::to_string(limit));
            const CountedRun run = DumpCounted({"--max-output", std::to_string(limit), f.path}, dir);
            EXPECT_LE(run.bytes, limit);
            if (limit >= 4 * full || run.status == 0) {
                EXPECT_EQ(run.status, 0) << run.err;
                EXPECT_EQ(run.tail, whole.tail);
                continue;
            }
            EXPECT_EQ(run.status, 3) << run.err;
            EXPECT_TRUE(EndsWith(run.err, "output truncated at the limit of " + std::to_string(limit) +
                                              " bytes (--max-output)\n"))
                << run.err;
            if (limit >= full / 2) {
                EXPECT_NE(run.bytes, 0u);
            }
            if (run.bytes == 0)
                continue;
            EXPECT_EQ(run.tail.substr(0, fileLine.size()), fileLine);
            EXPECT_TRUE(EndsWith(run.tail, "[truncated: the output of this file reached its limit of " +
                                               std::to_string(limit) + " bytes]\n"))
                << run.tail.substr(run.tail.size() - std::min<size_t>(200, run.tail.size()));
        }
    }
}
