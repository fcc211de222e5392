#include "image/FileView.h"
#include "image/ImageState.h"
#include "res/texts.h"
#include "views/content/TextForms.h"
#include "views/content/ViewContent.h"

const ColumnSpec kSectionColumns[6] = {
    {"Name", kv::texts::kSectionNameColumn, 60},
    {"VirtualAddress", "Virtual Address", 85},
    {"VirtualSize", "       V Size", 85},
    {"PointerToRawData", " RAW  Address", 85},
    {"SizeOfRawData", "    RAW Size", 85},
    {"Characteristics", kv::texts::kSectionFlagsColumn, 85},
};

void ForEachSectionRow(RowSink sink)
{
    if (!g_pFileHeader || !g_pSectionHeaders)
        return;
    const FileView& view = LoadedView();
    const uint64_t table = view.OffsetOf(g_pSectionHeaders);
    TextForm numbers[5];
    // NumberOfSections rows, fewer when the table leaves the file.
    for (uint64_t j = 0; j < g_pFileHeader->NumberOfSections; ++j) {
        const uint64_t at = table + sizeof(IMAGE_SECTION_HEADER) * j;
        const IMAGE_SECTION_HEADER* s = view.At<IMAGE_SECTION_HEADER>(at);
        if (!s)
            break;
        const DWORD values[5] = {s->VirtualAddress, s->Misc.VirtualSize, s->PointerToRawData, s->SizeOfRawData,
                                 s->Characteristics};
        Cell cells[6] = {view.TextAt(at, IMAGE_SIZEOF_SHORT_NAME)};
        for (int c = 0; c < 5; ++c) {
            cells[c + 1] = numbers[c].Clear().Blanks(2).Hex(values[c]).Text();
        }
        if (!sink({cells, 6, 0b111110}))
            return;
    }
}
