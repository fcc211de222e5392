// korvane-dump [--json[=ids]] [--max-output BYTES] PATH...: what the main window and its detail views show for each
// file, from the same functions that fill the windows, without opening any window.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "cli/FileDump.h"
#include "cli/FileList.h"
#include "image/ImageState.h"
#include "platform/win32/codepage.h"

namespace {

// Reads the whole command line into an ordered list of sources and a choice of writer, then dumps
// file after file through one DumpOutput on standard output. A usage error or a list that cannot
// be opened therefore stops the run before any file is dumped. VisitPath and VisitList hand what
// they find to the two callbacks main puts into a PathVisitor: one dumps a file, the other reports
// a message on standard error. Failures of single files are gathered in a status while the run
// goes on, but a failed write to standard output ends the process at once.
const char kUsage[] =
    "usage: korvane-dump [--json[=ids]] [--max-output BYTES] [--files-from LIST] [--] PATH...\n"
    "\n"
    "Prints what Korvane's main window and its six detail views show for each PE file:\n"
    "the summary, the guards of the MORE buttons, the DOS, file and optional headers,\n"
    "the section table, the imports (with each DLL's functions) and the exports.\n"
    "A folder is walked recursively, in byte order of the names, for its regular files;\n"
    "links inside it are not followed, FIFOs, sockets and devices are passed over.\n"
    "\n"
    "  --json               one JSON object per file, one per line, in UTF-8, keyed by the\n"
    "                       PE/COFF field names (.summary.AddressOfEntryPoint)\n"
    "  --json=ids           the same objects keyed by the windows' control ids, rows as arrays\n"
    "  --files-from LIST, --files-from=LIST\n"
    "                       also the paths in the file LIST, one per line (- for standard input)\n"
    "  --max-output BYTES, --max-output=BYTES\n"
    "                       the most a file's output may take, 0 for no limit; by default 64\n"
    "                       times the file's size and 1 MiB more. A file whose tables would\n"
    "                       pass it is cut at whole rows, marked (JSON: \"truncated\": true;\n"
    "                       text: each cut table and a last line say so), with a warning\n"
    "  --                   every argument after it is a PATH, also one beginning with -\n"
    "  --help               this text\n"
    "  --version            the version\n"
    "\n"
    "Exit status: 0 when every file loaded, 1 when a file failed to load or a folder could\n"
    "not be read (its message on standard error), 2 for a usage error or a list that cannot\n"
    "be read, 3 when nothing of that happened but a file's output was truncated, 4 when the\n"
    "output could not be written (the run ends at the first write that fails; a pipe closed\n"
    "by its reader ends it by the signal SIGPIPE, as for any filter).\n";

// A count of bytes in decimal digits alone.
bool ParseBytes(const std::string& text, uint64_t& bytes)
{
    // strtoull alone would skip leading blanks and take a sign, reading "-1" as
    // 18446744073709551615. The empty text needs its own test, since a search for a non-digit
    // finds nothing in it.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    // strtoull tells an overflow by ERANGE and leaves errno alone on success, so a value left from
    // an earlier call would refuse a good number. 18446744073709551615 passes, one more is
    // refused.
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text.c_str(), &end, 10);
    if (errno == ERANGE)
        return false;
    bytes = value;
    return true;
}

// The exit status of a run whose output could not be written.
const int kWriteFailed = 4;

// A write to standard output failed: the run ends here, since nothing after it would reach
// the reader.
[[noreturn]] void OutputFailed(int error)
{
    std::fprintf(stderr, "korvane-dump: cannot write the output: %s\n", std::strerror(error));
    // Exits without unwinding main, so its locals are not destroyed, and 4 replaces whatever
    // status had been gathered.
    std::exit(kWriteFailed);
}

// --help and --version, on standard output.
int Print(const char* text)
{
    // fputs may only fill the buffer; the flush brings a failed write to light before 0 is
    // returned.
    if (std::fputs(text, stdout) < 0 || std::fflush(stdout) != 0)
        OutputFailed(errno);
    return 0;
}

int UsageError(const std::string& why)
{
    std::fprintf(stderr, "korvane-dump: %s\n%s", why.c_str(), kUsage);
    return 2;
}

// A path from the command line, or a list of paths opened while the options are read, so
// that one that cannot be opened stops the run before anything is printed.
struct Source {
    std::string name;
    // Null marks a plain path. Otherwise main closes the stream once it is read, unless it is
    // stdin.
    std::FILE* list = nullptr;
};

