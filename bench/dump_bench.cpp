// korvane-dump on a 4 KiB PE and a 2 GiB sparse one (the load's cost must not grow with the
// file), and on the 100,000-export and 2,000-import files; then where the time goes, measured
// in this process: the load, and the content functions producing their rows one at a time.
//   kv_bench_dump [RUNS]
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "image/ImageState.h"
#include "image/PeLoader.h"
#include "tests/fixtures/PeBuilder.h"
#include "views/content/ViewContent.h"

using namespace kv::fixtures;
using Clock = std::chrono::steady_clock;

namespace {

// Crosses the pipe from the helper as raw bytes, so it must stay trivially copyable and hold no
// pointers; both ends run the same program, so the layout agrees.
struct Sample {
    double wallMs;
    long peakRssKiB;
};

// Runs korvane-dump from a small helper process forked before anything large is built: a
// child's peak RSS starts from its parent's at the fork, so forking from this process would
// count the fixtures held here.
class Spawner {
public:
    Spawner()
    {
        int toHelper[2], fromHelper[2];
        if (pipe(toHelper) != 0 || pipe(fromHelper) != 0)
            std::abort();
        if (fork() == 0) {
            // Without this close the helper would itself hold a write end of the request pipe, its
            // read would never reach end of file, and closing m_to in the destructor would not end
            // Serve.
            close(toHelper[1]);
            close(fromHelper[0]);
            Serve(toHelper[0], fromHelper[1]);
            // _exit leaves out the exit handlers and the stdio buffers copied from the parent,
            // which would otherwise run or be flushed twice.
            _exit(0);
        }
        close(toHelper[0]);
        close(fromHelper[1]);
        m_to = toHelper[1];
        m_from = fromHelper[0];
    }
    ~Spawner() { close(m_to); }

