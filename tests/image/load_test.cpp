// The load: its four failures, the header members from e_lfanew, the directories located
// through the section table, and nothing outside the file.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>

#include "image/ImageState.h"
#include "platform/win32/kernel.h"
#include "platform/win32/kernel/handles.h"
#include "tests/fixtures/ImageTest.h"
#include "tests/support/ContentRows.h"
#include "views/content/ViewContent.h"

using namespace kv::fixtures;

namespace {

// Holds everything a load sets, as plain values: seven pointers, four section numbers, and the
// view's base and size. Equality compares the addresses and never follows them, so it stays usable
// after a view is gone, but it doesn't show that the bytes behind them can still be read.
struct StateSnapshot {
    const void* members[7];
    DWORD sections[4];
    const void* viewBase;
    uint64_t viewSize;
    bool operator==(const StateSnapshot& o) const
    {
        return std::equal(std::begin(members), std::end(members), std::begin(o.members)) &&
               std::equal(std::begin(sections), std::end(sections), std::begin(o.sections)) && viewBase == o.viewBase &&
               viewSize == o.viewSize;
    }
};

// The initializers fill the struct by position, so their order must follow the field order. A
// global left out here would change unnoticed in the tests that compare snapshots.
StateSnapshot Snapshot()
{
    return {{g_pDosHeader, g_pNtHeaders, g_pFileHeader, g_pOptionalHeader, g_pSectionHeaders, g_pImportDescriptors,
             g_pExportDirectory},
            {g_dwImportSectionVA, g_dwImportSectionRaw, g_dwExportSectionVA, g_dwExportSectionRaw},
            LoadedView().Base(),
            LoadedView().Size()};
}

// Whether the process has the file mapped.
bool IsMapped(const std::string& path)
{
    // Each line of this listing ends with the mapped file's path, so a line counts when it ends
    // with `path`. The size test comes first because the subtraction would wrap on a line shorter
    // than the path.
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        if (line.size() >= path.size() && line.compare(line.size() - path.size(), path.size(), path) == 0)
            return true;
    }
    return false;
}

}  // namespace

using LoadTest = ImageTest;

