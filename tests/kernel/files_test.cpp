// The kernel file functions: read-only, regular files only, views that outlive their handles.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <thread>
#include <vector>

#include "platform/win32/codepage.h"
#include "platform/win32/kernel.h"
#include "tests/fixtures/PeBuilder.h"

using kv::fixtures::TempDir;
using kv::fixtures::WriteFile;

namespace {

// Opens with read access and shares reading only, so two handles from this helper can be open on
// one file together. The path goes to CreateFileA as it is: a UTF-8 name outside ASCII must first
// pass through Utf8ToPath.
HANDLE OpenForReading(const std::string& path)
{
    return CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}

// Reads through the C library, so the check does not depend on the functions under test. A file
// that cannot be opened gives the empty string, just as an empty file does.
std::string ReadAll(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    std::string s;
    for (int c; f && (c = std::fgetc(f)) != EOF;)
        s += static_cast<char>(c);
    if (f)
        std::fclose(f);
    return s;
}

}  // namespace

TEST(KernelFiles, RefusesWhatIsNotAReadableRegularFile)
{
    TempDir dir;
    const std::string fifo = dir.File("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string socketPath = dir.File("socket");
    const int s = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // addr was zeroed and one byte is held back, so the copied path stays terminated. The bind
    // that follows is what creates the socket's entry in the directory.
    std::strncpy(addr.sun_path, socketPath.c_str(), sizeof addr.sun_path - 1);
    ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);

    // The two "not found" errors differ by where the path breaks: only the last name missing gives
    // ERROR_FILE_NOT_FOUND, while a missing directory, or a plain file standing in a directory's
    // place, gives ERROR_PATH_NOT_FOUND.
    const struct {
        std::string path;
        DWORD error;
    } cases[] = {
        {dir.File("missing.exe"), ERROR_FILE_NOT_FOUND},
        {dir.File("missing/inner.exe"), ERROR_PATH_NOT_FOUND},
        {WriteFile(dir.File("plain"), {1}) + "/below", ERROR_PATH_NOT_FOUND},
        {dir.path(), ERROR_ACCESS_DENIED},
        {fifo, ERROR_ACCESS_DENIED},  // and does not wait for a writer
        {socketPath, ERROR_ACCESS_DENIED},
        {"/dev/null", ERROR_ACCESS_DENIED},
    };
    for (const auto& c : cases) {
        // Several neighbouring cases expect the same code, so without this reset an error left by
        // the case before could pass for this one's.
        SetLastError(0);
        EXPECT_EQ(OpenForReading(c.path), INVALID_HANDLE_VALUE) << c.path;
        EXPECT_EQ(GetLastError(), c.error) << c.path;
    }
    close(s);
}

TEST(KernelFiles, NeverOpensForWritingNorCreatesNorTruncates)
{
    TempDir dir;
    const std::string path = WriteFile(dir.File("keep.bin"), {'M', 'Z', 7});
    // The first two cases fail for the access they ask, the others for their creation mode though
    // they ask only to read. OPEN_ALWAYS is refused even here, where the file exists and nothing
    // would have to be created.
    const struct {
        DWORD access, creation;
    } cases[] = {
        {GENERIC_WRITE, OPEN_EXISTING},
        {GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING},
        {GENERIC_READ, CREATE_ALWAYS},
        {GENERIC_READ, TRUNCATE_EXISTING},
        {GENERIC_READ, OPEN_ALWAYS},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CreateFileA(path.c_str(), c.access, 0, nullptr, c.creation, FILE_ATTRIBUTE_NORMAL, nullptr),
                  INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    }
    EXPECT_EQ(CreateFileA(dir.File("new.bin").c_str(), GENERIC_READ, 0, nullptr, CREATE_NEW, 0, nullptr),
              INVALID_HANDLE_VALUE);
    // Compared after all the attempts, so a call that truncated the file and only then reported
    // failure would show up here as an empty string.
    EXPECT_EQ(ReadAll(path), std::string("MZ\x07"));
    EXPECT_NE(access(dir.File("new.bin").c_str(), F_OK), 0);
}

