// A file cut at every length: each window shows what the whole file shows, or less (an empty
// text, fewer rows, a string cut short), and never a byte from beyond the cut.
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

#include "image/ImageState.h"
#include "tests/fixtures/ImageTest.h"
#include "tests/support/ContentRows.h"
#include "views/content/ViewContent.h"

using namespace kv::fixtures;

namespace {

struct Everything {
    EditTexts summary, dos, fileHeader;
    OptionalHeaderContentData optional;
    Rows sections, dlls;
    std::vector<Rows> functions;
    ExportContentData exports;
};

Everything Collect()
{
    Everything e{SummaryContent(), DosHeaderContent(), FileHeaderContent(), OptionalHeaderContent(),
                 SectionRows(),    ImportDllRows(),    {},                  ExportContent()};
    for (size_t k = 0; k < e.dlls.size(); ++k)
        e.functions.push_back(ImportFunctionRows(static_cast<int>(k)));
    return e;
}

// The rest of the view's last page reads as zeros, which a read past the end would take for
// file bytes unnoticed. Fill it with 0xA5 instead, and put an inaccessible page after it, so
// such a read shows up as a value the whole file does not have, or faults. The view is a
// private mapping: writing copies the page in memory, the file is not touched.
class Poison {
public:
    Poison() : m_page(static_cast<size_t>(sysconf(_SC_PAGESIZE)))
    {
        const FileView& view = LoadedView();
        const uintptr_t end = reinterpret_cast<uintptr_t>(view.Base()) + view.Size();
        const uintptr_t pageEnd = (end + m_page - 1) / m_page * m_page;
        if (end != pageEnd) {
            void* last = reinterpret_cast<void*>(pageEnd - m_page);
            mprotect(last, m_page, PROT_READ | PROT_WRITE);
            std::memset(reinterpret_cast<void*>(end), 0xA5, pageEnd - end);
            mprotect(last, m_page, PROT_READ);
        }
        m_guard = mmap(reinterpret_cast<void*>(pageEnd), m_page, PROT_NONE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
    }
    ~Poison()
    {
        if (m_guard != MAP_FAILED)
            munmap(m_guard, m_page);
    }

private:
    size_t m_page;
    void* m_guard;
};

// The cut file's text is the whole file's, or a beginning of it (which includes "").
bool ShowsLess(const CString& cut, const CString& whole) { return whole.str().compare(0, cut.str().size(), cut.str()) == 0; }

void ExpectLess(const Rows& cut, const Rows& whole, const std::string& where)
{
    ASSERT_LE(cut.size(), whole.size()) << where;
    for (size_t r = 0; r < cut.size(); ++r) {
        ASSERT_EQ(cut[r].size(), whole[r].size()) << where;
        for (size_t c = 0; c < cut[r].size(); ++c)
            EXPECT_TRUE(ShowsLess(cut[r][c], whole[r][c]))
                << where << " row " << r << " cell " << c << ": \"" << cut[r][c].str() << "\" vs \"" << whole[r][c].str() << "\"";
    }
}

// An empty list of edits is a view whose guard fails.
void ExpectLess(const EditTexts& cut, const EditTexts& whole, const std::string& where)
{
    if (cut.empty())
        return;
    ASSERT_EQ(cut.size(), whole.size()) << where;
    for (size_t i = 0; i < cut.size(); ++i) {
        EXPECT_EQ(cut[i].id, whole[i].id) << where;
        EXPECT_TRUE(ShowsLess(cut[i].text, whole[i].text))
            << where << " edit " << cut[i].id << ": \"" << cut[i].text.str() << "\" vs \"" << whole[i].text.str() << "\"";
    }
}

Rows AsRows(const std::vector<CString>& lines)
{
    Rows rows;
    for (const CString& l : lines)
        rows.push_back({l});
    return rows;
}

}  // namespace

using BoundsTest = ImageTest;

TEST_F(BoundsTest, AFileCutAtAnyLengthShowsOnlyWhatLiesInsideIt)
{
    const Bytes whole = SampleDll().Build();
    MustLoad(SampleDll(), "whole.dll");
    const Everything full = Collect();
    ASSERT_EQ(full.dlls.size(), 2u);
    ASSERT_EQ(full.exports.rows.size(), 3u);

    const std::string path = dir.File("cut.dll");
    for (size_t length = 2; length < whole.size(); ++length) {
        WriteFile(path, Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length)));
        ASSERT_TRUE(LoadPeImage(path.c_str()).ok) << length;
        const Poison poison;
        const Everything cut = Collect();
        const std::string where = "cut at " + std::to_string(length);
        ExpectLess(cut.summary, full.summary, where + ", summary");
        ExpectLess(cut.dos, full.dos, where + ", DOS header");
        ExpectLess(cut.fileHeader, full.fileHeader, where + ", file header");
        ExpectLess(cut.optional.edits, full.optional.edits, where + ", optional header");
        ExpectLess(AsRows(cut.optional.directoryLines), AsRows(full.optional.directoryLines), where + ", directories");
        ExpectLess(cut.sections, full.sections, where + ", sections");
        ExpectLess(cut.dlls, full.dlls, where + ", DLLs");
        for (size_t k = 0; k < cut.dlls.size(); ++k)
            ExpectLess(cut.functions[k], full.functions[k], where + ", functions of DLL " + std::to_string(k));
        ExpectLess(cut.exports.edits, full.exports.edits, where + ", export edits");
        ExpectLess(cut.exports.rows, full.exports.rows, where + ", exports");
        if (HasFailure())
            break;
    }
}
