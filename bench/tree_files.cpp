// Writes a tree of small PE files with the fixture writer, for korvane-dump over many files:
//   kv_bench_tree DIRECTORY COUNT
// COUNT files in folders of 100: sample DLLs, DLLs of 10 to 40 named exports, DLLs of a few
// imports, and one file in 50 that is not a PE file (the dump reports it and goes on).
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/fixtures/HostileFiles.h"
#include "tests/fixtures/PeBuilder.h"

using namespace kv::fixtures;

int main(int argc, char** argv)
{
    const int count = argc == 3 ? std::atoi(argv[2]) : 0;
    if (count <= 0) {
        std::fprintf(stderr, "usage: %s DIRECTORY COUNT\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    mkdir(dir.c_str(), 0755);
    for (int i = 0; i < count; ++i) {
        const std::string folder = dir + "/d" + std::to_string(i / 100);
        if (i % 100 == 0)
            mkdir(folder.c_str(), 0755);
        const std::string path = folder + "/f" + std::to_string(i % 100) + ".dll";
        switch (i % 50 == 49 ? 3 : i % 3) {
        case 0: SampleDll().Write(path); break;
        case 1: ManyExports(10 + i % 31).Write(path); break;
        case 2: ManyImports(3, 4).Write(path); break;
        default: WriteFile(path, {'N', 'O', 'T', 'P', 'E'}); break;
        }
    }
    return 0;
}
