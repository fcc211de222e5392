// The creation-date text: local calendar conversion, the runtime's range, and the file's
// status as CFile reports it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <string>

#include "image/FileInfo.h"
#include "platform/mfc/file.h"
#include "platform/win32/kernel.h"
#include "tests/fixtures/PeBuilder.h"

using kv::fixtures::TempDir;

namespace {

// Runs a test in a fixed time zone and puts the old one back.
class InTimeZone {
public:
    explicit InTimeZone(const char* tz)
    {
        const char* old = std::getenv("TZ");
        // An unset TZ and an empty one mean different things to the C library, so whether it was
        // set is kept apart from its text. The text is copied because setenv may invalidate the
        // pointer that getenv returned.
        m_had = old != nullptr;
        if (m_had)
            m_old = old;
        setenv("TZ", tz, 1);
        // setenv changes only the environment; tzset makes the C library take up the new zone.
        tzset();
    }
    // Runs on every way out of a test, including the early return of a failed ASSERT. TZ belongs
    // to the whole process, so a leftover value would shift the dates of later tests.
    ~InTimeZone()
    {
        if (m_had)
            setenv("TZ", m_old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool m_had = false;
    std::string m_old;
};

TEST(DateText, YearMonthDayWithoutLeadingZeros)
{
    // A fixed zone keeps the expected dates independent of the machine. The cases stand on both
    // sides of each limit: 0 and 32535215999 convert, while one second beyond either gives 0-0-0.
    InTimeZone utc("UTC0");
    const struct {
        __time64_t time;
        const char* text;
    } cases[] = {
        {1236427200, "2009-3-7"},      // 2009-03-07 12:00 UTC
        {1320062400, "2011-10-31"},    // 2011-10-31 12:00 UTC
        {0, "1970-1-1"},
        {32535215999LL, "3000-12-31"},  // the last second the runtime converts
        // Times the runtime cannot convert: each component is 0.
        {-1, "0-0-0"},                  // 1969-12-31 23:59:59
        {-315619200, "0-0-0"},          // 1960
        {32535216000LL, "0-0-0"},       // 3001-01-01
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateText(c.time), c.text) << c.time;
}

TEST(DateText, IsTheLocalDate)
{
    // POSIX counts TZ offsets westward, so "CST-8" is eight hours ahead of UTC: 20:00 on the 6th
    // becomes 04:00 on the 7th.
    InTimeZone beijing("CST-8");
    EXPECT_EQ(DateText(1236369600), "2009-3-7");  // 2009-03-06 20:00 UTC is the 7th in UTC+8
}

TEST(LocalTime64, RefusesWhatTheRuntimeRefuses)
{
    InTimeZone utc("UTC0");
    struct tm t {};
    const __time64_t fine = 1236427200;
    EXPECT_EQ(_localtime64_s(&t, &fine), 0);
    // tm_year counts from 1900, so 109 is 2009.
    EXPECT_EQ(t.tm_year, 109);
    EXPECT_EQ(t.tm_hour, 12);
    // At the first bad value t still holds the good result from above, so the -1 checks show that
    // a refusal overwrites the fields.
    for (const __time64_t bad : {__time64_t(-1), __time64_t(32535216000LL)}) {
        EXPECT_EQ(_localtime64_s(&t, &bad), EINVAL) << bad;
        EXPECT_EQ(t.tm_year, -1);
        EXPECT_EQ(t.tm_mday, -1);
    }
    EXPECT_EQ(_localtime64_s(&t, nullptr), EINVAL);
    EXPECT_EQ(_localtime64_s(nullptr, &fine), EINVAL);
}

// The last-write and access times are the file's; the creation time is its birth time where
// the file system reports one, else the last write.
TEST(FileStatus, TimesAndSize)
{
    TempDir dir;
    const std::string path = kv::fixtures::WriteFile(dir.File("t.exe"), kv::fixtures::Bytes(300, 'x'));
    // The two times differ, so an access time reported as the write time would be noticed.
    const timeval times[2] = {{1320062400, 0}, {1236427200, 0}};  // access, write
    ASSERT_EQ(utimes(path.c_str(), times), 0);

    CFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead | CFile::shareDenyWrite));
    CFileStatus status;
    ASSERT_TRUE(file.GetStatus(status));
    EXPECT_EQ(status.m_mtime.GetTime(), 1236427200);
    EXPECT_EQ(status.m_atime.GetTime(), 1320062400);
    EXPECT_EQ(status.m_size, 300u);

    struct statx st;
    ASSERT_EQ(statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME, &st), 0);
    // statx sets this bit only where the file system supplied a birth time. That time is the
    // moment the test made the file, so it is read back and not written as a constant.
    if (st.stx_mask & STATX_BTIME)
        EXPECT_EQ(status.m_ctime.GetTime(), st.stx_btime.tv_sec);
    else
        EXPECT_EQ(status.m_ctime.GetTime(), 1236427200);
}

TEST(FileStatus, OpenIsReadOnly)
{
    TempDir dir;
    const std::string path = kv::fixtures::WriteFile(dir.File("r.exe"), {'M', 'Z'});
    CFile file;
    // Both refused opens use the same object, so the GetStatus at the end also shows that neither
    // left it open.
    EXPECT_FALSE(file.Open(path.c_str(), CFile::modeReadWrite));
    EXPECT_FALSE(file.Open(dir.File("new.exe").c_str(), CFile::modeCreate | CFile::modeRead));
    struct stat st;
    EXPECT_NE(stat(dir.File("new.exe").c_str(), &st), 0);  // nothing was created
    CFileStatus status;
    EXPECT_FALSE(file.GetStatus(status));  // not open
}

TEST(CreationDate, ShowsWhileTheLoaderHoldsTheFileAndForReadOnlyFiles)
{
    TempDir dir;
    const std::string path = kv::fixtures::WriteFile(dir.File("held.exe"), {'M', 'Z'});
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    // FILE_SHARE_READ admits further readers, which is what lets the date lookup open the file
    // while this handle exists.
    HANDLE loader = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(loader, INVALID_HANDLE_VALUE);

    CFileStatus status;
    ASSERT_TRUE(CFile::GetStatus(path.c_str(), status));
    EXPECT_EQ(CreationDateText(path.c_str()), DateText(status.m_ctime.GetTime()));
    EXPECT_NE(CreationDateText(path.c_str()), "Unknown");
    CloseHandle(loader);
}

TEST(CreationDate, UnknownWhileAnotherOpenOfTheFileSharesNoReading)
{
    TempDir dir;
    const std::string path = kv::fixtures::WriteFile(dir.File("locked.exe"), {'M', 'Z'});
    // Share mode 0 refuses a second open until this handle is closed. The lookup after CloseHandle
    // shows that sharing alone caused the "Unknown".
    HANDLE exclusive = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(exclusive, INVALID_HANDLE_VALUE);
    EXPECT_EQ(CreationDateText(path.c_str()), "Unknown");
    CloseHandle(exclusive);
    EXPECT_NE(CreationDateText(path.c_str()), "Unknown");
}

TEST(CreationDate, UnknownWhenTheFileCannotBeOpened)
{
    TempDir dir;
    EXPECT_EQ(CreationDateText(dir.File("missing.exe").c_str()), "Unknown");
    EXPECT_EQ(CreationDateText(dir.path().c_str()), "Unknown");  // a directory is not opened
}

}  // namespace
