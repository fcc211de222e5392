// The metadata worker in the running main window: its two writes land after the browse
// command has returned, and overlapping workers leave the fields of the file loaded last.
#include <gtest/gtest.h>

#include <QString>
#include <atomic>
#include <functional>
#include <map>
#include <thread>
#include <vector>

#include "image/EditText.h"
#include "image/FileInfo.h"
#include "image/glue/FileInfoThread.h"
#include "image/glue/LoadTicket.h"
#include "platform/win32/codepage.h"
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

// Every text set into the edits it watches, through their window procedures.
class EditWrites {
public:
    EditWrites(HWND dialog, std::initializer_list<int> ids)
    {
        s_current = this;
        for (const int id : ids) {
            const HWND edit = GetDlgItem(dialog, id);
            m_ids[edit] = id;
            m_slots[edit] = m_slots.size();
            m_procs[edit] = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(edit, GWLP_WNDPROC, LONG_PTR(&Record)));
        }
    }
    ~EditWrites()
    {
        for (const auto& [edit, proc] : m_procs) {
            if (IsWindow(edit))
                SetWindowLongPtrA(edit, GWLP_WNDPROC, LONG_PTR(proc));
        }
        s_current = nullptr;
    }
    EditWrites(const EditWrites&) = delete;
    EditWrites& operator=(const EditWrites&) = delete;

    std::vector<std::string> texts[2];  // by the order of the ids given
    std::function<void(int id)> onWrite;

private:
    static LRESULT CALLBACK Record(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        EditWrites* self = s_current;
        const LRESULT result = CallWindowProcA(self->m_procs[hWnd], hWnd, msg, wParam, lParam);
        if (msg == WM_SETTEXT) {
            const int id = self->m_ids[hWnd];
            self->texts[self->m_slots[hWnd]].emplace_back(reinterpret_cast<const char*>(lParam));
            if (self->onWrite)
                self->onWrite(id);
        }
        return result;
    }
    static inline EditWrites* s_current = nullptr;
    std::map<HWND, int> m_ids;
    std::map<HWND, size_t> m_slots;
    std::map<HWND, WNDPROC> m_procs;
};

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

// A load that fails starts no worker and leaves the date and the version of the file before.
TEST(MetadataWorker, AFailedLoadKeepsTheDateAndVersionOfTheFileBefore)
{
    TempDir dir;
    const std::string good = WithVersion(OneTranslation(u"1.0.0.1")).Write(dir.File("one.exe"));
    const std::string failing[] = {
        WriteFile(dir.File("notes.exe"), {'h', 'e', 'l', 'l', 'o'}),
        WriteFile(dir.File("empty.exe"), {}),
        dir.File("missing.exe"),
    };
    ProgramHarness h;
    h.Run([&](HWND main) {
        h.Browse(main, good);
        PumpUntil([&] { return ItemText(main, IDC_FILE_VERSION) != ""; });
        const std::string date = ItemText(main, IDC_CREATION_TIME);
        ASSERT_EQ(ItemText(main, IDC_FILE_VERSION), "1.0.0.1");
        ASSERT_NE(date, "");
        for (const std::string& path : failing) {
            h.Browse(main, path);
            kv::testing::ProcessEvents(200);  // every chance for a stray write to land
            EXPECT_EQ(ItemText(main, IDC_FILE_VERSION), "1.0.0.1") << path;
            EXPECT_EQ(ItemText(main, IDC_CREATION_TIME), date) << path;
        }
        EXPECT_EQ(h.boxes.size(), std::size(failing));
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

// A version named by thousands of translations: edit 1008 shows the text cut at what an edit
// shows, the same text that korvane-dump takes from the file's mapped bytes.
TEST(MetadataWorker, AVersionNamedByManyTranslationsShowsWhatTheDumpPrints)
{
    TempDir dir;
    const PeBuilder pe = WithVersion(ManyTranslations(4000, u"版本 1.0." + std::u16string(300, u'9')));
    const std::string path = pe.Write(dir.File("many.exe"));
    const Bytes image = pe.Build();
    const std::string dumped = ImageFileVersionString(image.data(), image.size()).str();
    ProgramHarness h;
    h.Run([&](HWND main) {
        h.Browse(main, path);
        const HWND edit = GetDlgItem(main, IDC_FILE_VERSION);
        PumpUntil([&] { return GetWindowTextLengthA(edit) > 0; });
        std::string text(size_t(GetWindowTextLengthA(edit)) + 1, '\0');
        text.resize(size_t(GetWindowTextA(edit, text.data(), int(text.size()))));
        EXPECT_EQ(text, dumped);
        const QString shown = QString::fromUtf8(kv::AnsiToUtf8(text));
        EXPECT_EQ(size_t(shown.size()), kEditTextLimit) << "cut at what the edit shows";
        EXPECT_TRUE(shown.startsWith(QString::fromUtf8(kv::AnsiToUtf8("版本 1.0."))));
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

// End to end, a worker that is certainly late: the first load's worker has taken its load
// (its date write is being carried out) when the second file is picked. The click on "..."
// is posted from inside that write, so it reaches the GUI thread before anything the first
// worker sends afterwards; whether that worker stops by itself or its write is refused on the
// GUI thread, its file version must never show.
TEST(MetadataWorker, ALateWorkersWriteIsDroppedEndToEnd)
{
    TempDir dir;
    const std::string first = WithVersion(OneTranslation(u"1.0.0.1")).Write(dir.File("first.exe"));
    const std::string second = WithVersion64(OneTranslation(u"2.0")).Write(dir.File("second.exe"));
    ProgramHarness h;
    h.Run([&](HWND main) {
        EditWrites writes(main, {IDC_CREATION_TIME, IDC_FILE_VERSION});
        std::vector<std::string>& dates = writes.texts[0];
        std::vector<std::string>& versions = writes.texts[1];
        writes.onWrite = [&](int id) {
            if (id == IDC_CREATION_TIME && dates.size() == 1) {
                h.AnswerFileDialogWith(second);
                PostMessageA(GetDlgItem(main, IDC_BROWSE), BM_CLICK, 0, 0);
            }
        };
        h.Browse(main, first);
        PumpUntil([&] { return dates.size() == 2 && !versions.empty(); });
        kv::testing::ProcessEvents(200);  // every chance for a late write to land

        EXPECT_EQ(ItemText(main, IDC_PATH), second);
        EXPECT_EQ(dates.size(), 2u) << "the first worker's date, then the second's";
        EXPECT_EQ(versions, std::vector<std::string>{"2.0"});
        EXPECT_EQ(ItemText(main, IDC_FILE_VERSION), "2.0");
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
