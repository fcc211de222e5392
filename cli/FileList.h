// The files korvane-dump is given: paths on the command line or in lists, a folder walked
// for the files in it. Each file is handed on as it is found, so nothing is held.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

// How the walk opened a regular file it found: relative to its open folder, without following
// a link or waiting on a FIFO, and checked to be a regular file by its descriptor.
struct OpenedFile {
    int fd = -1;    // handed over to the visitor; -1 when the open failed
    int error = 0;  // then its errno
};

struct PathVisitor {
    // A file to dump: a path named directly (`opened` is nullptr: open it by its path), or a
    // regular file found in a folder, opened by the walk.
    std::function<void(const std::string& path, const OpenedFile* opened)> file;
    // Something not dumped. failure: whether it counts as a failed file in the exit status
    // (a folder that cannot be read), not only a note (a link or a FIFO passed over).
    std::function<void(const std::string& path, const std::string& why, bool failure)> note;
    // Called, when set, between the check of an entry of a folder and its open: tests change
    // the entry there, as another process may.
    std::function<void(const std::string& path)> checked;
};

// A path as named: a folder (a link to one too, since it was named) is walked recursively in
// byte order of the names, handing on its regular files; inside it no link is followed, and
// FIFOs, sockets and devices are passed over with a note: each entry is opened relative to its
// folder's descriptor, so what was checked is what is opened, whatever is swapped in meanwhile.
// Anything else is a file to dump, whose load then tells what is wrong with it.
void VisitPath(const std::string& path, const PathVisitor& visitor);

// Each line of `list` (the line break taken off, empty lines passed over) as VisitPath does,
// as soon as it is read. A line that cannot be a path, being longer than PATH_MAX or holding a
// NUL byte, is passed over with a note that counts as a failure, naming it `name`:LINE; no
// more of a line than a path can hold is ever kept. Returns false, with the reason in
// `error`, when the list cannot be read to its end.
bool VisitList(std::FILE* list, const std::string& name, const PathVisitor& visitor, std::string& error);
