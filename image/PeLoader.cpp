#include "image/PeLoader.h"

#include <cerrno>
#include <cstddef>
#include <cstring>

#include "image/FileView.h"
#include "image/ImageState.h"
#include "platform/win32/kernel.h"
#include "res/texts.h"

namespace {

using kv::texts::kMappingFailed;
using kv::texts::kNotPe;
using kv::texts::kOpenFailed;
using kv::texts::kViewFailed;

// The NT headers as this program reads every file: 32-bit layouts, the section table right
// after a 224-byte optional header whatever SizeOfOptionalHeader says.
const uint64_t kSectionTableOffset = sizeof(IMAGE_NT_HEADERS32);  // 248, from e_lfanew

PeLoadResult Failure(const char* text, std::string reason) { return {false, CString(text), std::move(reason)}; }

// Why the step just taken failed: the error its system call left in errno (cleared before
// it), else the layer's own refusal, which sets no errno.
std::string StepFailure()
{
    if (errno != 0)
        return std::strerror(errno);
    switch (GetLastError()) {
    case ERROR_ACCESS_DENIED:  // only regular files are opened
        return "not a regular file";
    case ERROR_FILE_INVALID:  // an empty file cannot be mapped
        return "an empty file";
    case ERROR_SHARING_VIOLATION:
        return "open elsewhere in this program without sharing reading";
    default:
        return "";
    }
}

// The header members from e_lfanew. A member is set only when its whole structure lies
// inside the file (the section table: when it starts inside the file or at its end); the DOS
// header is the base even when the file is shorter than its 64 bytes. e_lfanew is signed: a
// negative value leads before the file and sets nothing.
void LocateHeaders(ImageState& s)
{
    const FileView& view = s.view;
    s.pDosHeader = reinterpret_cast<const DosHeaderBytes*>(view.Base());
    LONG lfanew = 0;
    if (!view.Read(offsetof(IMAGE_DOS_HEADER, e_lfanew), lfanew) || lfanew < 0)
        return;
    const uint64_t nt = static_cast<uint64_t>(lfanew);
    s.pNtHeaders = view.At<IMAGE_NT_HEADERS32>(nt);
    s.pFileHeader = view.At<IMAGE_FILE_HEADER>(nt + offsetof(IMAGE_NT_HEADERS32, FileHeader));
    s.pOptionalHeader = view.At<IMAGE_OPTIONAL_HEADER32>(nt + offsetof(IMAGE_NT_HEADERS32, OptionalHeader));
    if (view.Holds(nt + kSectionTableOffset, 0))
        s.pSectionHeaders = reinterpret_cast<const SectionTableBytes*>(view.Base() + nt + kSectionTableOffset);
}

struct LocatedDirectory {
    const BYTE* position = nullptr;
    DWORD sectionVA = 0;
    DWORD sectionRaw = 0;
};

// The first section in table order whose virtual range [VirtualAddress, VirtualAddress +
// VirtualSize) (sum modulo 2^32) holds the RVA. The search ends without a hit where the
// table leaves the file, and the hit counts only when the directory's own structure of
// `size` bytes lies inside the file.
LocatedDirectory LocateDirectory(const ImageState& s, DWORD rva, uint64_t size)
{
    if (!s.pFileHeader || !s.pSectionHeaders)
        return {};
    const auto section = kv::FindSection(s.view, s.view.OffsetOf(s.pSectionHeaders), s.pFileHeader->NumberOfSections,
                                         [rva](const IMAGE_SECTION_HEADER& h) {
                                             return h.VirtualAddress <= rva &&
                                                    rva < static_cast<DWORD>(h.VirtualAddress + h.Misc.VirtualSize);
                                         });
    if (!section)
        return {};
    const DWORD offset = SectionRelativeOffset(rva, section->VirtualAddress, section->PointerToRawData);
    const BYTE* position = s.view.Span(offset, size);
    if (!position)
        return {};
    return {position, section->VirtualAddress, section->PointerToRawData};
}

void LocateDirectories(ImageState& s)
{
    // The directories' Size and NumberOfRvaAndSizes play no part.
    if (!s.pOptionalHeader)
        return;
    const LocatedDirectory exports = LocateDirectory(
        s, s.pOptionalHeader->DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT].VirtualAddress, sizeof(IMAGE_EXPORT_DIRECTORY));
    if (exports.position) {
        s.pExportDirectory = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(exports.position);
        s.dwExportSectionVA = exports.sectionVA;
        s.dwExportSectionRaw = exports.sectionRaw;
    }
    const LocatedDirectory imports = LocateDirectory(
        s, s.pOptionalHeader->DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress, sizeof(IMAGE_IMPORT_DESCRIPTOR));
    if (imports.position) {
        s.pImportDescriptors = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(imports.position);
        s.dwImportSectionVA = imports.sectionVA;
        s.dwImportSectionRaw = imports.sectionRaw;
    }
}

}  // namespace

bool LoadImageFromView(const FileView& view)
{
    WORD magic = 0;
    if (!view.ReadWord(0, magic) || magic != IMAGE_DOS_SIGNATURE)
        return false;
    ImageState next;
    next.view = view;
    LocateHeaders(next);
    LocateDirectories(next);
    ReplaceImageState(next);
    return true;
}

PeLoadResult LoadPeImage(const char* path)
{
    errno = 0;
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    const PeLoadResult result = LoadPeImageFromFile(file);
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    return result;
}

PeLoadResult LoadPeImageFromFile(HANDLE file)
{
    if (file == INVALID_HANDLE_VALUE)
        return Failure(kOpenFailed, StepFailure());
    // The file's size, taken before the mapping takes its own: should the file grow meanwhile,
    // the view is larger than the size kept. (It cannot fail on an open file; a size of 0
    // would only fail the "MZ" test.)
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size))
        size.QuadPart = 0;

    errno = 0;
    HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY | SEC_COMMIT, 0, 0, nullptr);
    if (!mapping)
        return Failure(kMappingFailed, StepFailure());
    errno = 0;
    const void* base = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
    if (!base) {
        const std::string reason = StepFailure();
        CloseHandle(mapping);
        return Failure(kViewFailed, reason);
    }

    // The bounds of every later read: that size, but never more than the view spans, should
    // the file have shrunk before the mapping took its size. (Pages the file stops reaching
    // later read as zeros.)
    MEMORY_BASIC_INFORMATION region{};
    const uint64_t spanned = VirtualQuery(base, &region, sizeof region) ? region.RegionSize : 0;
    const uint64_t bound = static_cast<uint64_t>(size.QuadPart) < spanned ? static_cast<uint64_t>(size.QuadPart) : spanned;
    const bool loaded = LoadImageFromView(FileView(base, bound));
    CloseHandle(mapping);
    if (!loaded) {
        UnmapViewOfFile(base);  // nothing refers to it
        return Failure(kNotPe, "no \"MZ\" at its start");
    }
    return {true, CString(), std::string()};
}
