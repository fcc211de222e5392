// The load, each content function and both writers of korvane-dump, in this process, with
// Google Benchmark:
//   kv_bench_suite [--benchmark_filter=REGEX] [--benchmark_repetitions=N]
// Files are written by the fixture writer into a temporary folder first. Rows and bytes per
// second are reported as items and bytes.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "cli/FileDump.h"
#include "image/ImageState.h"
#include "image/PeLoader.h"
#include "tests/fixtures/PeBuilder.h"
#include "tests/support/ContentRows.h"
#include "views/content/TextForms.h"
#include "views/content/ViewContent.h"

using namespace kv::fixtures;

namespace {

// Measures loading, content production, dump writing and cell formatting, each in a timed loop
// over files built once and shared. The BM_ functions are thin: they choose a file and a producer
// and pass them to Load(), Edits(), Rows() or Write(). The content functions take no file, since
// they work on the image that LoadPeImage() left in shared state; a load must therefore come
// before them, and the four helpers empty that state at their end so that the next benchmark
// starts without it.
struct Files {
    // Declared first because members are initialised in order and the paths below need the folder.
    // It is also destroyed last.
    TempDir dir;
    std::string small = SampleDll().Write(dir.File("small.dll"));
    std::string sparse = SampleDll().SetFileSize(uint64_t(2) << 30).Write(dir.File("sparse-2g.dll"));
    std::string exports = ManyExports(100000).Write(dir.File("exports-100000.dll"));
    std::string imports = ManyImports(20, 100).Write(dir.File("imports-2000.dll"));
};

// The files are written at the first call, and later calls share them. Callers name their file
// before the timed loop starts, so this cost stays out of the figures.
const Files& TheFiles()
{
    static const Files files;
    return files;
}

// SkipWithError() does not leave the function: the caller goes on to its loop, which then runs no
// iterations, and to its clean-up. The benchmark is reported as failed with the path in the
// message.
void MustLoad(benchmark::State& state, const std::string& path)
{
    if (!LoadPeImage(path.c_str()).ok)
        state.SkipWithError(("cannot load " + path).c_str());
}

// ---- the load
void Load(benchmark::State& state, const std::string& path)
{
    for (auto _ : state) {
        const PeLoadResult r = LoadPeImage(path.c_str());
        benchmark::DoNotOptimize(r.ok);
    }
    EmptyImageState();
}
void BM_LoadSmall(benchmark::State& state) { Load(state, TheFiles().small); }
void BM_LoadSparse2GiB(benchmark::State& state) { Load(state, TheFiles().sparse); }
void BM_LoadExports100000(benchmark::State& state) { Load(state, TheFiles().exports); }

// ---- the content functions
template <class Content>
void Edits(benchmark::State& state, Content content)
{
    MustLoad(state, TheFiles().small);
    for (auto _ : state)
        benchmark::DoNotOptimize(content());
    EmptyImageState();
}
void BM_SummaryContent(benchmark::State& state) { Edits(state, SummaryContent); }
void BM_DosHeaderContent(benchmark::State& state) { Edits(state, DosHeaderContent); }
void BM_FileHeaderContent(benchmark::State& state) { Edits(state, FileHeaderContent); }
void BM_OptionalHeaderContent(benchmark::State& state) { Edits(state, OptionalHeaderContent); }
void BM_ExportEdits(benchmark::State& state) { Edits(state, ExportEdits); }

// Counts the rows and the bytes of their cells, so that nothing is optimised away.
template <class Produce>
void Rows(benchmark::State& state, const std::string& path, Produce produce)
{
    MustLoad(state, path);
    // Totals over all iterations, as the library divides them by the whole measured time: ten
    // passes over 2,000 rows report 20,000 items.
    uint64_t rows = 0, bytes = 0;
    for (auto _ : state) {
        produce([&](const RowCells& row) {
            ++rows;
            for (const Cell& c : row)
                bytes += c.size();
            return true;
        });
    }
    state.SetItemsProcessed(static_cast<int64_t>(rows));
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
    EmptyImageState();
}
void BM_SectionRows(benchmark::State& state) { Rows(state, TheFiles().small, ForEachSectionRow); }
void BM_ImportDllRows(benchmark::State& state)
{
    Rows(state, TheFiles().imports, [](RowSink s) { ForEachImportDllRow(s); });
}
void BM_ImportFunctionRows(benchmark::State& state)
{
    // What a click on each of the 20 DLL rows shows: 2,000 rows in all.
    Rows(state, TheFiles().imports, [](RowSink s) {
        // The 20 must match the DLL count given to ManyImports() in Files.
        for (uint64_t k = 0; k < 20; ++k)
            ForEachImportFunctionRow(k, s);
    });
}
void BM_ExportRows(benchmark::State& state)
{
    Rows(state, TheFiles().exports, [](RowSink s) { ForEachExportRow(s); });
}

// ---- the writers, into korvane-dump's output on /dev/null
void Write(benchmark::State& state, const std::string& path, bool json)
{
    const int null = open("/dev/null", O_WRONLY);
    uint64_t bytes = 0;
    {
        // The inner scope ends the output's life before its descriptor is closed below.
        DumpOutput out(null);
        for (auto _ : state) {
            // The dump is made anew inside the loop, so the figure covers DumpFile() as well as
            // the writer, and the bytes per second are those of both together.
            const FileDump dump = DumpFile(path);
            out.BeginFile(0);
            json ? WriteJson(dump, out) : WriteText(dump, out);
            bytes += out.FileBytes();
        }
    }
    close(null);
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
    EmptyImageState();
}
void BM_WriteJsonExports100000(benchmark::State& state) { Write(state, TheFiles().exports, true); }
void BM_WriteTextExports100000(benchmark::State& state) { Write(state, TheFiles().exports, false); }
void BM_WriteJsonImports2000(benchmark::State& state) { Write(state, TheFiles().imports, true); }
void BM_WriteTextImports2000(benchmark::State& state) { Write(state, TheFiles().imports, false); }
void BM_WriteJsonSmall(benchmark::State& state) { Write(state, TheFiles().small, true); }

// ---- the formatting of one cell
void BM_FormatHexCell(benchmark::State& state)
{
    CString s;
    DWORD v = 0x12345678;
    for (auto _ : state) {
        // The value changes with each pass, so the text cannot be worked out once and reused. The
        // string object itself is kept across passes.
        s.Format("     %p", v++);
        benchmark::DoNotOptimize(s.GetString());
    }
    state.SetItemsProcessed(state.iterations());
}
// The same cell as the import list's producers make it.
void BM_TextFormHexCell(benchmark::State& state)
{
    TextForm s;
    DWORD v = 0x12345678;
    for (auto _ : state) {
        benchmark::DoNotOptimize(s.Clear().Blanks(5).Hex(v++).Text().data());
    }
    state.SetItemsProcessed(state.iterations());
}
void BM_FormatDecimalCell(benchmark::State& state)
{
    CString s;
    int v = 0;
    for (auto _ : state) {
        // The mask keeps the values between 0 and 65535, so a cell has one to five digits; after
        // 65535 comes 0 again.
        s.Format("%d", v++ & 0xFFFF);
        benchmark::DoNotOptimize(s.GetString());
    }
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_LoadSmall);
BENCHMARK(BM_LoadSparse2GiB);
BENCHMARK(BM_LoadExports100000);
BENCHMARK(BM_SummaryContent);
BENCHMARK(BM_DosHeaderContent);
BENCHMARK(BM_FileHeaderContent);
BENCHMARK(BM_OptionalHeaderContent);
BENCHMARK(BM_ExportEdits);
BENCHMARK(BM_SectionRows);
BENCHMARK(BM_ImportDllRows);
BENCHMARK(BM_ImportFunctionRows);
BENCHMARK(BM_ExportRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteJsonExports100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteTextExports100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteJsonImports2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteTextImports2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteJsonSmall)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FormatHexCell);
BENCHMARK(BM_TextFormHexCell);
BENCHMARK(BM_FormatDecimalCell);

BENCHMARK_MAIN();
