// Writes the files the benchmarks run on, with the fixture writer:
//   kv_bench_files DIRECTORY
// exports-N.dll (1, 1,000, 100,000 and 1,000,000 named exports), imports-2000.dll (20 DLLs
// of 100 functions), imports-2000x50.dll and imports-10000x50.dll (so many DLLs of 50),
// sparse-2g.dll (a small DLL in a 2 GiB sparse file), and the shapes
// whose tables claim more than the file holds at 32 KiB, 1 MiB and 64 MiB:
// hostile-imports-*.dll, hostile-names-*.dll, hostile-sparse-exports-*.dll.
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "tests/fixtures/HostileFiles.h"
#include "tests/fixtures/PeBuilder.h"

using namespace kv::fixtures;

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    mkdir(dir.c_str(), 0755);
    auto at = [&](const std::string& name) { return dir + "/" + name; };

    for (const int count : {1, 1000, 100000, 1000000})
        ManyExports(count).Write(at("exports-" + std::to_string(count) + ".dll"));
    ManyImports(20, 100).Write(at("imports-2000.dll"));
    for (const int dlls : {2000, 10000})
        ManyImports(dlls, 50).Write(at("imports-" + std::to_string(dlls) + "x50.dll"));
    SampleDll().SetFileSize(uint64_t(2) << 30).Write(at("sparse-2g.dll"));

    const struct {
        const char* name;
        uint64_t size;
    } sizes[] = {{"32k", 32 << 10}, {"1m", 1 << 20}, {"64m", 64 << 20}};
    for (const auto& s : sizes) {
        ImportRowsMultiplied(s.size).Write(at(std::string("hostile-imports-") + s.name + ".dll"));
        UnterminatedNames(s.size).Write(at(std::string("hostile-names-") + s.name + ".dll"));
        SparseExports(s.size).Write(at(std::string("hostile-sparse-exports-") + s.name + ".dll"));
    }
    return 0;
}
