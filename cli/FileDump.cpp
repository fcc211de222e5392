#include "cli/FileDump.h"

#include <sys/mman.h>
#include <sys/resource.h>

#include <algorithm>
#include <cerrno>

#include "cli/FileList.h"
#include "image/FileInfo.h"
#include "image/FileView.h"
#include "image/ImageState.h"
#include "image/PeLoader.h"
#include "platform/win32/codepage.h"
#include "res/resource.h"

namespace {

// Where the sections' raw data ends, within the file: the tables the rows walk lie in the
// sections; what follows them (an installer's payload, a signature) is not walked.
uint64_t SectionsEnd()
{
    const FileView& view = LoadedView();
    if (!g_pFileHeader || !g_pSectionHeaders)
        return 0;
    const uint64_t table = view.OffsetOf(g_pSectionHeaders);
    uint64_t end = 0;
    for (uint64_t j = 0; j < g_pFileHeader->NumberOfSections; ++j) {
        const IMAGE_SECTION_HEADER* s = view.At<IMAGE_SECTION_HEADER>(table + sizeof(IMAGE_SECTION_HEADER) * j);
        if (!s)
            break;
        end = std::max(end, uint64_t(s->PointerToRawData) + s->SizeOfRawData);
    }
    return std::min(end, view.Size());
}

// Where the export rows' tables end, within the file: a table that claims more rows than
// its section holds runs on past the sections (into a hole of a sparse file), and is walked
// as far as the file goes.
uint64_t ExportTablesEnd()
{
    const IMAGE_EXPORT_DIRECTORY* e = g_pExportDirectory;
    if (!e)
        return 0;
    const auto end = [](DWORD rva, uint64_t bytes) {
        return uint64_t(SectionRelativeOffset(rva, g_dwExportSectionVA, g_dwExportSectionRaw)) + bytes;
    };
    const uint64_t names = e->NumberOfNames;
    return std::min(std::max({end(e->AddressOfNameOrdinals, 2 * names), end(e->AddressOfNames, 4 * names),
                              end(e->AddressOfFunctions, 4 * uint64_t(e->NumberOfFunctions))}),
                    LoadedView().Size());
}

// A fault on the mapped file maps the whole page-cache folio that holds the page when that
// folio lies inside one mapping, and the page cache holds a file in folios of up to 2 MiB (a
// file written moments before in the largest): each of the tables the rows walk side by side
// would keep up to 2 MiB resident between two releases. The view cut into mappings of
// kPiece bytes, between offsets kPiece / 2 + k * kPiece, holds no folio of more than
// kPiece / 2 inside one of them, and a fault maps at most that or the 64 KiB the kernel maps
// around it. The pieces differ in nothing but alternately being left out of a core dump,
// which a file's unwritten private pages are by default anyway.
const uint64_t kPiece = 256 * 1024;

void CutViewIntoPieces(uint64_t end)
{
    BYTE* base = const_cast<BYTE*>(LoadedView().Base());
    for (uint64_t at = kPiece / 2; at < end; at += 2 * kPiece)
        madvise(base + at, static_cast<size_t>(std::min(kPiece, end - at)), MADV_DONTDUMP);
}

}  // namespace

namespace {

// The page faults of the process so far: the file's pages come in by faults only, each
// mapping at most the 128 KiB a piece allows (see kPiece).
long Faults()
{
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}
// A release walks the whole view, and the faults after it read back the pages still in use
// (the import descriptors, the page the rows are at): about 12 us, far more than the pages a
// few faults brought in are worth (the DLL rows asked for one every 64 rows, a fifth of the
// import dump's time). Fewer faults than this since the last release let it pass: at most
// 1 MiB more of the file stays resident.
const long kFaultsWorthARelease = 8;
long g_faultsAtRelease = 0;

}  // namespace

void ReleaseReadPages()
{
    const FileView& view = LoadedView();
    if (view.Base() && view.Size())
        madvise(const_cast<BYTE*>(view.Base()), static_cast<size_t>(view.Size()), MADV_DONTNEED);
}

void ReleaseFaultedPages()
{
    const long faults = Faults();
    if (faults - g_faultsAtRelease < kFaultsWorthARelease)
        return;
    ReleaseReadPages();
    g_faultsAtRelease = faults;
}

FileDump DumpFile(const std::string& path, const OpenedFile* opened)
{
    // A path converts to the code page and back unchanged, whatever its bytes.
    const std::string ansi = kv::Utf8ToPath(path);
    const char* ansiPath = ansi.c_str();
    HANDLE file = INVALID_HANDLE_VALUE;
    if (opened) {
        errno = opened->error;
        if (opened->fd >= 0)
            file = CreateFileFromDescriptor(opened->fd, GENERIC_READ, FILE_SHARE_READ);
    }
    const PeLoadResult result = opened ? LoadPeImageFromFile(file) : LoadPeImage(ansiPath);
    if (!result.ok) {
        if (file != INVALID_HANDLE_VALUE)
            CloseHandle(file);
        FileDump dump;
        dump.path = path;
        dump.load = result.failure;
        dump.reason = result.reason;
        return dump;
    }
    CutViewIntoPieces(std::max(SectionsEnd(), ExportTablesEnd()));
    FileDump dump = DumpLoadedImage(path);
    // The version from the view already mapped (and cut), not from a second mapping of the
    // file, whose folios would be resident whole; the date of the file opened, if the walk
    // opened it.
    const FileView& view = LoadedView();
    dump.metadata = MetadataContent(opened ? CreationDateText(file) : CreationDateText(ansiPath),
                                    ImageFileVersionString(view.Base(), view.Size()));
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    return dump;
}

FileDump DumpLoadedImage(const std::string& path)
{
    FileDump dump;
    dump.path = path;
    dump.loaded = true;
    dump.pe32Plus = g_pOptionalHeader && g_pOptionalHeader->Magic == IMAGE_NT_OPTIONAL_HDR64_MAGIC;
    dump.summary = SummaryContent();
    // The path edit holds the path, so it is never empty here.
    for (const int button : kMoreButtonIds)
        dump.guards.emplace_back(button, GuardFailure(button, false));
    auto holds = [](int button) { return GuardFailure(button, false) == nullptr; };

    if (holds(IDC_MORE_DOS))
        dump.dos = DosHeaderContent();
    if (holds(IDC_MORE_FILE))
        dump.fileHeader = FileHeaderContent();
    if (holds(IDC_MORE_OPTIONAL))
        dump.optional = OptionalHeaderContent();
    dump.sections = holds(IDC_MORE_SECTIONS);
    dump.imports = holds(IDC_MORE_IMPORTS);
    if (holds(IDC_MORE_EXPORTS))
        dump.exports = ExportEdits();
    return dump;
}
