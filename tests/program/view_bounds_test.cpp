// The export and import views on files whose tables or strings claim far more than the file
// holds: the lists stop within the window's bound (kViewBound, whatever the file's size),
// counted here as the process's peak resident size from getrusage, a cell holds what a list
// cell shows and an edit what an edit shows.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include "image/EditText.h"
#include "res/resource.h"
#include "tests/fixtures/HostileFiles.h"
#include "tests/program/ProgramHarness.h"
#include "views/ViewFill.h"

using namespace kv::fixtures;

namespace {

long PeakKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

const uint64_t kMiB = 1 << 20;

// The whole text of a window, however long.
std::string WholeText(HWND hWnd)
{
    std::string text(size_t(GetWindowTextLengthA(hWnd)) + 1, '\0');
    text.resize(size_t(GetWindowTextA(hWnd, text.data(), int(text.size()))));
    return text;
}

}  // namespace

TEST(ViewBounds, AnExportTableInASparseHoleStopsAtTheWindowsBound)
{
    // About a million rows claimed; before, a sparse 64 MiB file of this shape took 5.6 GB.
    const uint64_t size = 4 * kMiB;
    const long before = PeakKiB();
    InView(SparseExports(size), IDC_MORE_EXPORTS, [&](HWND view) {
        const int rows = RowCount(GetDlgItem(view, IDC_LIST_EXPORTS));
        EXPECT_LT(uint64_t(rows), (size - 0x11A0) / 4) << "the rows stop before the table ends";
        EXPECT_GT(rows, 300000) << "far more rows than a real file has stay";
        EXPECT_EQ(CellText(GetDlgItem(view, IDC_LIST_EXPORTS), rows - 1, 1), "00000000");
    });
    EXPECT_LT(uint64_t(PeakKiB() - before) * 1024, kViewBound);
}

// A sparse file of 4 GiB whose export table would fill more than 10 GB of rows: the rows stop
// within the same bound as in a small file.
TEST(ViewBounds, AnExportTableInASparse4GiBFileStaysWithinTheSameBound)
{
    const uint64_t size = uint64_t(4) << 30;
    const long before = PeakKiB();
    InView(SparseExports(size), IDC_MORE_EXPORTS, [&](HWND view) {
        const int rows = RowCount(GetDlgItem(view, IDC_LIST_EXPORTS));
        EXPECT_GT(rows, 300000) << "far more rows than a real file has stay";
        EXPECT_LT(rows, 2000000) << "as many as in a small file, not more for a larger one";
    });
    EXPECT_LT(uint64_t(PeakKiB() - before) * 1024, kViewBound);
}

// A DLL name of 256 MB: edit 1004 holds what an edit shows, the very text korvane-dump prints,
// and the view holds nothing like the name.
TEST(ViewBounds, A256MBNameHoldsWhatTheEditShows)
{
    TempDir dir;
    const std::string path = WriteLongExportName(dir.File("name.dll"), 256 * kMiB, "A");
    const long before = PeakKiB();
    InView(path, IDC_MORE_EXPORTS, [&](HWND view) {
        const std::string name = WholeText(GetDlgItem(view, IDC_FIRST_FIELD + 4));
        EXPECT_EQ(name, std::string(kEditTextLimit, 'A'));
        const EditTexts edits = ExportEdits();
        ASSERT_EQ(edits.size(), 10u);
        EXPECT_EQ(edits[4].text, name) << "what korvane-dump prints";
    });
    EXPECT_LT(uint64_t(PeakKiB() - before) * 1024, 64 * kMiB);
}

TEST(ViewBounds, NamesWithoutEndHoldWhatACellShows)
{
    // 16,000 names of 64 KiB each; before, this file took 2 GB.
    const uint64_t size = 64 << 10;
    const long before = PeakKiB();
    InView(UnterminatedNames(size), IDC_MORE_EXPORTS, [&](HWND view) {
        const HWND list = GetDlgItem(view, IDC_LIST_EXPORTS);
        const int rows = RowCount(list);
        EXPECT_EQ(uint64_t(rows), (size - 0x300) / 4);
        EXPECT_EQ(CellText(list, rows - 1, 3), std::string(259, 'A'));
    });
    EXPECT_LT(uint64_t(PeakKiB() - before) * 1024, 64 * kMiB);
}
