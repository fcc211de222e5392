// A mapped file that another process shrinks: reads of the lost part of a view read zeros
// instead of raising SIGBUS, while every SIGBUS that is not about one of our views still ends
// the process.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/win32/kernel.h"
#include "tests/fixtures/PeBuilder.h"

using kv::fixtures::Bytes;
using kv::fixtures::TempDir;
using kv::fixtures::WriteFile;

namespace {

const size_t kPage = static_cast<size_t>(sysconf(_SC_PAGESIZE));

// Three pages and a bit, every byte non-zero and telling its page and place.
Bytes Pattern()
{
    Bytes bytes(3 * kPage + 100);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(1 + (i / kPage * 61 + i) % 255);
    return bytes;
}

const char* MapWhole(const std::string& path)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    const char* view = static_cast<const char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
    CloseHandle(mapping);
    CloseHandle(file);
    return view;
}

}  // namespace

TEST(VanishedPages, AViewReadAfterItsFileShrinksReadsZerosWhereBytesVanished)
{
    TempDir dir;
    const Bytes bytes = Pattern();
    for (const size_t keep : {size_t(0), kPage, kPage + 10}) {
        const std::string path = WriteFile(dir.File("shrinks"), bytes);
        const char* view = MapWhole(path);
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(std::memcmp(view, bytes.data(), bytes.size()), 0);  // every page read once
        ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(keep)), 0);

        // Read backwards from the last byte, so that the first fault is far from the cut.
        std::string seen(bytes.size(), '\0');
        for (size_t i = bytes.size(); i-- > 0;)
            seen[i] = view[i];
        for (size_t i = 0; i < bytes.size(); ++i) {
            // The bytes the file still holds, and zeros for the rest of their last page too.
            const char expected = i < keep ? static_cast<char>(bytes[i]) : '\0';
            ASSERT_EQ(seen[i], expected) << "kept " << keep << ", byte " << i;
        }
        // Whatever the program does with the view afterwards works as before.
        MEMORY_BASIC_INFORMATION region{};
        ASSERT_EQ(VirtualQuery(view + 5, &region, sizeof region), sizeof region);
        EXPECT_EQ(region.AllocationBase, view);
        EXPECT_EQ(region.RegionSize, 4 * kPage);
        EXPECT_TRUE(UnmapViewOfFile(view));
        EXPECT_EQ(VirtualQuery(view, &region, sizeof region), 0u);
    }
}

TEST(VanishedPages, TheLostPartOfOneViewLeavesOtherViewsOfTheFileAlone)
{
    TempDir dir;
    const Bytes bytes = Pattern();
    const std::string path = WriteFile(dir.File("two"), bytes);
    const char* first = MapWhole(path);
    const char* second = MapWhole(path);
    ASSERT_TRUE(first && second);
    ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(kPage)), 0);
    EXPECT_EQ(first[2 * kPage], 0);
    // The file grows back: the second view, never faulted, reads the new bytes; the first
    // keeps its zeros (a vanished page stays vanished for the view that lost it).
    WriteFile(path, bytes);
    EXPECT_EQ(second[2 * kPage], static_cast<char>(bytes[2 * kPage]));
    EXPECT_EQ(first[2 * kPage], 0);
    UnmapViewOfFile(first);
    UnmapViewOfFile(second);
}

TEST(VanishedPagesDeathTest, EveryOtherBusErrorStillEndsTheProcess)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TempDir dir;
    const std::string path = WriteFile(dir.File("other"), Pattern());
    // Our handler is in place once a view has been mapped.
    const char* ours = MapWhole(path);
    ASSERT_NE(ours, nullptr);

    // A mapping that is not one of our views.
    EXPECT_DEATH(
        {
            FILE* f = std::fopen(path.c_str(), "rb");
            void* theirs = mmap(nullptr, 2 * kPage, PROT_READ, MAP_PRIVATE, fileno(f), 0);
            if (theirs == MAP_FAILED || truncate(path.c_str(), 0) != 0)
                _exit(0);  // not what is tested: the death test then fails
            // The child runs this test afresh with a folder of its own, which its death
            // would leave behind; the mapping keeps the emptied file.
            std::filesystem::remove_all(dir.path());
            std::fprintf(stderr, "%d\n", static_cast<const volatile char*>(theirs)[kPage]);
            _exit(0);
        },
        "");
    // A SIGBUS that someone sends.
    EXPECT_DEATH(
        {
            std::filesystem::remove_all(dir.path());
            kill(getpid(), SIGBUS);
            _exit(0);
        },
        "");
    UnmapViewOfFile(ours);
}
