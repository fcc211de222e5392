#include "image/FileView.h"
#include "image/ImageState.h"
#include "res/resource.h"
#include "views/content/TextForms.h"
#include "views/content/ViewContent.h"

const ColumnSpec kExportColumns[4] = {
    {"NameOrdinal", "序号", 60},
    {"VirtualAddress", "Virtual  Address", 90},
    {"RawAddress", "RAW  Address", 85},
    {"Name", "函数名", 255},
};

namespace {

// Every RVA met in the export table is taken to lie in the export directory's own section,
// also a function's, which usually lies in another.
DWORD FileOffset(DWORD rva) { return SectionRelativeOffset(rva, g_dwExportSectionVA, g_dwExportSectionRaw); }

}  // namespace

EditTexts ExportEdits()
{
    const IMAGE_EXPORT_DIRECTORY* e = g_pExportDirectory;
    if (!e || !g_pOptionalHeader)
        return {};
    const int first = IDC_FIRST_FIELD;
    return {
        {first + 0, "VirtualAddress", "输出表偏移:", HexField(g_pOptionalHeader->DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT].VirtualAddress)},
        {first + 1, "Characteristics", "特征值:", HexField(e->Characteristics)},
        {first + 2, "Base", "基址:", HexField(e->Base)},
        {first + 3, "Name", "名称(RVA):", HexField(e->Name)},
        {first + 4, "NameString", "名称字串:", LoadedView().EditTextAt(FileOffset(e->Name))},
        {first + 5, "NumberOfFunctions", "函数数量:", HexField(e->NumberOfFunctions)},
        {first + 6, "NumberOfNames", "函数名数量:", HexField(e->NumberOfNames)},
        {first + 7, "AddressOfFunctions", "函数地址:", HexField(e->AddressOfFunctions)},
        {first + 8, "AddressOfNames", "函数名称地址:", HexField(e->AddressOfNames)},
        {first + 9, "AddressOfNameOrdinals", "函数名序号地址:", HexField(e->AddressOfNameOrdinals)},
    };
}

void ForEachExportRow(RowSink sink, uint64_t stringLimit, uint64_t firstRow)
{
    const IMAGE_EXPORT_DIRECTORY* e = g_pExportDirectory;
    if (!e || !g_pOptionalHeader)
        return;
    const FileView& view = LoadedView();
    // One row per name, in the name table's order. The rows end where the name table or the
    // name-ordinal table leaves the file. An ordinal entry that selects no function (not
    // below NumberOfFunctions, or its slot outside the file) gives empty address cells.
    const uint64_t ordinals = FileOffset(e->AddressOfNameOrdinals);
    const uint64_t names = FileOffset(e->AddressOfNames);
    const uint64_t functions = FileOffset(e->AddressOfFunctions);
    CString ordinalText, addressText, offsetText;
    for (uint64_t i = firstRow; i < e->NumberOfNames; ++i) {
        WORD n = 0;
        DWORD nameRva = 0;
        if (!view.ReadWord(ordinals + 2 * i, n) || !view.ReadDword(names + 4 * i, nameRva))
            return;
        ordinalText.Format("%d", n);
        Cell cells[4] = {ordinalText.str(), Cell(), Cell(), view.CharsAt(FileOffset(nameRva), stringLimit)};
        DWORD address = 0;
        if (n < e->NumberOfFunctions && view.ReadDword(functions + 4 * uint64_t(n), address)) {
            addressText.Format("%p", address);
            offsetText.Format("%p", FileOffset(address));
            cells[1] = addressText.str();
            cells[2] = offsetText.str();
        }
        if (!sink({cells, 4}))
            return;
    }
}
