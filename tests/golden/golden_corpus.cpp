// Writes the files whose dump is kept byte for byte in expected/: a real-looking DLL, large
// tables, names with bytes outside ASCII, damaged and cut files, files that fail to load, and
// tables that claim more than the file holds.
#include <cstdio>
#include <string>

#include "tests/fixtures/HostileFiles.h"
#include "tests/fixtures/PeBuilder.h"
#include "tests/fixtures/VersionResource.h"

using namespace kv::fixtures;

namespace {

// Exports and imports whose names hold code-page bytes, lone lead bytes, 0x80 and 0xFF,
// sections with eight-byte names, a forwarder-chain value and ordinal-only imports.
PeBuilder OddNames()
{
    PeBuilder pe;
    pe.FileHeader().Characteristics = 0x2102;
    pe.AddSection("\xB4\xFA\xC2\xEB\x80\xFF\x01Z", 0x1000, 0x100, 0x400, 0x200, 0x60000020);
    pe.AddSection(".rdata12", 0x2000, 0x800, 0x600, 0x800, 0x40000040);
    ImportDll kernel{"\xC4\xDA\xBA\xCB.dll", {ImportThunk::ByName("\xB4\xF2\xBF\xAA\x81", 0xFFFF), ImportThunk::ByOrdinal(0x7FFFFFFF)}};
    kernel.timeDateStamp = 0xFFFFFFFF;
    kernel.forwarderChain = 0x12345678;
    ImportDll quotes{"q\"u\\o\tte\x7F.dll", {ImportThunk::ByName("\x1B[31mred"), ImportThunk::ByOrdinal(0)}};
    pe.AddImports(0x2000, {kernel, quotes});
    Exports ex;
    ex.dllName = "\xD6\xD0\xCE\xC4.dll";
    ex.base = 0xFFFFFFF0;
    ex.characteristics = 0xDEADBEEF;
    ex.functions = {0, 0x1000, 0xFFFFFFFF};
    ex.names = {{"\x80\x80", 2}, {"\xFE\x40\xA1", 0}, {"", 1}};
    pe.AddExports(0x2400, ex);
    return pe;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    auto at = [&](const char* name) { return dir + "/" + name; };

    SampleDll().Write(at("01-sample.dll"));
    ManyExports(300).Write(at("02-exports.dll"));
    ManyImports(4, 25).Write(at("03-imports.dll"));
    OddNames().Write(at("04-odd-names.dll"));
    version::WithVersion(version::OneTranslation(u"1.2.3.4")).Write(at("05-version.dll"));
    version::WithVersion64(version::OneTranslation(u"6.4")).Write(at("06-pe32plus.dll"));
    SampleDll().SetFileSize(0x180).Write(at("07-cut-in-sections.dll"));
    SampleDll().SetFileSize(0x700).Write(at("08-cut-in-tables.dll"));
    PeBuilder headersOnly;
    headersOnly.Write(at("09-headers-only.exe"));
    PeBuilder lfanewOutside;
    lfanewOutside.Dos().e_lfanew = 0x7FFFFFF0;
    lfanewOutside.Write(at("10-lfanew-outside.exe"));
    WriteFile(at("11-mz-only.exe"), {'M', 'Z'});
    WriteFile(at("12-not-mz.exe"), {'Z', 'M', 0, 0});
    WriteFile(at("13-empty.exe"), {});
    // Small cases of tables that claim more than the file holds: every row they have, and
    // names longer than a list cell shows, printed whole.
    ImportRowsMultiplied(640).Write(at("14-import-rows-multiplied.dll"));
    UnterminatedNames(1100).Write(at("15-unterminated-names.dll"));
    SparseExports(5120).Write(at("16-sparse-exports.dll"));
    return 0;
}
