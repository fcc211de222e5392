#include "image/FileView.h"
#include "image/ImageState.h"
#include "views/content/ViewContent.h"

const ColumnSpec kImportDllColumns[6] = {
    {"DLL名称", 80},        {"OriginalFirstThunk", 100}, {"日期时间标志", 90},
    {"ForwarderChain", 90}, {"     名称(RVA)", 90},      {"     FirstThunk", 90},
};

const ColumnSpec kImportFunctionColumns[3] = {
    {"   Thunk 值", 90},
    {"         Hint", 90},
    {"函数名", 360},
};

namespace {

CString Cell(DWORD value)
{
    CString s;
    s.Format("     %p", value);
    return s;
}

// Every RVA met in the import table is taken to lie in the import directory's own section.
uint64_t FileOffset(DWORD rva) { return SectionRelativeOffset(rva, g_dwImportSectionVA, g_dwImportSectionRaw); }

const IMAGE_IMPORT_DESCRIPTOR* Descriptor(uint64_t k)
{
    const FileView& view = LoadedView();
    return view.At<IMAGE_IMPORT_DESCRIPTOR>(view.OffsetOf(g_pImportDescriptors) + sizeof(IMAGE_IMPORT_DESCRIPTOR) * k);
}

}  // namespace

Rows ImportDllRows()
{
    Rows rows;
    if (!g_pImportDescriptors)
        return rows;
    // Up to the first descriptor whose OriginalFirstThunk is 0, or the end of the file.
    for (uint64_t k = 0;; ++k) {
        const IMAGE_IMPORT_DESCRIPTOR* d = Descriptor(k);
        if (!d || d->OriginalFirstThunk == 0)
            break;
        rows.push_back({LoadedView().StringAt(FileOffset(d->Name)), Cell(d->OriginalFirstThunk), Cell(d->TimeDateStamp),
                        Cell(d->ForwarderChain), Cell(d->Name), Cell(d->FirstThunk)});
    }
    return rows;
}

Rows ImportFunctionRows(int dllRow)
{
    Rows rows;
    if (!g_pImportDescriptors || dllRow < 0)
        return rows;
    const IMAGE_IMPORT_DESCRIPTOR* d = Descriptor(static_cast<uint64_t>(dllRow));
    if (!d)
        return rows;
    const FileView& view = LoadedView();
    // The lookup array (never FirstThunk), up to its zero entry or the end of the file.
    const uint64_t thunks = FileOffset(d->OriginalFirstThunk);
    DWORD thunk = 0;
    for (uint64_t j = 0; view.ReadDword(thunks + 4 * j, thunk) && thunk != 0; ++j) {
        if (thunk & IMAGE_ORDINAL_FLAG32) {
            const DWORD ordinal = thunk & ~IMAGE_ORDINAL_FLAG32;  // all 31 bits
            CString text;
            text.Format("序号:%dd   %xh", static_cast<int>(ordinal), ordinal);
            rows.push_back({Cell(thunk), CString("          ---"), text});
        } else {
            // A hint/name entry: the hint, then the name 2 bytes further on. A hint outside
            // the file is an empty cell; the name is cut at the end of the file.
            const uint64_t entry = FileOffset(thunk);
            WORD hint = 0;
            const bool hasHint = view.ReadWord(entry, hint);
            rows.push_back({Cell(thunk), hasHint ? Cell(hint) : CString(), view.StringAt(entry + 2)});
        }
    }
    return rows;
}
