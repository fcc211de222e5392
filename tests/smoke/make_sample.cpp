// Writes the smoke test's sample file and prints the entry-point field the window must show.
#include <cstdio>

#include "tests/fixtures/PeBuilder.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT\n", argv[0]);
        return 2;
    }
    kv::fixtures::PeBuilder pe = kv::fixtures::SampleDll();
    pe.Optional().AddressOfEntryPoint = 0x00401A2Cu;
    pe.Write(argv[1]);
    std::printf("%08X\n", pe.Optional().AddressOfEntryPoint);
    return 0;
}
