// Any bytes as a loaded file: the load, what every window shows, and both forms of the dump.
// The input is held in a guarded buffer, so a read outside it faults where it happens; after
// each input the bytes must be as they were.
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
    const uint8_t* file = buffer.Hold(data, size);
    if (!file)
        return -1;  // larger than any input the fuzzer is given: not kept in the corpus
    if (LoadImageFromView(FileView(file, size))) {
        const FileDump dump = DumpLoadedImage("fuzz.dll");
        const std::string json = ToJson(dump), text = ToText(dump);
        if (json.empty() || text.empty())
            std::abort();
        EmptyImageState();
    }
    if (std::memcmp(file, data, size) != 0)
        std::abort();  // the file changed
    buffer.Release();
    return 0;
}
