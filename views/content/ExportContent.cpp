/*
 * Turns the loaded image's export directory into display content: a fixed set of labelled edit
 * texts, and rows of four cells pushed one at a time into the caller's sink. Both functions start
 * from the shared image-state pointers and give nothing when the export directory or the optional
 * header is absent. Addresses stored in the directory pass through ExportTableOffset before the
 * file is read at them.
 */
#include "image/FileView.h"
#include "image/ImageState.h"
#include "res/resource.h"
#include "res/texts.h"
#include "views/content/TextForms.h"
#include "views/content/ViewContent.h"

// In the order of the cells that ForEachExportRow builds; reorder both together.
const ColumnSpec kExportColumns[4] = {
    {"NameOrdinal", kv::texts::kOrdinalColumn, 60},
    {"VirtualAddress", "Virtual  Address", 90},
    {"RawAddress", "RAW  Address", 85},
    {"Name", kv::texts::kFunctionNameColumn, 255},
};

EditTexts ExportEdits()
{
    const IMAGE_EXPORT_DIRECTORY* e = g_pExportDirectory;
    // The optional header is needed too: the first edit shows its data directory entry.
    if (!e || !g_pOptionalHeader)
        return {};
    const int first = IDC_FIRST_FIELD;
    return {
        {first + 0, "VirtualAddress", kv::texts::kExportOffsetLabel, HexField(g_pOptionalHeader->DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT].VirtualAddress)},
        {first + 1, "Characteristics", kv::texts::kExportCharacteristicsLabel, HexField(e->Characteristics)},
        {first + 2, "Base", kv::texts::kExportBaseLabel, HexField(e->Base)},
        {first + 3, "Name", kv::texts::kExportNameRvaLabel, HexField(e->Name)},
        {first + 4, "NameString", kv::texts::kExportNameLabel, LoadedView().EditTextAt(ExportTableOffset(e->Name))},
        {first + 5, "NumberOfFunctions", kv::texts::kFunctionCountLabel, HexField(e->NumberOfFunctions)},
        {first + 6, "NumberOfNames", kv::texts::kNameCountLabel, HexField(e->NumberOfNames)},
        {first + 7, "AddressOfFunctions", kv::texts::kFunctionsAddressLabel, HexField(e->AddressOfFunctions)},
        {first + 8, "AddressOfNames", kv::texts::kNamesAddressLabel, HexField(e->AddressOfNames)},
        {first + 9, "AddressOfNameOrdinals", kv::texts::kOrdinalsAddressLabel, HexField(e->AddressOfNameOrdinals)},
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
    const uint64_t ordinals = ExportTableOffset(e->AddressOfNameOrdinals);
    const uint64_t names = ExportTableOffset(e->AddressOfNames);
    const uint64_t functions = ExportTableOffset(e->AddressOfFunctions);
    TextForm ordinalText, addressText, offsetText;
    // The 64-bit index keeps 4 * i from wrapping for a huge claimed NumberOfNames.
    for (uint64_t i = firstRow; i < e->NumberOfNames; ++i) {
        WORD n = 0;
        DWORD nameRva = 0;
        if (!view.ReadWord(ordinals + 2 * i, n) || !view.ReadDword(names + 4 * i, nameRva))
            return;
        // Each number cell has its own TextForm, so one row's texts do not overwrite each other;
        // the next row reuses them.
        Cell cells[4] = {ordinalText.Clear().Decimal(n).Text(), Cell(), Cell(), view.CharsAt(ExportTableOffset(nameRva), stringLimit)};
        DWORD address = 0;
        // The ordinal entry indexes the function table directly, without Base: n = 3 reads the
        // address at functions + 12.
        if (n < e->NumberOfFunctions && view.ReadDword(functions + 4 * uint64_t(n), address)) {
            cells[1] = addressText.Clear().Hex(address).Text();
            cells[2] = offsetText.Clear().Hex(ExportTableOffset(address)).Text();
        }
        // The mask marks cells 0 to 2 as plain; the name, bit 3, comes from the file and may lack
        // a zero byte. A sink returning false ends the listing.
        if (!sink({cells, 4, 0b0111}))
            return;
    }
}
