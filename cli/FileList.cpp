/*
 * Turns a given path, or a stream with one path per line, into calls on the visitor: file for what
 * is to be dumped, note for what is passed over or cannot be read. VisitList hands each line to
 * VisitPath, which hands a folder to Walk, which calls itself for the folders inside. A link given
 * by name is followed by stat, while Walk uses lstat and only notes a link, so links cannot lead
 * it in circles. A folder that fails is noted and the walk goes on.
 */
#include "cli/FileList.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

std::string Join(const std::string& folder, const char* name)
{
    return folder.empty() || folder.back() == '/' ? folder + name : folder + '/' + name;
}

// Why an entry found in a folder is not dumped, or nullptr for a regular file or a folder.
const char* PassedOver(mode_t mode)
{
    if (S_ISLNK(mode))
        return "skipped: a symbolic link, not followed";
    if (S_ISFIFO(mode))
        return "skipped: a FIFO, not a regular file";
    if (S_ISSOCK(mode))
        return "skipped: a socket, not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "skipped: a device, not a regular file";
    if (!S_ISREG(mode) && !S_ISDIR(mode))
        return "skipped: not a regular file";
    return nullptr;
}

void Walk(const std::string& folder, const PathVisitor& visitor)
{
    // One folder's names at a time, read and closed before going deeper, so a deep tree
    // holds no descriptors.
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) {
        visitor.note(folder, std::string("cannot read the folder: ") + std::strerror(errno), true);
        return;
    }
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
        // readdir returns null both at the end and on an error, and only errno tells them apart,
        // so it must be 0 before each call.
        errno = 0;
    }
    // Saved before closedir can change errno; names read before the error are still visited.
    const int readError = errno;
    ::closedir(dir);
    if (readError != 0)
        visitor.note(folder, std::string("cannot read the whole folder: ") + std::strerror(readError), true);
    std::sort(names.begin(), names.end());  // byte order, the same in every locale

    for (const std::string& name : names) {
        const std::string path = Join(folder, name.c_str());
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0) {
            visitor.note(path, std::string("cannot read its status: ") + std::strerror(errno), true);
        } else if (const char* why = PassedOver(st.st_mode)) {
            visitor.note(path, why, false);
        } else if (S_ISDIR(st.st_mode)) {
            Walk(path, visitor);
        } else {
            visitor.file(path);
        }
    }
}

}  // namespace

void VisitPath(const std::string& path, const PathVisitor& visitor)
{
    struct stat st;
    // A path whose stat fails also goes to file, not to note.
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        Walk(path, visitor);
    else
        visitor.file(path);
}

bool VisitList(std::FILE* list, const PathVisitor& visitor, std::string& error)
{
    char* line = nullptr;
    size_t capacity = 0;
    ssize_t length;
    errno = 0;
    while ((length = ::getline(&line, &capacity, list)) >= 0) {
        std::string path(line, static_cast<size_t>(length));
        if (!path.empty() && path.back() == '\n')
            path.pop_back();
        if (!path.empty())
            VisitPath(path, visitor);
        // VisitPath may have changed errno, which must hold only getline's own error at the end.
        errno = 0;
    }
    const int readError = std::ferror(list) ? (errno ? errno : EIO) : 0;
    std::free(line);
    if (readError != 0)
        error = std::strerror(readError);
    return readError == 0;
}
