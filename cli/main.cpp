// korvane-dump [--json] FILE...: what the main window and its detail views show for each
// file, from the same functions that fill the windows, without opening any window.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli/FileDump.h"
#include "platform/win32/codepage.h"

namespace {

const char kUsage[] =
    "usage: korvane-dump [--json] FILE...\n"
    "\n"
    "Prints what Korvane's main window and its six detail views show for each PE file:\n"
    "the summary, the guards of the MORE buttons, the DOS, file and optional headers,\n"
    "the section table, the imports (with each DLL's functions) and the exports.\n"
    "\n"
    "  --json   one JSON object per file, one per line, in UTF-8\n"
    "  --help   this text\n"
    "\n"
    "Exit status: 0 when every file loaded, 1 when a file failed to load (its message\n"
    "on standard error), 2 for a usage error.\n";

int UsageError(const char* why)
{
    std::fprintf(stderr, "korvane-dump: %s\n%s", why, kUsage);
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    bool json = false;
    bool optionsEnded = false;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (!optionsEnded && std::strcmp(arg, "--") == 0) {
            optionsEnded = true;
        } else if (!optionsEnded && (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0)) {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (!optionsEnded && std::strcmp(arg, "--json") == 0) {
            json = true;
        } else if (!optionsEnded && arg[0] == '-' && arg[1] != '\0') {
            return UsageError((std::string("unknown option ") + arg).c_str());
        } else {
            files.push_back(arg);
        }
    }
    if (files.empty())
        return UsageError("no file given");

    int status = 0;
    for (size_t i = 0; i < files.size(); ++i) {
        const FileDump dump = DumpFile(files[i]);
        if (!dump.loaded) {
            std::fprintf(stderr, "korvane-dump: %s: %s\n", files[i].c_str(), kv::AnsiToUtf8(dump.load.str()).c_str());
            status = 1;
        }
        std::string out = json ? ToJson(dump) + '\n' : (i ? "\n" : "") + ToText(dump);
        std::fwrite(out.data(), 1, out.size(), stdout);
    }
    return std::fflush(stdout) == 0 ? status : 1;
}
