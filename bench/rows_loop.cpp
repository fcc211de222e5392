// The yardstick for korvane-dump's speed: a hand-written loop that walks a file's export or
// import tables directly and writes the bytes korvane-dump writes for their rows, as plainly
// as C can (no checks beyond the file's size, names taken to be plain ASCII, digits by table).
//   kv_rows_loop text|json|ids FILE
// It writes the rows of the export table, or of the import table when there is no export
// table: for text, the list's lines (the DLLs', then under each DLL's name its functions');
// for json and ids, the rows of the list as each JSON form writes them. bench/rows.sh checks
// that this is byte for byte a piece of what korvane-dump writes, and times the two.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

const unsigned char* g_file;
uint64_t g_size;

char g_out[1 << 17];
size_t g_used;

void Flush()
{
    for (size_t at = 0; at < g_used;) {
        const ssize_t n = write(1, g_out + at, g_used - at);
        if (n <= 0)
            _exit(1);
        at += static_cast<size_t>(n);
    }
    g_used = 0;
}
inline void Put(const char* s, size_t n)
{
    std::memcpy(g_out + g_used, s, n);
    g_used += n;
}
inline void Put(const char* s) { Put(s, std::strlen(s)); }
// At most 64 KiB a row: written out between rows.
inline void EndRow()
{
    if (g_used >= (1 << 16))
        Flush();
}

inline void Hex(uint32_t v)
{
    static const char digits[] = "0123456789ABCDEF";
    char* p = g_out + g_used;
    for (int i = 7; i >= 0; --i, v >>= 4)
        p[i] = digits[v & 15];
    g_used += 8;
}
inline void Dec(uint32_t v)
{
    char digits[10];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v);
    while (n)
        g_out[g_used++] = digits[--n];
}

uint32_t U32(uint64_t at) { uint32_t v = 0; if (at + 4 <= g_size) std::memcpy(&v, g_file + at, 4); return v; }
uint16_t U16(uint64_t at) { uint16_t v = 0; if (at + 2 <= g_size) std::memcpy(&v, g_file + at, 2); return v; }
// A name up to its zero byte or the end of the file.
void Name(uint64_t at)
{
    if (at >= g_size)
        return;
    const void* zero = std::memchr(g_file + at, 0, g_size - at);
    const size_t n = zero ? static_cast<size_t>(static_cast<const unsigned char*>(zero) - (g_file + at)) : g_size - at;
    if (n > (1 << 16)) {  // not one of the names this loop is for
        Flush();
        if (write(1, g_file + at, n) != static_cast<ssize_t>(n))
            _exit(1);
        return;
    }
    Put(reinterpret_cast<const char*>(g_file + at), n);
}

enum Form { kText, kJson, kIds };

struct Section {
    uint32_t va, raw;
};
// The section holding `rva`, as the program picks a directory's section (the table at
// e_lfanew + 248).
Section SectionOf(uint32_t rva)
{
    const uint32_t lfanew = U32(0x3C);
    const uint16_t count = U16(lfanew + 6);
    for (uint16_t j = 0; j < count; ++j) {
        const uint64_t s = lfanew + 248 + 40ull * j;
        const uint32_t va = U32(s + 12), vsize = U32(s + 8), rawSize = U32(s + 16);
        const uint32_t size = vsize > rawSize ? vsize : rawSize;
        if (rva >= va && rva < va + size)
            return {va, U32(s + 20)};
    }
    return {0, 0};
}

void Exports(Form form, uint32_t dirRva)
{
    const Section s = SectionOf(dirRva);
    auto off = [&s](uint32_t rva) { return static_cast<uint32_t>(rva - s.va + s.raw); };
    const uint64_t dir = off(dirRva);
    const uint32_t functionCount = U32(dir + 20), nameCount = U32(dir + 24);
    const uint64_t functions = off(U32(dir + 28)), names = off(U32(dir + 32)), ordinals = off(U32(dir + 36));
    for (uint32_t i = 0; i < nameCount; ++i) {
        const uint16_t n = U16(ordinals + 2ull * i);
        const uint32_t address = n < functionCount ? U32(functions + 4ull * n) : 0;
        const uint64_t name = off(U32(names + 4ull * i));
        if (form == kText) {
            Put("  ", 2);
            Dec(n);
            Put("\t", 1);
            Hex(address);
            Put("\t", 1);
            Hex(off(address));
            Put("\t", 1);
            Name(name);
            Put("\n", 1);
        } else if (form == kJson) {
            Put(i ? ", {\"NameOrdinal\": \"" : "{\"NameOrdinal\": \"");
            Dec(n);
            Put("\", \"VirtualAddress\": \"");
            Hex(address);
            Put("\", \"RawAddress\": \"");
            Hex(off(address));
            Put("\", \"Name\": \"");
            Name(name);
            Put("\"}", 2);
        } else {
            Put(i ? ", [\"" : "[\"");
            Dec(n);
            Put("\", \"", 4);
            Hex(address);
            Put("\", \"", 4);
            Hex(off(address));
            Put("\", \"", 4);
            Name(name);
            Put("\"]", 2);
        }
        EndRow();
    }
}

