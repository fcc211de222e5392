/*
 * Turns the arguments into one CommandLine in a single left-to-right pass that ends at the first
 * argument to settle the outcome, printing nothing and keeping no state, so the application can
 * read them twice, first for messages and later for the path.
 */
#include "app/CommandLine.h"

#include "platform/win32/codepage.h"

namespace {

const char kUsage[] = "usage: korvane [--help] [--version] [[--] FILE]\n";

const char kHelp[] =
    "usage: korvane [--help] [--version] [[--] FILE]\n"
    "Shows the headers, sections, imports and exports of a PE file (.exe, .dll) in a window.\n"
    "\n"
    "  FILE       the file to open at start, as one chosen through the \"...\" button opens;\n"
    "             a file dropped on the window opens the same way\n"
    "  --help     this text\n"
    "  --version  the version\n"
    "  --         ends the options: what follows is the FILE, even when it begins with -\n"
    "\n"
    "Exit status: 0, or 2 for a usage error, for which no window opens.\n";

CommandLine UsageError(const std::string& why)
{
    CommandLine line;
    line.action = CommandLine::kUsageError;
    line.message = "korvane: " + why + "\n" + kUsage;
    return line;
}

CommandLine Print(std::string text)
{
    CommandLine line;
    line.action = CommandLine::kPrint;
    line.message = std::move(text);
    return line;
}

}  // namespace

CommandLine ReadCommandLine(int argc, const char* const* argv)
{
    CommandLine line;
    // Once "--" has cleared this, even "--help" counts as a FILE: "korvane -- --help" opens a file
    // of that name.
    bool options = true;
    bool havePath = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (options && arg == "--") {
            options = false;
        } else if (options && arg == "--help") {
            // Order decides: "--help --bad" prints the help, while "--bad --help" is a usage
            // error.
            return Print(kHelp);
        } else if (options && arg == "--version") {
            // KV_VERSION must expand to a string literal, as adjacent literals are joined at
            // compile time.
            return Print("korvane " KV_VERSION "\n");
        } else if (options && !arg.empty() && arg[0] == '-') {
            // A lone "-" ends up here too, unless "--" came before it.
            return UsageError("unknown option " + arg);
        } else if (havePath) {
            return UsageError("one FILE at most, not also " + arg);
        } else if (arg.empty()) {
            return UsageError("an empty FILE names no file");
        } else {
            // The system's bytes, kept as they are: every name opens again.
            line.path = kv::Utf8ToPath(arg);
            havePath = true;
        }
    }
    return line;
}