    // Arguments are sent as one line of tab-separated fields.
    Sample Run(const std::vector<std::string>& args)
    {
        std::string line;
        for (const std::string& a : args)
            line += a + '\t';
        // Turns the last tab into the line's end: {"--json", "/a"} goes out as "--json\t/a\n". An
        // argument must not itself contain a tab or a newline, and args must not be empty, since
        // back() needs a character.
        line.back() = '\n';
        if (write(m_to, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
            std::abort();
        Sample s{};
        // Blocks until the helper has finished the run, so runs never overlap. A Sample is far
        // smaller than PIPE_BUF, so the helper's write is atomic and arrives in one read.
        if (read(m_from, &s, sizeof s) != static_cast<ssize_t>(sizeof s))
            std::abort();
        return s;
    }

private:
    static void Serve(int in, int out)
    {
        // Keeps the bytes of an unfinished request between reads, since a line can be longer than
        // the buffer or split anywhere.
        std::string pending;
        char buffer[4096];
        for (ssize_t n; (n = read(in, buffer, sizeof buffer)) > 0;) {
            pending.append(buffer, static_cast<size_t>(n));
            for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
                std::vector<std::string> args{KV_DUMP_PATH};
                for (size_t at = 0; at <= end;) {
                    // The last field has no tab after it, so find gives npos and min falls back to
                    // the newline. For "--json\t/a\n" end is 9: the fields are cut at 6 and 9,
                    // then at becomes 10 and the loop ends.
                    const size_t stop = std::min(pending.find('\t', at), end);
                    args.push_back(pending.substr(at, stop - at));
                    at = stop + 1;
                }
                pending.erase(0, end + 1);
                const Sample s = RunOnce(args);
                if (write(out, &s, sizeof s) != static_cast<ssize_t>(sizeof s))
                    _exit(1);
            }
        }
    }

    static Sample RunOnce(const std::vector<std::string>& args)
    {
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        // Started before the fork, so the time covers process creation, exec, the run and its
        // exit.
        const auto start = Clock::now();
        const pid_t pid = fork();
        if (pid == 0) {
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            execv(argv[0], argv.data());
            _exit(127);
        }
        int status = 0;
        rusage usage{};
        // wait4 reports the usage of this one child; getrusage with RUSAGE_CHILDREN would give the
        // largest peak of all runs so far.
        wait4(pid, &status, 0, &usage);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            std::fprintf(stderr, "korvane-dump failed on %s\n", args.back().c_str());
        return {ms, usage.ru_maxrss};
    }

    int m_to = -1, m_from = -1;
};

Spawner* g_spawner = nullptr;

void Report(const char* what, uint64_t bytes, const std::vector<std::string>& args, int runs)
{
    std::vector<double> walls;
    long rss = 0;
    for (int i = 0; i < runs; ++i) {
        const Sample s = g_spawner->Run(args);
        walls.push_back(s.wallMs);
        rss = std::max(rss, s.peakRssKiB);
    }
    // Sorting puts the best run at the front and the median at size / 2: index 2 of 5 runs, and
    // for 4 runs the upper of the middle two. Needs at least one run.
    std::sort(walls.begin(), walls.end());
    std::printf("  %-34s %12llu  %-7s %9.2f %9.2f %10ld\n", what, static_cast<unsigned long long>(bytes),
                args.size() > 1 ? "--json" : "text", walls[walls.size() / 2], walls.front(), rss);
}

double TimeMs(const std::function<void()>& f, int runs)
{
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        f();
        t.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    // atoi gives 0 for text that is no number, so "abc", "0" and "-3" all become 1 run; the
    // medians index a vector that must not be empty.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    Spawner spawner;
    g_spawner = &spawner;
    TempDir dir;
    PeBuilder small = SampleDll();
    small.SetFileSize(4096);
    PeBuilder huge = SampleDll();
    huge.SetFileSize(2ull << 30);  // a hole after the headers and tables
    struct File {
        const char* what;
        std::string path;
        uint64_t bytes;
    };
    auto write = [&](const char* what, const PeBuilder& pe, const char* name, uint64_t bytes) {
        return File{what, pe.Write(dir.File(name)), bytes};
    };
    const PeBuilder exportsPe = ManyExports(100000);
    const PeBuilder importsPe = ManyImports(50, 40);
    const File files[] = {
        write("4 KiB PE", small, "small.dll", 4096),
        write("2 GiB sparse PE", huge, "huge.dll", 2ull << 30),
        write("100,000 named exports", exportsPe, "exports.dll", exportsPe.Build().size()),
        write("2,000 imports in 50 DLLs", importsPe, "imports.dll", importsPe.Build().size()),
    };

    std::printf("korvane-dump, %d runs each (wall: median and best; peak RSS: largest)\n", runs);
    std::printf("  %-34s %12s  %-7s %9s %9s %10s\n", "file", "bytes", "output", "wall ms", "best ms", "RSS KiB");
    Report("process start only (--help)", 0, {"--help"}, runs);
    for (const File& f : files) {
        Report(f.what, f.bytes, {f.path}, runs);
        Report(f.what, f.bytes, {"--json", f.path}, runs);
    }

    std::printf("\nin this process, median of %d (ms)\n", runs);
    std::printf("  %-34s %9s %12s\n", "file", "load", "contents");
    for (const File& f : files) {
        // The last timed load leaves this file in the image state, which is what the content
        // functions below read, so the load must come first.
        const double load = TimeMs([&] { LoadPeImage(f.path.c_str()); }, runs);
        // The rows one at a time, as korvane-dump and the windows take them, counted and let go.
        size_t bytes = 0;
        const auto count = [&bytes](const RowCells& row) {
            for (const Cell& cell : row)
                bytes += cell.size();
            return true;
        };
        const double contents = TimeMs(
            [&] {
                SummaryContent();
                DosHeaderContent();
                FileHeaderContent();
                OptionalHeaderContent();
                ForEachSectionRow(count);
                // Counts the DLL rows on the first pass to bound the second: in the 2,000-import
                // file k runs from 0 to 49.
                uint64_t dlls = 0;
                ForEachImportDllRow([&](const RowCells& row) {
                    ++dlls;
                    return count(row);
                });
                for (uint64_t k = 0; k < dlls; ++k)
                    ForEachImportFunctionRow(k, count);
                ExportEdits();
                ForEachExportRow(count);
            },
            runs);
        std::printf("  %-34s %9.3f %12.3f\n", f.what, load, contents);
    }
    EmptyImageState();
    return 0;
}
