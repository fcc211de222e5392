// The image state: where the loaded file's structures lie in its read-only mapped view.
// Written only by a successful load and by the main window's initialisation (which empties
// it); every other part of the program only reads it.
#pragma once

#include "platform/win32/pe.h"

// Header members
extern const IMAGE_DOS_HEADER* g_pDosHeader;          // base of the view; 0 when no file is loaded
extern const IMAGE_NT_HEADERS32* g_pNtHeaders;        // base + e_lfanew
extern const IMAGE_FILE_HEADER* g_pFileHeader;        // base + e_lfanew + 4
extern const IMAGE_OPTIONAL_HEADER32* g_pOptionalHeader;  // base + e_lfanew + 24
extern const IMAGE_SECTION_HEADER* g_pSectionHeaders;  // base + e_lfanew + 248
// Located-directory members
extern const IMAGE_IMPORT_DESCRIPTOR* g_pImportDescriptors;
extern const IMAGE_EXPORT_DIRECTORY* g_pExportDirectory;
extern DWORD g_dwImportSectionVA;
extern DWORD g_dwImportSectionRaw;
extern DWORD g_dwExportSectionVA;
extern DWORD g_dwExportSectionRaw;

// Sets every member to 0 (the view of an earlier file is no longer read).
void EmptyImageState();
