#include "image/FileView.h"
#include "image/ImageState.h"
#include "views/content/TextForms.h"
#include "views/content/ViewContent.h"

const ColumnSpec kExportColumns[4] = {
    {"序号", 60},
    {"Virtual  Address", 90},
    {"RAW  Address", 85},
    {"函数名", 255},
};

namespace {

// Every RVA met in the export table is taken to lie in the export directory's own section,
// also a function's, which usually lies in another.
DWORD FileOffset(DWORD rva) { return SectionRelativeOffset(rva, g_dwExportSectionVA, g_dwExportSectionRaw); }

}  // namespace

ExportContentData ExportContent()
{
    ExportContentData out;
    const IMAGE_EXPORT_DIRECTORY* e = g_pExportDirectory;
    if (!e || !g_pOptionalHeader)
        return out;
    const FileView& view = LoadedView();
    out.edits = {
        {1000, HexField(g_pOptionalHeader->DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT].VirtualAddress)},
        {1001, HexField(e->Characteristics)},
        {1002, HexField(e->Base)},
        {1003, HexField(e->Name)},
        {1004, view.StringAt(FileOffset(e->Name))},
        {1005, HexField(e->NumberOfFunctions)},
        {1006, HexField(e->NumberOfNames)},
        {1007, HexField(e->AddressOfFunctions)},
        {1008, HexField(e->AddressOfNames)},
        {1009, HexField(e->AddressOfNameOrdinals)},
    };

    // One row per name, in the name table's order. The rows end where the name table or the
    // name-ordinal table leaves the file. An ordinal entry that selects no function (not
    // below NumberOfFunctions, or its slot outside the file) gives empty address cells.
    const uint64_t ordinals = FileOffset(e->AddressOfNameOrdinals);
    const uint64_t names = FileOffset(e->AddressOfNames);
    const uint64_t functions = FileOffset(e->AddressOfFunctions);
    for (uint64_t i = 0; i < e->NumberOfNames; ++i) {
        WORD n = 0;
        DWORD nameRva = 0;
        if (!view.ReadWord(ordinals + 2 * i, n) || !view.ReadDword(names + 4 * i, nameRva))
            break;
        DWORD address = 0;
        const bool hasAddress = n < e->NumberOfFunctions && view.ReadDword(functions + 4 * uint64_t(n), address);
        out.rows.push_back({Decimal(n), hasAddress ? HexField(address) : CString(),
                            hasAddress ? HexField(FileOffset(address)) : CString(), view.StringAt(FileOffset(nameRva))});
    }
    return out;
}
