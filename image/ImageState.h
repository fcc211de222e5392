// The image state: where the loaded file's structures lie in its read-only mapped view.
// Written only by a successful load and by the main window's initialisation (which empties
// it); every other part of the program only reads it, through the g_ names below.
#pragma once

#include "image/FileView.h"
#include "platform/win32/pe.h"

// The DOS header and the section table may be cut short by the end of the file (a file of
// the two bytes "MZ" loads; the table may begin right at the end). Their members point at
// types without fields, so nothing can read past the end through them: their fields are read
// through LoadedView()'s checked reads. The other headers are set only when they lie wholly
// inside the file.
struct DosHeaderBytes;
struct SectionTableBytes;

struct ImageState {
    FileView view;  // the mapped view and the file's size: the bounds of every read
    // Header members
    const DosHeaderBytes* pDosHeader = nullptr;  // base of the view; 0 when no file is loaded
    const IMAGE_NT_HEADERS32* pNtHeaders = nullptr;            // base + e_lfanew
    const IMAGE_FILE_HEADER* pFileHeader = nullptr;            // base + e_lfanew + 4
    const IMAGE_OPTIONAL_HEADER32* pOptionalHeader = nullptr;  // base + e_lfanew + 24
    const SectionTableBytes* pSectionHeaders = nullptr;        // base + e_lfanew + 248
    // Located-directory members: a directory and the section it was found in
    const IMAGE_IMPORT_DESCRIPTOR* pImportDescriptors = nullptr;
    const IMAGE_EXPORT_DIRECTORY* pExportDirectory = nullptr;
    DWORD dwImportSectionVA = 0;
    DWORD dwImportSectionRaw = 0;
    DWORD dwExportSectionVA = 0;
    DWORD dwExportSectionRaw = 0;
};

// The view that the image state refers to: base and size of the loaded file. Empty (size 0)
// when no file is loaded.
const FileView& LoadedView();

// The file offset of an RVA met in the import or the export table: every one is taken to lie
// in the directory's own section (a function's too, which usually lies in another), and
// converted through it modulo 2^32.
DWORD ImportTableOffset(DWORD rva);
DWORD ExportTableOffset(DWORD rva);

// Replaces the whole image state with `next`, whose view it takes over; the view it referred
// to before is unmapped, since nothing reads it again.
void ReplaceImageState(const ImageState& next);
// Sets every member to 0 and releases the view.
void EmptyImageState();

// A state borrowed for a while by a caller that owns its view (the Python module, whose
// images each keep their own): the thread's image state is `lent` until the scope ends, and
// then empty again; neither view is unmapped by it.
class LentImageState {
public:
    explicit LentImageState(const ImageState& lent);
    ~LentImageState();
    LentImageState(const LentImageState&) = delete;
    LentImageState& operator=(const LentImageState&) = delete;
};
// The state the last load put in place, taken over by the caller: the image state is empty
// again and the view is the caller's to unmap.
ImageState TakeImageState();

namespace image_state_detail {
#ifdef KV_IMAGE_STATE_PER_THREAD
extern thread_local ImageState current;  // written only by the functions above
#else
extern ImageState current;  // written only by the functions above
#endif
}

#ifdef KV_IMAGE_STATE_PER_THREAD
// The library form gives every thread an image state of its own, so that images can be read
// side by side: the names read the calling thread's (a reference bound once would keep the
// first thread's).
#define KV_CURRENT_IMAGE_MEMBER(m) \
    (static_cast<const decltype(image_state_detail::current.m)&>(image_state_detail::current.m))
#define g_pDosHeader KV_CURRENT_IMAGE_MEMBER(pDosHeader)
#define g_pNtHeaders KV_CURRENT_IMAGE_MEMBER(pNtHeaders)
#define g_pFileHeader KV_CURRENT_IMAGE_MEMBER(pFileHeader)
#define g_pOptionalHeader KV_CURRENT_IMAGE_MEMBER(pOptionalHeader)
#define g_pSectionHeaders KV_CURRENT_IMAGE_MEMBER(pSectionHeaders)
#define g_pImportDescriptors KV_CURRENT_IMAGE_MEMBER(pImportDescriptors)
#define g_pExportDirectory KV_CURRENT_IMAGE_MEMBER(pExportDirectory)
#define g_dwImportSectionVA KV_CURRENT_IMAGE_MEMBER(dwImportSectionVA)
#define g_dwImportSectionRaw KV_CURRENT_IMAGE_MEMBER(dwImportSectionRaw)
#define g_dwExportSectionVA KV_CURRENT_IMAGE_MEMBER(dwExportSectionVA)
#define g_dwExportSectionRaw KV_CURRENT_IMAGE_MEMBER(dwExportSectionRaw)
#else
// The process-wide names, read-only.
inline const DosHeaderBytes* const& g_pDosHeader = image_state_detail::current.pDosHeader;
inline const IMAGE_NT_HEADERS32* const& g_pNtHeaders = image_state_detail::current.pNtHeaders;
inline const IMAGE_FILE_HEADER* const& g_pFileHeader = image_state_detail::current.pFileHeader;
inline const IMAGE_OPTIONAL_HEADER32* const& g_pOptionalHeader = image_state_detail::current.pOptionalHeader;
inline const SectionTableBytes* const& g_pSectionHeaders = image_state_detail::current.pSectionHeaders;
inline const IMAGE_IMPORT_DESCRIPTOR* const& g_pImportDescriptors = image_state_detail::current.pImportDescriptors;
inline const IMAGE_EXPORT_DIRECTORY* const& g_pExportDirectory = image_state_detail::current.pExportDirectory;
inline const DWORD& g_dwImportSectionVA = image_state_detail::current.dwImportSectionVA;
inline const DWORD& g_dwImportSectionRaw = image_state_detail::current.dwImportSectionRaw;
inline const DWORD& g_dwExportSectionVA = image_state_detail::current.dwExportSectionVA;
inline const DWORD& g_dwExportSectionRaw = image_state_detail::current.dwExportSectionRaw;
#endif
