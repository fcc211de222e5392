#include "image/FileView.h"
#include "image/ImageState.h"
#include "res/resource.h"
#include "views/content/TextForms.h"
#include "views/content/ViewContent.h"

const int kMoreButtonIds[6] = {IDC_MORE_DOS, IDC_MORE_FILE, IDC_MORE_SECTIONS, IDC_MORE_OPTIONAL, IDC_MORE_IMPORTS,
                               IDC_MORE_EXPORTS};

const char kPathLabel[] = "文件:";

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
        {IDC_ENTRY_POINT, "AddressOfEntryPoint", "程序入口:", o ? HexField(o->AddressOfEntryPoint) : none},
        {IDC_IMAGE_BASE, "ImageBase", "镜像基址:", o ? HexField(o->ImageBase) : none},
        {IDC_CODE_BASE, "BaseOfCode", "代码基址:", o ? HexField(o->BaseOfCode) : none},
        {IDC_DATA_BASE, "BaseOfData", "数据基址:", o ? HexField(o->BaseOfData) : none},
        {IDC_PE_HEADER_OFFSET, "PeHeaderOffset", "PE头基址:", haveLfanew ? HexField(lfanew) : none},
        {IDC_OPTIONAL_HEADER_OFFSET, "OptionalHeaderOffset", "可选头基址:", haveLfanew ? HexField(lfanew + 24) : none},
        {IDC_IMAGE_SIZE, "SizeOfImage", "镜像大小:", o ? HexField(o->SizeOfImage) : none},
        {IDC_CODE_SIZE, "SizeOfCode", "代码大小:", o ? HexField(o->SizeOfCode) : none},
        {IDC_FILE_HEADER_OFFSET, "FileHeaderOffset", "文件头基址:", haveLfanew ? HexField(lfanew + 4) : none},
        {IDC_SECTION_TABLE_OFFSET, "SectionTableOffset", "节基址:", haveLfanew ? HexField(lfanew + 248) : none},
        {IDC_PE_OFFSET, "e_lfanew", "PE基址:", haveLfanew ? HexField(lfanew) : none},
        {IDC_SECTION_COUNT, "NumberOfSections", "节数目:", f ? Decimal(f->NumberOfSections) : none},
        {IDC_SECTION_BASE, "SectionBase", "基址:", haveLfanew ? HexField(lfanew + 248) : none},
        {IDC_SUBSYSTEM, "Subsystem", "子系统:", o ? HexField(o->Subsystem) : none},
        {IDC_CHECKSUM, "CheckSum", "检验和:", o ? HexField(o->CheckSum) : none},
        {IDC_FILE_ALIGNMENT, "FileAlignment", "文件粒度:", o ? HexField(o->FileAlignment) : none},
        {IDC_SECTION_ALIGNMENT, "SectionAlignment", "节粒度:", o ? HexField(o->SectionAlignment) : none},
        {IDC_RVA_COUNT, "NumberOfRvaAndSizes", "RVA数及大小:", o ? HexField(o->NumberOfRvaAndSizes) : none},
    };
}

EditTexts MetadataContent(const CString& creationDate, const CString& fileVersion)
{
    return {{IDC_CREATION_TIME, "CreationTime", "创建时间:", creationDate}, {IDC_FILE_VERSION, "FileVersion", "文件版本:", fileVersion}};
}

namespace {

DWORD DirectoryRva(int entry) { return g_pOptionalHeader ? g_pOptionalHeader->DataDirectory[entry].VirtualAddress : 0; }

}  // namespace

const char* GuardFailure(int buttonId, bool pathEditEmpty)
{
    switch (buttonId) {
    case IDC_MORE_DOS:
        return g_pDosHeader ? nullptr : "无可用PE头信息";
    case IDC_MORE_FILE:
        return g_pFileHeader ? nullptr : "无可用文件头信息";
    case IDC_MORE_SECTIONS:
        return g_pSectionHeaders ? nullptr : "无可用节信息";
    case IDC_MORE_OPTIONAL:
        return g_pOptionalHeader ? nullptr : "无可用可选头信息";
    case IDC_MORE_IMPORTS:
        return !pathEditEmpty && g_pImportDescriptors && DirectoryRva(IMAGE_DIRECTORY_ENTRY_IMPORT) != 0
                   ? nullptr
                   : "无可用输入表信息";
    case IDC_MORE_EXPORTS:
        return !pathEditEmpty && g_pExportDirectory && DirectoryRva(IMAGE_DIRECTORY_ENTRY_EXPORT) != 0
                   ? nullptr
                   : "无可用输出表信息";
    default:
        return nullptr;
    }
}
