#include "cli/FileDump.h"

#include <sys/mman.h>

#include "image/FileInfo.h"
#include "image/FileView.h"
#include "image/PeLoader.h"
#include "platform/win32/codepage.h"
#include "res/resource.h"

void ReleaseReadPages()
{
    const FileView& view = LoadedView();
    if (view.Base() && view.Size())
        madvise(const_cast<BYTE*>(view.Base()), static_cast<size_t>(view.Size()), MADV_DONTNEED);
}

FileDump DumpFile(const std::string& path)
{
    // A path converts to the code page and back unchanged, whatever its bytes.
    const std::string ansi = kv::Utf8ToPath(path);
    const char* ansiPath = ansi.c_str();
    const PeLoadResult result = LoadPeImage(ansiPath);
    if (!result.ok) {
        FileDump dump;
        dump.path = path;
        dump.load = result.failure;
        return dump;
    }
    FileDump dump = DumpLoadedImage(path);
    dump.metadata = MetadataContent(CreationDateText(ansiPath), GetFileVersionString(ansiPath));
    return dump;
}

FileDump DumpLoadedImage(const std::string& path)
{
    FileDump dump;
    dump.path = path;
    dump.loaded = true;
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