// A field of the DLL table as the list lays it out (text and ids), or bare (json).
void Field(Form form, uint32_t v)
{
    if (form != kJson)
        Put("     ", 5);
    Hex(v);
}

void Imports(Form form, uint32_t dirRva)
{
    const Section s = SectionOf(dirRva);
    auto off = [&s](uint32_t rva) { return static_cast<uint32_t>(rva - s.va + s.raw); };
    const uint64_t table = off(dirRva);
    static const char* const keys[5] = {"\", \"OriginalFirstThunk\": \"", "\", \"TimeDateStamp\": \"",
                                        "\", \"ForwarderChain\": \"", "\", \"NameRVA\": \"", "\", \"FirstThunk\": \""};
    static const int fields[5] = {0, 4, 8, 12, 16};
    auto functionRows = [&](uint64_t d) {
        uint64_t thunks = off(U32(d));
        for (uint32_t j = 0;; ++j, thunks += 4) {
            const uint32_t thunk = U32(thunks);
            if (!thunk)
                break;
            const uint64_t entry = off(thunk);
            if (form == kText) {
                Put("         ", 9);
                Hex(thunk);
                Put("\t     ", 6);
                Hex(U16(entry));
                Put("\t", 1);
            } else if (form == kJson) {
                Put(j ? ", {\"Thunk\": \"" : "{\"Thunk\": \"");
                Hex(thunk);
                Put("\", \"Hint\": \"");
                Hex(U16(entry));
                Put("\", \"Name\": \"");
            } else {
                Put(j ? ", [\"     " : "[\"     ");
                Hex(thunk);
                Put("\", \"     ");
                Hex(U16(entry));
                Put("\", \"", 4);
            }
            Name(entry + 2);
            Put(form == kText ? "\n" : form == kJson ? "\"}" : "\"]");
            EndRow();
        }
    };
    // The DLLs' rows; in the JSON by names, each DLL's functions inside its row.
    for (uint32_t k = 0;; ++k) {
        const uint64_t d = table + 20ull * k;
        if (!U32(d))
            break;
        if (form == kText)
            Put("  ", 2);
        else if (form == kJson)
            Put(k ? ", {\"Name\": \"" : "{\"Name\": \"");
        else
            Put(k ? ", [\"" : "[\"");
        Name(off(U32(d + 12)));
        for (int c = 0; c < 5; ++c) {
            if (form == kText)
                Put("\t", 1);
            Put(form == kText ? "" : form == kJson ? keys[c] : "\", \"");
            Field(form, U32(d + fields[c]));
        }
        if (form == kText) {
            Put("\n", 1);
        } else if (form == kIds) {
            Put("\"]", 2);
        } else {
            Put("\", \"functions\": [");
            functionRows(d);
            Put("]}", 2);
        }
        EndRow();
    }
    if (form == kJson)
        return;
    // Below the DLLs: what a click on each shows.
    if (form == kIds)
        Put("], \"functions\": [");
    for (uint32_t k = 0;; ++k) {
        const uint64_t d = table + 20ull * k;
        if (!U32(d))
            break;
        if (form == kText) {
            Put("\n  ", 3);
            Name(off(U32(d + 12)));
            Put(u8"\n       Thunk 值\t         Hint\t函数名\n");
        } else {
            Put(k ? ", [" : "[");
        }
        functionRows(d);
        if (form == kIds)
            Put("]", 1);
        EndRow();
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s text|json|ids FILE\n", argv[0]);
        return 2;
    }
    const Form form = std::strcmp(argv[1], "json") == 0 ? kJson : std::strcmp(argv[1], "ids") == 0 ? kIds : kText;
    const int fd = open(argv[2], O_RDONLY);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0)
        return 1;
    g_size = static_cast<uint64_t>(st.st_size);
    g_file = static_cast<const unsigned char*>(mmap(nullptr, g_size, PROT_READ, MAP_PRIVATE, fd, 0));
    if (g_file == MAP_FAILED)
        return 1;
    const uint64_t directories = U32(0x3C) + 24 + 96;
    const uint32_t exportRva = U32(directories), importRva = U32(directories + 8);
    if (exportRva)
        Exports(form, exportRva);
    else if (importRva)
        Imports(form, importRva);
    Flush();
    return 0;
}