std::FILE* OpenList(const std::string& name, std::string& error)
{
    if (name == "-")
        return stdin;
    std::FILE* f = std::fopen(name.c_str(), "r");
    struct stat st;
    // Opening a folder for reading can succeed and fail only at the first read, so it is refused
    // here, while the options are still being read.
    if (f && ::fstat(fileno(f), &st) == 0 && S_ISDIR(st.st_mode)) {
        std::fclose(f);
        // Set after fclose, which may change errno itself; the message below is made from it.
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
    bool (*writer)(const FileDump&, DumpOutput&) = WriteText;
    bool optionsEnded = false;
    // Needed beside the value because 0 is a valid choice, no limit, and cannot also mean that the
    // option was absent.
    bool maxOutputGiven = false;
    uint64_t maxOutput = 0;
    std::vector<Source> sources;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An empty argument counts as a path too: arg[0] of an empty string is the null character,
        // not a dash.
        if (optionsEnded || arg == "-" || arg[0] != '-') {
            sources.push_back({arg});
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help" || arg == "-h") {
            // Acts as soon as it is reached: an unknown option before it is still a usage error,
            // one after it is never looked at.
            return Print(kUsage);
        } else if (arg == "--version") {
            return Print("korvane-dump " KV_VERSION "\n");
        } else if (arg == "--json" || arg.rfind("--json=", 0) == 0) {
            const std::string form = arg == "--json" ? "" : arg.substr(std::strlen("--json="));
            if (form.empty())
                writer = WriteJson;
            else if (form == "ids")
                writer = WriteJsonIds;
            else
                return UsageError("--json=" + form + ": the JSON forms are --json and --json=ids");
        } else if (arg == "--max-output" || arg.rfind("--max-output=", 0) == 0) {
            std::string value;
            if (arg == "--max-output") {
                if (i + 1 == argc)
                    return UsageError("--max-output needs a number of BYTES (0 for no limit)");
                value = argv[++i];
            } else {
                value = arg.substr(std::strlen("--max-output="));
            }
            if (!ParseBytes(value, maxOutput))
                return UsageError("--max-output needs a number of BYTES (0 for no limit), not " + value);
            maxOutputGiven = true;
        } else if (arg == "--files-from" || arg.rfind("--files-from=", 0) == 0) {
            std::string name;
            if (arg == "--files-from") {
                if (i + 1 == argc)
                    return UsageError("--files-from needs a LIST (a file, or - for standard input)");
                // The next argument is taken whatever it looks like, even "--", which then names
                // the list and does not end the options.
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

    // A closed standard output would be taken by the first file opened; it is a write error
    // before anything is read.
    if (::fcntl(STDOUT_FILENO, F_GETFD) < 0)
        OutputFailed(errno);

    int status = 0;
    // The highest code wins: a 1 after a 2 leaves 2.
    auto Fail = [&status](int code) { status = std::max(status, code); };
    // Kept out of status because its code, 3, is the larger number and would hide a 1 or 2 there.
    bool truncated = false;
    bool first = true;
    DumpOutput out(STDOUT_FILENO);
    out.AfterEvery(uint64_t(1) << 20, ReleaseFaultedPages);
    FileView::AfterLongScans(ReleaseFaultedPages);
    PathVisitor visitor;
    visitor.file = [&](const std::string& path, const OpenedFile* opened) {
        const FileDump dump = DumpFile(path, opened);
        if (!dump.loaded) {
            std::fprintf(stderr, "korvane-dump: %s: %s%s%s\n", path.c_str(), kv::AnsiToUtf8(dump.load.str()).c_str(),
                         dump.reason.empty() ? "" : ": ", dump.reason.c_str());
            // No return here: a file that did not load still goes to the writer, and the text form
            // shows its path and the load message.
            Fail(1);
        }
        if (dump.pe32Plus)
            std::fprintf(stderr, "korvane-dump: %s: note: a PE32+ (64-bit) header, read with the PE32 layouts\n",
                         path.c_str());
        // Only the text form gets an empty line between files; the JSON forms keep to one object
        // per line.
        if (writer == WriteText && !first)
            out.Raw('\n');
        first = false;
        // Real files write less than 4 times their size.
        const uint64_t limit = maxOutputGiven ? maxOutput : 64 * LoadedView().Size() + (uint64_t(1) << 20);
        // By default a file of 100,000 bytes may take 6,400,000 + 1,048,576 = 7,448,576 bytes.
        // With a limit of 0, WriteText skips its measuring pass.
        out.BeginFile(limit);
        const bool whole = writer(dump, out);
        // Asked before `whole`, so that a failed write ends the run with 4 and is not reported as
        // a truncation.
        if (out.Failed())
            OutputFailed(out.Error());
        if (!whole) {
            // Sends the cut output out ahead of the warning, so the two appear in order when both
            // streams reach the same terminal.
            if (!out.Flush())
                OutputFailed(out.Error());
            std::fprintf(stderr, "korvane-dump: %s: output truncated at the limit of %llu bytes (--max-output)\n",
                         path.c_str(), static_cast<unsigned long long>(limit));
            truncated = true;
        }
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
        const bool read = VisitList(source.list, source.name, visitor, error);
        // "-" may be given twice, and both sources then hold the same stdin; closing it after the
        // first would leave the second a closed stream.
        if (source.list != stdin)
            std::fclose(source.list);
        if (!read) {
            std::fprintf(stderr, "korvane-dump: cannot read the list %s to its end: %s\n", source.name.c_str(),
                         error.c_str());
            // The files named before the read error are already dumped, and the sources after this
            // one are still visited.
            Fail(2);
        }
    }
    // The last output may still be held back, and its write can fail too, so this comes before the
    // status is settled.
    if (!out.Flush())
        OutputFailed(out.Error());
    // One file cut and another not loaded gives 1; a cut alone gives 3.
    return status ? status : truncated ? 3 : 0;
}
