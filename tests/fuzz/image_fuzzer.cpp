// Any bytes as a loaded file: the load, what every window shows, and every form of the dump.
// The input is held in a guarded buffer, so a read outside it faults where it happens; after
// each input the bytes must be as they were.
#include <fcntl.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "cli/FileDump.h"
#include "image/ImageState.h"
#include "image/PeLoader.h"
#include "tests/fuzz/FuzzLimits.h"
#include "tests/fuzz/GuardedBuffer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static kv::fuzz::GuardedBuffer buffer(kv::fuzz::kLargestInput, kv::fuzz::kReach);
    static DumpOutput out(open("/dev/null", O_WRONLY));
    const uint8_t* file = buffer.Hold(data, size);
    if (!file)
        return -1;  // larger than any input the fuzzer is given: not kept in the corpus
    if (LoadImageFromView(FileView(file, size))) {
        const FileDump dump = DumpLoadedImage("fuzz.dll");
        // Each writer within korvane-dump's default bound for a file of this size.
        const uint64_t limit = 64 * uint64_t(size) + (uint64_t(1) << 20);
        for (auto write : {WriteJson, WriteJsonIds, WriteText}) {
            out.BeginFile(limit);
            write(dump, out);
            if (out.FileBytes() > limit || out.FileBytes() == 0)
                std::abort();
        }
        out.Flush();
        EmptyImageState();
    }
    if (std::memcmp(file, data, size) != 0)
        std::abort();  // the file changed
    buffer.Release();
    return 0;
}
