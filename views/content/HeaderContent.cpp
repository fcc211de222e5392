// The three header views: DOS header, file header, optional header.
#include <cstddef>

#include "image/FileView.h"
#include "image/ImageState.h"
#include "res/resource.h"
#include "res/texts.h"
#include "views/content/TextForms.h"
#include "views/content/ViewContent.h"

namespace {

struct Field {
    int id;
    const char* key;
    const char* label;
    size_t offset;  // in its structure
    int width;      // bytes
};

// Each field of a structure at file offset `base` as a hex field; a field that does not lie
// inside the file is an empty text.
EditTexts FieldTexts(uint64_t base, bool located, const Field* fields, size_t count)
{
    EditTexts out;
    for (size_t i = 0; i < count; ++i) {
        DWORD value = 0;
        const bool read = located && LoadedView().ReadField(base + fields[i].offset, fields[i].width, value);
        out.push_back({fields[i].id, fields[i].key, fields[i].label, read ? HexField(value) : CString()});
    }
    return out;
}

// Edit IDC_FIRST_FIELD + k, named by its member, beside the label "member:".
#define KV_FIELD(k, type, member) \
    { IDC_FIRST_FIELD + (k), #member, #member ":", offsetof(type, member), static_cast<int>(sizeof(type::member)) }

// In the structure's field order, which is the order the edits are written in. e_cblp goes
// to edit 1002 and e_cp to 1001, as the template places them. The reserved arrays e_res
// (1014) and e_res2 (1017) each show their first word: a single hex field like every other
// edit, and the word a tool would stash something in first.
const Field kDosFields[] = {
    KV_FIELD(0, IMAGE_DOS_HEADER, e_magic),
    KV_FIELD(2, IMAGE_DOS_HEADER, e_cblp),
    KV_FIELD(1, IMAGE_DOS_HEADER, e_cp),
    KV_FIELD(3, IMAGE_DOS_HEADER, e_crlc),
    KV_FIELD(4, IMAGE_DOS_HEADER, e_cparhdr),
    KV_FIELD(5, IMAGE_DOS_HEADER, e_minalloc),
    KV_FIELD(6, IMAGE_DOS_HEADER, e_maxalloc),
    KV_FIELD(7, IMAGE_DOS_HEADER, e_ss),
    KV_FIELD(8, IMAGE_DOS_HEADER, e_sp),
    KV_FIELD(9, IMAGE_DOS_HEADER, e_csum),
    KV_FIELD(10, IMAGE_DOS_HEADER, e_ip),
    KV_FIELD(11, IMAGE_DOS_HEADER, e_cs),
    KV_FIELD(12, IMAGE_DOS_HEADER, e_lfarlc),
    KV_FIELD(13, IMAGE_DOS_HEADER, e_ovno),
    {IDC_FIRST_FIELD + 14, "e_res", "e_res[4]:", offsetof(IMAGE_DOS_HEADER, e_res), 2},
    KV_FIELD(15, IMAGE_DOS_HEADER, e_oemid),
    KV_FIELD(16, IMAGE_DOS_HEADER, e_oeminfo),
    {IDC_FIRST_FIELD + 17, "e_res2", "e_res2[10]:", offsetof(IMAGE_DOS_HEADER, e_res2), 2},
    KV_FIELD(18, IMAGE_DOS_HEADER, e_lfanew),
};

const Field kFileHeaderFields[] = {
    KV_FIELD(0, IMAGE_FILE_HEADER, Machine),
    KV_FIELD(1, IMAGE_FILE_HEADER, NumberOfSections),
    KV_FIELD(2, IMAGE_FILE_HEADER, TimeDateStamp),
    KV_FIELD(3, IMAGE_FILE_HEADER, PointerToSymbolTable),
    KV_FIELD(4, IMAGE_FILE_HEADER, NumberOfSymbols),
    KV_FIELD(5, IMAGE_FILE_HEADER, SizeOfOptionalHeader),
    KV_FIELD(6, IMAGE_FILE_HEADER, Characteristics),
};

const Field kOptionalFields[] = {
    KV_FIELD(0, IMAGE_OPTIONAL_HEADER32, Magic),
    KV_FIELD(1, IMAGE_OPTIONAL_HEADER32, MajorLinkerVersion),
    KV_FIELD(2, IMAGE_OPTIONAL_HEADER32, MinorLinkerVersion),
    KV_FIELD(3, IMAGE_OPTIONAL_HEADER32, SizeOfCode),
    KV_FIELD(4, IMAGE_OPTIONAL_HEADER32, SizeOfInitializedData),
    KV_FIELD(5, IMAGE_OPTIONAL_HEADER32, SizeOfUninitializedData),
    KV_FIELD(6, IMAGE_OPTIONAL_HEADER32, AddressOfEntryPoint),
    KV_FIELD(7, IMAGE_OPTIONAL_HEADER32, BaseOfCode),
    KV_FIELD(8, IMAGE_OPTIONAL_HEADER32, BaseOfData),
    KV_FIELD(9, IMAGE_OPTIONAL_HEADER32, ImageBase),
    KV_FIELD(10, IMAGE_OPTIONAL_HEADER32, SectionAlignment),
    KV_FIELD(11, IMAGE_OPTIONAL_HEADER32, FileAlignment),
    KV_FIELD(12, IMAGE_OPTIONAL_HEADER32, MajorOperatingSystemVersion),
    KV_FIELD(13, IMAGE_OPTIONAL_HEADER32, MinorOperatingSystemVersion),
    KV_FIELD(14, IMAGE_OPTIONAL_HEADER32, MajorImageVersion),
    KV_FIELD(15, IMAGE_OPTIONAL_HEADER32, MinorImageVersion),
    KV_FIELD(16, IMAGE_OPTIONAL_HEADER32, MajorSubsystemVersion),
    KV_FIELD(17, IMAGE_OPTIONAL_HEADER32, MinorSubsystemVersion),
    KV_FIELD(18, IMAGE_OPTIONAL_HEADER32, Win32VersionValue),
    KV_FIELD(19, IMAGE_OPTIONAL_HEADER32, SizeOfImage),
    KV_FIELD(20, IMAGE_OPTIONAL_HEADER32, SizeOfHeaders),
    KV_FIELD(21, IMAGE_OPTIONAL_HEADER32, CheckSum),
    KV_FIELD(22, IMAGE_OPTIONAL_HEADER32, Subsystem),
    KV_FIELD(23, IMAGE_OPTIONAL_HEADER32, DllCharacteristics),
    KV_FIELD(24, IMAGE_OPTIONAL_HEADER32, SizeOfStackReserve),
    KV_FIELD(25, IMAGE_OPTIONAL_HEADER32, SizeOfStackCommit),
    KV_FIELD(26, IMAGE_OPTIONAL_HEADER32, SizeOfHeapReserve),
    KV_FIELD(27, IMAGE_OPTIONAL_HEADER32, SizeOfHeapCommit),
    KV_FIELD(28, IMAGE_OPTIONAL_HEADER32, LoaderFlags),
    KV_FIELD(29, IMAGE_OPTIONAL_HEADER32, NumberOfRvaAndSizes),
};

#undef KV_FIELD

template <size_t N>
EditTexts FieldTexts(const void* structure, const Field (&fields)[N])
{
    return FieldTexts(structure ? LoadedView().OffsetOf(structure) : 0, structure != nullptr, fields, N);
}

}  // namespace

EditTexts DosHeaderContent()
{
    // The DOS header is the file's first 64 bytes; a shorter file shows what fits.
    return FieldTexts(g_pDosHeader, kDosFields);
}

EditTexts FileHeaderContent() { return FieldTexts(g_pFileHeader, kFileHeaderFields); }

namespace {

// By index, as the IMAGE_DIRECTORY_ENTRY_ constants name them.
const char* const kDirectoryNames[IMAGE_NUMBEROF_DIRECTORY_ENTRIES] = {
    "EXPORT", "IMPORT", "RESOURCE",     "EXCEPTION",      "SECURITY",   "BASERELOC", "DEBUG",    "ARCHITECTURE",
    "GLOBALPTR", "TLS", "LOAD_CONFIG", "BOUND_IMPORT", "IAT", "DELAY_IMPORT", "COM_DESCRIPTOR", "RESERVED",
};

}  // namespace

OptionalHeaderContentData OptionalHeaderContent()
{
    OptionalHeaderContentData out;
    out.edits = FieldTexts(g_pOptionalHeader, kOptionalFields);
    if (!g_pOptionalHeader)
        return out;
    // Always the sixteen entries: NumberOfRvaAndSizes is shown, not obeyed.
    for (int i = 0; i < IMAGE_NUMBEROF_DIRECTORY_ENTRIES; ++i) {
        const IMAGE_DATA_DIRECTORY& d = g_pOptionalHeader->DataDirectory[i];
        out.directories.push_back({kDirectoryNames[i], HexField(d.VirtualAddress), HexField(d.Size)});
        out.directoryLines.push_back(TextForm().Literal("DataDirectory[").Decimal(i).Literal("]").Copy());
        out.directoryLines.push_back("          ->Size                  = " + out.directories.back().size);
        out.directoryLines.push_back("          ->VirtualAddress = " + out.directories.back().virtualAddress);
        out.directoryLines.push_back(CString());
    }
    return out;
}