TEST(KernelFiles, AFileTheUserMayNotReadFailsAtTheOpen)
{
    TempDir dir;
    const std::string path = WriteFile(dir.File("secret.exe"), {'M', 'Z'});
    ASSERT_EQ(chmod(path.c_str(), 0), 0);
    // For an ordinary user mode 0 is enough and the check runs in this process. Root passes the
    // permission check whatever the mode, hence the child process below.
    if (geteuid() != 0) {
        EXPECT_EQ(OpenForReading(path), INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
        return;
    }
    // Root reads every file: try as an ordinary user, in a child process of its own.
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    // The child reports only through its exit status, because an expectation that failed in its
    // copy of the process would not reach the parent's results.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // The group must change first: once setuid has given up root, the process may no longer
        // set its group. _exit runs no destructors or exit handlers, so the child's copies of dir
        // and of the test framework's state do no work on the way out.
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(3);
        // The directory was opened to others with 0755, so the refusal comes from the file's own
        // mode and not from the way to it.
        const HANDLE h = OpenForReading(path);
        _exit(h == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child ended by a signal has no exit status to read, so this has to hold before WEXITSTATUS
    // means anything.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the open did not fail with ERROR_ACCESS_DENIED; 3: no ordinary user";
}

TEST(KernelFiles, MappingAnEmptyFileFails)
{
    TempDir dir;
    HANDLE file = OpenForReading(WriteFile(dir.File("empty.exe"), {}));
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // A size of 0, 0 asks for the file's own size, which is 0 here and leaves nothing to map.
    // Failure is nullptr for a mapping but INVALID_HANDLE_VALUE for a file, so the two need
    // different tests.
    EXPECT_EQ(CreateFileMappingA(file, nullptr, PAGE_READONLY | SEC_COMMIT, 0, 0, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_INVALID));
    // The failed mapping leaves the file handle open and still the caller's to close.
    EXPECT_TRUE(CloseHandle(file));
}

TEST(KernelFiles, OnlyReadOnlyMappingsAndViews)
{
    TempDir dir;
    HANDLE file = OpenForReading(WriteFile(dir.File("a.exe"), {'M', 'Z', 1, 2}));
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(CreateFileMappingA(file, nullptr, PAGE_READWRITE, 0, 0, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    // Larger than the file: the file would have to grow.
    EXPECT_EQ(CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 5, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));

    // With size 0, 0 the mapping takes the file's four bytes, which is the limit the view of five
    // bytes below runs into.
    HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY | SEC_COMMIT, 0, 0, nullptr);
    ASSERT_NE(mapping, nullptr);
    // Write access is refused alone and also when combined with reading; asking for a readable
    // view as well does not rescue the call.
    for (const DWORD access : {DWORD(FILE_MAP_WRITE), DWORD(FILE_MAP_READ | FILE_MAP_WRITE), 0x0001u /* copy */}) {
        EXPECT_EQ(MapViewOfFile(mapping, access, 0, 0, 0), nullptr);
        EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    }
    EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 5), nullptr);  // beyond the mapping
    EXPECT_TRUE(CloseHandle(mapping));
    EXPECT_TRUE(CloseHandle(file));
}

TEST(KernelFiles, AViewOutlivesItsFileAndMappingHandles)
{
    TempDir dir;
    const std::string path = WriteFile(dir.File("a.exe"), {'M', 'Z', 0x90, 0});
    HANDLE file = OpenForReading(path);
    HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY | SEC_COMMIT, 0, 0, nullptr);
    const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(CloseHandle(file));
    EXPECT_TRUE(CloseHandle(mapping));
    // Both handles are closed by now, so these bytes come from the view alone. The length is given
    // because the data holds a zero, where a string comparison would stop.
    EXPECT_EQ(std::memcmp(view, "MZ\x90\0", 4), 0);

    // Closed handles are gone; a view is released once.
    EXPECT_FALSE(CloseHandle(file));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    // The address is all that identifies a view, so the first call releases it and the second
    // finds nothing under that address.
    EXPECT_TRUE(UnmapViewOfFile(view));
    EXPECT_FALSE(UnmapViewOfFile(view));
}

