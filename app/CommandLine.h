// korvane's command line, read before any window exists; all of it is the program's, none of
// it the toolkit's:
//   korvane [FILE]                opens FILE at start, as a file chosen through "..." opens
//   korvane --help | --version    prints to standard output; the program ends with status 0
// An argument that begins with '-' is an option until "--". Any other option, a second FILE
// or an empty one is a usage error: a message on standard error, status 2.
#pragma once

#include <string>

struct CommandLine {
    enum Action { kRun, kPrint, kUsageError };
    Action action = kRun;
    std::string path;     // kRun: the file to open, in the program's code page; empty for none
    std::string message;  // kPrint: for standard output; kUsageError: for standard error
};

constexpr int kUsageErrorStatus = 2;

CommandLine ReadCommandLine(int argc, const char* const* argv);
