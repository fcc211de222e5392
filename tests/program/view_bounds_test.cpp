// The export and import views on files whose tables claim far more than the file holds: the
// lists stop within the window's bound (256 MiB + 16 times the file's size), counted here as
// the process's peak resident size from getrusage, and a cell holds what a list cell shows.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include "res/resource.h"
#include "tests/fixtures/HostileFiles.h"
#include "tests/program/ProgramHarness.h"

using namespace kv::fixtures;

namespace {

long PeakKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

const uint64_t kMiB = 1 << 20;

// Loads the file in the main window and runs `inspect` in the view behind `button`.
void InView(const PeBuilder& pe, int button, const std::function<void(HWND view)>& inspect)
{
    TempDir dir;
    const std::string path = pe.Write(dir.File("claims.dll"));
    ProgramHarness h;
    h.Run([&](HWND main) {
        h.Browse(main, path);
        ASSERT_TRUE(h.boxes.empty());
        EXPECT_TRUE(h.Press(main, button, inspect));
    });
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
    EXPECT_LT(uint64_t(PeakKiB() - before) * 1024, 256 * kMiB + 16 * size);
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
