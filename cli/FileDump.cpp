#include "cli/FileDump.h"
#include "cli/FileList.h"

#include "image/FileInfo.h"
#include "image/PeLoader.h"
#include "res/resource.h"

FileDump DumpFile(const std::string& path)
{
    FileDump dump;
    dump.path = path;
    const OpenablePath openable(path);
    const char* ansiPath = openable.Ansi().c_str();
    const PeLoadResult result = LoadPeImage(ansiPath);
    dump.loaded = result.ok;
    if (!result.ok) {
        dump.load = result.failure;
        return dump;
    }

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
    if (holds(IDC_MORE_SECTIONS))
        dump.sections = SectionRows();
    if (holds(IDC_MORE_IMPORTS)) {
        ImportsDump imports;
        imports.dlls = ImportDllRows();
        for (size_t k = 0; k < imports.dlls.size(); ++k)
            imports.functions.push_back(ImportFunctionRows(static_cast<int>(k)));
        dump.imports = std::move(imports);
    }
    if (holds(IDC_MORE_EXPORTS))
        dump.exports = ExportContent();
    // What the metadata worker writes into edits 1011 and 1008 after a load.
    dump.metadata = MetadataDump{CreationDateText(ansiPath), GetFileVersionString(ansiPath)};
    return dump;
}
