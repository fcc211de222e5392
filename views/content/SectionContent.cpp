#include "image/FileView.h"
#include "image/ImageState.h"
#include "views/content/ViewContent.h"

const ColumnSpec kSectionColumns[6] = {
    {"名称", 60},          {"Virtual Address", 85}, {"       V Size", 85},
    {" RAW  Address", 85}, {"    RAW Size", 85},    {"       标志", 85},
};

namespace {

CString Cell(DWORD value)
{
    CString s;
    s.Format("  %p", value);
    return s;
}

}  // namespace

Rows SectionRows()
{
    Rows rows;
    if (!g_pFileHeader || !g_pSectionHeaders)
        return rows;
    const FileView& view = LoadedView();
    const uint64_t table = view.OffsetOf(g_pSectionHeaders);
    // NumberOfSections rows, fewer when the table leaves the file.
    for (uint64_t j = 0; j < g_pFileHeader->NumberOfSections; ++j) {
        const uint64_t at = table + sizeof(IMAGE_SECTION_HEADER) * j;
        const IMAGE_SECTION_HEADER* s = view.At<IMAGE_SECTION_HEADER>(at);
        if (!s)
            break;
        rows.push_back({view.StringAt(at, IMAGE_SIZEOF_SHORT_NAME), Cell(s->VirtualAddress), Cell(s->Misc.VirtualSize),
                        Cell(s->PointerToRawData), Cell(s->SizeOfRawData), Cell(s->Characteristics)});
    }
    return rows;
}
