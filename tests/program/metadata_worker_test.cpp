// The metadata worker in the running main window: its two writes land after the browse
// command has returned, and overlapping workers leave the fields of the file loaded last.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "image/FileInfo.h"
#include "image/glue/FileInfoThread.h"
#include "platform/win32/testing.h"
#include "res/resource.h"
#include "tests/fixtures/VersionResource.h"
#include "tests/program/ProgramHarness.h"

using namespace kv::fixtures;
using namespace kv::fixtures::version;

namespace {

// Lets the GUI thread retrieve messages until `done` holds. The bound only keeps a broken
// build from hanging; no test depends on how fast anything is.
void PumpUntil(const std::function<bool()>& done)
{
    for (int i = 0; i < 3000 && !done(); ++i)
        kv::testing::ProcessEvents(5);
}

// Runs `work` on a thread of its own while the GUI thread retrieves messages, as a worker's
// cross-thread writes need.
void OnAnotherThread(const std::function<void()>& work)
{
    std::atomic<bool> finished{false};
    std::thread t([&] {
        work();
        finished = true;
    });
    PumpUntil([&] { return finished.load(); });
    t.join();
}

TEST(MetadataWorker, WritesTheDateAndVersionAfterTheBrowseCommandReturns)
{
    TempDir dir;
    const std::string path = WithVersion(OneTranslation(u"1.0.0.1")).Write(dir.File("one.exe"));
    ProgramHarness h;
    h.Run([&](HWND main) {
        h.Browse(main, path);
        // The summary is there at once; the worker's writes wait for the GUI thread.
        EXPECT_EQ(ItemText(main, IDC_ENTRY_POINT), "00000000");
        EXPECT_EQ(ItemText(main, IDC_CREATION_TIME), "");
        EXPECT_EQ(ItemText(main, IDC_FILE_VERSION), "");

        PumpUntil([&] { return ItemText(main, IDC_FILE_VERSION) != ""; });
        EXPECT_EQ(ItemText(main, IDC_FILE_VERSION), "1.0.0.1");
        EXPECT_EQ(ItemText(main, IDC_CREATION_TIME), CreationDateText(path.c_str()).str());
        EXPECT_NE(ItemText(main, IDC_CREATION_TIME), "Unknown");
    });
}

TEST(MetadataWorker, FileWithoutVersionResourceShowsUnknown)
{
    TempDir dir;
    const std::string path = PeBuilder().Write(dir.File("plain.exe"));
    ProgramHarness h;
    h.Run([&](HWND main) {
        h.Browse(main, path);
        PumpUntil([&] { return ItemText(main, IDC_FILE_VERSION) != ""; });
        EXPECT_EQ(ItemText(main, IDC_FILE_VERSION), "Unknown");
    });
}

TEST(MetadataWorker, TwoLoadsInQuickSuccessionEndWithTheSecondFile)
{
    TempDir dir;
    const std::string first = WithVersion(OneTranslation(u"1.0.0.1")).Write(dir.File("first.exe"));
    const std::string second = WithVersion64(OneTranslation(u"2.0")).Write(dir.File("second.exe"));
    ProgramHarness h;
    h.Run([&](HWND main) {
        h.Browse(main, first);
        h.Browse(main, second);  // the first worker has not been able to write yet
        PumpUntil([&] { return ItemText(main, IDC_FILE_VERSION) == "2.0"; });
        // Give a late first worker every chance to write over it.
        kv::testing::ProcessEvents(200);
        EXPECT_EQ(ItemText(main, IDC_FILE_VERSION), "2.0");
        EXPECT_EQ(ItemText(main, IDC_CREATION_TIME), CreationDateText(second.c_str()).str());
        EXPECT_EQ(ItemText(main, IDC_PATH), second);
    });
}

// The guard itself, with the two loads' tickets in hand: whatever order the writes come in,
// only the latest load's land.
TEST(MetadataWorker, WritesOfAnEarlierLoadAreDropped)
{
    ProgramHarness h;
    h.Run([&](HWND main) {
        NoteNewLoad("first.exe");
        const LoadTicket first = LatestLoad();
        NoteNewLoad("second.exe");
        const LoadTicket second = LatestLoad();
        EXPECT_EQ(first.mainWnd, main);
        EXPECT_STREQ(second.path, "second.exe");

        OnAnotherThread([&] {
            EXPECT_FALSE(WriteLoadField(first, IDC_FILE_VERSION, "early"));
            EXPECT_TRUE(WriteLoadField(second, IDC_FILE_VERSION, "latest"));
            EXPECT_FALSE(WriteLoadField(first, IDC_FILE_VERSION, "late"));
        });
        EXPECT_EQ(ItemText(main, IDC_FILE_VERSION), "latest");
    });
}

// A worker that outlives the main window writes nothing and does not wait for ever.
TEST(MetadataWorker, WritesAfterTheWindowEndedFailHarmlessly)
{
    LoadTicket ticket;
    ProgramHarness h;
    h.Run([&](HWND) {
        NoteNewLoad("gone.exe");
        ticket = LatestLoad();
    });
    ASSERT_FALSE(IsWindow(ticket.mainWnd));
    OnAnotherThread([&] { EXPECT_FALSE(WriteLoadField(ticket, IDC_FILE_VERSION, "too late")); });
}

}  // namespace
