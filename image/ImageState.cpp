#include "image/ImageState.h"

#include "image/FileView.h"
#include "platform/win32/kernel.h"

const IMAGE_DOS_HEADER* g_pDosHeader = nullptr;
const IMAGE_NT_HEADERS32* g_pNtHeaders = nullptr;
const IMAGE_FILE_HEADER* g_pFileHeader = nullptr;
const IMAGE_OPTIONAL_HEADER32* g_pOptionalHeader = nullptr;
const IMAGE_SECTION_HEADER* g_pSectionHeaders = nullptr;
const IMAGE_IMPORT_DESCRIPTOR* g_pImportDescriptors = nullptr;
const IMAGE_EXPORT_DIRECTORY* g_pExportDirectory = nullptr;
DWORD g_dwImportSectionVA = 0;
DWORD g_dwImportSectionRaw = 0;
DWORD g_dwExportSectionVA = 0;
DWORD g_dwExportSectionRaw = 0;

namespace {
// The view the image state refers to, with the file's size: the accessor's bounds.
FileView s_loadedView;
}  // namespace

const FileView& LoadedView() { return s_loadedView; }

void ReplaceLoadedView(const FileView& view)
{
    if (s_loadedView.Base() && s_loadedView.Base() != view.Base())
        UnmapViewOfFile(s_loadedView.Base());
    s_loadedView = view;
}

void EmptyImageState()
{
    g_pDosHeader = nullptr;
    g_pNtHeaders = nullptr;
    g_pFileHeader = nullptr;
    g_pOptionalHeader = nullptr;
    g_pSectionHeaders = nullptr;
    g_pImportDescriptors = nullptr;
    g_pExportDirectory = nullptr;
    g_dwImportSectionVA = 0;
    g_dwImportSectionRaw = 0;
    g_dwExportSectionVA = 0;
    g_dwExportSectionRaw = 0;
    ReplaceLoadedView(FileView());
}
