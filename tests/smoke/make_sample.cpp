// Writes the smoke test's sample file and prints the entry-point field the window must show.
// With --fixture, the fixture writer's sample as it is, silently (the build's samples/sample.dll).
#include <cstdio>
#include <cstring>

#include "tests/fixtures/PeBuilder.h"

int main(int argc, char** argv)
{
    const bool fixture = argc == 3 && std::strcmp(argv[1], "--fixture") == 0;
    if (argc != 2 && !fixture) {
        std::fprintf(stderr, "usage: %s [--fixture] OUTPUT\n", argv[0]);
        return 2;
    }
    kv::fixtures::PeBuilder pe = kv::fixtures::SampleDll();
    if (fixture) {
        pe.Write(argv[2]);
        return 0;
    }
    pe.Optional().AddressOfEntryPoint = 0x00401A2Cu;
    pe.Write(argv[1]);
    std::printf("%08X\n", pe.Optional().AddressOfEntryPoint);
    return 0;
}
