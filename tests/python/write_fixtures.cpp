// Writes the files the module's tests need beside the golden corpus: a table of exports as
// large as a hostile file makes it, and the same shape with one export, to measure against.
#include <cstdio>
#include <string>

#include "tests/fixtures/PeBuilder.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    kv::fixtures::ManyExports(1).Write(dir + "/one-export.dll");
    kv::fixtures::ManyExports(300000).Write(dir + "/many-exports.dll");
    kv::fixtures::ManyImports(1, 300000).Write(dir + "/many-functions.dll");
    return 0;
}
