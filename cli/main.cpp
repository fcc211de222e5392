// korvane-dump [--json] PATH...: what the main window and its detail views show for each
// file, from the same functions that fill the windows, without opening any window.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "cli/FileDump.h"
#include "cli/FileList.h"
#include "platform/win32/codepage.h"

namespace {

const char kUsage[] =
    "usage: korvane-dump [--json] [--files-from LIST] PATH...\n"
    "\n"
    "Prints what Korvane's main window and its six detail views show for each PE file:\n"
    "the summary, the guards of the MORE buttons, the DOS, file and optional headers,\n"
    "the section table, the imports (with each DLL's functions) and the exports.\n"
    "A folder is walked recursively, in byte order of the names, for its regular files;\n"
    "links inside it are not followed, FIFOs, sockets and devices are passed over.\n"
    "\n"
    "  --json               one JSON object per file, one per line, in UTF-8\n"
    "  --files-from LIST    also the paths in the file LIST, one per line (- for standard input)\n"
    "  --help               this text\n"
    "  --version            the version\n"
    "\n"
    "Exit status: 0 when every file loaded, 1 when a file failed to load or a folder could\n"
    "not be read (its message on standard error), 2 for a usage error or a list that cannot\n"
    "be read.\n";

int UsageError(const std::string& why)
{
    std::fprintf(stderr, "korvane-dump: %s\n%s", why.c_str(), kUsage);
    return 2;
}

// A path from the command line, or a list of paths opened while the options are read, so
// that one that cannot be opened stops the run before anything is printed.
struct Source {
    std::string name;
    std::FILE* list = nullptr;
};

std::FILE* OpenList(const std::string& name, std::string& error)
{
    if (name == "-")
        return stdin;
    std::FILE* f = std::fopen(name.c_str(), "r");
    struct stat st;
    if (f && ::fstat(fileno(f), &st) == 0 && S_ISDIR(st.st_mode)) {
        std::fclose(f);
        errno = EISDIR;
        f = nullptr;
    }
    if (!f)
        error = "cannot read the list " + name + ": " + std::strerror(errno);
    return f;
}

}  // namespace

int main(int argc, char** argv)
{
    bool json = false;
    bool optionsEnded = false;
    std::vector<Source> sources;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (optionsEnded || arg == "-" || arg[0] != '-') {
            sources.push_back({arg});
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "--version") {
            std::puts("korvane-dump " KV_VERSION);
            return 0;
        } else if (arg == "--json") {
            json = true;
        } else if (arg == "--files-from" || arg.rfind("--files-from=", 0) == 0) {
            std::string name;
            if (arg == "--files-from") {
                if (i + 1 == argc)
                    return UsageError("--files-from needs a LIST (a file, or - for standard input)");
                name = argv[++i];
            } else {
                name = arg.substr(std::strlen("--files-from="));
            }
            std::string error;
            std::FILE* list = OpenList(name, error);
            if (!list)
                return UsageError(error);
            sources.push_back({name, list});
        } else {
            return UsageError("unknown option " + arg);
        }
    }
    if (sources.empty())
        return UsageError("no file given");

    int status = 0;
    auto Fail = [&status](int code) { status = std::max(status, code); };
    bool first = true;
    PathVisitor visitor;
    visitor.file = [&](const std::string& path) {
        const FileDump dump = DumpFile(path);
        if (!dump.loaded) {
            std::fprintf(stderr, "korvane-dump: %s: %s\n", path.c_str(), kv::AnsiToUtf8(dump.load.str()).c_str());
            Fail(1);
        }
        std::string out = json ? ToJson(dump) + '\n' : (first ? "" : "\n") + ToText(dump);
        first = false;
        std::fwrite(out.data(), 1, out.size(), stdout);
    };
    visitor.note = [&](const std::string& path, const std::string& why, bool failure) {
        std::fprintf(stderr, "korvane-dump: %s: %s\n", path.c_str(), why.c_str());
        if (failure)
            Fail(1);
    };
    for (const Source& source : sources) {
        if (!source.list) {
            VisitPath(source.name, visitor);
            continue;
        }
        std::string error;
        const bool read = VisitList(source.list, visitor, error);
        if (source.list != stdin)
            std::fclose(source.list);
        if (!read) {
            std::fprintf(stderr, "korvane-dump: cannot read the list %s to its end: %s\n", source.name.c_str(),
                         error.c_str());
            Fail(2);
        }
    }
    return std::fflush(stdout) == 0 ? status : 1;
}