// A good file is loaded first so that the globals hold something a failed load could damage. The
// refused files then run one after another against the same snapshot, with no reload between them.
TEST_F(LoadTest, EachFailureShowsItsTextAndLeavesTheLoadedFileInPlace)
{
    MustLoad(SampleDll(), "loaded.dll");
    const StateSnapshot before = Snapshot();
    const Rows sectionsBefore = SectionRows();

    // The cases fail at successive stages: a missing path and a directory at the open, an empty
    // file at the mapping, and the last three at the signature. Of those, "M" is shorter than the
    // signature and "ZM" has its bytes swapped.
    const struct {
        std::string path;
        const char* failure;
    } cases[] = {
        {dir.File("missing.exe"), "打开文件失败"},
        {dir.path(), "打开文件失败"},
        {WriteFile(dir.File("empty.exe"), {}), "创建文件映射失败"},
        {WriteFile(dir.File("text.exe"), {'h', 'e', 'l', 'l', 'o'}), "不是有效的PE文件"},
        {WriteFile(dir.File("m.exe"), {'M'}), "不是有效的PE文件"},
        {WriteFile(dir.File("zm.exe"), {'Z', 'M', 0, 0}), "不是有效的PE文件"},
    };
    for (const auto& c : cases) {
        const PeLoadResult r = LoadPeImage(c.path.c_str());
        EXPECT_FALSE(r.ok) << c.path;
        EXPECT_EQ(r.failure, c.failure) << c.path;
        EXPECT_TRUE(Snapshot() == before) << c.path;
        EXPECT_FALSE(IsMapped(c.path)) << c.path << ": a refused file's view is released at once";
    }
    // The snapshot compared only addresses. Building the rows again reads through the view, so
    // this also shows that the earlier file's bytes are still mapped and unchanged.
    EXPECT_EQ(SectionRows(), sectionsBefore);

    // A file that another open holds without sharing reading cannot be opened.
    const std::string held = PeBuilder().Write(dir.File("held.exe"));
    // The share mode 0 refuses every other open while this handle lives, which makes the load fail
    // at its first step although the file itself is good.
    HANDLE exclusive = CreateFileA(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(exclusive, INVALID_HANDLE_VALUE);
    EXPECT_EQ(LoadPeImage(held.c_str()).failure, "打开文件失败");
    EXPECT_TRUE(Snapshot() == before);
    // The handle must be closed before the last load. That load's success shows that sharing was
    // the only reason for the failure above.
    CloseHandle(exclusive);
    EXPECT_TRUE(LoadPeImage(held.c_str()).ok);
}

// The paths end the load at different stages, and after each one the process must have as many
// open handles as before. A successful load counts too: its view stays mapped without a handle
// behind it.
TEST_F(LoadTest, TheLoadClosesBothOfItsHandlesOnEveryPath)
{
    const std::string held = PeBuilder().Write(dir.File("held.exe"));
    HANDLE exclusive = CreateFileA(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(exclusive, INVALID_HANDLE_VALUE);
    const std::string paths[] = {
        SampleDll().Write(dir.File("ok.dll")),       // loaded
        WriteFile(dir.File("mz.exe"), {'M', 'Z'}),    // loaded, headers outside the file
        dir.File("missing.exe"),                       // the open fails
        held,                                          // the open fails: sharing
        WriteFile(dir.File("empty.exe"), {}),          // the mapping fails
        WriteFile(dir.File("zm.exe"), {'Z', 'M'}),    // the "MZ" test fails
    };
    for (const std::string& path : paths) {
        // Counted anew for each path, with the test's own exclusive handle already included, so
        // only what the load leaves behind can make a difference.
        const size_t handles = kv::kernel::OpenHandleCount();
        LoadPeImage(path.c_str());
        EXPECT_EQ(kv::kernel::OpenHandleCount(), handles) << path;
        // Nothing of the load holds the file open: an open that shares nothing succeeds.
        if (path != held && path != dir.File("missing.exe")) {
            // Two paths are left out: the held file, which the test itself still has open
            // exclusively, and the missing one, where there is nothing to open.
            HANDLE alone = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
            EXPECT_NE(alone, INVALID_HANDLE_VALUE) << path;
            CloseHandle(alone);
        }
    }
    CloseHandle(exclusive);
}

TEST_F(LoadTest, AViewThatCannotBeMappedFailsWithItsOwnText)
{
    // A sparse 1 GiB file in a process whose address space has no room for it.
    const std::string path = PeBuilder().SetFileSize(1ull << 30).Write(dir.File("huge.exe"));
    // The limit would cripple the rest of the run, so it is set in a child process that ends here.
    // The child allows itself its present size plus 256 MiB, too little for a 1 GiB view. Exit
    // code 0 needs all four: the load failed, its text is the mapping one, no DOS header is set,
    // and the handle count is unchanged.
    EXPECT_EXIT(
        {
            rlimit limit{};
            getrlimit(RLIMIT_AS, &limit);
            std::ifstream statm("/proc/self/statm");
            unsigned long long pages = 0;
            statm >> pages;
            limit.rlim_cur = pages * 4096 + (256ull << 20);
            setrlimit(RLIMIT_AS, &limit);
            const size_t handles = kv::kernel::OpenHandleCount();
            const PeLoadResult r = LoadPeImage(path.c_str());
            const bool closed = kv::kernel::OpenHandleCount() == handles;  // both handles
            _exit(!r.ok && r.failure == "映射文件视图到地址空间失败" && !g_pDosHeader && closed ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// The sizes sit on the edges of the 32-bit layout: 4 bytes of signature and 20 of file header make
// 24, and 224 of optional header make 248. At 247 bytes past e_lfanew the file header is still
// set, but the optional header and the NT headers, which end at the same byte, are not.
TEST_F(LoadTest, HeaderMembersAreSetOnlyWhenTheirStructureLiesInsideTheFile)
{
    // At exactly 248 bytes the section table pointer is set although it points at the end of the
    // file. A non-null g_pSectionHeaders therefore doesn't promise that even one entry can be
    // read.
    const struct {
        const char* name;
        LONG lfanew;
        uint64_t size;
        bool nt, fileHeader, optional, sections;
    } cases[] = {
        {"only MZ", 0x80, 2, false, false, false, false},
        {"cut inside e_lfanew", 0x80, 62, false, false, false, false},
        {"file header fits", 0x80, 0x80 + 24, false, true, false, false},
        {"one byte short of the NT headers", 0x80, 0x80 + 247, false, true, false, false},
        {"NT headers fit, section table at the end", 0x80, 0x80 + 248, true, true, true, true},
        {"negative e_lfanew", -8, 0x400, false, false, false, false},
        {"e_lfanew far beyond the file", 0x7FFFFFF8, 0x400, false, false, false, false},
    };
    for (const auto& c : cases) {
        PeBuilder pe;
        // The field is signed and covers bytes 60 to 63, so the 62-byte file holds only half of
        // it, and -8 would lead to before the view's start.
        pe.Dos().e_lfanew = c.lfanew;
        pe.SetFileSize(c.size);
        ASSERT_TRUE(Load(pe).ok) << c.name;
        EXPECT_NE(g_pDosHeader, nullptr) << c.name;
        // Expected offsets are relative to e_lfanew: 4 for the file header, 24 for the optional
        // header and 248 for the section table. A member that doesn't fit must be null, not merely
        // unused.
        auto at = [&](const void* member, bool expected, int offset) {
            if (expected)
                EXPECT_EQ(OffsetOf(member), c.lfanew + offset) << c.name;
            else
                EXPECT_EQ(member, nullptr) << c.name;
        };
        at(g_pNtHeaders, c.nt, 0);
        at(g_pFileHeader, c.fileHeader, 4);
        at(g_pOptionalHeader, c.optional, 24);
        at(g_pSectionHeaders, c.sections, 248);
    }
}

TEST_F(LoadTest, ADosProgramLoadsWithItsHeadersWhereverELfanewLeads)
{
    // No PE signature: e_lfanew points at DOS code.
    PeBuilder pe;
    // Offset 60 is e_lfanew, here 0x40. The members follow from it by arithmetic alone, for
    // example 0x40 + 248 = 0x138, which lies inside the 0x200-byte file; the missing PE signature
    // doesn't stop them.
    pe.WithoutHeaders().Put(0, {'M', 'Z'}).PutDword(60, 0x40).Put(0x40, {0x0E, 0x1F, 0xBA, 0x0E, 0x00, 0xB4, 0x09, 0xCD, 0x21});
    pe.SetFileSize(0x200);
    MustLoad(pe);
    EXPECT_EQ(OffsetOf(g_pNtHeaders), 0x40);
    EXPECT_EQ(OffsetOf(g_pFileHeader), 0x44);
    EXPECT_EQ(OffsetOf(g_pOptionalHeader), 0x58);
    EXPECT_EQ(OffsetOf(g_pSectionHeaders), 0x138);
}

TEST_F(LoadTest, TheSectionTableIsTakenFrom248BytesAfterThePeSignature)
{
    PeBuilder pe;
    pe.Dos().e_lfanew = 0xE0;
    // If this size were used, the table would start at 0xE0 + 24 + 0xF0 = 0x1E8. The fixed
    // distance gives 0xE0 + 248 = 0x1D8, which is what the test expects.
    pe.FileHeader().SizeOfOptionalHeader = 0xF0;  // ignored
    pe.AddSection(".text", 0x1000, 0x100, 0x400, 0x200);
    MustLoad(pe);
    EXPECT_EQ(OffsetOf(g_pNtHeaders), 0xE0);
    EXPECT_EQ(OffsetOf(g_pFileHeader), 0xE4);
    EXPECT_EQ(OffsetOf(g_pOptionalHeader), 0xF8);
    EXPECT_EQ(OffsetOf(g_pSectionHeaders), 0x1D8);
    ASSERT_EQ(SectionRows().size(), 1u);
    EXPECT_EQ(SectionRows()[0][0], ".text");
}

TEST_F(LoadTest, A64BitImageIsReadWithThe32BitLayouts)
{
    // A PE32+ optional header: ImageBase is 8 bytes at offset 24 and the data directories
    // start at 112, the section table at e_lfanew + 264.
    PeBuilder pe;
    pe.Optional().Magic = IMAGE_NT_OPTIONAL_HDR64_MAGIC;
    pe.FileHeader().SizeOfOptionalHeader = 240;
    const uint64_t opt = 0x80 + 24;
    pe.PutDword(opt + 24, 0x00000000).PutDword(opt + 28, 0x00000001);  // ImageBase 0x100000000
    pe.PutDword(opt + 96, 0x1000).PutDword(opt + 100, 0);   // SizeOfHeapCommit
    pe.PutDword(opt + 104, 0).PutDword(opt + 108, 16);      // LoaderFlags, NumberOfRvaAndSizes
    pe.PutDword(opt + 112, 0x2000).PutDword(opt + 116, 0x40);  // the real export entry
    // This header goes where a 64-bit image really keeps its table, 264 bytes after e_lfanew, so
    // it is written as raw bytes and NumberOfSections is set by hand.
    IMAGE_SECTION_HEADER real{};
    std::memcpy(real.Name, ".rdata\0\0", 8);
    real.Misc.VirtualSize = 0x1000;
    real.VirtualAddress = 0x2000;
    real.SizeOfRawData = 0x200;
    real.PointerToRawData = 0x400;
    pe.Put(0x80 + 264, Bytes(reinterpret_cast<uint8_t*>(&real), reinterpret_cast<uint8_t*>(&real) + sizeof real));
    pe.FileHeader().NumberOfSections = 1;
    pe.SetFileSize(0x600);
    MustLoad(pe);

    // In the 32-bit layout BaseOfData is at offset 24 and ImageBase at 28, so the two halves of
    // the 8-byte field show up as two separate edits.
    const EditTexts edits = OptionalHeaderContent().edits;
    EXPECT_EQ(edits[8].text, "00000000");  // BaseOfData: the low half of the 64-bit ImageBase
    EXPECT_EQ(edits[9].text, "00000001");  // ImageBase: its high half
    // The export entry is read at offset 96, where SizeOfHeapCommit stands, and searched in
    // the table at e_lfanew + 248, whose first entry lies over the last data directories.
    EXPECT_EQ(OptionalHeaderContent().directoryLines[2], "          ->VirtualAddress = 00001000");
    // The entry read here starts at optional header offset 224. It takes in data directories 14
    // and 15 and then the first 24 bytes of the real section header, so its fields don't describe
    // a section.
    EXPECT_EQ(OffsetOf(g_pSectionHeaders), 0x80 + 248);
    EXPECT_EQ(g_pExportDirectory, nullptr);
}

// Unless a case changes it, the RVA is 0x2010. In a section at 0x2000 with raw offset 0x400 it
// leads to 0x2010 - 0x2000 + 0x400 = 0x410.
TEST_F(LoadTest, TheExportDirectoryIsFoundInTheFirstSectionThatHoldsItsRva)
{
    // `va` and `raw` belong to the section found, `offset` to the directory itself. `located` is
    // separate because a section at RVA 0 is a valid find whose `va` is 0.
    struct Expected {
        bool located;
        DWORD va, raw;
        long long offset;
    };
    // A directory that isn't located leaves both section numbers 0, even when a section holds the
    // RVA but the directory doesn't fit in the file.
    const Expected none{false, 0, 0, 0};
    const struct {
        const char* name;
        std::function<void(PeBuilder&)> setup;
        Expected expected;
    } cases[] = {
        {"no sections", [](PeBuilder&) {}, none},
        {"below the first section", [](PeBuilder& pe) { pe.AddSection(".a", 0x3000, 0x1000, 0x400, 0x200); }, none},
        {"beyond the last section", [](PeBuilder& pe) { pe.AddSection(".a", 0x1000, 0x1000, 0x400, 0x200); }, none},
        {"inside a section", [](PeBuilder& pe) { pe.AddSection(".a", 0x2000, 0x100, 0x400, 0x200); },
         {true, 0x2000, 0x400, 0x410}},
        {"the first of two sections that hold it",
         [](PeBuilder& pe) {
             pe.AddSection(".a", 0x2000, 0x100, 0x400, 0x200);
             // This section spans 0x1000 to 0x3000 and holds the RVA too, so table order decides
             // and not the closer fit.
             pe.AddSection(".b", 0x1000, 0x2000, 0x600, 0x200);
         },
         {true, 0x2000, 0x400, 0x410}},
        {"VirtualSize 0 holds nothing, whatever SizeOfRawData says",
         [](PeBuilder& pe) {
             pe.AddSection(".a", 0x2000, 0, 0x400, 0x200);
             pe.AddSection(".b", 0x2000, 0x100, 0x600, 0x200);
         },
         {true, 0x2000, 0x600, 0x610}},
        {"the section's end wraps modulo 2^32",
         [](PeBuilder& pe) {
             pe.Directory(0).VirtualAddress = 0xFFFFF800;
             // The end is 0xFFFFF000 + 0x2000, which wraps to 0x1000. The RVA 0xFFFFF800 is not
             // below that, so the section doesn't hold it.
             pe.AddSection(".a", 0xFFFFF000, 0x2000, 0x400, 0x200);
         },
         none},
        {"RVA 0 in a section at 0",
         [](PeBuilder& pe) {
             // An RVA of 0 is searched like any other and isn't taken to mean that there is no
             // directory.
             pe.Directory(0).VirtualAddress = 0;
             pe.AddSection(".a", 0, 0x1000, 0x400, 0x200);
         },
         {true, 0, 0x400, 0x400}},
        {"Size and NumberOfRvaAndSizes play no part",
         [](PeBuilder& pe) {
             pe.Directory(0).Size = 0;
             pe.Optional().NumberOfRvaAndSizes = 0;
             pe.AddSection(".a", 0x2000, 0x100, 0x400, 0x200);
         },
         {true, 0x2000, 0x400, 0x410}},
        {"the directory would reach past the end of the file",
         [](PeBuilder& pe) { pe.AddSection(".a", 0x2000, 0x100, 0x1000 - 0x10 - 39, 0); }, none},
        {"the section table leaves the file before the section that holds it",
         [](PeBuilder& pe) {
             // The table then starts 60 bytes before the end. The first 40-byte header fits but
             // doesn't hold the RVA; the second, which would, has only 20 bytes left, so the
             // search ends without it.
             pe.Dos().e_lfanew = 0x1000 - 248 - 60;  // room for one and a half section headers
             pe.AddSection(".a", 0x1000, 0x100, 0x400, 0x200);
             pe.AddSection(".b", 0x2000, 0x100, 0x400, 0x200);
         },
         none},
    };
    for (const auto& c : cases) {
        PeBuilder pe;
        // Set before the case's setup runs, so that a case can override it.
        pe.Directory(0) = {0x2010, 0x40};
        c.setup(pe);
        // The last two cases work out their positions from this size, so it can't change without
        // them.
        pe.SetFileSize(0x1000);
        MustLoad(pe);
        if (c.expected.located) {
            ASSERT_NE(g_pExportDirectory, nullptr) << c.name;
            EXPECT_EQ(OffsetOf(g_pExportDirectory), c.expected.offset) << c.name;
        } else {
            EXPECT_EQ(g_pExportDirectory, nullptr) << c.name;
        }
        EXPECT_EQ(g_dwExportSectionVA, c.expected.va) << c.name;
        EXPECT_EQ(g_dwExportSectionRaw, c.expected.raw) << c.name;
    }
}

TEST_F(LoadTest, EachDirectoryNeedsOnlyItsOwnStructureInsideTheFile)
{
    // 24 bytes before the end: room for a 20-byte import descriptor, not for a 40-byte
    // export directory.
    PeBuilder pe;
    pe.Directory(0) = {0x2010, 0x40};
    pe.Directory(1) = {0x2010, 0x28};
    // Both RVAs lead to 0x10 + (0x1000 - 24 - 0x10), 24 bytes before the end. The raw size of 0
    // shows that the lookup doesn't need SizeOfRawData.
    pe.AddSection(".a", 0x2000, 0x100, 0x1000 - 24 - 0x10, 0);
    pe.SetFileSize(0x1000);
    MustLoad(pe);
    ASSERT_NE(g_pImportDescriptors, nullptr);
    EXPECT_EQ(OffsetOf(g_pImportDescriptors), 0x1000 - 24);
    EXPECT_EQ(g_dwImportSectionVA, 0x2000u);
    EXPECT_EQ(g_pExportDirectory, nullptr);
}

TEST_F(LoadTest, ALaterLoadReplacesEverythingAndReleasesTheEarlierView)
{
    const std::string first = dir.File("first.dll");
    MustLoad(SampleDll(), "first.dll");
    ASSERT_NE(g_pExportDirectory, nullptr);
    ASSERT_NE(g_pImportDescriptors, nullptr);
    // Checked while the file is loaded, so that the later "not mapped" result can't come from a
    // path that never matches the listing.
    ASSERT_TRUE(IsMapped(first));

    PeBuilder plain;  // neither directory located
    plain.AddSection(".text", 0x1000, 0x100, 0x400, 0x200);
    MustLoad(plain, "second.exe");
    // The second file has nothing to put in these members, so anything but null and 0 would be
    // left over from the first file, whose view is gone.
    EXPECT_EQ(g_pExportDirectory, nullptr);
    EXPECT_EQ(g_dwExportSectionVA, 0u);
    EXPECT_EQ(g_dwExportSectionRaw, 0u);
    EXPECT_EQ(g_pImportDescriptors, nullptr);
    EXPECT_EQ(g_dwImportSectionVA, 0u);
    EXPECT_EQ(g_dwImportSectionRaw, 0u);
    EXPECT_FALSE(IsMapped(first));
}

TEST_F(LoadTest, TheSameFileTwiceGivesTheSameOffsetsFromANewView)
{
    const std::string path = SampleDll().Write(dir.File("twice.dll"));
    ASSERT_TRUE(LoadPeImage(path.c_str()).ok);
    // Offsets and not pointers are kept, because the second view may lie at another address.
    const long long offsets[] = {OffsetOf(g_pNtHeaders), OffsetOf(g_pSectionHeaders), OffsetOf(g_pImportDescriptors),
                                 OffsetOf(g_pExportDirectory)};
    // Built before the second load, which replaces the view these rows were read from.
    const ExportContentData exports = ExportContent();
    ASSERT_TRUE(LoadPeImage(path.c_str()).ok);
    const long long again[] = {OffsetOf(g_pNtHeaders), OffsetOf(g_pSectionHeaders), OffsetOf(g_pImportDescriptors),
                               OffsetOf(g_pExportDirectory)};
    EXPECT_TRUE(std::equal(std::begin(offsets), std::end(offsets), std::begin(again)));
    EXPECT_EQ(ExportContent().rows, exports.rows);
}

TEST_F(LoadTest, EmptyingTheStateReleasesTheView)
{
    const std::string path = dir.File("gone.dll");
    MustLoad(SampleDll(), "gone.dll");
    EmptyImageState();
    EXPECT_EQ(g_pDosHeader, nullptr);
    // LoadedView can still be asked after the state is emptied, and it then reports a size of 0.
    EXPECT_EQ(LoadedView().Size(), 0u);
    EXPECT_FALSE(IsMapped(path));
}