TEST(KernelFiles, ReadsSizeAndBytesAndTwoReadersMayShareAFile)
{
    TempDir dir;
    const std::string path = WriteFile(dir.File("r.bin"), {'a', 'b', 'c', 'd', 'e'});
    HANDLE first = OpenForReading(path);
    HANDLE second = OpenForReading(path);
    ASSERT_NE(first, INVALID_HANDLE_VALUE);
    ASSERT_NE(second, INVALID_HANDLE_VALUE);
    LARGE_INTEGER size{};
    ASSERT_TRUE(GetFileSizeEx(first, &size));
    EXPECT_EQ(size.QuadPart, 5);
    char buffer[8] = {};
    DWORD read = 0;
    ASSERT_TRUE(ReadFile(first, buffer, 3, &read, nullptr));
    EXPECT_EQ(std::string(buffer, read), "abc");
    // The handle keeps its position: after three bytes the read goes on at offset 3, asks for
    // eight and gets two. A short read still counts as success, so the caller has to look at read.
    ASSERT_TRUE(ReadFile(first, buffer, 8, &read, nullptr));  // fewer at the end of the file
    // The buffer is not cleared between reads and may still hold bytes of the one before, so the
    // text is built from the count and not from a terminator.
    EXPECT_EQ(std::string(buffer, read), "de");
    // The second handle has a position of its own and starts at the first byte, whatever was read
    // through the first.
    ASSERT_TRUE(ReadFile(second, buffer, 8, &read, nullptr));
    EXPECT_EQ(std::string(buffer, read), "abcde");
    CloseHandle(first);
    CloseHandle(second);
}

// Sharing is checked in both directions, and each case runs on handles of its own that are closed
// before the next, so no sharing carries over from one row to another.
TEST(KernelFiles, ShareModesOfOpenFilesDecideWhetherAnotherOpenSucceeds)
{
    TempDir dir;
    const std::string path = WriteFile(dir.File("s.bin"), {'M', 'Z'});
    const std::string other = WriteFile(dir.File("other.bin"), {'M', 'Z'});
    // Within this test the name hides the POSIX open, and all its calls use OPEN_EXISTING, leaving
    // access and sharing as the only things that vary.
    auto open = [](const std::string& p, DWORD access, DWORD share) {
        return CreateFileA(p.c_str(), access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    };
    const DWORD kBoth = FILE_SHARE_READ | FILE_SHARE_WRITE;
    // A first open, then a second one; the second needs the first's sharing for its reading,
    // and the first's reading needs the second's sharing.
    const struct {
        DWORD firstAccess, firstShare, secondAccess, secondShare;
        bool secondOpens;
    } cases[] = {
        {GENERIC_READ, FILE_SHARE_READ, GENERIC_READ, FILE_SHARE_READ, true},  // the loader, then the worker
        {GENERIC_READ, kBoth, GENERIC_READ, kBoth, true},
        {GENERIC_READ, 0, GENERIC_READ, kBoth, false},               // the first shares nothing
        {GENERIC_READ, FILE_SHARE_WRITE, GENERIC_READ, kBoth, false},  // ...or writing only
        {GENERIC_READ, kBoth, GENERIC_READ, 0, false},               // the second would deny the first's reading
        {GENERIC_READ, kBoth, GENERIC_READ, FILE_SHARE_WRITE, false},
        {0, 0, GENERIC_READ, 0, true},  // an open without data access takes no part
        {GENERIC_READ, 0, 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.firstAccess << "/" << c.firstShare << " then "
                                          << c.secondAccess << "/" << c.secondShare);
        HANDLE first = open(path, c.firstAccess, c.firstShare);
        ASSERT_NE(first, INVALID_HANDLE_VALUE);
        HANDLE second = open(path, c.secondAccess, c.secondShare);
        EXPECT_EQ(second != INVALID_HANDLE_VALUE, c.secondOpens);
        if (second == INVALID_HANDLE_VALUE) {
            EXPECT_EQ(GetLastError(), DWORD(ERROR_SHARING_VIOLATION));
        }
        // Another file is not concerned.
        HANDLE unrelated = open(other, GENERIC_READ, 0);
        // Opened with no sharing at all while the first file is still held, this succeeds because
        // sharing is counted for each file separately.
        EXPECT_NE(unrelated, INVALID_HANDLE_VALUE);
        CloseHandle(unrelated);
        if (second != INVALID_HANDLE_VALUE)
            CloseHandle(second);
        CloseHandle(first);
    }

    // The sharing ends with the file handle: a mapping and a view made from it do not keep it.
    HANDLE exclusive = open(path, GENERIC_READ, 0);
    HANDLE mapping = CreateFileMappingA(exclusive, nullptr, PAGE_READONLY, 0, 0, nullptr);
    const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
    ASSERT_NE(view, nullptr);
    // The exclusive handle is still open, so even a request that shares everything fails. The same
    // request succeeds below once that handle is closed, although the mapping and the view are
    // still there.
    EXPECT_EQ(open(path, GENERIC_READ, kBoth), INVALID_HANDLE_VALUE);
    CloseHandle(exclusive);
    HANDLE after = open(path, GENERIC_READ, kBoth);
    EXPECT_NE(after, INVALID_HANDLE_VALUE);
    // The same file by another name (a hard link) is the same file.
    const std::string link = dir.File("link.bin");
    // The local variable link hides the function of that name, so the call needs the global
    // qualifier.
    ASSERT_EQ(::link(path.c_str(), link.c_str()), 0);
    // The handle in after, opened by the first name, is reading, and this open would share
    // nothing. It can only clash if the two names are recognised as one file.
    EXPECT_EQ(open(link, GENERIC_READ, 0), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SHARING_VIOLATION));
    CloseHandle(after);
    CloseHandle(mapping);
    UnmapViewOfFile(view);
}

