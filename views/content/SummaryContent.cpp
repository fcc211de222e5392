#include "image/FileView.h"
#include "image/ImageState.h"
#include "res/resource.h"
#include "res/texts.h"
#include "views/content/TextForms.h"
#include "views/content/ViewContent.h"

// GuardFailure has a case for each of these ids; an id added here without one would fall to its
// default and pass.
const int kMoreButtonIds[6] = {IDC_MORE_DOS, IDC_MORE_FILE, IDC_MORE_SECTIONS, IDC_MORE_OPTIONAL, IDC_MORE_IMPORTS,
                               IDC_MORE_EXPORTS};

EditTexts SummaryContent()
{
    // A header that does not lie inside the file was not located: its fields are written as
    // empty texts, so none keeps the value of a file loaded before.
    const IMAGE_OPTIONAL_HEADER32* o = g_pOptionalHeader;
    const IMAGE_FILE_HEADER* f = g_pFileHeader;
    DWORD lfanew = 0;  // the offsets are e_lfanew-based, modulo 2^32
    const bool haveLfanew = g_pDosHeader && LoadedView().ReadDword(offsetof(IMAGE_DOS_HEADER, e_lfanew), lfanew);
    const CString none;
    return {
        {IDC_ENTRY_POINT, "AddressOfEntryPoint", kv::texts::kEntryPointLabel, o ? HexField(o->AddressOfEntryPoint) : none},
        {IDC_IMAGE_BASE, "ImageBase", kv::texts::kImageBaseLabel, o ? HexField(o->ImageBase) : none},
        {IDC_CODE_BASE, "BaseOfCode", kv::texts::kCodeBaseLabel, o ? HexField(o->BaseOfCode) : none},
        {IDC_DATA_BASE, "BaseOfData", kv::texts::kDataBaseLabel, o ? HexField(o->BaseOfData) : none},
        {IDC_PE_HEADER_OFFSET, "PeHeaderOffset", kv::texts::kPeHeaderOffsetLabel, haveLfanew ? HexField(lfanew) : none},
        {IDC_OPTIONAL_HEADER_OFFSET, "OptionalHeaderOffset", kv::texts::kOptionalHeaderOffsetLabel, haveLfanew ? HexField(lfanew + 24) : none},
        {IDC_IMAGE_SIZE, "SizeOfImage", kv::texts::kImageSizeLabel, o ? HexField(o->SizeOfImage) : none},
        {IDC_CODE_SIZE, "SizeOfCode", kv::texts::kCodeSizeLabel, o ? HexField(o->SizeOfCode) : none},
        {IDC_FILE_HEADER_OFFSET, "FileHeaderOffset", kv::texts::kFileHeaderOffsetLabel, haveLfanew ? HexField(lfanew + 4) : none},
        {IDC_SECTION_TABLE_OFFSET, "SectionTableOffset", kv::texts::kSectionTableOffsetLabel, haveLfanew ? HexField(lfanew + 248) : none},
        {IDC_PE_OFFSET, "e_lfanew", kv::texts::kPeOffsetLabel, haveLfanew ? HexField(lfanew) : none},
        {IDC_SECTION_COUNT, "NumberOfSections", kv::texts::kSectionCountLabel, f ? Decimal(f->NumberOfSections) : none},
        {IDC_SECTION_BASE, "SectionBase", kv::texts::kSectionBaseLabel, haveLfanew ? HexField(lfanew + 248) : none},
        {IDC_SUBSYSTEM, "Subsystem", kv::texts::kSubsystemLabel, o ? HexField(o->Subsystem) : none},
        {IDC_CHECKSUM, "CheckSum", kv::texts::kCheckSumLabel, o ? HexField(o->CheckSum) : none},
        {IDC_FILE_ALIGNMENT, "FileAlignment", kv::texts::kFileAlignmentLabel, o ? HexField(o->FileAlignment) : none},
        {IDC_SECTION_ALIGNMENT, "SectionAlignment", kv::texts::kSectionAlignmentLabel, o ? HexField(o->SectionAlignment) : none},
        {IDC_RVA_COUNT, "NumberOfRvaAndSizes", kv::texts::kRvaCountLabel, o ? HexField(o->NumberOfRvaAndSizes) : none},
    };
}

EditTexts MetadataContent(const CString& creationDate, const CString& fileVersion)
{
    return {{IDC_CREATION_TIME, "CreationTime", kv::texts::kCreationTimeLabel, creationDate}, {IDC_FILE_VERSION, "FileVersion", kv::texts::kFileVersionLabel, fileVersion}};
}

namespace {

// A missing optional header gives 0, the same as an absent directory, so the guards below need no
// null test of their own.
DWORD DirectoryRva(int entry) { return g_pOptionalHeader ? g_pOptionalHeader->DataDirectory[entry].VirtualAddress : 0; }

}  // namespace

const char* GuardFailure(int buttonId, bool pathEditEmpty)
{
    switch (buttonId) {
    case IDC_MORE_DOS:
        return g_pDosHeader ? nullptr : kv::texts::kNoDosHeader;
    case IDC_MORE_FILE:
        return g_pFileHeader ? nullptr : kv::texts::kNoFileHeader;
    case IDC_MORE_SECTIONS:
        return g_pSectionHeaders ? nullptr : kv::texts::kNoSections;
    case IDC_MORE_OPTIONAL:
        return g_pOptionalHeader ? nullptr : kv::texts::kNoOptionalHeader;
    case IDC_MORE_IMPORTS:
        return !pathEditEmpty && g_pImportDescriptors && DirectoryRva(IMAGE_DIRECTORY_ENTRY_IMPORT) != 0
                   ? nullptr
                   : kv::texts::kNoImports;
    case IDC_MORE_EXPORTS:
        return !pathEditEmpty && g_pExportDirectory && DirectoryRva(IMAGE_DIRECTORY_ENTRY_EXPORT) != 0
                   ? nullptr
                   : kv::texts::kNoExports;
    default:
        return nullptr;
    }
}
