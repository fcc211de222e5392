#include "image/PeLoader.h"

#include <cstddef>

#include "image/FileView.h"
#include "image/ImageState.h"
#include "platform/win32/kernel.h"

namespace {

const char kOpenFailed[] = "打开文件失败";
const char kMappingFailed[] = "创建文件映射失败";
const char kViewFailed[] = "映射文件视图到地址空间失败";
const char kNotPe[] = "不是有效的PE文件";

// The NT headers as this program reads every file: 32-bit layouts, the section table right
// after a 224-byte optional header whatever SizeOfOptionalHeader says.
const uint64_t kSectionTableOffset = sizeof(IMAGE_NT_HEADERS32);  // 248, from e_lfanew

// The eleven members, computed before any of them is replaced.
struct ImageStateValues {
    const IMAGE_DOS_HEADER* dos = nullptr;
    const IMAGE_NT_HEADERS32* nt = nullptr;
    const IMAGE_FILE_HEADER* fileHeader = nullptr;
    const IMAGE_OPTIONAL_HEADER32* optional = nullptr;
    const IMAGE_SECTION_HEADER* sections = nullptr;
    const IMAGE_IMPORT_DESCRIPTOR* imports = nullptr;
    const IMAGE_EXPORT_DIRECTORY* exports = nullptr;
    DWORD importVA = 0, importRaw = 0, exportVA = 0, exportRaw = 0;
};

PeLoadResult Failure(const char* text) { return {false, CString(text)}; }

// The header members from e_lfanew. A member is set only when its whole structure lies
// inside the file (the section table: when it starts inside the file or at its end), so
// every header a reader is given can be read without a check; the DOS header is the base
// even when the file is shorter than its 64 bytes. e_lfanew is signed: a negative value
// leads before the file and sets nothing.
void LocateHeaders(const FileView& view, ImageStateValues& s)
{
    s.dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(view.Base());
    DWORD raw = 0;
    if (!view.ReadDword(offsetof(IMAGE_DOS_HEADER, e_lfanew), raw))
        return;
    const int64_t lfanew = static_cast<LONG>(raw);
    if (lfanew < 0)
        return;
    const uint64_t nt = static_cast<uint64_t>(lfanew);
    s.nt = view.At<IMAGE_NT_HEADERS32>(nt);
    s.fileHeader = view.At<IMAGE_FILE_HEADER>(nt + offsetof(IMAGE_NT_HEADERS32, FileHeader));
    s.optional = view.At<IMAGE_OPTIONAL_HEADER32>(nt + offsetof(IMAGE_NT_HEADERS32, OptionalHeader));
    if (view.Holds(nt + kSectionTableOffset, 0))
        s.sections = reinterpret_cast<const IMAGE_SECTION_HEADER*>(view.Base() + nt + kSectionTableOffset);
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
LocatedDirectory LocateDirectory(const FileView& view, const ImageStateValues& s, DWORD rva, uint64_t size)
{
    if (!s.fileHeader || !s.sections)
        return {};
    const uint64_t table = view.OffsetOf(s.sections);
    for (uint64_t i = 0; i < s.fileHeader->NumberOfSections; ++i) {
        const IMAGE_SECTION_HEADER* section = view.At<IMAGE_SECTION_HEADER>(table + sizeof(IMAGE_SECTION_HEADER) * i);
        if (!section)
            return {};
        const DWORD va = section->VirtualAddress;
        if (va <= rva && rva < static_cast<DWORD>(va + section->Misc.VirtualSize)) {
            const DWORD offset = SectionRelativeOffset(rva, va, section->PointerToRawData);
            if (!view.Holds(offset, size))
                return {};
            return {view.Base() + offset, va, section->PointerToRawData};
        }
    }
    return {};
}

void LocateDirectories(const FileView& view, ImageStateValues& s)
{
    // The directories' Size and NumberOfRvaAndSizes play no part.
    if (!s.optional)
        return;
    const LocatedDirectory exports = LocateDirectory(
        view, s, s.optional->DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT].VirtualAddress, sizeof(IMAGE_EXPORT_DIRECTORY));
    if (exports.position) {
        s.exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(exports.position);
        s.exportVA = exports.sectionVA;
        s.exportRaw = exports.sectionRaw;
    }
    const LocatedDirectory imports = LocateDirectory(
        view, s, s.optional->DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress, sizeof(IMAGE_IMPORT_DESCRIPTOR));
    if (imports.position) {
        s.imports = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(imports.position);
        s.importVA = imports.sectionVA;
        s.importRaw = imports.sectionRaw;
    }
}

void ReplaceImageState(const FileView& view, const ImageStateValues& s)
{
    ReplaceLoadedView(view);
    g_pDosHeader = s.dos;
    g_pNtHeaders = s.nt;
    g_pFileHeader = s.fileHeader;
    g_pOptionalHeader = s.optional;
    g_pSectionHeaders = s.sections;
    g_pImportDescriptors = s.imports;
    g_pExportDirectory = s.exports;
    g_dwImportSectionVA = s.importVA;
    g_dwImportSectionRaw = s.importRaw;
    g_dwExportSectionVA = s.exportVA;
    g_dwExportSectionRaw = s.exportRaw;
}

}  // namespace

PeLoadResult LoadPeImage(const char* path)
{
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return Failure(kOpenFailed);
    // The bounds of every later read. Taken before the mapping: should the file grow
    // meanwhile, the view is larger than the size kept, never smaller. (It cannot fail on an
    // open file; a size of 0 would only fail the "MZ" test.)
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size))
        size.QuadPart = 0;

    HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY | SEC_COMMIT, 0, 0, nullptr);
    if (!mapping) {
        CloseHandle(file);
        return Failure(kMappingFailed);
    }
    const void* base = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
    if (!base) {
        CloseHandle(file);
        CloseHandle(mapping);
        return Failure(kViewFailed);
    }

    const FileView view(base, static_cast<uint64_t>(size.QuadPart));
    WORD magic = 0;
    if (!view.ReadWord(0, magic) || magic != IMAGE_DOS_SIGNATURE) {
        CloseHandle(file);
        CloseHandle(mapping);
        UnmapViewOfFile(base);  // nothing refers to it
        return Failure(kNotPe);
    }

    ImageStateValues values;
    LocateHeaders(view, values);
    LocateDirectories(view, values);
    ReplaceImageState(view, values);
    CloseHandle(file);
    CloseHandle(mapping);
    return {true, CString()};
}