TEST(KernelFiles, PathsAreInTheProgramsCodePage)
{
    TempDir dir;
    // Code-page text as it is; what 936 cannot write, and bytes that are not UTF-8, in the
    // paths' lossless form.
    EXPECT_EQ(kv::Utf8ToPath(dir.File(u8"输入表.dll")), dir.File("输入表.dll"));
    // The three names take different ways: 936 can write the first, the second is valid UTF-8
    // outside 936, and the third is not UTF-8 at all.
    for (const char* name : {u8"输入表-€.dll", u8"😀.dll", "\xFF\xFEraw.dll"}) {
        const std::string utf8 = dir.File(name);
        WriteFile(utf8, {'M', 'Z'});
        // The file was created under its UTF-8 name but is opened by the converted path, so the
        // open succeeds only if CreateFileA turns that path back into the same bytes.
        HANDLE file = OpenForReading(kv::Utf8ToPath(utf8));
        EXPECT_NE(file, INVALID_HANDLE_VALUE) << name;
        CloseHandle(file);
    }
}

TEST(KernelFiles, HandlesMayBeUsedFromManyThreadsAtOnce)
{
    TempDir dir;
    const std::string path = WriteFile(dir.File("t.bin"), {'M', 'Z', 'x'});
    std::vector<std::thread> threads;
    // Each thread counts in its own element and the vector keeps its size, so no lock is needed.
    // The expectation on the counts is left to the main thread.
    std::vector<int> failures(8, 0);
    for (int t = 0; t < 8; ++t) {
        // t is captured by value because the loop changes it while threads run; the rest is
        // captured by reference and outlives them, as they are joined before the test ends.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                HANDLE file = OpenForReading(path);
                HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
                const char* view = static_cast<const char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
                // The null check must come before view[2] is read. The handles are closed before
                // the view is released, so each round also repeats, under contention, that a view
                // outlives them. A round adds at most one failure, as the first failing step ends
                // the condition.
                if (!view || view[2] != 'x' || !CloseHandle(file) || !CloseHandle(mapping) || !UnmapViewOfFile(view))
                    ++failures[t];
            }
        });
    }
    // The counts may be read only after every thread has ended; joining also makes their writes
    // visible here.
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(failures, std::vector<int>(8, 0));
}

TEST(KernelModule, TheProgramFilesPathInTheCodePage)
{
    char link[4096];
    const ssize_t n = readlink("/proc/self/exe", link, sizeof link);
    ASSERT_GT(n, 0);
    // readlink writes no terminator, so the string is built from the length it returned.
    const std::string expected = kv::Utf8ToPath(std::string(link, static_cast<size_t>(n)));

    char buffer[MAX_PATH * 4];
    // The result is the length without the terminator when the path fits.
    EXPECT_EQ(GetModuleFileNameA(nullptr, buffer, sizeof buffer), expected.size());
    EXPECT_EQ(std::string(buffer), expected);
    // The handle GetModuleHandleA gives for null stands for the program itself, so it must lead to
    // the same path as passing null directly.
    EXPECT_EQ(GetModuleFileNameA(GetModuleHandleA(nullptr), buffer, sizeof buffer), expected.size());

    // Cut to the buffer, still terminated.
    char small[5];
    // A cut path returns the buffer's size, 5, and not the four characters that were stored before
    // the terminator. A result equal to the size thus tells the caller that the path did not fit.
    EXPECT_EQ(GetModuleFileNameA(nullptr, small, sizeof small), 5u);
    EXPECT_EQ(std::string(small), expected.substr(0, 4));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
}
