// Any bytes as a file's version resource: the lookup of the resource through the headers over
// a guarded buffer (a read outside it faults where it happens), then the whole version lookup
// by path that the metadata worker makes, over the same bytes in a file that must be the same
// afterwards.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "image/FileInfo.h"
#include "platform/win32/kernel/version_resource.h"
#include "tests/fuzz/FuzzLimits.h"
#include "tests/fuzz/GuardedBuffer.h"

namespace {

// The file the inputs are written to, in a directory of its own that goes when the fuzzer ends.
std::string g_dir;

std::string TempFile()
{
    const char* tmp = std::getenv("TMPDIR");
    g_dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/kv_version_fuzzer.XXXXXX";
    if (!mkdtemp(g_dir.data()))
        std::abort();
    std::atexit([] {
        std::remove((g_dir + "/input.dll").c_str());
        rmdir(g_dir.c_str());
    });
    return g_dir + "/input.dll";
}

std::vector<uint8_t> ReadBack(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        for (int c; (c = std::fgetc(f)) != EOF;)
            bytes.push_back(static_cast<uint8_t>(c));
        std::fclose(f);
    }
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static kv::fuzz::GuardedBuffer buffer(kv::fuzz::kLargestInput, kv::fuzz::kReach);
    static const std::string path = TempFile();
    const uint8_t* file = buffer.Hold(data, size);
    if (!file)
        return -1;
    uint64_t offset = 0;
    DWORD length = 0;
    if (kv::kernel::LocateVersionResource(file, size, offset, length) &&
        (offset > size || length > size - offset))
        std::abort();  // a resource that is not inside the file
    buffer.Release();

    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(data, 1, size, f) != size || std::fclose(f) != 0)
        std::abort();
    const CString version = GetFileVersionString(path.c_str());
    (void)version;
    if (ReadBack(path) != std::vector<uint8_t>(data, data + size))
        std::abort();  // the file changed
    return 0;
}
