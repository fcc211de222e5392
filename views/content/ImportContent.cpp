#include "image/FileView.h"
#include "image/ImageState.h"
#include "res/texts.h"
#include "views/content/TextForms.h"
#include "views/content/ViewContent.h"

const ColumnSpec kImportDllColumns[6] = {
    {"Name", kv::texts::kDllNameColumn, 80},
    {"OriginalFirstThunk", "OriginalFirstThunk", 100},
    {"TimeDateStamp", kv::texts::kTimeDateStampColumn, 90},
    {"ForwarderChain", "ForwarderChain", 90},
    {"NameRVA", kv::texts::kNameRvaColumn, 90},
    {"FirstThunk", "     FirstThunk", 90},
};

const ColumnSpec kImportFunctionColumns[3] = {
    {"Thunk", kv::texts::kThunkColumn, 90},
    {"Hint", "         Hint", 90},
    {"Name", kv::texts::kFunctionNameColumn, 360},
};

namespace {

// A number cell of the import lists: "     %p".
[[gnu::always_inline]] inline Cell NumberCell(TextForm& text, DWORD value) { return text.Clear().Blanks(5).Hex(value).Text(); }

const IMAGE_IMPORT_DESCRIPTOR* Descriptor(uint64_t k)
{
    const FileView& view = LoadedView();
    return view.At<IMAGE_IMPORT_DESCRIPTOR>(view.OffsetOf(g_pImportDescriptors) + sizeof(IMAGE_IMPORT_DESCRIPTOR) * k);
}

}  // namespace

void ForEachImportDllRow(RowSink sink, uint64_t stringLimit, uint64_t firstRow)
{
    if (!g_pImportDescriptors)
        return;
    TextForm numbers[5];
    // Up to the first descriptor whose OriginalFirstThunk is 0, or the end of the file.
    for (uint64_t k = firstRow;; ++k) {
        const IMAGE_IMPORT_DESCRIPTOR* d = Descriptor(k);
        if (!d || d->OriginalFirstThunk == 0)
            return;
        const DWORD values[5] = {d->OriginalFirstThunk, d->TimeDateStamp, d->ForwarderChain, d->Name, d->FirstThunk};
        Cell cells[6] = {LoadedView().CharsAt(ImportTableOffset(d->Name), stringLimit)};
        for (int c = 0; c < 5; ++c)
            cells[c + 1] = NumberCell(numbers[c], values[c]);
        if (!sink({cells, 6, 0b111110}))
            return;
    }
}

void ForEachImportFunctionRow(uint64_t dllRow, RowSink sink, uint64_t stringLimit, uint64_t firstRow)
{
    const IMAGE_IMPORT_DESCRIPTOR* d = g_pImportDescriptors ? Descriptor(dllRow) : nullptr;
    if (!d)
        return;
    const FileView& view = LoadedView();
    TextForm thunkText, hintText;
    CString ordinalText;
    // The lookup array (never FirstThunk), up to its zero entry or the end of the file.
    const uint64_t thunks = ImportTableOffset(d->OriginalFirstThunk);
    DWORD thunk = 0;
    for (uint64_t j = firstRow; view.ReadDword(thunks + 4 * j, thunk) && thunk != 0; ++j) {
        Cell cells[3] = {NumberCell(thunkText, thunk)};
        if (thunk & IMAGE_ORDINAL_FLAG32) {
            const DWORD ordinal = thunk & ~IMAGE_ORDINAL_FLAG32;  // all 31 bits
            ordinalText.Format(kv::texts::kOrdinalFormat, static_cast<int>(ordinal), ordinal);
            cells[1] = "          ---";
            cells[2] = ordinalText.str();
        } else {
            // A hint/name entry: the hint, then the name 2 bytes further on. A hint outside
            // the file is an empty cell; the name is cut at the end of the file.
            const uint64_t entry = ImportTableOffset(thunk);
            WORD hint = 0;
            if (view.ReadWord(entry, hint))
                cells[1] = NumberCell(hintText, hint);
            cells[2] = view.CharsAt(entry + 2, stringLimit);
        }
        if (!sink({cells, 3, 0b011}))
            return;
    }
}
